#pragma once
// Press effects that button templates carry: an animated press (UIButtonAnimation) and a scaled
// press (UIButtonScaler). They act only through the pointer events of their object.
#include "plat/anim.h"
#include "plat/eventsystem.h"
#include "plat/math.h"
#include "plat/object.h"

// Drives the button's animator: "IsPress" while the pointer holds it, "IsClick" on a click.
class UIButtonAnimation : public plat::Component,
                          public plat::IPointerDownHandler,
                          public plat::IPointerUpHandler,
                          public plat::IPointerClickHandler,
                          public plat::IPointerExitHandler {
 public:
  plat::Ref<plat::Animator> ani;

  void OnPointerDown(plat::PointerEventData& data) override;
  void OnPointerClick(plat::PointerEventData& data) override;
  // A finger that slides off the button releases the press look.
  void OnPointerExit(plat::PointerEventData& data) override;
  void OnPointerUp(plat::PointerEventData& data) override;

 protected:
  void Awake() override;
};

// Shows the button at `scale` while pressed and at 1 once the pointer is lifted (sliding off does
// not release it).
class UIButtonScaler : public plat::Component, public plat::IPointerDownHandler, public plat::IPointerUpHandler {
 public:
  plat::Vec2 scale{1, 1};

  void OnPointerDown(plat::PointerEventData& data) override;
  void OnPointerUp(plat::PointerEventData& data) override;
};

// Relays pointer down and up to stored callbacks, each only when set.
class ClickEvent : public plat::Component, public plat::IPointerDownHandler, public plat::IPointerUpHandler {
 public:
  plat::Action DownAction;
  plat::Action UpAction;

  void SetAction(plat::Action down, plat::Action up) {
    DownAction = std::move(down);
    UpAction = std::move(up);
  }
  void OnPointerDown(plat::PointerEventData& data) override;
  void OnPointerUp(plat::PointerEventData& data) override;
};
