#pragma once
// Machine S002: five reels of three rows on 30 lines whose windows come from the probability
// generator. Three or more free and jackpot symbols with a free symbol among them start as many
// free games as they count (at most five) on three stacked machines under one big reel; five or
// more with jackpot symbols only the jackpot. Presses wait out a seven-second opening block. It
// plays with whatever bet table the slot record holds. The rest is the family's.
#include <array>
#include <memory>
#include <string_view>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/IntGrid.h"
#include "engine/MachineMaths.h"
#include "engine/ProbabilityManager.h"
#include "engine/ReelSetInfo.h"
#include "core/SpinInfo.h"
#include "StackedDraws.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "StackedViews.h"

namespace plat {
struct Registries;
}

namespace s002 {
inline constexpr int kMachine = 2;
inline constexpr int kPayTable = 0;  // the machine number its pay table, sounds and cheats go by
inline constexpr std::string_view kPath = "Prefab/002";
inline constexpr int kLines = 30;
inline constexpr int kMaxFreeGames = 5;
inline constexpr float kOpeningSeconds = 7;
// The opening window, per reel top to bottom: wild, free, free, free, wild across the middle row.
inline constexpr std::array<std::array<int, 3>, 5> kOpening{{{4, 20, 7}, {1, 21, 3}, {1, 21, 3}, {1, 21, 3}, {6, 20, 5}}};

// The base draw's feature: free and jackpot symbols count together; with a free symbol among them
// three or more give free games, without one five or more the jackpot.
stacked::Feature Trigger(const stacked::SpecialCounts& counts, const ReelSetInfo& info);
// The free games a window with `specials` free and jackpot symbols gives.
inline int FreeGames(int specials) { return specials < kMaxFreeGames ? specials : kMaxFreeGames; }
}  // namespace s002

class S002 : public StackedSlot {
 public:
  // A base win of this many line bets or more is a big win (outside the welcome period).
  int BigWinDivided = 90;

  S002();
  void Init() override;
  // The offer's follow-up: the credits set to the chips, then the game goes on.
  void OnOfferDone();

 protected:
  void OnOpeningEnd() override;
  // Coins fly at every paid spin, one more for every bet step.
  void OnBasePress() override;
  // Both end in the double-up offer, whose follow-up goes on with the game.
  void PresentFreeGamesEnd() override;
  void ShowBigWin() override;

 private:
  void OpenOffer(uint64_t win, int flag);
};

class S002ReelMachine : public StackedReelMachine {
 public:
  S002ReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  // The base machine opens on wild, free, free, free, wild across the middle row.
  void SetInitSymbol() override;

 protected:
  void DrawBase(plat::RandomSource& results) override;
  void DrawFree(plat::RandomSource& results) override;
  stacked::Feature TriggerOf(const stacked::SpecialCounts& counts) const override;
  int FreeGamesWon(const stacked::SpecialCounts& counts) const override;
  int EvaluateLines() override;
  WinType SpinWinType() const override;

 private:
  ProbabilityManager* Generator(plat::RandomSource& results) const;
  void TakeWindow();
};

class S002ReelMachineBig : public StackedReelMachineBig {};
class S002Reel : public StackedReel {};
class S002Symbol : public StackedSymbol {};
class S002ReelLineEffect : public StackedReelLineEffect {};
class S002UIInformation : public StackedUIInformation {};
class S002Animator : public StackedAnimator {};
class S002PayTable : public StackedPayTable {};

// The maths entry's state: its own generator over the block's source, with a player past the
// welcome period and a slot record of its own, evaluated as the reel machines evaluate.
class S002Maths : public MachineMaths {
 public:
  S002Maths();
  // The generator every state copies: tables loaded once, before the run's threads start.
  static ProbabilityGenerator& Prototype();
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override;

 private:
  MyInfo player_;
  SlotInfo slot_;
  ProbabilityGenerator generator_;
  bool set_ = false;
  SpinInfo spin_;
  IntGrid window_{3, 5};
  ReelSetInfo info_;
};

// Registers "Prefab/002" with its reel and symbol templates, its clips and its maths entry.
void RegisterS002(plat::Registries& registries);
