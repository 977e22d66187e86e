/*
 * Shows a machine's line count, bet, total bet and credits, and animates the credits when the
 * chips change. Chip is the balance and OldChip the amount the display has settled on; a count-up
 * runs from OldChip to Chip and, unless cut off, ends by making them equal. Set or ClassicSet has
 * to supply the slot and player data first. The count-up routines share CountOldChipToChip and
 * FinishCreditCount, and isShowWinCredits marks them as running: lowering it makes the loop end.
 */
#include "engine/ui/UINumber.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/MyInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/SlotInfo.h"
#include "plat/log.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

// Null when the child is missing; SetLabel passes over an unset label, so a panel without one
// still works.
plat::Text* ChildText(plat::Transform& parent, std::string_view name) {
  plat::Transform* child = parent.Find(name);
  return child ? child->gameObject().GetComponent<plat::Text>() : nullptr;
}

void SetLabel(const plat::Ref<plat::Text>& label, std::string text) {
  if (plat::Text* t = label.get()) t->text = std::move(text);
}

void PlayLooped(const std::string& sound) {
  if (sound.empty()) return;
  if (SoundManager* s = SoundManager::Instance()) s->Play(sound, 1.0f, 1.0f, true, false);
}

void StopSound(const std::string& sound) {
  if (sound.empty()) return;
  if (SoundManager* s = SoundManager::Instance()) s->Stop(sound);
}

}  // namespace

// Fills only the labels not already wired, so a reference set beforehand wins over the child's
// name.
void UINumber::Awake() {
  if (!textLine.get()) textLine = ChildText(transform(), "Line");
  if (!textBet.get()) textBet = ChildText(transform(), "Bet");
  if (!textTotalBet.get()) textTotalBet = ChildText(transform(), "TotalBet");
  if (!textCredits.get()) textCredits = ChildText(transform(), "Credits");
}

void UINumber::SetLenght(int bet, int total, int chip) {
  betLenght = bet;
  totalBetLenght = total;
  chipLenght = chip;
}

void UINumber::ShowLine() {
  if (!slotInfo) return;
  // A machine that pays all ways plays no line count: it shows its ways instead of 0.
  const int lines = slotInfo->IsAllLineSlot && slotInfo->PayLines > 0 ? slotInfo->PayLines : slotInfo->RealPaylines;
  // 20 lines on 2 reel sets show as 40.
  SetLabel(textLine, fmt::format("{}", lines * slotInfo->ReelSets));
}

// Writes the fresh Bet and TotalBet back to slotInfo, because UpdateBettingCredits later takes
// slotInfo->TotalBet as the stake. OldChip ends equal to Chip, so no count-up is due.
void UINumber::Set(SlotInfo* info, MyInfo* me) {
  slotInfo = info;
  myInfo = me;
  if (!slotInfo || !myInfo) return;
  ShowLine();
  slotInfo->Bet = slotInfo->GetBet();
  SetBet(slotInfo->Bet, betLenght);
  slotInfo->TotalBet = slotInfo->GetTotalBet();
  SetTotalBet(slotInfo->TotalBet, totalBetLenght);
  SetCredits(myInfo->Chip, chipLenght);
  myInfo->OldChip = myInfo->Chip;
}

// OldChip goes to 0 as well, so the next UpdateWinCredits climbs from 0 to the full balance.
void UINumber::ZeroIntro() {
  SetCredits(0, chipLenght);
  if (myInfo) myInfo->OldChip = 0;
}

// Does the same as Set but leaves the line label alone.
void UINumber::ClassicSet(SlotInfo* info, MyInfo* me) {
  slotInfo = info;
  myInfo = me;
  if (!slotInfo || !myInfo) return;
  slotInfo->Bet = slotInfo->GetBet();
  SetBet(slotInfo->Bet, betLenght);
  slotInfo->TotalBet = slotInfo->GetTotalBet();
  SetTotalBet(slotInfo->TotalBet, totalBetLenght);
  SetCredits(myInfo->Chip, chipLenght);
  myInfo->OldChip = myInfo->Chip;
}

// The length argument is ignored; the budget stored by SetLenght decides, also for the UpdateBet
// that takes lengths.
void UINumber::SetBet(uint64_t bet, int length) {
  (void)length;
  SetLabel(textBet, Util::ShortFormatNumber(bet, betLenght, false, false, true));
}

void UINumber::SetTotalBet(uint64_t totalBet, int length) {
  (void)length;
  SetLabel(textTotalBet, Util::ShortFormatNumber(totalBet, totalBetLenght, false, false, false));
}

