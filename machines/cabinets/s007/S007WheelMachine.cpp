/*
 * Takes the bonus from its opening to the credit meter's count-up as a chain in which each step
 * starts or schedules the next. StartSpin clears targetPrice and the draw in OnSpinResponseSuccess
 * fills it, so the draw has to follow StartSpin, while the turning routine reads the target
 * through a callback. The prize travels in slotInfo->FreeGamesTotalPayout: the opening zeroes it,
 * the draw adds to it and the later steps read it. Chips are credited at the draw alone; what
 * follows is display, sound and the flags that hand play back to the reels.
 */
#include "S007WheelMachine.h"

#include <memory>
#include <utility>

#include "S007.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/WheelTravel.h"
#include "plat/random.h"

namespace {
// Null when there is no sound manager; the callers test for it, so the wheel then runs on
// silently.
SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
}  // namespace

// ---- the small win label ----

void S007WheelUIWin::ShowWin(uint64_t winChip, int length) {
  if (plat::Text* t = textWinChip.get()) t->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
  if (plat::Animator* a = ani.get()) a->SetTrigger("IsShow");
}

// ---- the prize table ----

int S007WheelMachine::SlotOf(const std::array<int32_t, kPieces>& runningSums, int r) {
  // Strictly greater, so each sum is the first r of the next slot. With the sums 1, 3, 6, 10, 20
  // and so on, r = 9 stops at slot 3 and r = 10 at slot 4.
  for (int k = 0; k < kPieces; ++k)
    if (r < runningSums[static_cast<size_t>(k)]) return k;
  // Reached only by an r at or past the last sum; it keeps the index inside the tables.
  return kPieces - 1;
}

S007WheelMachine::Prize S007WheelMachine::PrizeOf(int r) {
  // Built on the first call and kept apart from the member table, so this draw needs no machine
  // and no Init. r = 20 is below the sum 25 of slot 5, which gives piece 4 and dividend 6.
  static const std::array<int32_t, kPieces> sums = [] {
    std::array<int32_t, kPieces> s = kWeights;
    for (size_t k = 1; k < s.size(); ++k) s[k] += s[k - 1];
    return s;
  }();
  const size_t k = static_cast<size_t>(SlotOf(sums, r));
  return {kSlotPiece[k], kDividends[k]};
}

// ---- helpers ----

void S007WheelMachine::SetSpinButton(bool on) {
  if (plat::Button* b = spin_btn.get()) b->interactable = on;
}

void S007WheelMachine::PlayCabinet(const char* clip) {
  S007* slot = slots.get();
  if (plat::Animation* anim = slot ? slot->GetComponent<plat::Animation>() : nullptr) anim->Play(clip);
}

void S007WheelMachine::PlayWheel(const char* state) {
  if (plat::Animator* a = ani.get()) a->Play(state);
}

// The wait is a tween on the wheel's own game object, not a routine, so the StopRoutine calls by
// name do not cancel it.
void S007WheelMachine::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

// StartSpin closes the button, which makes this false, so a second press during the turn is
// dropped in OnClickSpinButton.
bool S007WheelMachine::WaitsForPress() const {
  const plat::Button* b = spin_btn.get();
  return slotInfo && slotInfo->IsRemainBonusGames && b && b->interactable && b->gameObject().activeInHierarchy();
}

void S007WheelMachine::SoundPlay(std::string str) {
  if (SoundManager* s = Sound()) s->PlayLocal(str, false);
}

// ---- set-up and the intro turn ----

void S007WheelMachine::Init(S007* slot) {
  // Turns the weights into running sums in place, as SlotOf requires. It must run once per object:
  // a second pass would add up the sums.
  for (size_t k = 1; k < arr_symbol_probability.size(); ++k) arr_symbol_probability[k] += arr_symbol_probability[k - 1];
  DataManager* data = DataManager::Instance();
  slotInfo = data ? data->slotInfo.get() : nullptr;
  myInfo = data ? data->myInfo.get() : nullptr;
  slots = slot;
  if (plat::Transform* t = wheel.get()) t->setLocalEulerAngles({0, 0, kStartAngle});
  SetSpinButton(false);
  // Never piece 9; the intro pays nothing.
  targetPrice = plat::Random::Range(0, 9);
  StartRoutine(IntroSpin(), "IntroSpin");
}

