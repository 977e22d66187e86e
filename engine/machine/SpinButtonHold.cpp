/*
 * Turns a held spin button into auto play, with the hold's progress kept in the shared slot record
 * rather than in an object of its own. Press arms the hold and zeroes its timer, Hold adds frame
 * time until the limit and then swaps the hold flag for the auto play flag, and Release or
 * PressStop cancels a hold still running. One static flag, shared by all controllers, carries a
 * spoiled press from Wire's pointer-down handler to TakePressBegunGreyed.
 */
#include "engine/machine/SpinButtonHold.h"

#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "plat/event.h"
#include "plat/time.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace {

SlotInfo* Info() {
  DataManager* data = DataManager::Instance();
  return data ? data->slotInfo.get() : nullptr;
}

const MyInfo* Me() {
  DataManager* data = DataManager::Instance();
  return data ? data->myInfo.get() : nullptr;
}

void PlayButton() {
  if (SoundManager* s = SoundManager::Existing()) s->Play("se_button", false);
}

}  // namespace

// The handlers keep a reference to the controller and the raw button pointer, so both must outlive
// the trigger's entries. A second call for the same button adds a second pair, and each handler
// then runs twice.
void SpinButtonHold::Wire(plat::Button* spin, Slot& controller) {
  if (!spin) return;
  plat::EventTrigger* trigger = spin->gameObject().GetComponent<plat::EventTrigger>();
  if (!trigger) trigger = spin->gameObject().AddComponent<plat::EventTrigger>();
  if (!trigger) return;
  plat::EventTrigger::Entry down;
  down.eventID = plat::EventTriggerType::PointerDown;
  down.callback.AddListener([&controller, spin](plat::PointerEventData&) {
    // Judged before the controller's handler runs, since that handler may change the state the
    // test reads.
    pressBegunGreyed_ = !TakesPresses(*spin, controller.uiButton.get());
    controller.OnSpinButtonDown();
  });
  trigger->triggers.push_back(std::move(down));
  plat::EventTrigger::Entry up;
  up.eventID = plat::EventTriggerType::PointerUp;
  up.callback.AddListener([&controller](plat::PointerEventData&) { controller.OnSpinButtonUp(); });
  trigger->triggers.push_back(std::move(up));
}

bool SpinButtonHold::TakesPresses(const plat::Button& spin, const UIButton* buttons) {
  if (!spin.IsInteractable()) return false;
  if (buttons && buttons->refusesSpin && buttons->refusesSpin()) return false;
  const GUIManager* gui = GUIManager::Existing();
  return !(gui && gui->IsPopup());
}

// Reading clears the flag, so a second call for the same press gets false.
bool SpinButtonHold::TakePressBegunGreyed() { return std::exchange(pressBegunGreyed_, false); }

void SpinButtonHold::Press(const Slot& controller, Rules rules) {
  SlotInfo* info = Info();
  const MyInfo* me = Me();
  const UIButton* buttons = controller.uiButton.get();
  if (!info || !me || !buttons) return;
  if (rules.onlyWhenReady && !info->IsReadyPlay) return;
  // Chips equal to the total bet are enough.
  if (me->Chip < info->TotalBet || !info->IsStartSpin || !buttons->InteractableSpinButton()) return;
  if (buttons->refusesSpin && buttons->refusesSpin()) return;
  info->IsCheckAutoPlay = true;
  info->AutoPlayTimer = 0;
  info->IsAutoPlay = false;
}

void SpinButtonHold::Release(Rules rules) {
  SlotInfo* info = Info();
  if (!info || info->IsAutoPlay) return;
  // With onlyWhenReady, a release while the machine is not ready leaves the hold and its timer as
  // they are.
  if (rules.onlyWhenReady && !(info->IsReadyPlay && info->IsCheckAutoPlay)) return;
  info->IsCheckAutoPlay = false;
  info->AutoPlayTimer = 0;
}

bool SpinButtonHold::Hold(float seconds) {
  SlotInfo* info = Info();
  if (!info) return false;
  info->AutoPlayTimer += plat::Time::deltaTime();
  // With seconds at 0.5 and frames of 0.2, the timer reads 0.2, 0.4, then 0.6, and the third call
  // returns true. The timer is not zeroed here; the next Press does that.
  if (info->AutoPlayTimer < seconds) return false;
  info->IsCheckAutoPlay = false;
  info->IsAutoPlay = true;
  return true;
}

void SpinButtonHold::StartAutoPlay(Slot& controller) {
  UIButton* buttons = controller.uiButton.get();
  if (buttons) buttons->ChangeState(UIButton::State::AutoPlay);
  if (plat::Button* spin = buttons ? buttons->arrSpinButton[UIButton::kSpin].get() : nullptr)
    spin->transform().localScale = {1, 1, 1};
  controller.OnClickSpinButton();
}

void SpinButtonHold::PressAuto(const Slot& controller) {
  SlotInfo* info = Info();
  if (!info) return;
  PlayButton();
  info->IsAutoPlay = false;
  if (UIButton* buttons = controller.uiButton.get())
    buttons->ChangeState(info->IsStartSpin ? UIButton::State::AutoStop : UIButton::State::AutoSpinStop);
}

bool SpinButtonHold::PressStop() {
  SlotInfo* info = Info();
  // While the flag stays set, further presses return false without a sound.
  if (!info || info->IsPressedStopButton) return false;
  PlayButton();
  info->AutoPlayTimer = 0;
  info->IsCheckAutoPlay = false;
  info->IsPressedStopButton = true;
  return true;
}
