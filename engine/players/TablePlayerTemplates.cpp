/*
 * Builds the table-player card and the user badge from placeholder art and registers them with the
 * clips, controller and face pictures. RegisterTablePlayers is the entry point: it fills the
 * animation and sprite libraries and hands over the two build functions under their template
 * names. Object names tie the parts together: the clips address "ProfileButton", and
 * UISocialUserInfo finds its texts and picture by path, so renaming an object here means changing
 * those too.
 */
#include "engine/players/TablePlayerTemplates.h"

#include <string>

#include <fmt/format.h>

#include "engine/players/UITablePlayer.h"
#include "engine/ui/UIUserInfo.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace {

constexpr plat::Vec2 kCardSize{260, 320};
constexpr plat::Vec2 kFaceSize{150, 150};

void RegisterCardAnims(plat::AnimLibrary& L) {
  const std::string owner(kTablePlayerController);
  // Both keys are 1, so the rest state writes the normal size over whatever scale an interrupted
  // celebration left.
  L.clip(owner + "/profile_On", 1.0f).loop().scale("ProfileButton", {{0, 1}, {1, 1}});
  L.clip(owner + "/profile_appear", 0.4f).scale("ProfileButton", {{0, 0}, {0.4f, 1}}, plat::AnimCurve::Interp::Smooth);
  // UISocialUserInfo::StateOf returns these same names; a name changed on one side only would
  // leave an event without its state.
  const char* celebrations[] = {"profile_bigwin",   "profile_megawin",  "profile_superwin",
                                "profile_Freegame", "profile_doubleUP", "profile_Jackpotwin"};
  for (const char* c : celebrations)
    L.clip(fmt::format("{}/{}", owner, c), 1.0f)
        .loop()
        .scale("ProfileButton", {{0, 1}, {0.5f, 1.1f}, {1, 1}}, plat::AnimCurve::Interp::Smooth);

  auto ctrl = L.controller(owner);
  ctrl.state("profile_On", owner + "/profile_On").state("profile_appear", owner + "/profile_appear");
  for (const char* c : celebrations) ctrl.state(c, fmt::format("{}/{}", owner, c));
  // profile_appear is the one state with an exit. The celebrations loop until another event is
  // played.
  ctrl.exit("profile_appear", "profile_On", 1.0f).defaultState("profile_On");
}

plat::GameObject* BuildCard(plat::Builder& b) {
  plat::GameObject* root = b.root("UISocialUserInfo", kCardSize);
  b.add<UISocialUserInfo>(root);
  plat::Animator* ani = b.add<plat::Animator>(root);
  // Looked up by name while the card is built, so RegisterCardAnims must have registered the
  // controller by then.
  ani->controller = b.anims().findController(kTablePlayerController);

  plat::GameObject* button = b.child(root, "ProfileButton", {}, kCardSize);
  plat::ui::image(b, button, "BG", {0, 0, kCardSize.x, kCardSize.y},
                  b.sprite("table_player/card_bg", kCardSize, plat::Color{0.12f, 0.16f, 0.3f, 1}, ""));
  // As the picture's parent, this is the object SetEmpty switches off and SetUserInfo switches on.
  // With another parent, the picture would make them hide that one instead.
  plat::GameObject* mask = b.child(button, "Mask_facebookimage", {0, 60, 0}, kFaceSize);
  b.add<plat::Mask>(mask);
  // Has no sprite yet; SetUserInfo supplies it when a player sits down.
  plat::ui::image(b, mask, "Facebookimage", {0, 0, kFaceSize.x, kFaceSize.y}, nullptr);
  plat::GameObject* box = b.child(button, "IDbox", {0, -90, 0}, {240, 120});
  plat::ui::text(b, box, "IDBorder", {0, 35, 240, 40}, "", 28);
  plat::ui::text(b, box, "Balance", {0, -5, 240, 40}, "", 28);
  plat::ui::text(b, box, "Lvtext", {0, -45, 240, 36}, "", 24);
  return root;
}

plat::GameObject* BuildBadge(plat::Builder& b) {
  plat::GameObject* root = b.root("UIUserInfo", {320, 100});
  UIUserInfo* badge = b.add<UIUserInfo>(root);
  // The badge gets its pieces assigned here, unlike the card, which searches for its own in Start.
  badge->picImage = plat::ui::image(b, root, "pic", {-110, 0, 90, 90},
                                    b.sprite("table_player/face", {90, 90}, plat::Color{0.4f, 0.6f, 0.8f, 1}, ""));
  badge->textLevel = plat::ui::text(b, root, "txt_level", {-20, 0, 80, 60}, "01", 36);
  plat::Image* gauge =
      plat::ui::image(b, root, "gauge", {80, 0, 200, 24},
                      b.sprite("table_player/exp_gauge", {200, 24}, plat::Color{0.3f, 0.8f, 0.3f, 1}, ""));
  gauge->type = plat::Image::Type::Filled;
  gauge->fillMethod = plat::Image::FillMethod::Horizontal;
  badge->guageImage = gauge;
  return root;
}

}  // namespace

void RegisterTablePlayers(plat::Registries& registries) {
  RegisterCardAnims(registries.anims);
  const plat::Color faces[] = {
      {0.8f, 0.5f, 0.4f, 1}, {0.4f, 0.6f, 0.8f, 1}, {0.6f, 0.8f, 0.4f, 1}, {0.8f, 0.7f, 0.3f, 1}};
  // Adds "social_face/face_00" to "social_face/face_03", labelled P1 to P4. The bound must not
  // exceed the number of colours above.
  for (int i = 0; i < 4; ++i)
    registries.sprites.add(fmt::format("{}face_{:02}", kTablePlayerFaces, i), kFaceSize, faces[i],
                           fmt::format("P{}", i + 1));
  registries.templates.add(std::string(kTablePlayerCardTemplate), &BuildCard);
  registries.templates.add(std::string(kUserInfoBadgeTemplate), &BuildBadge);
}
