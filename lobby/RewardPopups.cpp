/*
 * Pays out chip rewards through popups and chains one popup to the next. Handlers look up the
 * player record through DataManager when they run and pay nothing if there is none. A follow-up is
 * chosen by setting next_popup_name before DestroyPopup is called. The shop hands its amount on
 * that way, so its advert chips are credited in ADBonus::Init and not in the shop. Countdowns are
 * routines that step a float timer once per frame, but the decision to pay rests on the clock
 * stamps in the player record.
 */
#include "lobby/RewardPopups.h"

#include <any>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/Util.h"
#include "core/ads/AdsManager.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "lobby/UILobby.h"
#include "lobby/UIMyInfo.h"
#include "plat/log.h"
#include "plat/time.h"

namespace {

void ClosePopup() { GUIManager::Instance()->DestroyPopup(); }

// The lobby's top bar counts from `start` to `end`; a hidden lobby refreshes its bar when shown.
void CountTopBar(uint64_t start, uint64_t end) {
  UILobby* lobby = UILobby::Instance();
  UIMyInfo* bar = lobby ? lobby->ui_myInfo.get() : nullptr;
  if (!bar) return;
  if (bar->gameObject().activeInHierarchy()) {
    bar->AddChips(start, end);
  } else {
    bar->SetMyInfo();
  }
}

void Credit(MyInfo& me, uint64_t amount) { me.CreditOutsideSpin(amount); }

// An open machine's credit meter counts a reward up at once; a count-up already running ends at
// the chips, reward included.
void CountMachineCredits(uint64_t amount) {
  Slot* machine = GUIManager::Instance()->CurrentSlot();
  if (UINumber* number = machine ? machine->uiNumber.get() : nullptr) number->UpdatePopupGetChip(amount);
}

}  // namespace

// Fractions are cut off and minutes never roll over into hours: 125.9 gives "2M05S" and 2400 gives
// "40M00S".
std::string MinutesSecondsText(float t) {
  const int whole = t > 0 ? static_cast<int>(t) : 0;
  return fmt::format("{}M{:02}S", whole / 60, whole % 60);
}

// The frame that crosses zero still returns true: a timer of 0.01 with a 0.016 s frame drops to
// -0.006 and shows "0M00S". The next call sets it to exactly 0 and returns false, so callers
// finish one frame later.
bool StepCountdown(float& timer, const plat::Ref<plat::Text>& text) {
  if (timer > 0) {
    timer -= plat::Time::deltaTime();
    if (text) text->text = MinutesSecondsText(timer);
    return true;
  }
  timer = 0;
  if (text) text->text = MinutesSecondsText(0);
  return false;
}

// ---- count-up popups ----

void ADBonus::Init(const PopupParams& val) {
  const uint64_t* amount = nullptr;
  // The pointer form of any_cast yields null unless the stored type is exactly uint64_t, so an int
  // amount is rejected rather than converted.
  if (val && val->size() == 1) amount = std::any_cast<uint64_t>(&val->front());
  MyInfo* me = DataManager::Player();
  if (!amount || !me) {
    plat::Log::Error(
        fmt::format("{}.Init():: '{}' needs one chip amount (uint64_t) and a player record; nothing "
                    "is credited",
                    LogName(), gameObject().name));
    ClosePopup();
    return;
  }
  const uint64_t chip = *amount;
  ShowWin(chip, std::string(), kLength);
  const uint64_t before = me->Chip;
  Credit(*me, chip);
  // The meter gets the change measured in Chip, not the amount asked for, so it stays in step with
  // the record whatever Credit really added.
  CountMachineCredits(me->Chip - before);
  me->LocalDataSave();
  // The chip amount is captured by value because the callback outlives val. The start is worked
  // out from the chips held at closing time: 1,200,000 after a 500,000 reward counts up from
  // 700,000. If fewer chips than the reward are left, it starts at 0, as the unsigned subtraction
  // would wrap.
  OnHidePopup([chip] {
    const MyInfo* player = DataManager::Player();
    if (!player) return;
    CountTopBar(player->Chip >= chip ? player->Chip - chip : 0, player->Chip);
  });
}

// Starts the first of two phases that share one timer: the count (isStartNumberEffect), then the
// wait before closing (isSkipCheck). The timer must return to 0 at each handover.
void ADBonus::ShowWin(uint64_t chip, std::string sound, int len) {
  if (ShowTrigger())
    if (plat::Animator* a = ani.get()) a->SetTrigger("IsShow");
  countingSound = std::move(sound);
  length = len;
  isStartNumberEffect = true;
  isEndNumberEffect = true;
  isSkipCheck = false;
  winChip = chip;
  timer = 0;
  duration = kCountSeconds;
  skip_wait_time = kSkipWaitSeconds;
  if (plat::Text* t = textWinChip.get()) t->text = Util::Long_ShortFormatNumber(uint64_t{0}, length, false, true, true);
}

