/*
 * Builds a video machine's animations and object trees from a VideoLayout. RegisterVideoAnims
 * defines the clips and controllers, and the Build functions make the reel, symbol, wild and
 * machine trees and attach those controllers by name. The two halves meet only through strings:
 * the controller names made by Ctrl, and the child paths inside the clips, which must match the
 * names given to the children. The caller's callbacks add the machine's own component types, and
 * the builders then fill in their fields and link them to each other. The machine finds its reel,
 * symbol and wild templates by the paths held in the layout.
 */
#include "VideoTemplate.h"

#include <fmt/format.h>

#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInformationTemplates.h"
#include "engine/players/TablePlayerTemplates.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIUserInfo.h"
#include "plat/anim.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/ui_builder.h"

namespace video {
namespace {

// Registration and building both go through this name, so a role spelled differently in one of
// them leaves an animator without its controller. An art name of "Abc" and the role "Symbol" give
// "AbcSymbol", and its win clip is "AbcSymbol/win".
std::string Ctrl(const VideoLayout& l, const char* role) { return fmt::format("{}{}", l.art, role); }
std::string Clip(const VideoLayout& l, const char* role, const char* clip) {
  return fmt::format("{}{}/{}", l.art, role, clip);
}

}  // namespace

// Clip paths are relative to the object that carries the animator, and an empty path is that
// object itself. Renaming a child in a Build function therefore means changing the path here too.
void RegisterVideoAnims(plat::AnimLibrary& lib, const VideoLayout& l) {
  // Symbol pictures: a pulse while winning, dimmed while off.
  // Base and win put the alpha back, which the off clip lowers.
  lib.clip(Clip(l, "Symbol", "base"), 0.1f).scale("", {{0, 1}}).alpha("", {{0, 1}});
  // The last key equals the first, so the loop repeats without a jump.
  lib.clip(Clip(l, "Symbol", "win"), 0.6f).loop().scale("", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}).alpha("", {{0, 1}});
  lib.clip(Clip(l, "Symbol", "off"), 0.2f).alpha("", {{0, 1}, {0.2f, 0.35f}});
  lib.controller(Ctrl(l, "Symbol"))
      .boolean("IsWin")
      .boolean("IsOff")
      .state("base", Clip(l, "Symbol", "base"))
      .state("win", Clip(l, "Symbol", "win"))
      .state("off", Clip(l, "Symbol", "off"))
      .any("win", plat::If("IsWin"))
      .any("off", plat::If("IsOff"))
      .from("win", "base", plat::IfNot("IsWin"))
      .from("off", "base", plat::IfNot("IsOff"))
      .defaultState("base");
  // This pulse swings between 0.8 and 0.9 of the full size, so the overlay stays smaller than its
  // cell throughout. The base state below plays no clip.
  lib.clip(Clip(l, "Wild", "win"), 0.6f).loop().scale("", {{0, 0.8f}, {0.3f, 0.9f}, {0.6f, 0.8f}});
  lib.controller(Ctrl(l, "Wild"))
      .boolean("IsWin")
      .boolean("IsOff")
      .empty("base")
      .state("win", Clip(l, "Wild", "win"))
      .any("win", plat::If("IsWin"))
      .from("win", "base", plat::IfNot("IsWin"))
      .defaultState("base");
  // The teaser over the last reel.
  lib.clip(Clip(l, "Effect", "hidden"), 0.1f).active("glow", {{0, 0}});
  // The clip switches the "glow" child and not the animated object, which stays active and can go
  // on running its controller.
  lib.clip(Clip(l, "Effect", "show"), 0.5f)
      .loop()
      .active("glow", {{0, 1}})
      .alpha("glow/art", {{0, 0.5f}, {0.25f, 1}, {0.5f, 0.5f}});
  lib.controller(Ctrl(l, "Effect"))
      .boolean("IsShow")
      .state("hidden", Clip(l, "Effect", "hidden"))
      .state("show", Clip(l, "Effect", "show"))
      .from("hidden", "show", plat::If("IsShow"))
      .from("show", "hidden", plat::IfNot("IsShow"))
      .defaultState("hidden");
  // The total-win panel: shown, then closed by its clip, whose end calls End.
  lib.clip(Clip(l, "Panel", "show"), 0.3f).alpha("bg", {{0, 0}, {0.3f, 1}});
  // The End event sits on the clip's last moment, when the fade has reached zero.
  lib.clip(Clip(l, "Panel", "close"), 0.5f).alpha("bg", {{0, 1}, {0.5f, 0}}).event(0.5f, "End");
  // IsShow starts the panel from whichever state it is in, while IsSkip counts only in the show
  // state. IsSkip is a boolean, not a trigger, so it has to be false again before the next
  // showing, or that showing moves straight on to close. No transition leads back to idle; a
  // closed panel waits in close for the next IsShow.
  lib.controller(Ctrl(l, "Panel"))
      .trigger("IsShow")
      .boolean("IsSkip")
      .empty("idle")
      .state("show", Clip(l, "Panel", "show"))
      .state("close", Clip(l, "Panel", "close"))
      .any("show", plat::If("IsShow"))
      .from("show", "close", plat::If("IsSkip"))
      .defaultState("idle");
  // The choice window and its two faces.
  lib.clip(Clip(l, "Choice", "idle"), 0.1f).active("content", {{0, 0}});
  // The content is switched on at time 0 and grows from 0.6 to full size, so the window appears at
  // once and then expands.
  lib.clip(Clip(l, "Choice", "choice_window_start"), 0.5f)
      .active("content", {{0, 1}})
      .scale("content", {{0, 0.6f}, {0.5f, 1}});
  lib.clip(Clip(l, "Choice", "choice_window_off"), 0.3f).active("content", {{0, 1}, {0.3f, 0}});
  // This controller has no parameters and no transitions, so its state changes only when code
  // plays one by name. The state names are thus part of the contract with that code. The choice
  // buttons, the bonus screen, the boxes, the spin button and the counter work the same way.
  lib.controller(Ctrl(l, "Choice"))
      .state("idle", Clip(l, "Choice", "idle"))
      .state("choice_window_start", Clip(l, "Choice", "choice_window_start"))
      .state("choice_window_off", Clip(l, "Choice", "choice_window_off"))
      .defaultState("idle");
  // The plain face both buttons return to whenever the window opens.
  lib.clip(Clip(l, "ChoiceButton", "idle"), 0.1f).scale("", {{0, 1}}).alpha("", {{0, 1}});
  // The clip ends at 1.1 and not at 1, so the chosen face stays enlarged until idle is played. In
  // the same way the unclick clip leaves its face at 0.4 alpha, which is why idle resets both
  // scale and alpha.
  lib.clip(Clip(l, "ChoiceButton", "choice_button_click"), 0.6f).scale("", {{0, 1}, {0.3f, 1.2f}, {0.6f, 1.1f}});
  lib.clip(Clip(l, "ChoiceButton", "choice_button_unclick"), 0.6f).alpha("", {{0, 1}, {0.6f, 0.4f}});
  lib.controller(Ctrl(l, "ChoiceButton"))
      .state("idle", Clip(l, "ChoiceButton", "idle"))
      .state("choice_button_click", Clip(l, "ChoiceButton", "choice_button_click"))
      .state("choice_button_unclick", Clip(l, "ChoiceButton", "choice_button_unclick"))
      .defaultState("idle");
  // The box bonus screen and its boxes.
  lib.clip(Clip(l, "Bonus", "idle"), 0.1f).alpha("title", {{0, 1}});
  lib.clip(Clip(l, "Bonus", "bonus_game_intro"), 1.0f).alpha("title", {{0, 0}, {1, 1}});
  lib.clip(Clip(l, "Bonus", "bonus_game_Done"), 1.0f).alpha("title", {{0, 1}, {1, 0}});
  // The screen over the reels leaves with its clip.
  lib.clip(Clip(l, "Bonus", "bonus_game_off"), 0.5f).alpha("bg", {{0, 1}, {0.5f, 0}}).active("", {{0, 1}, {0.5f, 0}});
  lib.controller(Ctrl(l, "Bonus"))
      .state("idle", Clip(l, "Bonus", "idle"))
      .state("bonus_game_intro", Clip(l, "Bonus", "bonus_game_intro"))
      .state("bonus_game_Done", Clip(l, "Bonus", "bonus_game_Done"))
      .state("bonus_game_off", Clip(l, "Bonus", "bonus_game_off"))
      .defaultState("idle");
  // An empty box shows its zero prize, picked bold or revealed muted like the others.
  auto box = [&](const char* clip, bool open, bool text, bool dim, bool zero, bool zeroDim) {
    // Every box clip sets all six children, so a box can go from one state to another without
    // anything of the old state staying visible. A new child has to be added to this list for the
    // same reason.
    lib.clip(Clip(l, "Box", clip), 0.3f)
        .active("Box/box", {{0, open ? 0.0f : 1.0f}})
        .active("Box/box_open", {{0, open ? 1.0f : 0.0f}})
        .active("Box/box_open_text", {{0, text ? 1.0f : 0.0f}})
        .active("Box/box_open_text_dim", {{0, dim ? 1.0f : 0.0f}})
        .active("Box/box_open_zero", {{0, zero ? 1.0f : 0.0f}})
        .active("Box/box_open_zero_dim", {{0, zeroDim ? 1.0f : 0.0f}});
  };
  // The flags are open, prize, muted prize, zero and muted zero. Closed boxes show no figure, and
  // each open state turns on exactly one of the four: the last call, for example, opens the box
  // and shows the muted zero.
  box("idle", false, false, false, false, false);
  box("bonus_button_click_box", true, true, false, false, false);
  box("bonus_button_click_collect", true, false, false, true, false);
  box("bonus_button_click_box_dim", true, false, true, false, false);
  box("bonus_button_click_collect_dim", true, false, false, false, true);
  lib.controller(Ctrl(l, "Box"))
      .state("idle", Clip(l, "Box", "idle"))
      .state("bonus_button_click_box", Clip(l, "Box", "bonus_button_click_box"))
      .state("bonus_button_click_collect", Clip(l, "Box", "bonus_button_click_collect"))
      .state("bonus_button_click_box_dim", Clip(l, "Box", "bonus_button_click_box_dim"))
      .state("bonus_button_click_collect_dim", Clip(l, "Box", "bonus_button_click_collect_dim"))
      .defaultState("idle");
  // The spin button as hold-to-auto starts auto play.
  if (l.spinAutoClip) {
    lib.clip(Clip(l, "SpinButton", "idle"), 0.1f).scale("", {{0, 1}});
    // The clip swells the button to 1.15 and brings it back to 1, so it leaves no scale behind.
    // BuildVideoMachine attaches this controller under the same layout flag.
    lib.clip(Clip(l, "SpinButton", "Auto"), 0.25f).scale("", {{0, 1}, {0.12f, 1.15f}, {0.25f, 1}});
    lib.controller(Ctrl(l, "SpinButton"))
        .state("idle", Clip(l, "SpinButton", "idle"))
        .state("Auto", Clip(l, "SpinButton", "Auto"))
        .defaultState("idle");
  }
  // The free-spin counter.
  lib.clip(Clip(l, "Counter", "idle"), 0.1f).active("count", {{0, 0}});
  // The clip names come from the layout, and their order matters: BuildVideoMachine takes the
  // first three as the appear, off and change clips.
  for (size_t k = 0; k < l.counterClips.size(); ++k) {
    const std::string& name = l.counterClips[k];
    plat::ClipBuilder clip = lib.clip(fmt::format("{}Counter/{}", l.art, name), 0.4f);
    // A name containing "off" anywhere hides the counter and every other name shows it, so a clip
    // meant to show the counter must not have those letters in its name.
    clip.active("count", {{0, name.find("off") == std::string::npos ? 1.0f : 0.0f}})
        .scale("count", {{0, 1.3f}, {0.4f, 1}});
    if (k == 0 && !l.appearEvent.empty())
      clip.event(0.4f, l.appearEvent, plat::EventArg(std::in_place_type<std::string>, l.appearEventText));
  }
  // Each state carries the bare clip name, so the names BuildVideoMachine stores in the counter
  // can be played as they are. The counter starts in idle, where the count is hidden.
  plat::ControllerBuilder counter = lib.controller(Ctrl(l, "Counter"));
  counter.state("idle", Clip(l, "Counter", "idle"));
  for (const std::string& name : l.counterClips) counter.state(name, fmt::format("{}Counter/{}", l.art, name));
  counter.defaultState("idle");
}

