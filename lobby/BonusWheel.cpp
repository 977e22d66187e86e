/*
 * Draws a weighted prize, lets the wheel turn to it, then shows and books the sum of prize and
 * streak bonus. The click handler draws straight after starting the Spin routine, which learns the
 * segment by polling targetPrice and ends in Result. Result either fills the texts at once or
 * hands over to ResultCounting, and both paths set total_win_coin before BookClaim credits it. The
 * private flags let the spin, the result, the booking and the collect each happen once, and they
 * are not cleared again.
 */
#include "lobby/BonusWheel.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/UIWheelBonusWin.h"
#include "engine/ui/WheelTravel.h"
#include "lobby/UILobby.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/time.h"

namespace {
// Seconds. Without a skip the prize is booked about 1 + 2 + 3 x 1 = 6 s after the wheel rests;
// skipping the turn drops all of these waits.
constexpr float kResultPause = 1.0f;
constexpr float kResultLead = 2.0f;
constexpr float kCountSeconds = 1.0f;
constexpr int kPrizeLength = 30;
}  // namespace

// ---- tables ----

std::array<int32_t, BonusWheel::kSegments> BonusWheel::RunningTotals(const std::array<int32_t, kSegments>& odds) {
  std::array<int32_t, kSegments> totals{};
  int32_t total = 0;
  for (size_t k = 0; k < odds.size(); ++k) {
    total += odds[k];
    totals[k] = total;
  }
  return totals;
}

// A segment owns the draws from the previous total up to, but not including, its own. With totals
// 4, 9, 15, 21, draws 15 to 20 give segment 3, six chances as in its odds.
int BonusWheel::SegmentOf(const std::array<int32_t, kSegments>& runningTotals, int r) {
  for (int k = 0; k < kSegments; ++k)
    if (r < runningTotals[static_cast<size_t>(k)]) return k;
  return kSegments - 1;
}

int32_t BonusWheel::NextStreak(int32_t stored, const plat::DateTimeUtc& lastClaim, const plat::DateTimeUtc& now) {
  using std::chrono::days;
  using std::chrono::sys_days;
  // Compares calendar dates, not elapsed hours: a claim at 23:59 followed by one at 00:01
  // continues the streak. A second claim on the same date, a missed day or a last claim in the
  // future all restart it at 0.
  if (sys_days(now.Date()) != sys_days(lastClaim.Date()) + days{1}) return 0;
  // Added in 64 bits so that a stored maximum cannot overflow; the clamp then holds it at the
  // maximum and lifts negative counts to 0.
  const int64_t next = static_cast<int64_t>(stored) + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
}

uint64_t BonusWheel::StreakBonus(int32_t streak) {
  // Count 0 pays 6'000, count 2 pays 15'000, and 6 or more stays at 50'000.
  return kStreakBonus[static_cast<size_t>(std::clamp<int32_t>(streak, 0, kStreakSteps - 1))];
}

// ---- helpers ----

void BonusWheel::SetInteractable(const plat::Ref<plat::Button>& b, bool on) {
  if (plat::Button* button = b.get()) button->interactable = on;
}

void BonusWheel::SetShown(const plat::Ref<plat::Button>& b, bool on) {
  if (plat::Button* button = b.get()) button->gameObject().SetActive(on);
}

float BonusWheel::ZRotation() const {
  const plat::Transform* t = wheel.get();
  return t ? t->localEulerAngles().z : 0.0f;
}

void BonusWheel::SetZRotation(float z) {
  if (plat::Transform* t = wheel.get()) t->setLocalEulerAngles({0, 0, z});
}

// ---- opening ----