void ADBonus::Update() {
  const float dt = plat::Time::deltaTime();
  if (isStartNumberEffect) {
    timer += dt;
    if (timer < duration) {
      if (plat::Text* t = textWinChip.get())
        t->text = Util::Long_ShortFormatNumber(Util::EaseLinear(timer, uint64_t{0}, winChip, duration), length, false,
                                               true, true);
    } else if (isEndNumberEffect) {
      isStartNumberEffect = false;
      isEndNumberEffect = false;
      // Writes the exact amount, since the last eased value came from a time short of the full
      // duration.
      if (plat::Text* t = textWinChip.get()) t->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
      if (plat::GameObject* skip = btn_skip.get()) skip->SetActive(false);
      timer = 0;
      isSkipCheck = true;
    }
  }
  // Also runs in the frame that ended the count, so that frame's time already belongs to the wait.
  // Unskipped, the popup closes about 6 s after ShowWin.
  if (isSkipCheck) {
    timer += dt;
    if (timer > skip_wait_time) {
      // Cleared first so that a further Update cannot ask for a second close. BeforeSelfClose has
      // to precede ClosePopup because it may set next_popup_name.
      isSkipCheck = false;
      BeforeSelfClose();
      ClosePopup();
    }
  }
}

// Ignored once the count is over, otherwise each press would restart the closing wait. The chips
// were credited in Init, so a skip changes only the display: pressed after 1 s, the popup closes
// at about 3 s.
void ADBonus::WinCountSkip() {
  if (!isStartNumberEffect) return;
  isStartNumberEffect = false;
  isEndNumberEffect = false;
  isSkipCheck = true;
  timer = 0;
  if (plat::GameObject* skip = btn_skip.get())
    if (plat::Button* b = skip->GetComponent<plat::Button>()) b->interactable = false;
  if (plat::Text* t = textWinChip.get()) t->text = Util::ShortFormatNumber(winChip, length, false, true, true);
}

void FaceBookBonus::BeforeSelfClose() {
  const MyInfo* me = DataManager::Player();
  // WelcomeBonus() is true until NewbiePopup::OnClickFreeCoins clears it, which ends this chain.
  if (me && me->WelcomeBonus()) next_popup_name = "Newbie_Popup";
}

// ---- welcome popup ----

void NewbiePopup::OnClickFreeCoins() {
  MyInfo* me = DataManager::Player();
  if (!me) return;
  // Claimed once per player record, however often the button is pressed.
  if (me->WelcomeBonus()) {
    me->SetWelcomeBonus(false);
    const uint64_t start = me->Chip;
    Credit(*me, kWelcomeChips);
    CountTopBar(start, me->Chip);
    me->LocalDataSave();
  }
  GUIManager* gui = GUIManager::Instance();
  // Reached even when the bonus was claimed before, so the button still closes the popup or leads
  // on to the wheel.
  if (me->wheel_bonus) {
    next_popup_name = "BonusWheel";
    gui->DestroyPopup(PopupParams(std::nullopt));
  } else {
    gui->DestroyPopup();
  }
}

// ---- out-of-chips offer ----

void Allin::OnClickYesButton() {
  const MyInfo* me = DataManager::Player();
  if (!me) return;
  const int64_t now = Util::GetUnixEpochTime();
  // With a last claim at second 10,000, a press at 10,900 leaves 300 s and leads to the countdown
  // popup, while one at 11,200 leaves nothing and starts the advert.
  if (Util::CooldownRemaining(me->time_bonus_last_time, now, MyInfo::kTimeBonusSeconds) <= 0) {
    AdsManager::Instance()->ShowRewardedAd(plat::Bind(this, &Allin::OnAdvertWatched), false);
    return;
  }
  next_popup_name = "WaitBonusTime_Popup";
  GUIManager::Instance()->DestroyPopup(PopupParams(std::nullopt));
}

void Allin::OnAdvertWatched() {
  MyInfo* me = DataManager::Player();
  if (!me) return;
  const int64_t now = Util::GetUnixEpochTime();
  // A second view that ends after the first was paid finds the cooldown running again.
  if (Util::CooldownRemaining(me->time_bonus_last_time, now, MyInfo::kTimeBonusSeconds) > 0) return;
  me->time_bonus = false;
  DataManager::Instance()->SetKeyData("timebonus", plat::Json(now));
  // The cooldown checks read the record's copy of the stamp, not the stored key. Without this line
  // a second view in the same session would be paid again.
  me->time_bonus_last_time = now;
  const uint64_t before = me->Chip;
  Credit(*me, kBonusChips);
  CountMachineCredits(me->Chip - before);
  CountTopBar(before, me->Chip);
  me->LocalDataSave();
  ClosePopup();
}