void UINumber::SetCredits(uint64_t chip, int lenght) {
  (void)lenght;
  SetLabel(textCredits, Util::Long_ShortFormatNumber(chip, chipLenght, false, false, false));
}

void UINumber::UpdateBet() {
  if (!slotInfo) return;
  slotInfo->Bet = slotInfo->GetBet();
  ShowLine();
  SetBet(slotInfo->Bet, betLenght);
  slotInfo->TotalBet = slotInfo->GetTotalBet();
  SetTotalBet(slotInfo->TotalBet, totalBetLenght);
}

void UINumber::UpdateBet(int betLength, int totalLength) {
  if (!slotInfo) return;
  slotInfo->Bet = slotInfo->GetBet();
  SetBet(slotInfo->Bet, betLength);
  slotInfo->TotalBet = slotInfo->GetTotalBet();
  SetTotalBet(slotInfo->TotalBet, totalLength);
}

// Stake goes first: when it refuses, the method returns false before the spin data, OldChip or the
// label change.
bool UINumber::UpdateBettingCredits(const MyInfo::StakeBooking& booking) {
  if (!slotInfo || !myInfo) return false;
  if (!myInfo->Stake(slotInfo->TotalBet, booking)) {
    // The caller skipped its balance check: no spin starts on chips the player does not have.
    plat::Log::Error(
        fmt::format("UINumber.UpdateBettingCredits():: the stake {} exceeds the {} chips; nothing is taken",
                    slotInfo->TotalBet, myInfo->Chip));
    return false;
  }
  // A count-up still running ends at its next step without touching the credits.
  isShowWinCredits = false;
  myInfo->GetSpinData().TotalBet += slotInfo->TotalBet;
  myInfo->OldChip = myInfo->Chip;
  SetCredits(myInfo->OldChip, chipLenght);
  return true;
}

// UpdateWinCredits refuses while the flag is up, so it is lowered first; the empty name makes the
// count silent.
void UINumber::UpdateReviewCredits() {
  isShowWinCredits = false;
  UpdateWinCredits(std::string());
}

void UINumber::UpdateWinCredits(const std::string& sound) {
  if (isShowWinCredits || !myInfo) return;
  if (myInfo->OldChip >= myInfo->Chip) return;
  countingSound = sound;
  isShowWinCredits = true;
  credits_coroutine = StartRoutine(UpdateCredits(), "UpdateCredits");
}

void UINumber::UpdateDisplayCredits() {
  if (!myInfo) return;
  myInfo->OldChip = myInfo->Chip;
  SetCredits(myInfo->Chip, chipLenght);
}

// When a count is already running or there is nothing to gain, done is neither stored nor called,
// so a caller must not wait for it.
void UINumber::UpdateWinCredits(float duration, const std::string& sound, Action done) {
  if (isShowWinCredits || !myInfo) return;
  if (myInfo->OldChip >= myInfo->Chip) return;
  countingSound = sound;
  callback = std::move(done);
  isShowWinCredits = true;
  win_coroutine = StartRoutine(TimedCredits(duration), "UpdateWinCredits");
}

// Ends only the count started with a duration, and runs the done given here, not the callback
// stored at the start.
void UINumber::SkipWinCredits(Action done) {
  if (!win_coroutine || !isShowWinCredits || !myInfo) return;
  StopRoutine(win_coroutine);
  win_coroutine = {};
  isShowWinCredits = false;
  // The routine that started the looping count sound no longer runs to stop it.
  StopSound(countingSound);
  timer = 0;
  myInfo->OldChip = myInfo->Chip;
  SetCredits(myInfo->Chip, chipLenght);
  if (done) done();
}

void UINumber::UpdateBuyCredits(const std::string& sound) {
  if (!myInfo || myInfo->OldChip >= myInfo->Chip) return;
  countingSound = sound;
  isShowWinCredits = true;
  credits_coroutine = StartRoutine(UpdateCredits(), "UpdateCredits");
}

// Expects the gain to be in Chip already and steps OldChip back by it: with Chip 1500 and getchip
// 500 the count runs from 1000 to 1500. A gain above the balance starts at 0, since the unsigned
// subtraction would wrap.
void UINumber::UpdateGetChip(uint64_t getchip, const std::string& sound) {
  if (isShowWinCredits || !myInfo) return;
  isShowWinCredits = true;
  countingSound = sound;
  myInfo->OldChip = myInfo->Chip >= getchip ? myInfo->Chip - getchip : 0;
  credits_coroutine = StartRoutine(UpdateCredits(), "UpdateCredits");
}

