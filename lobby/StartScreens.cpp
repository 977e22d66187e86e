/*
 * Registers the clips and controllers that animate the intro, logo and title screens, builds the
 * intro scene, and strips pictures from a tree of objects. Clips address their targets by object
 * name, so a name in a clip, such as "studio", has to match the child a builder creates. Clip
 * events then hand control to component methods by name: the intro clip's last event reaches
 * UIIntroScenes::AsyncEnd.
 */
#include "lobby/StartScreens.h"

#include <deque>

#include "lobby/LobbyScreens.h"
#include "lobby/UIIntroScenes.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/render.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace {

// Clip lengths are set for a calm start: the studio card holds about a second and a half; the
// logo fades in over a second and stays long enough to read before the choice appears or it
// fades away; the title's flash to white and back takes a second and a half in all. Button
// presses answer within a fifth of a second.
void RegisterClips(plat::AnimLibrary& lib) {
  // The card is fully visible from 0.8 s to 2.2 s. The event waits for 3.0 s, when the card is
  // clear again, so the lobby cannot cut into the fade.
  lib.clip("UIIntroScenes/Intro", 3.0f)
      .alpha("studio", {{0, 0}, {0.8f, 1}, {2.2f, 1}, {3.0f, 0}})
      .event(3.0f, "AsyncEnd");

  lib.clip("UILogo/Logo_Ready", 0.5f).alpha("logo", {{0, 0}}).event(0.5f, "ShowLogo");
  // "Hide" fires at 2.2 s, the last moment the logo is at full alpha. Welcome starts with the logo
  // at alpha 1, so a switch made then shows no jump.
  lib.clip("UILogo/Logo_Alpha", 3.0f)
      .alpha("logo", {{0, 0}, {1.0f, 1}, {2.2f, 1}, {3.0f, 0}})
      .event(2.2f, "Hide")
      .event(3.0f, "EndEvent");
  lib.clip("UILogo/Welcome", 0.6f)
      .alpha("logo", {{0, 1}})
      .posY("logo", {{0, 80}, {0.6f, 200}}, plat::AnimCurve::Interp::Smooth)
      .alpha("facebook_button", {{0, 0}, {0.6f, 1}})
      .alpha("guest_button", {{0, 0}, {0.6f, 1}});
  lib.clip("UILogo/button_click_animation", 0.2f).scale("", {{0, 1}, {0.1f, 0.9f}, {0.2f, 1}});
  // The one transition leaves Logo_Alpha; none leaves Logo_Ready, so Logo_Alpha has to be played
  // by name.
  lib.controller("UILogo")
      .trigger("IsWelcome")
      .state("Logo_Ready", "UILogo/Logo_Ready")
      .state("Logo_Alpha", "UILogo/Logo_Alpha")
      .state("Welcome", "UILogo/Welcome")
      .from("Logo_Alpha", "Welcome", plat::If("IsWelcome"))
      .defaultState("Logo_Ready");

  lib.clip("UITitle/Title_fade_in", 0.5f)
      .alpha("fade", {{0, 0}, {0.5f, 1}})
      .active("btn_skip", {{0, 0}})
      .event(0.5f, "FadeOutIn");
  // Starts from the full cover that Title_fade_in ends on. The start button is switched on only
  // with the last key, once the cover is clear.
  lib.clip("UITitle/Title_fade_out", 1.0f)
      .event(0, "FadeOutStart")
      .alpha("fade", {{0, 1}, {1.0f, 0}})
      .active("btn_skip", {{0, 0}})
      .active("btn_start", {{0, 0}, {1.0f, 1}})
      .event(1.0f, "FadeOutEnd");
  lib.controller("UITitle")
      .empty("Idle")
      .state("Title_fade_in", "UITitle/Title_fade_in")
      .state("Title_fade_out", "UITitle/Title_fade_out")
      .defaultState("Idle");
}

void BuildIntroScene(plat::Scene&) {
  const plat::Vec2 screen{kScreenWidth, kScreenHeight};
  plat::Builder b;
  plat::GameObject* canvas = b.root("Canvas", screen);
  b.add<plat::Canvas>(canvas);
  b.add<plat::CanvasScaler>(canvas);
  plat::GameObject* intro = b.child(canvas, "Intro", {}, screen);
  b.add<UIIntroScenes>(intro);
  plat::Animation* anim = b.add<plat::Animation>(intro);
  anim->clip = b.anims().findClip("UIIntroScenes/Intro");
  anim->playAutomatically = true;
  plat::ui::image(b, intro, "BG", {0, 0, screen.x, screen.y},
                  b.sprite("intro/backdrop", screen, plat::Color::black(), ""));
  // Starts at alpha 0 like the clip's first key, so the card cannot flash up before the animation
  // runs.
  plat::ui::image(b, intro, "studio", {0, 0, 800, 240},
                  b.sprite("intro/studio", {800, 240}, plat::Color{0.1f, 0.1f, 0.1f, 1}, "TIDECROWN GAMES"),
                  plat::Color{1, 1, 1, 0});
}

}  // namespace

// BuildIntroScene looks its clip up by name, so the clips have to be in the library before the
// scene is built.
void RegisterStartScreens(plat::Registries& registries) {
  RegisterClips(registries.anims);
  registries.scenes.add(std::string(kIntroScene), &BuildIntroScene);
}

void ReleasePictures(plat::GameObject& root) {
  std::deque<plat::Transform*> pending{&root.transform()};
  while (!pending.empty()) {
    plat::Transform* t = pending.front();
    pending.pop_front();
    plat::GameObject& go = t->gameObject();
    const auto images = go.GetComponents<plat::Image>();
    // Sprite renderers are looked at only where an object has no image; the components themselves
    // stay in place.
    if (!images.empty()) {
      for (plat::Image* image : images) image->sprite = nullptr;
    } else {
      for (plat::SpriteRenderer* renderer : go.GetComponents<plat::SpriteRenderer>()) renderer->sprite = nullptr;
    }
    for (plat::Transform* child : t->children()) pending.push_back(child);
  }
}
