/*
 * Builds the logo screen under the given canvas: one root carries UILogo and the Animator it
 * drives, with the backdrop, the logo picture and two choice buttons as children. The buttons take
 * their object names from UILogo's constants, so the names stay in step with that class.
 */
#include "lobby/LogoScreen.h"

#include "lobby/LobbyScreens.h"
#include "lobby/UILogo.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/ui_builder.h"

namespace {

plat::Button* ChoiceButton(plat::Builder& b, plat::GameObject* screen, std::string_view name, float x,
                           const char* label, plat::Color colour) {
  plat::Button* button = plat::ui::button(b, screen, std::string(name), {x, -330, 520, 140}, label,
                                          b.sprite(fmt::format("logo/{}", name), {520, 140}, colour, label));
  // Each button carries a click clip of its own, separate from the Animator on the screen's root.
  plat::Animation* click = b.add<plat::Animation>(&button->gameObject());
  click->clip = b.anims().findClip("UILogo/button_click_animation");
  return button;
}

}  // namespace

UILogo* BuildLogoScreen(plat::Builder& b, plat::GameObject* canvas) {
  const plat::Vec2 screen{kScreenWidth, kScreenHeight};
  plat::GameObject* logoObj = b.child(canvas, "Panel_Logo", {}, screen);
  UILogo* logo = b.add<UILogo>(logoObj);
  plat::Animator* ani = b.add<plat::Animator>(logoObj);
  ani->controller = b.anims().findController("UILogo");
  logo->ani = ani;
  plat::ui::image(b, logoObj, "BG", {0, 0, screen.x, screen.y},
                  b.sprite("logo/backdrop", screen, plat::Color{0.02f, 0.05f, 0.12f, 1}, ""));
  // The last colour has alpha 0, so the logo starts invisible and stays so until something raises
  // its alpha.
  plat::ui::image(b, logoObj, "logo", {0, 80, 900, 360},
                  b.sprite("logo/tidecrown", {900, 360}, plat::Color{0.1f, 0.45f, 0.7f, 1}, "TIDECROWN"),
                  plat::Color{1, 1, 1, 0});
  ChoiceButton(b, logoObj, UILogo::kFacebookButton, -300, "LOG IN", plat::Color{0.23f, 0.35f, 0.6f, 1});
  ChoiceButton(b, logoObj, UILogo::kGuestButton, 300, "PLAY AS GUEST", plat::Color{0.35f, 0.35f, 0.35f, 1});
  return logo;
}