void UINumber::UpdateZeroChip(const std::string& sound) {
  if (isShowZeroCredits) return;
  countingSound = sound;
  isShowZeroCredits = true;
  StartRoutine(UpdateZeroCredites(), "UpdateZeroCredites");
}

// Unlike SkipWinCredits it stops either kind of count and runs no callback.
void UINumber::UpdateWinCreditsSkip() {
  if (!isShowWinCredits || !myInfo) return;
  if (credits_coroutine) StopRoutine(credits_coroutine);
  if (win_coroutine) StopRoutine(win_coroutine);
  credits_coroutine = {};
  win_coroutine = {};
  StopSound(countingSound);
  isShowWinCredits = false;
  timer = 0;
  myInfo->OldChip = myInfo->Chip;
  SetCredits(myInfo->Chip, chipLenght);
}

void UINumber::UpdatePopupGetChip(uint64_t getchip) {
  if (isShowWinCredits || !myInfo) return;
  isShowWinCredits = true;
  myInfo->OldChip = myInfo->Chip >= getchip ? myInfo->Chip - getchip : 0;
  credits_coroutine = StartRoutine(PopupCredits(), "UpdatePopupGetChip");
}

// Start and target are read once, so a change of Chip during the count does not bend it;
// FinishCreditCount then shows the current balance. From 1000 to 1500 in one second, 0.5 gives
// 1250.
plat::Routine UINumber::CountOldChipToChip(float duration) {
  timer = 0;
  const uint64_t from = myInfo ? myInfo->OldChip : 0;
  const uint64_t to = myInfo ? myInfo->Chip : 0;
  const uint64_t change = to > from ? to - from : 0;
  countFigure = from;
  while (isShowWinCredits && timer < duration) {
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    countFigure = Util::EaseLinear(timer, from, change, duration);
    SetCredits(countFigure, chipLenght);
    co_await plat::NextFrame{};
  }
}

// When the flag was lowered during the count, as by a new stake, OldChip and the label already
// hold the newer balance, so nothing is touched and TimedCredits does not run its callback.
bool UINumber::FinishCreditCount() {
  if (!isShowWinCredits || !myInfo) return false;
  isShowWinCredits = false;
  timer = 0;
  myInfo->OldChip = myInfo->Chip;
  SetCredits(myInfo->Chip, chipLenght);
  return true;
}

plat::Routine UINumber::UpdateCredits() {
  // A copy, because countingSound may be given another name while this runs, and the stop must
  // name the sound started here.
  const std::string sound = countingSound;
  PlayLooped(sound);
  co_await CountOldChipToChip(1.0f);
  StopSound(sound);
  FinishCreditCount();
}

plat::Routine UINumber::TimedCredits(float duration) {
  const std::string sound = countingSound;
  PlayLooped(sound);
  co_await CountOldChipToChip(duration);
  StopSound(sound);
  // Cleared before the callback, which may start another timed count and store its handle here.
  win_coroutine = {};
  if (FinishCreditCount()) {
    // Taken out first: the callback may start the next count-up with a callback of its own.
    Action done = std::move(callback);
    callback = nullptr;
    if (done) done();
  }
}

plat::Routine UINumber::PopupCredits() {
  if (SoundManager* s = SoundManager::Instance()) {
    s->Play("se_chipcount", 1.0f, 1.0f, true, true);
    s->Play("se_credits", 1.0f, 1.0f, false, true);
  }
  co_await CountOldChipToChip(1.0f);
  if (SoundManager* s = SoundManager::Instance()) s->Stop("se_chipcount");
  FinishCreditCount();
}

plat::Routine UINumber::UpdateZeroCredites() {
  timer = 0;
  const uint64_t start = myInfo ? myInfo->Chip : 0;
  while (isShowZeroCredits && timer < 1) {
    timer = std::min(timer + plat::Time::deltaTime(), 1.0f);
    // With 800 chips, 0.25 seconds gives gone = 200 and shows 600. The test below keeps the
    // unsigned subtraction from wrapping should rounding carry gone past start.
    const uint64_t gone = Util::EaseLinear(timer, uint64_t{0}, start, 1.0f);
    SetCredits(start >= gone ? start - gone : 0, chipLenght);
    co_await plat::NextFrame{};
  }
  isShowZeroCredits = false;
  StopSound(countingSound);
  timer = 0;
  if (myInfo) myInfo->OldChip = 0;
  SetCredits(0, chipLenght);
}
