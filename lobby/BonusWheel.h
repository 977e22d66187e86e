#pragma once
// The daily bonus wheel: once per UTC day a ten-segment prize wheel, plus a login-streak bonus
// that grows with the consecutive UTC days on which the wheel was claimed (table index clamped to
// 0..6). The prize is drawn at the spin press; the wheel then only turns towards it, backwards by
// a little over twenty turns, and always rests exactly on the drawn segment. The prize is credited
// and saved (with the claim time and the streak) when the result is booked, before collect.
//
// Flow: Init (spin unlocked after 1 s) -> spin (the draw) -> decelerating (skip offered) ->
// settled -> result counted (2 s + 3 x 1 s) or shown at once (skipped) -> booked (collect) ->
// the prize popup (UIWheelBonusWin), whose end closes the wheel. Closing is offered only before
// the spin and claims nothing.
#include <array>
#include <cstdint>
#include <string>

#include "core/CustomPopup.h"
#include "plat/clock.h"
#include "plat/anim.h"
#include "plat/routine.h"
#include "plat/ui.h"

class MyInfo;
class UIWheelBonusWin;

class BonusWheel : public CustomPopup {
 public:
  static constexpr int kSegments = 10;
  static constexpr int kStreakSteps = 7;
  static constexpr uint64_t kValueUnit = 10'000;
  static constexpr float kStartAngle = 342;
  // Twenty turns before the way to the segment (engine/ui/WheelTravel.h turns the wheel).
  static constexpr float kExtraTurns = 7'200;
  static constexpr float kSpinUnlockDelay = 1.0f;
  static constexpr std::array<int32_t, kSegments> kOdds{4, 5, 6, 6, 7, 8, 10, 15, 20, 19};
  static constexpr std::array<uint64_t, kSegments> kValues{60, 45, 30, 15, 12, 10, 8, 6, 4, 2};
  static constexpr std::array<uint64_t, kStreakSteps> kStreakBonus{6'000,  10'000, 15'000, 20'000,
                                                                   25'000, 30'000, 50'000};

  // ---- wired by the template ----
  plat::Ref<plat::Transform> wheel;  // child k carries the label of segment k
  plat::AnimCurve aniFrontCurve;     // speed factor by the remaining fraction of the turn
  plat::Ref<plat::Button> spin_btn;
  plat::Ref<plat::Button> close_btn;
  plat::Ref<plat::Button> collect_btn;
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Text> login_bonus_text;
  plat::Ref<plat::Text> wheel_bonus_text;
  plat::Ref<plat::Text> total_bonus_text;
  plat::Ref<UIWheelBonusWin> uiWin;
  plat::Ref<plat::GameObject> skip_obj;

  // ---- state ----
  MyInfo* myInfo = nullptr;
  int32_t targetPrice = -1;
  bool isSkip = false;
  std::array<int32_t, kSegments> arr_symbol_probability{};  // running totals once opened
  std::array<uint64_t, kSegments> arr_dividend = kValues;
  std::array<uint64_t, kStreakSteps> arr_bonus_coin = kStreakBonus;
  uint64_t total_win_coin = 0;
  uint64_t dividend = 0;

  // Sets the popup up; the arguments are ignored.
  void Init(const PopupParams& val) override;
  void OnClickSpinButton();
  void OnClickSkipButton();
  void OnClickCollectButton();
  void OnClickCloseButton();
  void StartSpin();
  // The draw: the first segment whose running total exceeds a draw of 0..99.
  void OnSpinResponseSuccess();
  void Result();
  plat::Routine Spin();
  plat::Routine ResultCounting();
  // A shared sound effect, named by the wheel's clips.
  void SoundPlay(std::string name);

  // The odds as running totals: 4, 9, 15, ..., 100.
  static std::array<int32_t, kSegments> RunningTotals(const std::array<int32_t, kSegments>& odds);
  // The first segment whose running total exceeds the draw r (the last one for r beyond them).
  static int SegmentOf(const std::array<int32_t, kSegments>& runningTotals, int r);
  // The streak count of a claim today, from the stored count and the last claim's UTC date.
  static int32_t NextStreak(int32_t stored, const plat::DateTimeUtc& lastClaim, const plat::DateTimeUtc& now);
  // The streak bonus of a count (index clamped to the table).
  static uint64_t StreakBonus(int32_t streak);
  // The streak count a claim now would store.
  int32_t CandidateStreak() const { return candidateStreak_; }

  PLAT_EVENTS(BonusWheel, PLAT_EV_STR(SoundPlay))

 private:
  float ZRotation() const;
  void SetZRotation(float z);
  void ShowResultTexts(uint64_t login, uint64_t wheelPrize, uint64_t total);
  void BookClaim();
  void OnPrizeEnd();
  static void SetInteractable(const plat::Ref<plat::Button>& b, bool on);
  static void SetShown(const plat::Ref<plat::Button>& b, bool on);

  int32_t candidateStreak_ = 0;
  bool spinning_ = false;
  bool resultShown_ = false;
  bool booked_ = false;
  bool collected_ = false;
};
