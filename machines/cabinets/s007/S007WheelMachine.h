#pragma once
// S007's bonus wheel of ten pieces. A bonus draw opens it (the cabinet zooms out, the bonus music
// plays, the wheel's own spin button opens 2 s later); its press draws the prize at once, credits
// and saves it, and the wheel turns about twenty times to the drawn piece. A paying piece opens the
// result popup, which counts the prize up; when it closes the cabinet zooms in and the credit meter
// counts the prize in like a big win. Two pieces pay nothing: then play returns to the reels 3 s
// after the stop. The wheel also turns once on its own, without sound or prize, as the machine
// opens.
#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/UIWheelBonusWin.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class MyInfo;
class S007;
class S007ReelMachine;
class S007UIInformation;
class SlotInfo;
class UIButton;
class UINumber;

// The small win label of the wheel (the wheel's own steps do not use it).
class S007WheelUIWin : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Text> textWinChip;
  void ShowWin(uint64_t winChip, int length);
};

// A piece of the wheel, by its index in the wheel's geometry.
class S007WheelPiece : public plat::Component {
 public:
  int index = 0;
};

// The result popup: counts the prize up over 5 s, then waits for its skip; "IsSkip" follows the
// skip by 1.5 s and the closing clip's End runs the callback, once per showing. The daily wheel's
// prize popup does exactly this.
class S007WheelResult : public UIWheelBonusWin {};

class S007WheelMachine : public plat::Component {
 public:
  static constexpr int kPieces = 10;
  // The feature the bonus books, and the source of the prize's credit.
  static constexpr const char* kFeature = "bonus";
  static constexpr float kStartAngle = 342;  // piece 1 under the pointer
  static constexpr float kIntroTurns = 3'960;
  static constexpr float kSpinTurns = 7'200;
  static constexpr float kOpenDelay = 2.0f;
  static constexpr float kStopPause = 1.5f;
  static constexpr float kZoomInDelay = 1.5f;
  static constexpr float kCountSeconds = 8.0f;
  static constexpr float kAutoDelay = 0.5f;
  static constexpr float kWinCallbackCount = 1.0f;
  static constexpr float kWinCallbackDelay = 1.5f;
  static constexpr int kResultLength = 30;
  static constexpr std::array<int32_t, kPieces> kWeights{1, 2, 3, 4, 10, 5, 10, 25, 30, 10};
  static constexpr std::array<int, kPieces> kSlotPiece{1, 5, 7, 9, 3, 4, 2, 6, 0, 8};
  static constexpr std::array<uint64_t, kPieces> kDividends{30, 15, 9, 7, 0, 6, 5, 3, 2, 0};

  // ---- wired by the template ----
  plat::Ref<plat::Transform> wheel;
  plat::AnimCurve aniFrontCurve;  // speed factor by the remaining fraction of the travel
  plat::Ref<S007UIInformation> uiInformation;
  plat::Ref<S007ReelMachine> reelMachine;
  plat::Ref<S007WheelUIWin> uIWin;
  plat::Ref<S007WheelResult> ui_wheelgame_result;
  plat::Ref<plat::Button> spin_btn;
  plat::Ref<UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;
  plat::Ref<plat::Animator> ani;

  // ---- state ----
  int32_t targetPrice = -1;
  plat::Ref<S007> slots;
  SlotInfo* slotInfo = nullptr;
  MyInfo* myInfo = nullptr;
  std::array<int32_t, kPieces> arr_symbol_probability = kWeights;  // running sums once Init has run
  std::array<uint64_t, kPieces> arr_dividend = kDividends;
  uint64_t dividend = 0;

  // The draw slot of r (0 .. 99) in the running sums: the first whose sum is greater than r.
  static int SlotOf(const std::array<int32_t, kPieces>& runningSums, int r);
  // The wheel's prize draw as a maths entry makes it: the piece and multiplier of r.
  struct Prize {
    int piece = 0;
    uint64_t dividend = 0;
  };
  static Prize PrizeOf(int r);

  void Init(S007* slot);
  void StartBonusGame();
  void OnClickSpinButton();
  void StartSpin();
  // The prize draw: credited into the chips and booked into the spin that won the bonus; the
  // press's response saves it.
  void OnSpinResponseSuccess();
  void Result();
  // The end step of the bonus's win: the win display counts to the bonus's total over 1 s
  // silently, the credit meter counts up with "se_credit", and 1.5 s later the spin or auto button
  // comes back (auto play going on). It credits nothing (the prize is credited at its draw) and
  // leaves the bonus flags alone. A prize that pays nothing returns to the reels through it.
  void WinCallback();
  // The named clip of the shared sound folder, once (a handler for the wheel's clips).
  void SoundPlay(std::string str);
  plat::Routine IntroSpin();
  plat::Routine Spin();
  // The wheel's spin button is open for a press.
  bool WaitsForPress() const;

  PLAT_EVENTS(S007WheelMachine, PLAT_EV_STR(SoundPlay))

 private:
  void SetSpinButton(bool on);
  void PlayCabinet(const char* clip);
  void PlayWheel(const char* state);
  void Later(float seconds, plat::Action action);
  void ReturnToReels();
  void Credit();
};
