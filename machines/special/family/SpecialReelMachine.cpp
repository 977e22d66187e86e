/*
 * Runs a spin's result, win display and level-up wait from a state table stepped once per frame.
 * StepWin times the show of all lines and hands over to StepWinLines, whose end callback goes back
 * to Win, so the display repeats until something else changes the state. FinishSpin is the way out
 * when nothing more is shown. Where times_.levelUpWaits is set, a pending level-up comes before
 * the auto continuation on both ways.
 */
#include "SpecialReelMachine.h"

#include <memory>
#include <utility>

#include "SpecialViews.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"

void SpecialReelMachine::Update() {
  // clang-format off
  static constexpr statesteps::Row<SpecialReelMachine, States, void> kSteps[] = {
      {States::None, nullptr},
      {States::Start, &SpecialReelMachine::StepStart},
      {States::CheckPay, &SpecialReelMachine::StepOwnState},
      {States::Result, &SpecialReelMachine::ResultStep},
      {States::BonusWin, &SpecialReelMachine::StepOwnState},
      {States::Respin, &SpecialReelMachine::StepOwnState},
      {States::Win, &SpecialReelMachine::StepWin},
      {States::WinLine, &SpecialReelMachine::StepWinLines},
      {States::WinLineEnd, &SpecialReelMachine::StepWinLines},
      {States::LevelUp, &SpecialReelMachine::StepLevelUp},
  };
  // clang-format on
  statesteps::RunFrame(*this, kSteps);
}

void SpecialReelMachine::StepStart() {
  // The state leaves Start in the same frame, so the reels are kicked once and not again on the
  // next frame.
  StartSpin();
  ChangeState(States::None);
}

void SpecialReelMachine::StepOwnState() { StepOwn(GetState<States>()); }

// ---- the win display ----

void SpecialReelMachine::StepWin() {
  // Until the time is up each frame ends here. Every path below changes the state, so
  // AllLinesShown runs once per show.
  if (!WaitForSeconds(times_.allLines)) return;
  AllLinesShown();
  if (times_.levelUpWaits && LevelUpWaiting()) {
    ChangeState(States::LevelUp);
    return;
  }
  WinLineCursor() = 0;
  if (times_.autoEndsWinDisplay && slotInfo && slotInfo->IsAutoPlay) {
    // None is stored before the continuation, because AutoStep may begin a spin and set a state of
    // its own that a later change to None would wipe out. FinishSpin keeps the same order.
    ChangeState(States::None);
    ContinueAuto(true);
    return;
  }
  LineCycleStarts();
  // With no lines and cycleOnlyWithLines set, the machine rests in None; without the flag it
  // enters WinLine, where the empty-cycle callback calls FinishSpin(false).
  ChangeState(times_.cycleOnlyWithLines && WinLineTotal() <= 0 ? States::None : States::WinLine);
}

void SpecialReelMachine::StepWinLines() {
  const auto end = [this] {
    WinLineCursor() = 0;
    WinLinesCycled();
    ShowAllWinLineAndSymbol();
    // The timer is cleared so that StepWin counts the full times_.allLines again for the repeated
    // show.
    ResetTimer();
    ChangeState(States::Win);
  };
  // No callback is given for an empty cycle here, since StepWin goes to None instead of WinLine
  // when the total is 0.
  if (times_.cycleOnlyWithLines)
    winlines::StepWinLines<States>(*this, WinLineCursor(), WinLineTotal(), times_.oneLine, nullptr, end);
  else
    winlines::StepWinLines<States>(
        *this, WinLineCursor(), WinLineTotal(), times_.oneLine, [this] { FinishSpin(false); }, end);
}

int SpecialReelMachine::WinLineTotal() const {
  return reelSetInfo ? static_cast<int>(reelSetInfo->winLineList.size()) : 0;
}

// Returned by reference because the cycle advances the stored count itself; noCursor_ gives it
// something to write to when there is no reel set.
int& SpecialReelMachine::WinLineCursor() { return reelSetInfo ? reelSetInfo->WinLineCount : noCursor_; }

// ---- the end of a spin ----

void SpecialReelMachine::ContinueAuto(bool afterWin) {
  if (slotInfo && slotInfo->IsAutoPlay) AutoStep(afterWin);
}

void SpecialReelMachine::FinishSpin(bool afterWin) {
  // The auto continuation is not run on this path. After the collect, LevelUpCollected is the hook
  // from which a machine can go on.
  if (times_.levelUpWaits && LevelUpWaiting()) {
    ChangeState(States::LevelUp);
    return;
  }
  ChangeState(States::None);
  ContinueAuto(afterWin);
}

// In auto play without a feature the buttons stay as they are and input is not reopened.
// IsStartSpin is set in all three cases.
void SpecialReelMachine::ResultButtons(bool feature) {
  if (!slotInfo) return;
  UIButton* buttons = Buttons();
  if (feature) {
    if (buttons) buttons->ChangeState(UIButton::State::FreeBonusStop, slotInfo->IsAutoPlay);
  } else if (!slotInfo->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::Stop);
    slotInfo->IsInteractable = true;
  }
  slotInfo->IsStartSpin = true;
}

// ---- the level-up wait ----

bool SpecialReelMachine::LevelUpWaiting() const { return myInfo && !myInfo->LevelUpBonusList.empty(); }

void SpecialReelMachine::StepLevelUp() {
  // Leaving LevelUp first makes the overlay open once, not on every frame. With no overlay and
  // collectsWithoutOverlay off, the bonuses stay pending and the machine waits in None.
  ChangeState(States::None);
  if (!LevelUpWaiting()) return;
  if (GUIManager* gui = GUIManager::Existing())
    gui->ShowLevelUpPopup(plat::Bind(this, &SpecialReelMachine::CollectLevelUp));
  else if (times_.collectsWithoutOverlay)
    CollectLevelUp();
}

void SpecialReelMachine::CollectLevelUp() {
  // The bonuses go on top of the balance, which already holds this spin's win.
  if (UIButton* buttons = Buttons()) buttons->CheckLevelUp(nullptr, std::string());
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
  if (!slotInfo) return;
  slotInfo->IsReadyPlay = true;
  LevelUpCollected();
}

UIButton* SpecialReelMachine::Buttons() const {
  const Slot* owner = slot.get();
  return owner ? owner->uiButton.get() : nullptr;
}

UINumber* SpecialReelMachine::Numbers() const {
  const Slot* owner = slot.get();
  return owner ? owner->uiNumber.get() : nullptr;
}

// ---- helpers ----

void SpecialReelMachine::CountWin(SpecialUIInformation* panel, uint64_t won, float seconds, const char* creditSound) {
  if (panel) panel->SpinWin(won, true, seconds, std::string());
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(creditSound);
}

void SpecialReelMachine::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

void SpecialReelMachine::PlaySound(const char* clip) {
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play(clip, false);
}