void BonusWheel::Init(const PopupParams&) {
  myInfo = DataManager::Player();
  SetInteractable(spin_btn, false);
  SetShown(close_btn, true);
  SetInteractable(collect_btn, false);
  arr_symbol_probability = RunningTotals(kOdds);
  // The streak of a claim today; the stored count changes only when the prize is booked.
  candidateStreak_ =
      myInfo ? NextStreak(myInfo->ContinueBonusCount(), myInfo->LastWheelBonusTime(), plat::Clock::Now()) : 0;
  // 342 is the rest angle of segment 1: 360 - (36 - 18).
  SetZRotation(kStartAngle);
  auto unlock = std::make_unique<TweenDelay>(kSpinUnlockDelay);
  unlock->EndEvent(plat::Bind(this, [this] {
    // The delay may end after a spin has begun through StartSpin, and must not enable the button
    // again then.
    if (!spinning_) SetInteractable(spin_btn, true);
  }));
  AddTween(&gameObject(), std::move(unlock));
  if (plat::Transform* w = wheel.get()) {
    if (w->childCount() > kSegments)
      plat::Log::Error(fmt::format("BonusWheel.Init():: '{}' has {} segment labels; only {} are filled", w->name(),
                                   w->childCount(), kSegments));
    // The smaller count keeps both the child index and the arr_dividend index in range; a wheel
    // with fewer children just shows fewer labels.
    for (int k = 0; k < std::min(w->childCount(), kSegments); ++k)
      if (auto* label = w->GetChild(k)->gameObject().GetComponentInChildren<plat::Text>(true))
        label->text = Util::AddComma(Util::SaturatingMul(arr_dividend[static_cast<size_t>(k)], kValueUnit));
  }
  if (plat::GameObject* skip = skip_obj.get()) skip->SetActive(false);
  isSkip = false;
  SoundManager* sound = SoundManager::Instance();
  sound->StopBGM();
  sound->PlayLocal("daily_bgm", true);
}

// ---- the spin ----

void BonusWheel::OnClickSpinButton() {
  // spinning_ stays set after the wheel has come to rest, so this also refuses a second spin while
  // the result is showing.
  if (spinning_) return;
  SetShown(close_btn, false);
  StartSpin();
  OnSpinResponseSuccess();
}

void BonusWheel::StartSpin() {
  spinning_ = true;
  SetInteractable(spin_btn, false);
  // Must be reset before the draw: clearing it afterwards would leave the wheel in its free turn
  // with no target to end it.
  targetPrice = -1;
  StartRoutine(Spin(), "Spin");
}

void BonusWheel::OnSpinResponseSuccess() {
  const int k = SegmentOf(arr_symbol_probability, plat::Random::Range(0, 100));
  // Prize and target come from the same k, so the amount credited later matches the segment the
  // wheel stops on.
  dividend = arr_dividend[static_cast<size_t>(k)];
  targetPrice = k;
}

plat::Routine BonusWheel::Spin() {
  SoundManager::Instance()->Play("daily_wheel", true);
  if (ani) ani->Play("wheel_rolling");
  wheel::Travel travel{wheel,
                       aniFrontCurve,
                       kExtraTurns,
                       [this] { return targetPrice; },
                       [this] { return isSkip; },
                       [this] {
                         if (plat::GameObject* skip = skip_obj.get()) skip->SetActive(true);
                       }};
  co_await wheel::Turn(std::move(travel));
  SoundManager::Instance()->Stop("daily_wheel");
  if (ani) ani->Play("wheel_rolling_beforewin");
  // A skip during the turn avoids this pause. One pressed during the pause does not shorten it,
  // but Result still sees isSkip and shows the amounts without counting.
  if (!isSkip) co_await plat::Seconds{kResultPause};
  Result();
}

void BonusWheel::OnClickSkipButton() {
  if (plat::GameObject* skip = skip_obj.get()) skip->SetActive(false);
  isSkip = true;
}

// ---- the result ----

void BonusWheel::ShowResultTexts(uint64_t login, uint64_t wheelPrize, uint64_t total) {
  if (login_bonus_text) login_bonus_text->text = Util::AddComma(login);
  if (wheel_bonus_text) wheel_bonus_text->text = Util::AddComma(wheelPrize);
  if (total_bonus_text) total_bonus_text->text = Util::AddComma(total);
}

void BonusWheel::Result() {
  if (resultShown_) return;
  resultShown_ = true;
  if (plat::GameObject* skip = skip_obj.get()) skip->SetActive(false);
  if (!isSkip) {
    StartRoutine(ResultCounting(), "ResultCounting");
    if (ani) ani->Play("wheel_rolling_win");
    return;
  }
  if (ani) ani->Play("wheel_rolling_win_loop");
  const uint64_t login = StreakBonus(candidateStreak_);
  const uint64_t wheelPrize = Util::SaturatingMul(dividend, kValueUnit);
  // Segment 0 with a streak count of 2 gives 60 x 10'000 + 15'000 = 615'000. ResultCounting
  // computes the same sum, so a change here belongs there too.
  total_win_coin = Util::SaturatingAdd(wheelPrize, login);
  ShowResultTexts(login, wheelPrize, total_win_coin);
  SetInteractable(collect_btn, true);
  BookClaim();
}

