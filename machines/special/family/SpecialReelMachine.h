#pragma once
// The reel machine of the special-rule family (S000 and S014, S003, S004, S005). It runs the states
// every machine of the family has; the machine keeps its own rules (its draw, its reels, its result,
// its line display) and fills the hooks below. Each frame Update steps the stored state:
//
//   None        waits for the press (the machine's Spin ends in Start, or starts the reels itself)
//   Start       kicks every reel in one frame, then None
//   Result      ResultStep, each frame until it moves on (the machine sets it when the last reel
//               stands)
//   Win         all win lines show for times.allLines; then AllLinesShown, the level-up wait
//               (times.levelUpWaits), in auto play the end of the display and the auto continuation
//               (times.autoEndsWinDisplay), else the line cycle (LineCycleStarts, WinLine)
//   WinLine, WinLineEnd
//               one line at a time for times.oneLine (winlines::StepWinLines) over WinLineTotal lines
//               from WinLineCursor; after the last, WinLinesCycled, every line again and Win. With no
//               line the spin ends (FinishSpin) unless times.cycleOnlyWithLines, where Win never
//               enters the cycle without lines
//   LevelUp     opens the level-up overlay when a bonus is pending; its collect (CollectLevelUp)
//               credits the bonuses and calls LevelUpCollected
//   CheckPay, BonusWin, Respin
//               the machine's own steps (StepOwn)
//
// The auto continuation: ContinueAuto runs the machine's AutoStep when auto play is on. FinishSpin
// ends a spin that shows no more: the level-up wait first (times.levelUpWaits), else None and the
// auto continuation.
#include <cstdint>
#include <string>

#include "engine/machine/ReelMachine.h"
#include "engine/machine/StateSteps.h"
#include "engine/paylines/WinLineCycle.h"
#include "plat/object.h"

class SpecialUIInformation;
class UIButton;
class UINumber;

class SpecialReelMachine : public ReelMachine {
 public:
  enum class States : int {
    None = 0,
    Start,
    CheckPay,
    Result,
    BonusWin,
    Respin,
    Win,
    WinLine,
    WinLineEnd,
    LevelUp,
  };

  // What differs between the machines' rounds, as data.
  struct Times {
    float allLines = 2.0f;                 // every win line shown together
    winlines::Timing oneLine{1.0f, true};  // each line alone
    // Win leads into the line cycle only when the spin has lines (else to None).
    bool cycleOnlyWithLines = false;
    // In auto play the display ends after the all-lines show and the next spin follows.
    bool autoEndsWinDisplay = false;
    // A pending level-up bonus holds play (FinishSpin, the end of the all-lines show).
    bool levelUpWaits = false;
    // With no overlay to open, the bonuses are collected at once (else they stay pending).
    bool collectsWithoutOverlay = false;
  };

  bool InState(States s) const { return EqualsState(s); }
  // A level-up bonus waits to be collected.
  bool LevelUpWaiting() const;
  // The level-up overlay's collect: the bonuses added, booked and saved, the credits counted up to
  // the new balance, the machine ready again; then LevelUpCollected.
  void CollectLevelUp();

 protected:
  explicit SpecialReelMachine(Times times) : times_(times) {}

  void Update() override;

  // ---- hooks ----
  // The result once the reels stand: runs each frame in Result until it changes the state.
  virtual void ResultStep() = 0;
  // The machine's own states (CheckPay, BonusWin, Respin).
  virtual void StepOwn(States state) { (void)state; }
  // After the all-lines show, before the level-up wait and the auto continuation.
  virtual void AllLinesShown() {}
  // Outside auto play, as the line cycle starts.
  virtual void LineCycleStarts() {}
  // After the last line of the cycle, before every line shows again.
  virtual void WinLinesCycled() {}
  // The win lines the cycle steps through, and its cursor (the spin's WinLineCount by default).
  virtual int WinLineTotal() const;
  virtual int& WinLineCursor();
  // The next auto spin, when auto play is on; `afterWin` after the win display.
  virtual void AutoStep(bool afterWin) { (void)afterWin; }
  // The buttons and the credits the result and the level-up collect go through (the controller's
  // by default).
  virtual UIButton* Buttons() const;
  virtual UINumber* Numbers() const;
  // After the level-up collect.
  virtual void LevelUpCollected() {}

  // ---- steps a machine's hooks call ----
  // AutoStep, when auto play is on.
  void ContinueAuto(bool afterWin);
  // A spin that shows no more: the level-up wait, else None and the auto continuation.
  void FinishSpin(bool afterWin);
  // The buttons as the result shows: a feature (a jackpot, a bonus) holds them at FreeBonusStop;
  // outside auto play the stop button shows and the machine takes input again. The spin is over
  // (IsStartSpin).
  void ResultButtons(bool feature);
  // The win counts up on `panel` over `seconds` and the credits up to the balance (Numbers), with
  // `creditSound` while they run.
  void CountWin(SpecialUIInformation* panel, uint64_t won, float seconds, const char* creditSound);
  // `action` after `seconds`, on this machine's tweens (gone with the machine).
  void Later(float seconds, plat::Action action);
  static void PlaySound(const char* clip);

  const Times& times() const { return times_; }

 private:
  // The per-frame steps of States (Update's table) besides ResultStep; None waits.
  void StepStart();
  // CheckPay, BonusWin and Respin: the machine's StepOwn.
  void StepOwnState();
  void StepWin();
  void StepWinLines();
  void StepLevelUp();

  Times times_;
  int noCursor_ = 0;
};
