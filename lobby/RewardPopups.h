#pragma once
// The popups that hand out chips outside the machines: the count-up popups of the time and shop
// bonus (ADBonus) and of the social-login bonus (FaceBookBonus), the welcome popup, the
// out-of-chips offer with its countdown, and the shop with its advert reward.
//
// Every reward credits MyInfo::Chip when it is granted and saves at once; the count-ups that
// follow only animate the display. Two rewards are on cooldowns of the UTC clock ("timebonus",
// 1,200 s; "shopbonus", 2,400 s). An advert reward pays only while its cooldown is still over
// when the view ends, so two views asked for before the first ended pay once.
#include <cstdint>
#include <string>

#include "core/CustomPopup.h"
#include "plat/anim.h"
#include "plat/routine.h"
#include "plat/ui.h"

class MyInfo;

// The count-up popup: Init([amount as uint64_t]) credits and saves the amount, counts it up over
// 4 s (or shows it at once on skip), closes itself 2 s after the count, and the lobby's top bar
// counts the chips up when it closes.
class ADBonus : public CustomPopup {
 public:
  static constexpr float kCountSeconds = 4.0f;
  static constexpr float kSkipWaitSeconds = 2.0f;
  static constexpr int kLength = 30;

  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Text> textWinChip;
  plat::Ref<plat::GameObject> btn_skip;
  bool isStartNumberEffect = false;
  bool isEndNumberEffect = false;
  bool isSkipCheck = false;
  float timer = 0;
  uint64_t winChip = 0;
  float duration = kCountSeconds;
  std::string countingSound;
  int32_t length = kLength;
  float skip_wait_time = kSkipWaitSeconds;

  // A missing or wrongly typed amount is logged, credits nothing and closes the popup.
  void Init(const PopupParams& val) override;
  virtual void ShowWin(uint64_t chip, std::string sound, int len);
  void WinCountSkip();

 protected:
  void Update() override;
  // Whether ShowWin sets the animator trigger "IsShow".
  virtual bool ShowTrigger() const { return true; }
  // Just before the popup closes itself.
  virtual void BeforeSelfClose() {}
  // The popup's name in log lines.
  virtual const char* LogName() const { return "ADBonus"; }
};

// The social-login bonus: as ADBonus without the "IsShow" trigger; when it closes itself while
// the welcome bonus is unclaimed, the welcome popup follows.
class FaceBookBonus : public ADBonus {
 protected:
  bool ShowTrigger() const override { return false; }
  void BeforeSelfClose() override;
  const char* LogName() const override { return "FaceBookBonus"; }
};

// The welcome bonus, once per player record; the daily wheel follows while it is available.
class NewbiePopup : public CustomPopup {
 public:
  static constexpr uint64_t kWelcomeChips = 777'777;

  void Init(const PopupParams&) override {}
  void OnClickFreeCoins();
};

// The out-of-chips offer: the time bonus for an advert once its cooldown is over, otherwise the
// countdown popup.
class Allin : public CustomPopup {
 public:
  static constexpr uint64_t kBonusChips = 500'000;

  void Init(const PopupParams&) override {}
  void OnClickYesButton();
  void OnClickClose();

 private:
  void OnAdvertWatched();
};

// The time left of the time bonus, counting down to "0M00S"; it offers nothing itself.
class WaitBonusTime : public CustomPopup {
 public:
  float time_bonus_timer = 0;
  plat::Ref<plat::Text> time_text;

  void Init(const PopupParams& val) override;
  void OnClickClose();
  plat::Routine WiatTimeCheck();
};

// The shop: the shop bonus for an advert every 2,400 s, with the countdown to the next one.
class NormalShop : public CustomPopup {
 public:
  static constexpr uint64_t kBonusChips = 500'000;

  MyInfo* myInfo = nullptr;
  float time_bonus_timer = 0;
  plat::Ref<plat::Text> time_text;
  plat::Ref<plat::GameObject> watch_obj;

  void Init(const PopupParams&) override {}
  void OnClickAdsButton();
  void OnClickClose();
  plat::Routine WiatTimeCheck();

 protected:
  void Start() override;

 private:
  void SetWatchShown(bool shown);
  void OnAdvertWatched();
};

// "{0}M{1:00}S" of whole minutes and seconds of `t` (0M00S at or below zero).
std::string MinutesSecondsText(float t);
// One frame of a countdown shown in `text`: true while time is left, false (at "0M00S", the
// timer at 0) once it has run out.
bool StepCountdown(float& timer, const plat::Ref<plat::Text>& text);