// BuildVideoMachine looks the wild up in the registry by wildPath, so the wild template has to be
// registered under this same path.
void NameAs(VideoLayout& layout, int number) {
  machine_names::NameLayout(layout, number);
  layout.wildPath = machine_names::TemplatePath(number, "Wild");
}

// Only the names and paths depend on the number; the other fields keep the VideoLayout defaults
// for the caller to adjust.
VideoLayout MemberLayout(int number) {
  VideoLayout l;
  NameAs(l, number);
  return l;
}

// The callback decides which VideoReel type goes on the root. The tree holds no symbols of its
// own.
plat::GameObject* BuildVideoReel(plat::Builder& b, VideoReel* (*add)(plat::Builder&, plat::GameObject*)) {
  plat::GameObject* root = b.root("Reel");
  add(b, root);
  return root;
}

// The symbol holds a picture for every label, all stacked in the same place, and arrGoSymbols[k]
// is the picture of label k. The order of symbolLabels therefore sets the symbol numbers. The
// component is added first because the loop fills its list.
plat::GameObject* BuildVideoSymbol(plat::Builder& b, const VideoLayout& l,
                                   VideoSymbol* (*add)(plat::Builder&, plat::GameObject*)) {
  plat::GameObject* root = b.root("Symbol", l.symbolSize);
  VideoSymbol* symbol = add(b, root);
  for (size_t k = 0; k < l.symbolLabels.size(); ++k) {
    const plat::Sprite* sprite =
        b.sprite(fmt::format("{}/symbol_{}", l.art, k), l.symbolSize, std::nullopt, l.symbolLabels[k]);
    plat::Image* img =
        plat::ui::quietImage(b, root, fmt::format("Symbol_{}", k), {0, 0, l.symbolSize.x, l.symbolSize.y}, sprite);
    // Each picture has its own animator, so the clips' empty path scales and fades that picture
    // and not the whole symbol.
    plat::ui::animator(b, &img->gameObject(), Ctrl(l, "Symbol"));
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

// Unlike a symbol, the wild has one picture and carries its animator on the root. The callback
// runs last, when both the picture and the animator are in place.
plat::GameObject* BuildVideoWild(plat::Builder& b, const VideoLayout& l,
                                 VideoWildSymbol* (*add)(plat::Builder&, plat::GameObject*)) {
  plat::GameObject* root = b.root("Wild", l.symbolSize);
  plat::ui::quietImage(
      b, root, "picture", {0, 0, l.symbolSize.x, l.symbolSize.y},
      b.sprite(fmt::format("{}/wild_overlay", l.art), l.symbolSize, plat::Color{1, 0.8f, 0.1f, 1}, "WILD"));
  plat::ui::animator(b, root, Ctrl(l, "Wild"));
  add(b, root);
  return root;
}

namespace {

// The machine's name, top left; the button row along the bottom of the screen, and the height of
// its information buttons.
constexpr plat::Rect kLogo{-600, 455, 640, 130};
// This is the centre line of the row. With a height of 80 the information buttons reach from -518
// to -438, and the pay table's bottom edge is worked out from the same two constants.
constexpr float kButtonsY = -478;
constexpr float kInfoButtonHeight = 80;

// The player's badge laid out for the first information button (140 x 80, whose left edge is 60
// from the screen's): the avatar whole in the margin left of it, the level's digits in the
// button, the experience bar under the digits rather than over them.
void FitBadge(plat::GameObject* badgeObj) {
  // A missing object or one without a UIUserInfo is left alone, and place below skips a part that
  // is not set, so a badge with fewer parts still gets the rest laid out.
  UIUserInfo* badge = badgeObj ? badgeObj->GetComponent<UIUserInfo>() : nullptr;
  if (!badge) return;
  badgeObj->transform().localPosition = {};
  auto place = [](plat::Component* c, plat::Rect r) {
    if (!c) return;
    c->transform().localPosition = {r.x, r.y, 0};
    c->transform().sizeDelta = {r.width, r.height};
  };
  // Positions are relative to the button's centre. The avatar spans -120 to -64 and the button's
  // left edge is at -70, so the avatar reaches 50 beyond it and stops 10 short of the screen's
  // edge.
  place(badge->picImage.get(), {-92, 0, 56, 56});
  place(badge->textLevel.get(), {12, 8, 96, 44});
  if (plat::Text* level = badge->textLevel.get()) level->fontSize = 34;
  // The bar spans -29 to -19 and the digits' box ends at -14, which leaves 5 between them.
  place(badge->guageImage.get(), {12, -24, 96, 10});
}

}  // namespace

// Builds the whole machine under one root and returns it. Each callback in parts must return a
// component, since its fields are filled in straight away. The order of the blocks matters in two
// ways: children made later lie over earlier ones, and components such as the reel machine and the
// information bar must exist before others are linked to them.
plat::GameObject* BuildVideoMachine(plat::Builder& b, const VideoLayout& l, const VideoParts& parts) {
  plat::GameObject* root = b.root(l.name, l.screen);
  VideoSlot* slot = parts.slot(b, root);
  // The machine's background, and its name as the lobby's tile writes it (top left, clear of
  // the free-game counter over the reels).
  plat::ui::quietImage(b, root, "bg", {0, 0, l.screen.x, l.screen.y},
                       b.sprite(fmt::format("{}/bg", l.art), l.screen, plat::Color{0.05f, 0.12f, 0.08f, 1}));
  plat::ui::quietImage(
      b, root, "logo", kLogo,
      b.sprite(fmt::format("{}/logo", l.art), {kLogo.width, kLogo.height}, plat::Color{0.9f, 0.7f, 0.2f, 1}, l.name));
  slot->reelSets = l.reelSets;
  slot->payLines = l.payLines;
  // A cell with its spacing is the unit for the reels, the wild overlay and the line effects. A
  // symbol 180 wide with a spacing of 20 gives a pitch of 200, and five reels are then 1000 wide.
  const plat::Vec2 pitch{l.symbolSize.x + l.spacing.x, l.symbolSize.y + l.spacing.y};
  const float reelsWidth = pitch.x * static_cast<float>(l.reels);
  const float reelsHeight = pitch.y * static_cast<float>(l.rows);

  // The reel frame stands in every game; the normal game's effect over it is what free games hide.
  plat::ui::quietImage(b, root, "reel_frame", {0, l.reelsY, reelsWidth + 60, reelsHeight + 60},
                       b.sprite(fmt::format("{}/reel_frame", l.art), {reelsWidth + 60, reelsHeight + 60},
                                plat::Color{0.12f, 0.08f, 0.25f, 1}));
  plat::GameObject* effect = b.child(root, "normalgame_effect", {0, l.reelsY, 0}, {reelsWidth + 60, reelsHeight + 60});

  // The window: the cells above and below the rows shown are drawn only inside it (the frame's
  // width, so that the pay lines' ends stay visible).
  plat::GameObject* reelsObj = b.child(root, "ReelMachine", {0, l.reelsY, 0}, {reelsWidth + 60, reelsHeight});
  b.add<plat::Mask>(reelsObj)->showMaskGraphic = false;
  VideoReelMachine* reels = parts.reelMachine(b, reelsObj);
  // Without a template registry the clone sources stay unset and the rest of the machine is still
  // built. The wild's source below follows the same rule.
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(l.reelPath);
    reels->symbolClone.t = t->find(l.symbolPath);
  }
  reels->reelRows = l.rows;
  reels->reelCols = l.reels;
  reels->symbolSize = l.symbolSize;
  reels->spacing = l.spacing;
  reels->reelStripsLength = l.stripLength;
  reels->maxSpeed = l.maxSpeed;
  reels->minSpeed = l.minSpeed;
  reels->speed = l.speed;
  reels->bounce = l.bounce;
  // The slide distance is also the height at which the choice window, its background and a bonus
  // that is not in place are built. Using one layout value for both brings them exactly into view
  // when the reels' scene has moved by it.
  reels->settings.slideDistance = l.slide;
  slot->reelMachine = reels;

  plat::GameObject* wildsObj = b.child(root, "WildOverlay", {0, l.reelsY, 0});
  VideoWildMachine* wilds = parts.wildMachine(b, wildsObj);
  // The overlay repeats the reels' pitch, rows and columns at the same height so that a wild
  // covers its cell exactly. These values have to change together with those of the reel machine.
  wilds->size = pitch;
  wilds->rows = l.rows;
  wilds->reels = l.reels;
  if (plat::TemplateRegistry* t = b.templates()) wilds->clone_wild_symbol.t = t->find(l.wildPath);
  reels->wild_machine = wilds;

  plat::GameObject* effectObj = b.child(root, "LineEffect", {0, l.reelsY, 0});
  VideoReelLineEffect* lineEffect = parts.lineEffect(b, effectObj);
  for (size_t k = 0; k < l.lineEffectReels.size(); ++k) {
    // Centres the effect on its reel, with reels counted from 0. With five reels and a pitch of
    // 200, reel 4 gives 200 * (4 - 2) = 400 and reel 0 gives -400.
    const float x = pitch.x * (static_cast<float>(l.lineEffectReels[k]) - static_cast<float>(l.reels - 1) / 2);
    plat::GameObject* over = b.child(effectObj, fmt::format("effect_{}", k), {x, 0, 0}, {l.symbolSize.x, reelsHeight});
    // The list follows the order of lineEffectReels, so an index into arr_ani is a position in
    // that list and not a reel number.
    lineEffect->arr_ani.emplace_back(plat::ui::animator(b, over, Ctrl(l, "Effect")));
    // The glow starts inactive, as in the hidden state; the show clip turns it on.
    plat::GameObject* glow = b.child(over, "glow", {}, {l.symbolSize.x, reelsHeight}, false);
    plat::ui::quietImage(b, glow, "art", {0, 0, l.symbolSize.x + 20, reelsHeight + 20},
                         b.sprite(fmt::format("{}/teaser", l.art), {l.symbolSize.x + 20, reelsHeight + 20},
                                  plat::Color{1, 0.9f, 0.2f, 0.5f}));
  }
  reels->reelLineEffect = lineEffect;
  if (l.payLineDot) reels->dotSprite = b.sprite(fmt::format("{}/pay_dot", l.art), {16, 16}, plat::Color{1, 1, 1, 1});

  plat::GameObject* scatter = b.child(root, "scatter_effect", {0, l.reelsY, 0}, {reelsWidth, reelsHeight}, false);
  plat::ui::quietImage(
      b, scatter, "art", {0, 0, reelsWidth, reelsHeight},
      b.sprite(fmt::format("{}/scatter_effect", l.art), {reelsWidth, reelsHeight}, plat::Color{0.3f, 0.6f, 1, 0.25f}));
  reels->scatter_effect_obj = scatter;
  // The strip is 30 high and centred 45 above the reels, so it rests on the frame's top edge,
  // which lies 30 above them. The free counter starts 10 above the strip.
  plat::GameObject* particle = b.child(root, "normalgame_particle", {0, l.reelsY + reelsHeight / 2 + 45, 0});
  plat::ui::quietImage(b, particle, "art", {0, 0, reelsWidth, 30},
                       b.sprite(fmt::format("{}/particle", l.art), {reelsWidth, 30}, plat::Color{1, 1, 0.6f, 0.5f}));
  reels->normalgame_particle = particle;
  reels->normalgame_effect = effect;

  plat::GameObject* counterObj = b.child(root, "FreeCounter", {0, l.reelsY + reelsHeight / 2 + 110, 0});
  VideoFreeCounter* counter = parts.counter(b, counterObj);
  counter->free_ani = plat::ui::animator(b, counterObj, Ctrl(l, "Counter"));
  // The last picture is the "FREE SPINS" one and picture k before it announces k + 1 spins: four
  // pictures read 1 LEFT, 2 LEFT, 3 LEFT and FREE SPINS.
  for (int k = 0; k < l.counterPictures; ++k)
    counter->arr_free_count_sprites.push_back(
        b.sprite(fmt::format("{}/free_count_{}", l.art, k), {320, 80}, plat::Color{0.2f, 0.5f, 0.2f, 1},
                 k == l.counterPictures - 1 ? std::string("FREE SPINS") : fmt::format("{} LEFT", k + 1)));
  // The counter's clips switch and scale this child by its name. Its image starts on the last
  // picture, so the layout must supply at least one.
  plat::GameObject* count = b.child(counterObj, "count", {}, {320, 80}, false);
  counter->arr_free_count_img.emplace_back(
      plat::ui::quietImage(b, count, "picture", {0, 0, 320, 80}, counter->arr_free_count_sprites.back()));
  // With fewer than three names the counter keeps the clip names it already has.
  if (l.counterClips.size() >= 3) {
    counter->appearClip = l.counterClips[0];
    counter->offClip = l.counterClips[1];
    counter->changeClip = l.counterClips[2];
  }
  reels->animator = counter;

  // The bar begins 35 below the reels, just clear of the frame, which ends 30 below them.
  plat::GameObject* barObj = b.child(root, "InformationBar", {0, l.reelsY - reelsHeight / 2 - 70, 0}, {900, 70});
  VideoUIInformation* bar = parts.information(b, barObj);
  plat::ui::quietImage(b, barObj, "bg", {0, 0, 900, 70},
                       b.sprite(fmt::format("{}/win_panel", l.art), {900, 70}, plat::Color{0.05f, 0.08f, 0.14f, 1}));
  plat::ui::quietText(b, barObj, "label", {-360, 0, 140, 56}, "WIN", 32);
  // Lowered so that its digits sit in the middle of the plate, level with the label.
  bar->win_text = plat::ui::quietText(b, barObj, "win_text", {0, -DisplayFigureDrop(48), 900, 70}, "0", 48);
  // The slot and the reel machine share this one bar, so both write to the same win figure.
  slot->uIInformation = bar;
  reels->uiInformation = bar;

  plat::GameObject* numbers = b.child(root, "UINumber", {0, -410, 0});
  slot->uiNumber = b.add<UINumber>(numbers);
  // Each meter with its caption above it, as the cabinets write them; all four within the pay
  // table's width, so the open table hides them together.
  const plat::ui::Meter meters[] = {{"Line", "LINE", "0", -500, 160, 32},
                                    {"Bet", "BET", "0", -284, 220, 32},
                                    {"TotalBet", "TOTAL BET", "0", -18, 260, 32},
                                    {"Credits", "CREDIT", "0", 358, 440, 36}};
  // The meters stand 26 apart: Line ends at -420 and Bet begins at -394. A wider meter needs its
  // neighbours moved as well.
  plat::ui::meters(b, numbers, meters, {40, 32, 24, 0, 50});

  plat::GameObject* buttons = b.child(root, "UIButton", {0, kButtonsY, 0});
  UIButton* uiButton = b.add<UIButton>(buttons);
  const float step = 150;
  for (size_t i = 0; i < l.infoLabels.size(); ++i) {
    // The buttons are 140 wide and 150 apart, starting from a left edge at -900. The first is
    // centred at -830 and the second at -680.
    const float x = -900 + step * static_cast<float>(i) + 70;
    plat::Button* button =
        plat::ui::button(b, buttons, fmt::format("btn_info_{}", i), {x, 0, 140, kInfoButtonHeight}, l.infoLabels[i]);
    uiButton->arrInfoButton.emplace_back(button);
  }
  // The badge hangs under the first information button and moves with it. If its template is not
  // registered, an error is logged and the machine is built without it.
  if (l.userInfoBadge && !uiButton->arrInfoButton.empty()) {
    const plat::Template* badge = plat::Resources::Load<plat::Template>(kUserInfoBadgeTemplate);
    if (badge)
      FitBadge(b.nest(*badge, &uiButton->arrInfoButton.front()->gameObject()));
    else
      plat::Log::Error(fmt::format("BuildVideoMachine():: template '{}' is not registered", kUserInfoBadgeTemplate));
  }
  // The fourth information button carries a marker as its first child.
  if (uiButton->arrInfoButton.size() > 3)
    b.child(&uiButton->arrInfoButton[3]->gameObject(), "marker", {0, 45, 0}, {30, 30}, false);
  // The three buttons share one place and only the spin button starts active. Their order here is
  // their index in arrSpinButton, which is read back through UIButton::kSpin below, so it must
  // agree with the indices of UIButton.
  const char* spin[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* spinLabels[] = {"SPIN", "AUTO", "STOP"};
  for (int k = 0; k < 3; ++k) {
    plat::Button* button = plat::ui::button(b, buttons, spin[k], {760, 0, 240, 110}, spinLabels[k]);
    if (k != 0) button->gameObject().SetActive(false);
    uiButton->arrSpinButton[static_cast<size_t>(k)] = button;
  }
  b.add<plat::EventTrigger>(&uiButton->arrSpinButton[UIButton::kSpin]->gameObject());
  // The flag has to be tested here too, because RegisterVideoAnims creates this controller only
  // when it is set.
  if (l.spinAutoClip)
    plat::ui::animator(b, &uiButton->arrSpinButton[UIButton::kSpin]->gameObject(), Ctrl(l, "SpinButton"));
  slot->uiButton = uiButton;

  // Above the reels, shown by the slide: the machine's background behind them, the choice window
  // and the box bonus.
  plat::ui::quietImage(b, root, "bg_above", {0, l.slide, l.screen.x, l.screen.y},
                       b.sprite(fmt::format("{}/bg", l.art), l.screen, plat::Color{0.05f, 0.12f, 0.08f, 1}));
  plat::GameObject* choice = b.child(root, "ChoiceWindow", {0, l.slide, 0}, {1400, 700});
  reels->choice_animator = plat::ui::animator(b, choice, Ctrl(l, "Choice"));
  // Only the content starts hidden. The window object stays active so that its animator can play
  // the opening clip, which switches the content on.
  plat::GameObject* content = b.child(choice, "content", {}, {1400, 700}, false);
  plat::ui::quietImage(
      b, content, "bg", {0, 0, 1400, 700},
      b.sprite(fmt::format("{}/choice_bg", l.art), {1400, 700}, plat::Color{0.15f, 0.05f, 0.3f, 0.95f}));
  reels->choice_title =
      plat::ui::quietText(b, content, "title", {0, 280, 1300, 80}, std::string(VideoReelMachine::kChoiceAsk), 52);
  const char* faces[] = {"btn_box", "btn_free"};
  // The faces stand at +-settings.choice.x; their size leaves the dealt face, grown by its clip to 1.2,
  // inside the window's frame.
  const plat::Vec2 faceSize{440, 356};
  // Face 0 is the box bonus on the left and face 1 the free games on the right, and
  // arr_bonus_select_btn keeps that order. At 1.2 a face is 528 by about 427 and its top reaches
  // about 167, below the title's lower edge at 240.
  for (int k = 0; k < 2; ++k) {
    // The names and the offset are read from the reel machine's settings at this point, so the
    // callback that made it must already have set them.
    const std::string& label = reels->settings.choice.faceNames[static_cast<size_t>(k)];
    plat::Button* face = plat::ui::button(
        b, content, faces[k],
        {k == 0 ? -reels->settings.choice.x : reels->settings.choice.x, -47, faceSize.x, faceSize.y}, label,
        b.sprite(fmt::format("{}/choice_{}", l.art, k), faceSize,
                 plat::Color{0.5f, 0.2f + 0.3f * static_cast<float>(k), 0.1f, 1}, label));
    // The faces cannot be pressed until code makes them interactable.
    face->interactable = false;
    // The face the choice deals stays bright after the tap; the other one fades by its clip.
    face->disabledColor = plat::Color::white();
    plat::ui::animator(b, &face->gameObject(), Ctrl(l, "ChoiceButton"));
    reels->arr_bonus_select_btn.emplace_back(face);
  }

  // An in-place bonus lies over the reels and any other waits one slide above them. The component
  // gets the same flag, so its position and its behaviour agree.
  plat::GameObject* bonusObj = b.child(root, "BonusGame", {0, l.bonusInPlace ? 0 : l.slide, 0}, {1600, 900}, false);
  VideoBonusGame* bonus = parts.bonus(b, bonusObj);
  bonus->inPlace = l.bonusInPlace;
  // The animator sits on the screen's own object, because the clip that closes the bonus switches
  // that object off through the empty path.
  bonus->ani = plat::ui::animator(b, bonusObj, Ctrl(l, "Bonus"));
  bonus->reelMachine = reels;
  plat::ui::quietImage(b, bonusObj, "bg", {0, 0, 1600, 900},
                       b.sprite(fmt::format("{}/bonus_bg", l.art), {1600, 900}, plat::Color{0.1f, 0.2f, 0.3f, 0.95f}));
  plat::ui::quietText(b, bonusObj, "title", {0, 380, 1000, 80}, "PICK A BOX", 56);
  // The running total under the boxes, with its caption before it.
  plat::ui::quietText(b, bonusObj, "total_label", {-110, -390, 300, 60}, "TOTAL WIN", 36, plat::Text::Align::Right);
  // The caption is aligned right and ends at x 40, and the figure is aligned left from x 50, so
  // the total grows away from its caption.
  bonus->total_text = plat::ui::quietText(b, bonusObj, "total_text", {250, -390 - DisplayFigureDrop(48), 400, 70}, "0",
                                          48, plat::Text::Align::Left);
  // The two lists run in parallel: entry k of each is the closed and the open picture of the same
  // box class.
  for (int k = 0; k < l.boxClasses; ++k) {
    bonus->arr_box_sprites.push_back(
        b.sprite(fmt::format("{}/box_{}", l.art, k), {200, 180}, plat::Color{0.7f, 0.45f, 0.1f, 1}, "?"));
    bonus->arr_open_box_sprites.push_back(
        b.sprite(fmt::format("{}/box_open_{}", l.art, k), {200, 180}, plat::Color{0.95f, 0.8f, 0.3f, 1}));
  }
  const int perRow = 5;
  for (int k = 0; k < l.boxes; ++k) {
    // Boxes fill rows of five from the top left. Box 7 is in column 2 of row 1, which gives x 0
    // and y -10. Three rows end at -340, just above the total's caption, so more than fifteen
    // boxes would run into it.
    const float x = (static_cast<float>(k % perRow) - 2) * 260;
    const float y = 220 - static_cast<float>(k / perRow) * 230;
    // The button's own picture is almost transparent and serves as the area to press; what the
    // player sees is the "Box" child below.
    plat::Button* button =
        plat::ui::button(b, bonusObj, fmt::format("box_{}", k), {x, y, 220, 200}, "",
                         b.sprite(fmt::format("{}/box_hit", l.art), {220, 200}, plat::Color{0, 0, 0, 0.01f}));
    plat::GameObject* boxObj = &button->gameObject();
    plat::ui::animator(b, boxObj, Ctrl(l, "Box"));
    plat::GameObject* inner = b.child(boxObj, "Box", {}, {220, 200});
    plat::ui::quietImage(b, inner, "box", {0, 0, 200, 180},
                         b.sprite(fmt::format("{}/box", l.art), {200, 180}, plat::Color{0.7f, 0.45f, 0.1f, 1}, "?"));
    plat::GameObject* open = &plat::ui::quietImage(b, inner, "box_open", {0, 0, 200, 180},
                                                   b.sprite(fmt::format("{}/box_open", l.art), {200, 180},
                                                            plat::Color{0.95f, 0.8f, 0.3f, 1}))
                                  ->gameObject();
    // The open picture and the four figures start switched off, matching the idle clip, so a box
    // looks closed even before its animator has run.
    open->SetActive(false);
    // Dark figures on the open box's light gold: the picked prize bold, the others muted.
    plat::Text* prize = plat::ui::quietText(b, inner, "box_open_text", {0, 0, 200, 60}, "", 40);
    prize->color = plat::Color{0.25f, 0.1f, 0.02f, 1};
    prize->gameObject().SetActive(false);
    plat::Text* rest = plat::ui::quietText(b, inner, "box_open_text_dim", {0, 0, 200, 60}, "", 34);
    rest->color = plat::Color{0.45f, 0.35f, 0.25f, 1};
    rest->gameObject().SetActive(false);
    // The zero figures are fixed texts of their own, while the two prize texts start empty and
    // need a value before an open box shows them.
    plat::Text* zero = plat::ui::quietText(b, inner, "box_open_zero", {0, 0, 200, 60}, "0", 40);
    zero->color = prize->color;
    zero->gameObject().SetActive(false);
    plat::Text* zeroDim = plat::ui::quietText(b, inner, "box_open_zero_dim", {0, 0, 200, 60}, "0", 34);
    zeroDim->color = rest->color;
    zeroDim->gameObject().SetActive(false);
    // The box component is added after its children, so they can already be found from it. Box k
    // lands at index k if the list was empty.
    bonus->arr_select_btn.emplace_back(parts.box(b, boxObj));
  }
  // Closes the link in the other direction: the bonus already points to the reel machine.
  reels->bonusGame = bonus;

  plat::GameObject* panelObj = b.child(root, "TotalWin", {}, {1000, 500}, false);
  VideoUIWin* panel = parts.win(b, panelObj);
  // The panel's clips fade only the child named "bg"; the title, the figure and the skip button
  // are separate children.
  panel->ani = plat::ui::animator(b, panelObj, Ctrl(l, "Panel"));
  plat::ui::quietImage(b, panelObj, "bg", {0, 0, 1000, 500},
                       b.sprite(fmt::format("{}/total_bg", l.art), {1000, 500}, plat::Color{0.3f, 0.1f, 0.4f, 1}));
  plat::ui::quietText(b, panelObj, "title", {0, 150, 900, 80}, "TOTAL WIN", 60);
  panel->textWinChip = plat::ui::quietText(b, panelObj, "txt_win", {0, 10, 900, 120}, "0", 90);
  panel->btn_skip = plat::ui::button(b, panelObj, "btn_skip", {0, -170, 260, 90}, "SKIP");
  // A panel that does not wire its skip itself has it bound here.
  if (!panel->wireSkip) panel->btn_skip->onClick.AddListener(plat::Bind(panel, &VideoUIWin::Skip));
  reels->free_ui_win = panel;

  // The pay table is a popup over the bar and the meters: it reaches down over their captions and
  // figures alike, to the information buttons' top edge, and up to the name's bottom edge, its page
  // titles inside its frame.
  const float tableBottom = kButtonsY + kInfoButtonHeight / 2;
  const float tableTop = kLogo.y - kLogo.height / 2;
  // The name's bottom edge is 455 - 65 = 390 and the buttons' top edge -478 + 40 = -438, so the
  // table is 828 high and centred at -24. Moving the logo or the button row resizes it.
  const float tableHeight = tableTop - tableBottom;
  plat::GameObject* tableObj =
      b.child(root, "PayTable", {0, (tableTop + tableBottom) / 2, 0}, {kPayTableWidth, tableHeight}, false);
  VideoPayTable* table = parts.payTable(b, tableObj);
  // A backdrop over the machine, the pages clipped to the view, and their text: the pays of
  // every symbol on the first page, the rules on the others.
  plat::Image* backdrop = b.add<plat::Image>(tableObj);
  backdrop->sprite = b.sprite(fmt::format("{}/paytable_bg", l.art), {kPayTableWidth, tableHeight},
                              plat::Color{0.05f, 0.04f, 0.12f, 0.97f}, "");
  // The pages have to be built before the lookups below, which go by child name. A name that is
  // not found is passed over, and its mask, picture or text is then simply not added.
  BuildPayTablePages(b, tableObj, table, fmt::format("{}/paytable", l.art));
  plat::Transform& tableT = tableObj->transform();
  if (plat::Transform* view = tableT.Find("scroll")) b.add<plat::Mask>(&view->gameObject())->showMaskGraphic = false;
  if (plat::Transform* right = tableT.Find("right"))
    if (plat::Image* img = right->gameObject().GetComponent<plat::Image>())
      img->sprite = b.sprite(fmt::format("{}/paytable_next", l.art), {80, 120}, std::nullopt, ">");
  // Without a count, the wild and the scatter are the last labels.
  const int normal = l.payRows >= 0 ? l.payRows : static_cast<int>(l.symbolLabels.size()) - 2;
  table->paysInThousandths = l.paysInThousandths;
  if (plat::Transform* page = tableT.Find("scroll/Content/page_0"))
    for (int s = 0; s < normal; ++s) {
      // Rows are 56 high and 60 apart, going down from 270, so ten rows run evenly from 270 to
      // -270.
      const float y = 270 - 60 * static_cast<float>(s);
      table->pay_rows.emplace_back(
          plat::ui::quietText(b, &page->gameObject(), fmt::format("pays_{}", s), {0, y, 1100, 56}, "", 30));
      // Names and rows are added together, so entry s of both belongs to symbol s. A payRows from
      // the layout must not exceed the number of symbol labels. Without one, 13 labels give 11
      // rows.
      table->symbolNames.push_back(l.symbolLabels[static_cast<size_t>(s)]);
    }
  // Page 0 holds the pays, so note k goes on page k + 1. A note without a page of that number is
  // not shown.
  for (size_t k = 0; k < l.payTableNotes.size(); ++k)
    if (plat::Transform* page = tableT.Find(fmt::format("scroll/Content/page_{}", k + 1)))
      plat::ui::quietText(b, &page->gameObject(), "rules", {0, 0, 1050, 560}, l.payTableNotes[k], 40);
  // The slot keeps the table's object and not its component; the table was created inactive and
  // has to be switched on to open.
  slot->paytable_obj = tableObj;
  return root;
}

}  // namespace video