plat::Routine S007WheelMachine::IntroSpin() {
  PlayWheel("wheel_rolling");
  wheel::Travel travel{wheel, aniFrontCurve, kIntroTurns, [this] { return targetPrice; }, {}, {}};
  co_await wheel::Turn(std::move(travel));
}

// ---- the bonus ----

void S007WheelMachine::StartBonusGame() {
  // One routine turns the wheel: an intro still turning gives way to the bonus.
  StopRoutine(std::string_view("IntroSpin"));
  SetSpinButton(false);
  // The draw adds to this total, so a leftover would be shown on top of the new prize.
  if (slotInfo) slotInfo->FreeGamesTotalPayout = 0;
  if (UIButton* buttons = uiButton.get())
    buttons->ChangeState(UIButton::State::FreeBonusStop, slotInfo && slotInfo->IsAutoPlay);
  // The wheel stands beside the reels: a bonus won elsewhere brings the cabinet back to them.
  if (S007* slot = slots.get()) slot->ShowPage(1);
  PlayWheel("wheel_rolling_ready");
  PlayCabinet("wheel_zoom_out");
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM("bgm_bonusgame", 1.0f, true);
  }
  Later(kOpenDelay, [this] { SetSpinButton(true); });
}

void S007WheelMachine::OnClickSpinButton() {
  if (!WaitsForPress()) return;
  if (S007* slot = slots.get()) slot->PressFeature();
}

void S007WheelMachine::StartSpin() {
  SetSpinButton(false);
  // Forgets the piece of the intro or of an earlier bonus before the routine starts. A draw made
  // before this line would be wiped.
  targetPrice = -1;
  StopRoutine(std::string_view("IntroSpin"));
  StartRoutine(Spin(), "Spin");
}

void S007WheelMachine::OnSpinResponseSuccess() {
  // 0 to 99, to match weights that add up to 100. With a bet of 1,000, r = 0 gives piece 1 and
  // dividend 30, a prize of 30,000.
  const int r = plat::ResultRandom::Source().RangeInt(0, 100);
  dividend = 0;
  const size_t k = static_cast<size_t>(SlotOf(arr_symbol_probability, r));
  targetPrice = kSlotPiece[k];
  dividend = arr_dividend[k];
  // The target is already set here, so the wheel can still land on its piece when there is nothing
  // to book the prize into.
  if (!slotInfo || !myInfo) return;
  const uint64_t prize = Util::SaturatingMul(slotInfo->Bet, dividend);
  slotInfo->FreeGamesTotalPayout = Util::SaturatingAdd(slotInfo->FreeGamesTotalPayout, prize);
  // Credited now into the spin that won the bonus and saved by this press's response; the meter
  // counts it in only after the popup (OldChip stays the chips before it).
  myInfo->CreditWin(kFeature, prize);
}

plat::Routine S007WheelMachine::Spin() {
  if (SoundManager* s = Sound()) s->Play("se_wheelspin", true);
  PlayWheel("wheel_rolling");
  // The lambda reads the member when it is called, so a piece drawn after this routine has started
  // still reaches the turn.
  wheel::Travel travel{wheel, aniFrontCurve, kSpinTurns, [this] { return targetPrice; }, {}, {}};
  co_await wheel::Turn(std::move(travel));
  if (SoundManager* s = Sound()) {
    s->Stop("se_wheelspin");
    s->Play("se_wheelstop", false);
  }
  PlayWheel("wheel_rolling_beforewin");
  co_await plat::Seconds{kStopPause};
  Result();
}

