#pragma once
// The logo screen. It plays the logo; on the player's first run it then offers the social login
// or guest play, and on later runs it hands over to the title screen.
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"

class UILogo : public plat::Component {
 public:
  // Child names of the two first-run buttons under the logo screen.
  static constexpr std::string_view kFacebookButton = "facebook_button";
  static constexpr std::string_view kGuestButton = "guest_button";
  // Seconds between a choice and its outcome, so the button's click animation is seen.
  static constexpr float kChoiceDelay = 0.5f;
  // The chips the social-login popup credits.
  static constexpr uint64_t kFacebookBonus = 1'500'000;

  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Button> facebook_btn;
  plat::Ref<plat::Button> guest_btn;

  // Animation events.
  void ShowLogo();
  void Hide();
  void EndEvent();
  // Buttons (wired at set-up).
  void OnClickFacebookButton();
  void OnClickGuestButton();

  PLAT_EVENTS(UILogo, PLAT_EV(ShowLogo), PLAT_EV(Hide), PLAT_EV(EndEvent))

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The click sound, the pressed button's animation and both buttons locked.
  void PressChoice(plat::Button* pressed);
  void SetButtonsInteractable(bool on);
  void SetButtonsShown(bool on);
  // The logo screen hidden and the first-run flag saved false, before any bonus.
  void FinishWelcome();
  void OnLoginSuccess();
  void OnLoginError();
};
