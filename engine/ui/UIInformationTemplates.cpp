/*
 * Builds the slot screen's information panels as object trees with placeholder sprites and wires
 * up the texts and lists their components use. RegisterInformationPanels is the way in: it creates
 * the light clips and files four builder functions under their template names. Each builder
 * returns the root it made. The light panel finds its animation controller by name, so the clips
 * have to be registered before that panel is built.
 */
#include "engine/ui/UIInformationTemplates.h"

#include <string>

#include <fmt/format.h>

#include "core/ui/ScrollRectSnap.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UIInformation.h"
#include "engine/ui/UIPayTable.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/transform.h"
#include "plat/ui_builder.h"

namespace {

constexpr const char* kLightController = "UIClassicLight";
// Every state the light's code plays, the resting one first (the default).
constexpr const char* kLightStates[] = {"reel_win_default", "reel_specialwin", "reel_win",
                                        "reel_bigwin",      "reel_superwin",   "reel_megawin"};

// The clips differ only in how far the lights swell: pulse rises by 0.05 per state, from a steady
// 1.0 for reel_win_default through 1.05 for reel_specialwin to 1.25 for reel_megawin.
void RegisterLightAnims(plat::AnimLibrary& lib) {
  plat::ControllerBuilder ctrl = lib.controller(kLightController);
  float pulse = 1.0f;
  for (const char* state : kLightStates) {
    const std::string clip = fmt::format("{}/{}", kLightController, state);
    // The track addresses the child called "lights", so the name has to match the one
    // BuildClassicLight gives.
    lib.clip(clip, 0.5f).loop().scale("lights", {{0, 1}, {0.25f, pulse}, {0.5f, 1}});
    ctrl.state(state, clip);
    pulse += 0.05f;
  }
  ctrl.defaultState(kLightStates[0]);
}

plat::GameObject* BuildInformationBar(plat::Builder& b) {
  plat::GameObject* root = b.root("InformationBar", {1400, 120});
  UIInformation* bar = b.add<UIInformation>(root);
  plat::ui::image(b, root, "bg", {0, 0, 1400, 120},
                  b.sprite("info/bar", {1400, 120}, plat::Color{0.05f, 0.1f, 0.2f, 0.9f}));
  bar->spin_win_text = plat::ui::text(b, root, "txt_spin_win", {0, 0, 1300, 100}, "", 60);
  return root;
}

plat::GameObject* BuildSingleJackpot(plat::Builder& b) {
  plat::GameObject* root = b.root("SingleJackpot", {700, 140});
  UISingleJackpot* jackpot = b.add<UISingleJackpot>(root);
  plat::ui::image(b, root, "bg", {0, 0, 700, 140},
                  b.sprite("info/jackpot", {700, 140}, plat::Color{0.4f, 0.1f, 0.1f, 1}));
  jackpot->textJackpot = plat::ui::text(b, root, "txt_jackpot", {0, 0, 660, 110}, "0", 70);
  return root;
}

plat::GameObject* BuildClassicLight(plat::Builder& b) {
  plat::GameObject* root = b.root("ClassicLight", {1000, 700});
  plat::Animator* ani = b.add<plat::Animator>(root);
  ani->controller = b.anims().findController(kLightController);
  b.add<UIClassicLight>(root);
  // The picture hangs under this child and not on the root, so the pulse scales the lights while
  // the root keeps its size.
  plat::GameObject* lights = b.child(root, "lights", {}, {1000, 700});
  plat::ui::image(b, lights, "frame", {0, 0, 1000, 700},
                  b.sprite("info/reel_lights", {1000, 700}, plat::Color{1, 0.9f, 0.3f, 0.6f}));
  return root;
}

plat::GameObject* BuildPayTable(plat::Builder& b) {
  plat::GameObject* root = b.root("PayTableWindow", {kPayTableWidth, 800});
  BuildPayTablePages(b, root, b.add<UIPayTable>(root), "info/paytable");
  return root;
}

}  // namespace

// The pages lie side by side in one wide strip that scrolls sideways, while titles and dots sit
// outside it. Both lists are appended to in page order, so entry i belongs to page i, and a table
// should be laid out only once.
void BuildPayTablePages(plat::Builder& b, plat::GameObject* root, UIPayTable* table, const std::string& art) {
  constexpr float kWidth = kPayTableWidth;
  plat::GameObject* view = b.child(root, "scroll", {}, {kWidth, 640});
  ScrollRectSnap* snap = b.add<ScrollRectSnap>(view);
  snap->vertical = false;
  // The content's left edge starts at the view's: page 0 in view.
  plat::GameObject* content = b.child(view, "Content", {kWidth * (kPayTableTemplatePages - 1) / 2.0f, 0, 0},
                                      {kWidth * kPayTableTemplatePages, 640});
  snap->content = &content->transform();
  table->scrollrect = snap;
  plat::GameObject* titles = b.child(root, "titles", {0, 360, 0});
  plat::GameObject* dots = b.child(root, "dots", {0, -360, 0});
  for (int i = 0; i < kPayTableTemplatePages; ++i) {
    // Three pages of 1200 get centres at -1200, 0 and 1200. The strip itself starts 1200 to the
    // right, which brings page 0 to the middle of the view.
    const float x = kWidth * (static_cast<float>(i) - (kPayTableTemplatePages - 1) / 2.0f);  // within the content
    plat::GameObject* pageObject = b.child(content, fmt::format("page_{}", i), {x, 0, 0}, {kWidth, 640});
    plat::ui::image(b, pageObject, "art", {0, 0, kWidth, 640}, b.sprite(fmt::format("{}_{}", art, i), {kWidth, 640}));
    plat::Text* title =
        plat::ui::text(b, titles, fmt::format("title_{}", i), {0, 0, 800, 70}, fmt::format("PAYTABLE {}", i + 1), 48);
    table->arr_title_page.emplace_back(&title->gameObject());
    // Puts the dots 50 apart around the middle: -50, 0 and 50. Dot 0 starts switched on, matching
    // the page in view.
    const float dx = 50 * (static_cast<float>(i) - (kPayTableTemplatePages - 1) / 2.0f);
    table->arr_dot_toggle.emplace_back(plat::ui::toggle(b, dots, fmt::format("dot_{}", i), {dx, 0, 30, 30}, i == 0));
  }
  // The arrows' pictures are keyed by side: keyed by their labels, "<" and ">" would share one key.
  auto arrow = [&](const char* side, float x, const char* label) {
    const plat::Sprite* sprite = b.sprite(fmt::format("ui/button_80x120_{}", side), {80, 120}, std::nullopt, label);
    return &plat::ui::button(b, root, side, {x, 0, 80, 120}, label, sprite)->gameObject();
  };
  table->left_img = arrow("left", -560, "<");
  table->right_img = arrow("right", 560, ">");
  plat::ui::button(b, root, "x button", {560, 360, 70, 70}, "X");
}

void RegisterInformationPanels(plat::Registries& registries) {
  RegisterLightAnims(registries.anims);
  registries.templates.add(std::string(kInformationBarTemplate), &BuildInformationBar);
  registries.templates.add(std::string(kSingleJackpotTemplate), &BuildSingleJackpot);
  registries.templates.add(std::string(kClassicLightTemplate), &BuildClassicLight);
  registries.templates.add(std::string(kPayTableTemplate), &BuildPayTable);
}
