#pragma once
// The slot screen's buttons: the spin set (spin, auto, stop), switched between its states as a
// spin starts and ends, and the information buttons, enabled and disabled around a spin. Each
// machine's set-up wires the listeners; this view holds none of its own.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "plat/object.h"
#include "plat/ui.h"
#include "engine/ui/UIUserInfo.h"

class MyInfo;
class SlotInfo;

class UIButton : public plat::Component {
 public:
  enum class State : int {
    Start = 0,
    Spin = 1,
    Stop = 2,
    AutoPlay = 3,
    AutoStop = 4,
    AutoSpinStop = 5,
    FreeBonusStop = 6,
    EnableSpin = 7,
    EnableAuto = 8,
    SkipEnable = 9,
  };
  static constexpr int kSpin = 0;
  static constexpr int kAuto = 1;
  static constexpr int kStop = 2;

  // Set in the template. The fourth information button carries a marker as its first child.
  std::vector<plat::Ref<plat::Button>> arrInfoButton;
  std::array<plat::Ref<plat::Button>, 3> arrSpinButton;

  // The player's badge when the first information button carries one, found at creation.
  plat::Ref<UIUserInfo> uiUserInfo;
  MyInfo* myInfo = nullptr;
  int oldLevel = 0;  // the player's level at the last bet-lock test
  bool separate_auto = false;
  const plat::Sprite* separate_auto_normal_spirte = nullptr;
  // The machine's own reasons to refuse a spin press now while the spin button stays interactable
  // (its pay table open, its first readiness not yet come): asked every frame, and while it says
  // so the spin button is drawn dimmed as under a popup.
  std::function<bool()> refusesSpin;

  void SetSeparateAuto() { separate_auto = true; }
  // The ready-for-a-new-spin test of the machines.
  bool InteractableSpinButton() const;
  // Switches the spin set; isAutoPlay is read by FreeBonusStop and SkipEnable only.
  void ChangeState(State state, bool isAutoPlay = false);
  void DirectChangeState(State state);
  void ActivateInfoButtons(bool active);
  void Set() { ActivateInfoButtons(true); }
  // Credits the pending level-up bonuses to the chips and saves the player record at once.
  virtual void CheckLevelUp(std::function<void()> callback, const std::string& countingSound);
  // Refreshes the player's badge, when there is one.
  void UpdateUserInfo();
  bool BetLockCheck(const SlotInfo& slotinfo);
  void BetButtonAction(bool play);

 protected:
  void Awake() override;
  // While a popup, the win banner or the machine's refusesSpin refuses spin presses, the spin
  // button is drawn with its disabled look though it stays interactable for the machine's own tests.
  void LateUpdate() override;

 private:
  plat::Button* Spin(int which) const { return arrSpinButton[static_cast<size_t>(which)].get(); }
  void Show(int which, bool shown) const;
  void SetInteractable(int which, bool on) const;
  bool IsShown(int which) const;
  bool spinDimmed_ = false;
  plat::Color spinRestColor_ = plat::Color::white();
};
