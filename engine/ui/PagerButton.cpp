/*
 * Ties a button's pointer down and up to a pager's drag lock through event trigger entries.
 */
#include "engine/ui/PagerButton.h"

#include <utility>

void BindPagerButton(SwipePager& pager, plat::Button& button) {
  plat::EventTrigger* trigger = button.gameObject().GetComponent<plat::EventTrigger>();
  if (!trigger) trigger = button.gameObject().AddComponent<plat::EventTrigger>();
  plat::EventTrigger::Entry down;
  down.eventID = plat::EventTriggerType::PointerDown;
  down.callback.AddListener([&pager](plat::PointerEventData&) { pager.OnBtnDown(0); });
  // Entries are appended, so those already on the trigger keep working beside the two added here.
  trigger->triggers.push_back(std::move(down));
  plat::EventTrigger::Entry up;
  up.eventID = plat::EventTriggerType::PointerUp;
  up.callback.AddListener([&pager](plat::PointerEventData&) { pager.OnBtnDown(1); });
  trigger->triggers.push_back(std::move(up));
}
