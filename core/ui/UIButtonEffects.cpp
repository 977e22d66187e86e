/*
 * Answers pointer events with a press effect or a callback. UIButtonAnimation passes them to its
 * animator as parameters, UIButtonScaler writes the local scale, and ClickEvent calls its stored
 * actions. The previous scale is not remembered: pointer up sets it to 1.
 */
#include "core/ui/UIButtonEffects.h"

#include <fmt/format.h>

#include "plat/log.h"

void UIButtonAnimation::Awake() {
  if (!ani)
    plat::Log::Error(fmt::format("UIButtonAnimation.Awake():: '{}' has no animator (ani); the press shows nothing",
                                 gameObject().name));
}

void UIButtonAnimation::OnPointerDown(plat::PointerEventData&) {
  if (plat::Animator* a = ani.get()) a->SetBool("IsPress", true);
}

void UIButtonAnimation::OnPointerClick(plat::PointerEventData&) {
  if (plat::Animator* a = ani.get()) {
    a->SetTrigger("IsClick");
    a->SetBool("IsPress", false);
  }
}

void UIButtonAnimation::OnPointerExit(plat::PointerEventData&) {
  plat::Animator* a = ani.get();
  // A pointer that merely passes over an unpressed button changes nothing.
  if (a && a->GetBool("IsPress")) a->SetBool("IsPress", false);
}

// IsPress is left as it is here; the click and exit handlers clear it.
void UIButtonAnimation::OnPointerUp(plat::PointerEventData&) { transform().localScale = plat::Vec3::one(); }

void UIButtonScaler::OnPointerDown(plat::PointerEventData&) {
  // The z scale is flattened to 0 until the pointer is lifted.
  transform().localScale = plat::Vec3(scale.x, scale.y, 0);
}

void UIButtonScaler::OnPointerUp(plat::PointerEventData&) { transform().localScale = plat::Vec3::one(); }

void ClickEvent::OnPointerDown(plat::PointerEventData& data) {
  (void)data;
  if (DownAction) DownAction();
}

void ClickEvent::OnPointerUp(plat::PointerEventData& data) {
  (void)data;
  if (UpAction) UpAction();
}
