#pragma once
// The reel machine of a three-reel cabinet. The controller's press resets the reels (Spin) and at
// once draws the result from the machine's outcome table (OnSpinResponseSuccess): the grid, the
// win paid into the chips and the statistics, and only then may the reels stop. Each frame it runs
// its state machine: it starts the reels and, once the last one stands, shows the result (winning
// symbols, lights, count-ups), pauses, hands a waiting level-up to its overlay and goes on with
// auto play.
//
// A machine of the family gives its number and table and, where it shows wins otherwise, replaces
// ShowSmallWin and ShowBigWin.
#include <cstdint>
#include <optional>
#include <vector>

#include "CabinetDraw.h"
#include "core/SlotTypes.h"
#include "core/Util.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/StateSteps.h"
#include "engine/reels/Teaser.h"
#include "plat/object.h"

class CabinetSlot;
class CabinetReelLineEffect;
class CabinetUIInformation;
class UIButton;
class UIClassicLight;
class UINumber;

class CabinetReelMachine : public ReelMachine {
 public:
  enum class States { None = 0, Start = 1, Result = 2, Win = 3, FreeWin = 4, LevelUP = 5 };

  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kBigWinSeconds = 8.0f;
  static constexpr float kWinPause = 2.0f;
  static constexpr float kAutoDelay = 0.5f;
  // The credit source of a free game's payout.
  static constexpr const char* kFreeGamesSource = "free games";

  // The machine's open controller, through which the level-up collect reaches the credits.
  static plat::Ref<CabinetSlot> slots;
  plat::Ref<UIButton> uiButton;
  plat::Ref<UINumber> uiNumber;
  plat::Ref<CabinetUIInformation> uiInformation;
  plat::Ref<UIClassicLight> classicLight;
  std::vector<plat::Ref<CabinetReelLineEffect>> arr_reelLineEffect;
  std::vector<bool> arr_reel_win;

  int machineNumber = 0;
  cabinet::OutcomeTable table;
  cabinet::Outcome outcome;  // the current spin's draw
  // "se_win" at every result, or only at a win's.
  bool winSoundOnLoss = true;
  // The teaser acts only while the cabinet is ready to play (never during an intro or a
  // level-up hold).
  bool teaserNeedsReady = false;
  // The teaser's light reads reels 0 and 1 from the result window, not from the stopped cells.
  bool teaserReadsWindow = false;
  // The machine's teaser rules (TeaserRules), set at Init.
  teaser::Table teasers;

  void Init(Slot* owner, int index, int payLines) override;
  // The cabinets pay from their outcome tables, not their line pay table; the table is read all
  // the same, so it must be there and sound.
  std::optional<PayTableRules> PayRules() const override { return PayTableRules::FormOnly(); }
  void RandomReelSymbols(int mode) override;
  void Spin() override;
  void SetForcedStopReels() override;
  void ShowAllWinLineAndSymbol() override;
  // Every cell back at rest: the win ShowAllWinLineAndSymbol marked is no longer shown.
  void RestAllSymbols();
  void CheckReelLineEffect(int reelIndex) override;
  bool CheckReelSpinDelay(int reelIndex) override;
  void OnAllReelsStopped() override;
  // The draw and settlement of the press.
  virtual void OnSpinResponseSuccess();
  // The intro spin's outcome, at once after Spin(): `symbol` on every reel's line, the other rows
  // blank, nothing marked or paid, reel 0 turning `firstReelSeconds`. Nothing is settled.
  void IntroOutcome(int symbol, float firstReelSeconds);
  // The level-up overlay's collect.
  void LevelUp();
  // The controller's release after a big win: the Win pause follows.
  void EnterWin();
  bool InState(States s) const { return EqualsState(s); }
  // Every light strip and the classic light off.
  void HideLights();
  // 0.5 s later the next auto spin, or auto play ends when the chips are too few.
  void AutoContinue();

  // The settlement of a draw as the press makes it: the chips after the spin, from the meter's
  // base (chips less the stake at the press) and the payout.
  static uint64_t Settle(uint64_t oldChip, uint64_t bet, int multiplier) {
    return Util::SaturatingAdd(oldChip, Util::SaturatingMul(bet, static_cast<uint64_t>(multiplier)));
  }

 protected:
  void Update() override;

  // The result of a winning spin, after the winning symbols and the light strips: the base counts
  // the win display and the credit meter over 1 s (small) or 8 s with the big-win sound (big).
  virtual void ShowSmallWin(WinType type);
  virtual void ShowBigWin(WinType type);
  // The big-win record of a settled spin (the ledger counts its spin and win).
  virtual void RecordStatistics(WinType type);
  // The table the press draws from (the machine's free-game table while its free games run).
  virtual const cabinet::OutcomeTable& DrawTable() const { return table; }
  // The settled spin gets the big-win presentation and flag.
  virtual bool BigWinShown(WinType type) const { return outcome.multiplier > 0 && type >= WinType::BigWin; }
  // The light strips at the spin start: the base hides them.
  virtual void ShowSpinLights() { HideLights(); }
  // Each frame in state FreeWin (a machine with free games shows a free game's result there).
  virtual void StepFreeWin() {}
  // A level-up bonus waits for its overlay.
  bool LevelUpWaiting() const;
  // The test outcomes armed on the controller, applied to the draw before it is settled: the win
  // test (the symbol-0 line of the armed tier) where it is armed, else the machine's feature test.
  void ApplyTestOutcome();
  // The test of the machine's own feature, with no win test armed: it clears the flag it reads on
  // `owner`. The base has no feature.
  virtual void ApplyFeatureTest(CabinetSlot& owner) { (void)owner; }
  // The result of a draw that starts the machine's own feature, after the buttons and
  // IsStartSpin are set; true when it has taken the result over. The base has none.
  virtual bool ShowFeatureResult() { return false; }
  // What holds the last reel for the teaser, read from the line (row 1) of reels 0 and 1: the
  // base's rule is both in the table's teaser set; its light is the last reel's strip, with
  // "se_rwe" looping.
  virtual std::vector<teaser::Rule> TeaserRules() const {
    return {cabinet::TeaserRule({cabinet::LineCount(table.teaser)})};
  }

  void Later(float seconds, plat::Action action);
  CabinetSlot* Controller() const;
  UIButton* Buttons() const;
  UINumber* Numbers() const;

 private:
  // The per-frame steps of States (Update's table); None waits.
  void StepStart();
  void StepResult();
  // Neither forced stop nor (where the teaser needs it) an unready cabinet.
  bool TeaserOpen() const;
  // The cells the teaser's light reads as reel `reelIndex` lands (none while the teaser is shut).
  IntGrid LandedTeaserCells() const;
  void StepWin();
  void StepLevelUP();
};