void Allin::OnClickClose() { ClosePopup(); }

// ---- countdown popup ----

void WaitBonusTime::Init(const PopupParams&) {
  const MyInfo* me = DataManager::Player();
  // Without a record the last claim counts as second 0, so long ago that the countdown is already
  // over and shows "0M00S".
  const int64_t last = me ? me->time_bonus_last_time : 0;
  time_bonus_timer =
      static_cast<float>(Util::CooldownRemaining(last, Util::GetUnixEpochTime(), MyInfo::kTimeBonusSeconds));
  // Two routines running together would both subtract frame time from the same timer and make it
  // run at double speed. The name must match the one given to StartRoutine.
  StopRoutine(std::string_view("WiatTimeCheck"));
  StartRoutine(WiatTimeCheck(), "WiatTimeCheck");
}

plat::Routine WaitBonusTime::WiatTimeCheck() {
  while (StepCountdown(time_bonus_timer, time_text)) co_await plat::NextFrame{};
}

void WaitBonusTime::OnClickClose() { ClosePopup(); }

// ---- shop ----

void NormalShop::Start() {
  myInfo = DataManager::Player();
  if (!myInfo) {
    plat::Log::Error("NormalShop.Start():: no player record; the shop offers nothing");
    SetWatchShown(false);
    return;
  }
  const int64_t remaining =
      Util::CooldownRemaining(myInfo->time_shop_bonus_last_time, Util::GetUnixEpochTime(), MyInfo::kShopBonusSeconds);
  time_bonus_timer = static_cast<float>(remaining);
  // The flag is worked out anew from the clock whenever the shop starts, so a cooldown that ran
  // out while it was closed is noticed.
  if (remaining <= 0) {
    myInfo->shop_bonus = true;
    SetWatchShown(true);
  } else {
    myInfo->shop_bonus = false;
    SetWatchShown(false);
    StartRoutine(WiatTimeCheck(), "WiatTimeCheck");
  }
}

// The advert object and the countdown text exclude each other: showing one hides the other.
void NormalShop::SetWatchShown(bool shown) {
  if (plat::GameObject* watch = watch_obj.get()) watch->SetActive(shown);
  if (plat::Text* t = time_text.get()) t->gameObject().SetActive(!shown);
}

plat::Routine NormalShop::WiatTimeCheck() {
  while (StepCountdown(time_bonus_timer, time_text)) co_await plat::NextFrame{};
  // The record is looked up again because up to 2,400 s may have passed since Start.
  if (MyInfo* me = DataManager::Player()) me->shop_bonus = true;
  SetWatchShown(true);
}

void NormalShop::OnClickAdsButton() {
  const MyInfo* me = DataManager::Player();
  // Only the flag is tested here; the clock has the final say in OnAdvertWatched, when the view
  // has ended.
  if (!me || !me->shop_bonus) return;
  AdsManager::Instance()->ShowRewardedAd(plat::Bind(this, &NormalShop::OnAdvertWatched), true);
}

void NormalShop::OnAdvertWatched() {
  MyInfo* me = DataManager::Player();
  if (!me) return;
  const int64_t now = Util::GetUnixEpochTime();
  // A second view that ends after the first was paid finds the cooldown running again.
  if (Util::CooldownRemaining(me->time_shop_bonus_last_time, now, MyInfo::kShopBonusSeconds) > 0) return;
  // Set before the routine starts, as its first step reads the timer and would end at once on 0.
  time_bonus_timer = static_cast<float>(MyInfo::kShopBonusSeconds);
  SetWatchShown(false);
  StopRoutine(std::string_view("WiatTimeCheck"));
  StartRoutine(WiatTimeCheck(), "WiatTimeCheck");
  me->shop_bonus = false;
  DataManager::Instance()->SetKeyData("shopbonus", plat::Json(now));
  me->time_shop_bonus_last_time = now;
  next_popup_name = "AD_Bonus_Popup";
  // The amount travels as a uint64_t, the one type ADBonus::Init accepts, and is credited and
  // saved there.
  GUIManager::Instance()->DestroyPopup(PopupParams(std::vector<std::any>{std::any(kBonusChips)}));
}

void NormalShop::OnClickClose() { ClosePopup(); }
