#pragma once
// The reel machine and reel of machine 000. The reel machine refills every strip with uniform
// random symbols at each spin; each reel lands on the strip cells after its stop index, so the
// window is fixed by the strips the moment they are drawn. The spin is settled there: the win of
// the drawn window is credited at the press, with the stake, so that a spin cut off while the
// reels turn has paid already. When the last reel stands the window is read from the stopped
// cells, the winning lines are shown with the win, and a pending level-up opens its overlay (the
// family's states, SpecialReelMachine.h, with CheckPay its own).
#include <cstdint>
#include <optional>

#include "engine/reels/IntGrid.h"
#include "engine/reels/Reel.h"
#include "SpecialReelMachine.h"
#include "plat/object.h"
#include "plat/random.h"
#include "plat/routine.h"

class S000UIInformation;

class S000ReelMachine : public SpecialReelMachine {
 public:
  static constexpr int kPayTable = 0;
  static constexpr float kDotMargin = 85;
  static constexpr float kDotDistance = 50;
  static constexpr float kDotDepth = 2;

  plat::Ref<plat::GameObject> dot_line;  // not drawn: the dots are made without a sprite
  // The open machine's controller, through which the level-up collect reaches the credits.
  static plat::Ref<Slot> slots;
  plat::Ref<S000UIInformation> uIInformation;
  int symbolPictures = 2;  // pictures of the symbol template: the normal symbols 0 .. n - 1

  S000ReelMachine() : SpecialReelMachine({}) {}

  // ---- the draw, shared with the maths entry ----
  // Every cell of `strips` becomes a uniform draw among `symbolCount` symbols from `source`.
  static void FillUniform(IntGrid& strips, int symbolCount, plat::RandomSource& source);
  // The strip position whose cell lands as the k-th cell of a stop (k = 0 lands in the bottom row).
  static int LandingPosition(int stopIndex, int k, int stripLength);
  // The window [row, reel] (row 0 on top) the reels land on over `strips`, reel i stopping at i.
  static IntGrid LandingWindow(const IntGrid& strips, int reelRows);

  void Init(Slot* owner, int index, int payLines) override;
  // Table 0 whatever the current machine: no amounts are read from it, only its lines.
  int PayTableNumber() const override { return kPayTable; }
  // Nothing is paid from the amounts: a missing table only logs the load's warning, but one that
  // is there must be sound.
  std::optional<PayTableRules> PayRules() const override { return PayTableRules::FormOnly(true); }
  // Draws the strips and credits the win of the window they land on (the caller saves), then
  // starts the reels.
  void Spin() override;
  // Mode 0 (set-up) and mode 1 (a spin) alike: uniform normal symbols; a spin's from the result
  // stream, the set-up's from the presentation source. Other modes do nothing.
  void RandomReelSymbols(int mode) override;
  void OnAllReelsStopped() override;
  // Reads the symbol-list table "Json/<assetName>" ("Slot_Normal_SymbolList" when none is given):
  // one row per strip position with reel c's symbol under "N<c + 1>". The pool sizes are not
  // read. No game flow calls it: the spin draws its strips uniformly.
  bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {}) override;

 protected:
  // CheckPay: the window read from the stopped cells and its lines found.
  void StepOwn(States state) override;
  // The win shown (credited at the press), then the level-up wait.
  void ResultStep() override;
  // The level-up collect goes through the open machine's controller.
  UIButton* Buttons() const override;
  UINumber* Numbers() const override;

 private:
  uint64_t spinWin_ = 0;
  uint64_t spinTotalBet_ = 0;  // the total bet the spin in play was staked at
};

class S000Reel : public Reel {
 public:
  void StartSpin() override;
  plat::Routine Spin() override { return SpinUntilOwnStop(); }
  // Lands the window and bounces (the base reel's LandAndBounce).
  plat::Routine Stop() override { return LandAndBounce(); }
  void Spinning() override;
  void Stopping() override;
  // The landing: stop sounds, the cells on their slots, and the machine told when all stand.
  void BounceDown() override;
  void BounceUp() override {}
  void EndSpin() override {}

  static constexpr const char* kSpinSound = "se_reelspin";
  static constexpr const char* kStopSound = "se_reelstop";

 private:
  // One frame of movement; a re-entering cell takes the strip cell `position(k)`.
  void Move(bool stopping);
};