plat::Routine BonusWheel::ResultCounting() {
  for (plat::Text* t : {login_bonus_text.get(), wheel_bonus_text.get(), total_bonus_text.get()})
    if (t) t->text.clear();
  SetInteractable(collect_btn, false);
  co_await plat::Seconds{kResultLead};
  const uint64_t login = StreakBonus(candidateStreak_);
  const uint64_t wheelPrize = Util::SaturatingMul(dividend, kValueUnit);
  const uint64_t total = Util::SaturatingAdd(wheelPrize, login);
  const plat::Ref<plat::Text> texts[3] = {login_bonus_text, wheel_bonus_text, total_bonus_text};
  const uint64_t amounts[3] = {login, wheelPrize, total};
  for (int i = 0; i < 3; ++i) {
    float t = 0;
    while (true) {
      co_await plat::NextFrame{};
      t += plat::Time::deltaTime();
      // Leaves before writing a value past the end; the line after the loop then sets the exact
      // amount whatever the frame times were.
      if (t >= kCountSeconds) break;
      if (texts[i]) texts[i]->text = Util::AddComma(Util::EaseLinear(t, uint64_t{0}, amounts[i], kCountSeconds));
    }
    if (texts[i]) texts[i]->text = Util::AddComma(amounts[i]);
  }
  total_win_coin = total;
  SetInteractable(collect_btn, true);
  // Runs only after total_win_coin is set, since BookClaim credits that field and takes no amount.
  BookClaim();
}

void BonusWheel::BookClaim() {
  if (booked_) return;
  // Set before the player check, so without a player record nothing is credited but
  // OnClickCollectButton still works and the wheel can be left.
  booked_ = true;
  MyInfo* me = DataManager::Player();
  if (!me) {
    plat::Log::Error("BonusWheel.Result():: no player record; the prize cannot be booked");
    return;
  }
  me->CreditOutsideSpin(total_win_coin);
  if (UILobby* lobby = GUIManager::Instance()->ui_lobby.get()) lobby->BookWheelClaim();
  me->SetLastWheelBonusTime(plat::Clock::Now());
  me->SetContinueBonusCount(candidateStreak_);
  me->wheel_bonus = false;
  // Comes last so that the save follows the credit, the claim time, the streak and the cleared
  // wheel_bonus flag.
  me->LocalDataSave();
}

// ---- leaving ----

void BonusWheel::OnClickCollectButton() {
  // Only a booked result can be collected, and a second click cannot open the prize popup again.
  if (!booked_ || collected_) return;
  collected_ = true;
  SetInteractable(collect_btn, false);
  SoundManager* sound = SoundManager::Instance();
  sound->Stop("daily_bgm");
  sound->PlayLocal("daily_result", true);
  UIWheelBonusWin* prize = uiWin.get();
  if (!prize) {
    plat::Log::Error("BonusWheel.OnClickCollectButton():: the wheel has no prize popup; it closes at once");
    OnPrizeEnd();
    return;
  }
  prize->gameObject().SetActive(true);
  // The amount is already credited by BookClaim; the popup only displays it, and OnPrizeEnd must
  // not pay it again.
  prize->ShowWin(WinType::BonusWin, total_win_coin, std::string(), plat::Bind(this, &BonusWheel::OnPrizeEnd),
                 kPrizeLength);
}

// Reached from the popup's callback, or directly when there is no popup. It undoes the sound
// changes of Init and the collect click before the wheel is destroyed.
void BonusWheel::OnPrizeEnd() {
  SoundManager* sound = SoundManager::Instance();
  sound->Stop("daily_result");
  sound->ResumeBGM();
  GUIManager::Instance()->DestroyPopup();
}

void BonusWheel::OnClickCloseButton() {
  // Once the spin has started the way out is through collect, so a drawn prize is not dropped by
  // closing.
  if (spinning_) return;
  SoundManager* sound = SoundManager::Instance();
  sound->Stop("daily_bgm");
  sound->ResumeBGM();
  GUIManager::Instance()->DestroyPopup();
}

void BonusWheel::SoundPlay(std::string name) { SoundManager::Instance()->PlayLocal(name, false); }
