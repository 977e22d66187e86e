#pragma once
// The reel-frame lights of the three-reel cabinets: an animator whose states are played by name.
#include "core/SlotTypes.h"
#include "plat/anim.h"
#include "plat/object.h"

class UIClassicLight : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;  // taken from its own object when created

  // The special-win lights.
  void Show();
  // The lights of a win tier; None, BonusWin and Jackpot play nothing.
  void Show(WinType type);
  // Back to the resting lights.
  void Hide();

 protected:
  void Awake() override;

 private:
  void Play(const char* state);
};