void S007WheelMachine::Result() {
  if (slotInfo) slotInfo->IsStartSpin = true;
  const uint64_t prize = slotInfo ? slotInfo->FreeGamesTotalPayout : 0;
  S007WheelResult* popup = ui_wheelgame_result.get();
  if (prize == 0 || !popup) {
    if (reelMachine) reelMachine->HideLights();
    PlayWheel("wheel_rolling_none");
    PlayCabinet("wheel_zoom_In");
    if (prize == 0) {
      // kStopPause before Result and this delay make 1.5 + 1.5 = 3 s from the stop to the reels.
      Later(kZoomInDelay, [this] { ReturnToReels(); });
      WinCallback();
    } else {
      // Without its popup the prize is counted in at once.
      Later(kZoomInDelay, [this] { Credit(); });
    }
    return;
  }
  if (SoundManager* s = Sound()) s->StopBGM();
  popup->gameObject().SetActive(true);
  // From here the bonus moves on only through the popup's callback, which hides the popup, zooms
  // in and leaves 1.5 s before the count.
  popup->ShowWin(WinType::BonusWin, prize, "se_result",
                 plat::Bind(this,
                            [this] {
                              if (S007WheelResult* p = ui_wheelgame_result.get()) p->gameObject().SetActive(false);
                              PlayWheel("wheel_rolling_none");
                              if (reelMachine) reelMachine->HideLights();
                              PlayCabinet("wheel_zoom_In");
                              Later(kZoomInDelay, [this] { Credit(); });
                            }),
                 kResultLength);
}

void S007WheelMachine::ReturnToReels() {
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM("bgm_normalgame", 1.0f, true);
  }
  if (!slotInfo) return;
  slotInfo->IsRemainBonusGames = false;
  // The reels are playable again, and so the back key leaves again.
  slotInfo->IsInteractable = true;
}

void S007WheelMachine::WinCallback() {
  const uint64_t total = slotInfo ? slotInfo->FreeGamesTotalPayout : 0;
  if (CabinetUIInformation* panel = uiInformation.get()) panel->SpinWin(total, true, kWinCallbackCount, std::string());
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string("se_credit"));
  // Auto play is looked up when the delay ends, not when it is set, so a change within those 1.5 s
  // decides which button comes back.
  Later(kWinCallbackDelay, [this] {
    if (!slotInfo) return;
    UIButton* buttons = uiButton.get();
    if (!slotInfo->IsAutoPlay) {
      if (buttons) buttons->ChangeState(UIButton::State::EnableSpin);
      return;
    }
    if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
    if (reelMachine) reelMachine->AutoContinue();
  });
}

// Adds no chips: the draw has already done so, and this only lets the meter catch up and gives the
// buttons back.
void S007WheelMachine::Credit() {
  if (SoundManager* s = Sound()) s->PlayBGM("bgm_normalgame", 1.0f, true);
  S007* slot = slots.get();
  if (!slotInfo || !slot) return;
  slotInfo->IsRemainBonusGames = false;
  const uint64_t prize = slotInfo->FreeGamesTotalPayout;
  if (UIButton* buttons = uiButton.get())
    buttons->ChangeState(slotInfo->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  // Counted in as a big win: a press skips the count, and Cash Out waits for its end.
  slotInfo->IsGreaterThanWin = true;
  slot->check_cash_out = true;
  // Dividing by the bet recovers the multiplier that picks the light: 30,000 at a bet of 1,000
  // gives 30. A zero bet counts as 0 instead of dividing by zero.
  if (S007ReelMachine* reels = reelMachine.get())
    if (UIClassicLight* light = reels->classicLight.get())
      light->Show(reels->GetWinType(slotInfo->Bet > 0 ? static_cast<int64_t>(prize / slotInfo->Bet) : 0));
  if (CabinetUIInformation* panel = uiInformation.get()) panel->SpinWin(prize, true, kCountSeconds, std::string());
  // Looks the cabinet up again because it can run seconds later; check_cash_out then stays set
  // only if a cash out is under way.
  auto done = [this] {
    if (S007* s = slots.get()) {
      s->OnWinPopupButton();
      s->check_cash_out = s->IsCashingOut();
    }
  };
  UINumber* numbers = uiNumber.get();
  // This call has to precede the test of isShowWinCredits below, which tells whether a count
  // began.
  if (numbers) numbers->UpdateWinCredits(kCountSeconds, "se_credit", plat::Bind(this, done));
  // A meter with nothing to count (the prize already shown) ends the count at once.
  if (!numbers || !numbers->isShowWinCredits) done();
}
