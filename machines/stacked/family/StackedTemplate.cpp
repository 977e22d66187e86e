/*
 * Builds one stacked-reel machine's scene from a StackedLayout (sizes, names, labels) and a
 * StackedParts (functions that add the member's own components). RegisterStackedAnims puts clips
 * and controllers into the library under names led by the layout's art, and the builders give
 * their animators those same names. Clip paths such as "glow/art" and "backing" name child objects
 * made further down, so renaming a child means changing its clip too. BuildStackedMachine makes
 * the root, the slot and the base view first, then hands the shared win panel, jackpot, meters and
 * buttons to the free view. Reels and symbols are separate templates, which the reel machines
 * refer to by path.
 */
#include "StackedTemplate.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInformationTemplates.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/ui_builder.h"

namespace stacked {
namespace {

// The art name and the role are joined with no separator, while Key puts a slash after the art.
// With art "A" the symbol controller is "ASymbol", its idle clip "ASymbol/idle" and the background
// sprite "A/bg".
std::string Ctrl(const StackedLayout& l, const char* role) { return fmt::format("{}{}", l.art, role); }
std::string Clip(const StackedLayout& l, const char* role, const char* clip) {
  return fmt::format("{}{}/{}", l.art, role, clip);
}
std::string Key(const StackedLayout& l, const std::string& name) { return fmt::format("{}/{}", l.art, name); }

// Spacing lies only between cells, so one spacing is taken off at the end. Five columns of 100
// with a spacing of 10 measure 110 * 5 - 10 = 540.
plat::Vec2 GridSize(int cols, int rows, plat::Vec2 cell, plat::Vec2 spacing) {
  return {(cell.x + spacing.x) * static_cast<float>(cols) - spacing.x,
          (cell.y + spacing.y) * static_cast<float>(rows) - spacing.y};
}

// A reel machine of `cols` x `rows` cells on a masked object.
template <class M>
void SetGrid(M* m, const StackedLayout& l, int rows, int cols, plat::Vec2 cell, plat::Vec2 spacing, int strip,
             const std::string& symbolPath, plat::Builder& b) {
  // Without a template registry the two clone references stay as they were, but the sizes and
  // speeds below are still set. The function is a template so that the ordinary reel machines and
  // the big reel are set up by the same steps.
  if (plat::TemplateRegistry* t = b.templates()) {
    m->reelClone.t = t->find(l.reelPath);
    m->symbolClone.t = t->find(symbolPath);
  }
  m->reelRows = rows;
  m->reelCols = cols;
  m->symbolSize = cell;
  m->spacing = spacing;
  m->reelStripsLength = strip;
  m->maxSpeed = l.maxSpeed;
  m->minSpeed = l.minSpeed;
  m->speed = l.speed;
  m->spinUp = l.spinUp;
  m->bounce = l.bounce;
}

// Declared ahead because BuildStackedMachine calls these three before their definitions, which
// stand in the second unnamed namespace below.
void BuildBonusPanel(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                     StackedReelMachine* base);
void BuildFreeView(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                   StackedSlot* slot, StackedUIInformation* panel, UISingleJackpot* jackpot, UINumber* numbers,
                   UIButton* buttons);
void BuildPayTable(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                   StackedSlot* slot);

}  // namespace

// Sets names and template paths for a machine number; whatever NameLayout does not touch keeps
// StackedLayout's defaults. The big symbol's path is set after NameLayout, so this value is the
// one that stands.
StackedLayout MemberLayout(int number) {
  StackedLayout l;
  machine_names::NameLayout(l, number);
  l.bigSymbolPath = machine_names::TemplatePath(number, "BigSymbol");
  return l;
}

// Everything registered here is keyed by l.art, so layouts with different art keep separate clips
// and controllers. A layout that names its own symbol or line-effect controller is given that one
// by the builders instead of the one registered here.
void RegisterStackedAnims(plat::AnimLibrary& lib, const StackedLayout& l) {
  // Symbol pictures: a jump when the cell starts to win.
  lib.clip(Clip(l, "Symbol", "idle"), 0.1f).scale("", {{0, 1}});
  // The empty path scales the object that carries the animator, so the whole cell jumps whichever
  // picture it shows. The last key is back at 1, which idle also holds, so the return at the
  // clip's end makes no visible step.
  lib.clip(Clip(l, "Symbol", "jump"), 0.6f).scale("", {{0, 1}, {0.2f, 1.18f}, {0.4f, 0.95f}, {0.6f, 1}});
  lib.controller(Ctrl(l, "Symbol"))
      .trigger("Jump2")
      .state("idle", Clip(l, "Symbol", "idle"))
      .state("jump", Clip(l, "Symbol", "jump"))
      .any("jump", plat::If("Jump2"))
      .exit("jump", "idle", 1.0f)
      .defaultState("idle");
  // The per-reel highlight.
  lib.clip(Clip(l, "LineEffect", "hidden"), 0.1f).active("glow", {{0, 0}});
  // A pulse: the art's alpha goes from 0.4 to 0.9 and back within half a second. The first and
  // last keys are equal so that the loop has no jump.
  lib.clip(Clip(l, "LineEffect", "free"), 0.5f)
      .loop()
      .active("glow", {{0, 1}})
      .alpha("glow/art", {{0, 0.4f}, {0.25f, 0.9f}, {0.5f, 0.4f}});
  // Unlike the free glow this one holds a steady 0.6; both keys are the same.
  lib.clip(Clip(l, "LineEffect", "rainbow"), 0.5f)
      .loop()
      .active("glow", {{0, 1}})
      .alpha("glow/art", {{0, 0.6f}, {0.5f, 0.6f}});
  // Free outranks rainbow: from rainbow, IsFree leads straight to free and is listed ahead of the
  // way back to hidden. There is no direct way from free to rainbow, so when IsFree clears while
  // IsRainbow is set the effect passes through hidden first.
  lib.controller(Ctrl(l, "LineEffect"))
      .boolean("IsFree")
      .boolean("IsActive")
      .boolean("IsRainbow")
      .state("hidden", Clip(l, "LineEffect", "hidden"))
      .state("free", Clip(l, "LineEffect", "free"))
      .state("rainbow", Clip(l, "LineEffect", "rainbow"))
      .from("hidden", "free", plat::If("IsFree"))
      .from("hidden", "rainbow", plat::If("IsRainbow"))
      .from("free", "hidden", plat::IfNot("IsFree"))
      .from("rainbow", "free", plat::If("IsFree"))
      .from("rainbow", "hidden", plat::IfNot("IsRainbow"))
      .defaultState("hidden");
  // The big reel's intro video and the effect animator's states.
  lib.clip(Clip(l, "Big", "idle"), 0.1f).alpha("backing", {{0, 1}});
  // Fades the big reel's backing in over one second and ends at alpha 1, the value idle holds. The
  // controller has no transitions, so neither state leads to the other by itself; a change has to
  // be played by state name.
  lib.clip(Clip(l, "Big", "Intro_Video"), 1.0f).alpha("backing", {{0, 0}, {1, 1}});
  lib.controller(Ctrl(l, "Big"))
      .state("idle", Clip(l, "Big", "idle"))
      .state("Intro_Video", Clip(l, "Big", "Intro_Video"))
      .defaultState("idle");
  plat::ControllerBuilder effects = lib.controller(Ctrl(l, "Effects"));
  // A creature width of zero means the machine has no creature. BuildStackedMachine makes the same
  // test before it adds the picture, and the two must agree, or the clips would animate a child
  // that is not there.
  const bool creature = l.creatureSize.x > 0;
  // The order counts, because the loop below works from the index: the first four states keep the
  // creature hidden and the last five show it at growing sizes. A state inserted among them would
  // shift the sizes of those after it.
  const char* states[] = {"none",
                          "FreeGame_Ready",
                          "door-anime2-opening-width",
                          "door-anime2-opening-height",
                          "zombie-anime-weak",
                          "zombie-anime",
                          "zombie-anime-strong",
                          "zombie-anime-strong-4th",
                          "zombie-anime-strong-5th"};
  // Every state is registered even for a machine without a creature, with an empty half-second
  // clip, so that code playing these names finds the same states on each member.
  for (size_t k = 0; k < std::size(states); ++k) {
    const std::string name = fmt::format("{}Effects/{}", l.art, states[k]);
    if (!creature) {
      // Nothing to show: the effect object holds no picture.
      lib.clip(name, 0.5f);
    } else if (k < 4) {
      // Alpha is held at 0 for the whole clip, so entering one of these states also hides a
      // creature left showing by an earlier one.
      lib.clip(name, 0.5f).alpha("creature", {{0, 0}, {0.5f, 0}});
    } else {
      // The creature rises and grows with the count of symbols.
      const float size = 0.7f + 0.15f * static_cast<float>(k - 4);
      // The size runs from 0.7 at k = 4 to 0.7 + 0.15 * 4 = 1.3 at k = 8. Within each loop the
      // creature swells by 6 percent and comes back to its starting size, so the loop closes
      // without a jump.
      lib.clip(name, 1.0f)
          .loop()
          .alpha("creature", {{0, 1}, {1, 1}})
          .scale("creature", {{0, size}, {0.5f, size * 1.06f}, {1, size}});
    }
    effects.state(states[k], name);
  }
  effects.defaultState("none");
}

// The reel template is a bare root; all behaviour comes from the component that the member's add
// function puts on it.
plat::GameObject* BuildStackedReel(plat::Builder& b, StackedReel* (*add)(plat::Builder&, plat::GameObject*)) {
  plat::GameObject* root = b.root("Reel");
  add(b, root);
  return root;
}

// Makes one picture per entry of symbolLabels, all the same size and on top of each other. The
// entry's index is the symbol's index: picture k is named Symbol_k, takes the sprite "picture_k"
// (with the given picture name in front) and becomes arrGoSymbols[k]. Reordering the labels
// therefore renumbers the symbols.
plat::GameObject* BuildStackedSymbol(plat::Builder& b, const StackedLayout& l, plat::Vec2 size,
                                     const std::string& picture, Symbol* (*add)(plat::Builder&, plat::GameObject*)) {
  plat::GameObject* root = b.root("Symbol", size);
  Symbol* symbol = add(b, root);
  for (size_t k = 0; k < l.symbolLabels.size(); ++k) {
    const plat::Sprite* sprite =
        b.sprite(Key(l, fmt::format("{}_{}", picture, k)), size, std::nullopt, l.symbolLabels[k]);
    plat::Image* img = plat::ui::quietImage(b, root, fmt::format("Symbol_{}", k), {0, 0, size.x, size.y}, sprite);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  // One animator on the cell jumps whichever picture shows: the stacked machines hold a hundred
  // cells, and an animator per picture would be a thousand stepped every frame.
  if (l.symbolClips)
    l.symbolClips(b, root);
  else
    plat::ui::animator(b, root, l.symbolController.empty() ? Ctrl(l, "Symbol") : l.symbolController);
  return root;
}

// The order of the steps matters. The slot comes first because the parts are stored into it, and
// the base view comes before the free view because the free machines are given its panel, jackpot,
// meters and buttons. The base and free views are siblings under the root, so one can be switched
// off without the other.
plat::GameObject* BuildStackedMachine(plat::Builder& b, const StackedLayout& l, const StackedParts& parts) {
  plat::GameObject* root = b.root(l.name, l.screen);
  StackedSlot* slot = parts.slot(b, root);
  slot->reelSets = l.reelSets;
  slot->payLines = l.payLines;

  // ---- the base view ----
  plat::GameObject* normal = b.child(root, "normal_game_obj", {}, l.screen);
  slot->normal_game_obj = normal;
  plat::ui::quietImage(b, normal, "bg", {0, 0, l.screen.x, l.screen.y},
                       b.sprite(Key(l, "bg"), l.screen, plat::Color{0.1f, 0.05f, 0.2f, 1}));
  // The machine's name as the lobby's tile writes it, between the lobby button and the jackpot.
  plat::ui::quietImage(b, normal, "logo", {-565, 455, 400, 110},
                       b.sprite(Key(l, "logo"), {400, 110}, plat::Color{0.9f, 0.7f, 0.2f, 1}, l.name));
  // The frame, the mask, the glow heights and the places of the jackpot and win panel all follow
  // from this size, so a change of rows or cell size moves them along.
  const plat::Vec2 grid = GridSize(l.reels, l.rows, l.symbolSize, l.spacing);
  plat::ui::quietImage(b, normal, "reel_frame", {0, l.reelsY, grid.x + 50, grid.y + 50},
                       b.sprite(Key(l, "reel_frame"), {grid.x + 50, grid.y + 50}, plat::Color{0.2f, 0.12f, 0.35f, 1}));
  plat::GameObject* baseObj = b.child(normal, "ReelMachine", {0, l.reelsY, 0}, grid);
  // Clips the cells to the grid while they roll past its edges; the mask's own graphic is not
  // drawn.
  b.add<plat::Mask>(baseObj)->showMaskGraphic = false;
  StackedReelMachine* base = parts.reelMachine(b, baseObj);
  SetGrid(base, l, l.rows, l.reels, l.symbolSize, l.spacing, l.stripLength, l.symbolPath, b);
  // Index 0 marks the base machine; the free machines are numbered from 1 in BuildFreeView.
  base->FreeGameReelMachineIndex = 0;
  slot->reelMachine = base;

  plat::GameObject* effects = b.child(normal, "LineEffects", {0, l.reelsY, 0});
  for (int i = 0; i < l.reels; ++i) {
    // Centres the row of reels on zero. With five reels and a pitch of 110 the first stands at (0
    // - 2) * 110 = -220 and the last at 220.
    const float x = (static_cast<float>(i) - static_cast<float>(l.reels - 1) / 2) * (l.symbolSize.x + l.spacing.x);
    plat::GameObject* e = b.child(effects, fmt::format("effect_{}", i), {x, 0, 0}, {l.symbolSize.x, grid.y});
    plat::ui::animator(b, e, l.lineEffectController.empty() ? Ctrl(l, "LineEffect") : l.lineEffectController);
    // Starts switched off. The animator sits on the parent, so its clips can turn this object on
    // and off without switching off the object that carries them.
    plat::GameObject* glow = b.child(e, "glow", {}, {l.symbolSize.x, grid.y}, false);
    plat::ui::quietImage(b, glow, "art", {0, 0, l.symbolSize.x, grid.y},
                         b.sprite(Key(l, "line_effect"), {l.symbolSize.x, grid.y}, plat::Color{1, 0.9f, 0.3f, 0.35f}));
    // Added from left to right, so the index in arrReelLineEffect is the reel's index.
    base->arrReelLineEffect.emplace_back(parts.lineEffect(b, e));
  }

  // The upper edge of the cells. The jackpot's centre is 75 above it and its half height is 45,
  // which leaves 30 above the cells, 5 of them clear of the frame's margin of 25.
  const float top = l.reelsY + grid.y / 2;
  plat::GameObject* jackpotObj = b.child(normal, "Jackpot", {0, top + 75, 0}, {700, 90});
  plat::ui::quietImage(b, jackpotObj, "plate", {0, 0, 700, 90},
                       b.sprite(Key(l, "jackpot_plate"), {700, 90}, plat::Color{0.5f, 0.3f, 0.05f, 1}));
  plat::ui::quietText(b, jackpotObj, "label", {-250, 0, 180, 60}, "JACKPOT", 30);
  UISingleJackpot* jackpot = b.add<UISingleJackpot>(jackpotObj);
  jackpot->textJackpot = plat::ui::quietText(b, jackpotObj, "jackpot_text", {80, 0, 460, 70}, "0", 52);
  slot->uiJackpot = jackpot;
  base->uiJackpot = jackpot;

  // The win panel: its component stays active in both views, its texts live in each.
  plat::GameObject* panelObj = b.child(root, "UIInformation", {});
  StackedUIInformation* panel = parts.information(b, panelObj);
  plat::GameObject* winObj = b.child(normal, "WinPanel", {0, l.reelsY - grid.y / 2 - 45, 0}, {640, 70});
  plat::ui::quietImage(b, winObj, "bg", {0, 0, 640, 70},
                       b.sprite(Key(l, "win_panel"), {640, 70}, plat::Color{0.05f, 0.05f, 0.12f, 1}));
  plat::ui::quietText(b, winObj, "label", {-230, 0, 140, 56}, "WIN", 32);
  panel->win_text = plat::ui::quietText(b, winObj, "win_text", {60, 0, 420, 64}, "0", 44);
  slot->uiInformation = panel;
  base->uiInformation = panel;

  plat::GameObject* numbersObj = b.child(normal, "UINumber", {0, -410, 0});
  UINumber* numbers = b.add<UINumber>(numbersObj);
  // Each meter with its caption above it, as the cabinets write them.
  const plat::ui::Meter meters[] = {{"Line", "LINE", "50", -640, 160, 30},
                                    {"Bet", "BET", "0", -400, 240, 30},
                                    {"TotalBet", "TOTAL BET", "0", -100, 300, 30},
                                    {"Credits", "CREDIT", "0", 360, 520, 34}};
  plat::ui::meters(b, numbersObj, meters, {38, 30, 22, 0, 50});
  slot->uiNumber = numbers;
  base->uiNumber = numbers;

  plat::GameObject* bar = b.child(normal, "UIButton", {0, -480, 0});
  UIButton* buttons = b.add<UIButton>(bar);
  // Wiring order: profile, options, lobby, cheat, inbox, shop, bet up, bet down.
  const plat::Vec2 at[] = {{-860, 0}, {-680, 0}, {-860, 940}, {860, 940}, {-500, 0}, {860, 840}, {-80, 0}, {-280, 0}};
  // Positions are relative to the bar at y = -480, so the lobby button's 940 puts it at 460 on the
  // screen, in the top row. An index past the end of infoLabels gives a button with no text.
  for (size_t i = 0; i < 8; ++i) {
    const std::string label = i < l.infoLabels.size() ? l.infoLabels[i] : std::string();
    plat::Button* button = plat::ui::button(b, bar, fmt::format("btn_info_{}", i), {at[i].x, at[i].y, 170, 76}, label);
    buttons->arrInfoButton.emplace_back(button);
  }
  const char* spin[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* spinLabels[] = {"SPIN", "AUTO", "STOP"};
  // The three buttons share one place and only the first starts active, so whoever shows one must
  // hide the others. Their indices are the slots of arrSpinButton, which are assigned rather than
  // appended.
  for (int k = 0; k < 3; ++k) {
    plat::Button* button = plat::ui::button(b, bar, spin[k], {620, 0, 250, 100}, spinLabels[k]);
    if (k != 0) button->gameObject().SetActive(false);
    buttons->arrSpinButton[static_cast<size_t>(k)] = button;
  }
  // A click alone cannot tell a tap from a hold. The event trigger lets the spin button report
  // press and release separately, which hold-to-auto needs; no handler is attached here.
  b.add<plat::EventTrigger>(&buttons->arrSpinButton[UIButton::kSpin]->gameObject());
  slot->uiButton = buttons;
  base->uiButton = buttons;
  // When the pay table opens from an information button instead, no button is made and
  // slot->paytable_button stays unset, so its users must allow for that.
  if (!l.payTableOnInfoButton) {
    plat::Button* pays = plat::ui::button(b, normal, "btn_paytable", {860, 120, 150, 70}, "PAYS");
    pays->onClick.AddListener(plat::Bind(slot, &StackedSlot::OnClickPayTable));
    slot->paytable_button = pays;
  }

  // A machine without a pick bonus gives neither.
  if (parts.bonusPanel) {
    // A member's own panel builder takes precedence over the family's panel. BuildBonusPanel,
    // which sets base->bonusGame, does not run in that case.
    parts.bonusPanel(b, root, l, base);
  } else if (parts.bonus) {
    BuildBonusPanel(b, root, l, parts, base);
  }

  // ---- the free-game view (portrait) ----
  BuildFreeView(b, root, l, parts, slot, panel, jackpot, numbers, buttons);
  BuildPayTable(b, root, l, parts, slot);

  plat::GameObject* animObj = b.child(root, "Effects", {});
  if (l.creatureSize.x > 0) {
    plat::Image* creature =
        plat::ui::quietImage(b, animObj, "creature", {-760, 40, l.creatureSize.x, l.creatureSize.y},
                             b.sprite(Key(l, "creature"), l.creatureSize, plat::Color{0.4f, 0.8f, 0.5f, 1}));
    // Keeps the creature unseen until the animator has applied its first state.
    creature->color.a = 0;
  }
  plat::ui::animator(b, animObj, Ctrl(l, "Effects"));
  slot->uiAnimator = parts.animator(b, animObj);
  return root;
}

namespace {

// Lays out the picks in a row, each over a hidden result of the same size in the same place. Index
// k is shared by arr_select_btn, arr_bonus_result and the click handler, so the three must be
// filled in step.
void BuildBonusPanel(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                     StackedReelMachine* base) {
  // The pick bonus over the reels and their frame, clear of the jackpot above and the WIN meter
  // below, which counts the total up as the bonus ends.
  const plat::Vec2 size{1400, 560};
  plat::GameObject* bonusObj = b.child(root, "BonusGame", {0, l.reelsY + 10, 0}, size, false);
  StackedBonusGame* bonus = parts.bonus(b, bonusObj);
  bonus->reelMachine = base;
  plat::ui::quietImage(b, bonusObj, "bg", {0, 0, size.x, size.y},
                       b.sprite(Key(l, "bonus_bg"), size, plat::Color{0.12f, 0.05f, 0.25f, 0.96f}));
  bonus->title_txt = plat::ui::quietText(b, bonusObj, "title", {0, 210, 1000, 76}, "PICK A PRIZE", 56);
  bonus->unit_txt = plat::ui::quietText(b, bonusObj, "unit", {0, 145, 1200, 44}, "", 30);
  for (int k = 0; k < l.pickButtons; ++k) {
    // A pitch of 250 for squares of 210 leaves gaps of 40. Five picks reach 500 + 105 = 605 from
    // the centre, inside the panel's half width of 700; six would reach 730 and stick out.
    const float x = (static_cast<float>(k) - static_cast<float>(l.pickButtons - 1) / 2) * 250;
    plat::Image* result = plat::ui::quietImage(b, bonusObj, fmt::format("result_{}", k), {x, -10, 210, 210},
                                               b.sprite(Key(l, "bonus_result"), {210, 210}, plat::Color{1, 1, 1, 1}));
    result->gameObject().SetActive(false);
    plat::ui::quietText(b, &result->gameObject(), "value", {0, 25, 200, 80}, "", 48);
    plat::ui::quietText(b, &result->gameObject(), "unit", {0, -50, 200, 44}, "", 23);
    bonus->arr_bonus_result.emplace_back(result);
    plat::Button* button =
        plat::ui::button(b, bonusObj, fmt::format("pick_{}", k), {x, -10, 210, 210}, "?",
                         b.sprite(Key(l, "bonus_pick"), {210, 210}, plat::Color{0.85f, 0.55f, 0.1f, 1}, "?"));
    // Built refusing presses; the bonus has to enable the picks when it is ready for a choice.
    button->interactable = false;
    // The lambda copies k, so each button reports its own index after the loop has ended.
    button->onClick.AddListener(plat::Bind(bonus, [bonus, k] { bonus->OnClickSelect(k); }));
    bonus->arr_select_btn.emplace_back(button);
  }
  plat::ui::quietText(b, bonusObj, "total_label", {-220, -200, 320, 60}, "BONUS WIN", 36);
  bonus->bonus_win_txt = plat::ui::quietText(b, bonusObj, "bonus_win_txt", {160, -200, 460, 70}, "0", 50);
  base->bonusGame = bonus;
}

void BuildFreeView(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                   StackedSlot* slot, StackedUIInformation* panel, UISingleJackpot* jackpot, UINumber* numbers,
                   UIButton* buttons) {
  plat::GameObject* freeObj = b.child(root, "free_game_obj", {}, l.portrait);
  slot->free_game_obj = freeObj;
  plat::ui::quietImage(b, freeObj, "bg", {0, 0, l.portrait.x, l.portrait.y},
                       b.sprite(Key(l, "free_bg"), l.portrait, plat::Color{0.05f, 0.1f, 0.25f, 1}));
  const plat::Vec2 freeGrid = GridSize(l.reels, l.rows, l.freeSymbolSize, l.freeSpacing);
  const float pitch = freeGrid.y + l.freeGap;
  const float pitchX = l.freeSymbolSize.x + l.freeSpacing.x;
  for (int k = 0; k < l.freeMachines; ++k) {
    // Machine 0 is at the top. With three machines and a pitch of 420 the centres lie at 420, 0
    // and -420 from freeY.
    const float y = l.freeY + (static_cast<float>(l.freeMachines - 1) / 2 - static_cast<float>(k)) * pitch;
    // The backs are a sibling made before the machine, so they lie behind its cells, and the
    // machine's mask does not cut off their margin of 3 on each side.
    plat::GameObject* backs = b.child(freeObj, fmt::format("FreeBack{}", k + 1), {0, y, 0});
    plat::GameObject* m = b.child(freeObj, fmt::format("FreeReelMachine{}", k + 1), {0, y, 0}, freeGrid);
    b.add<plat::Mask>(m)->showMaskGraphic = false;
    StackedReelMachine* machine = parts.reelMachine(b, m);
    SetGrid(machine, l, l.rows, l.reels, l.freeSymbolSize, l.freeSpacing, l.stripLength, l.symbolPath, b);
    machine->FreeGameReelMachineIndex = k + 1;
    // The free machines share the base view's single panel, jackpot, meters and buttons. The
    // meters and buttons live under normal_game_obj, so what is written to them shows only while
    // that view does.
    machine->uiInformation = panel;
    machine->uiJackpot = jackpot;
    machine->uiNumber = numbers;
    machine->uiButton = buttons;
    // Only the two outer reels get a back, since the big reel covers the middle. arrGoLineBack
    // thus holds the left back at 0 and the right one at 1; it is not indexed by reel.
    for (int side : {0, l.reels - 1}) {
      const float x = (static_cast<float>(side) - static_cast<float>(l.reels - 1) / 2) * pitchX;
      plat::Image* back = plat::ui::quietImage(
          b, backs, fmt::format("line_back_{}", side + 1), {x, 0, l.freeSymbolSize.x + 6, freeGrid.y + 6},
          b.sprite(Key(l, "free_reel_back"), {l.freeSymbolSize.x + 6, freeGrid.y + 6},
                   plat::Color{0.3f, 0.6f, 0.9f, 0.6f}));
      back->gameObject().SetActive(false);
      machine->arrGoLineBack.emplace_back(&back->gameObject());
    }
    slot->arrReelMachines.emplace_back(machine);
  }
  // The big reel over reels 2 to 4 of every free machine, on an opaque backing.
  const plat::Vec2 bigCell{3 * l.freeSymbolSize.x + 2 * l.freeSpacing.x, freeGrid.y};
  // One big cell is three reels wide with their two gaps, and as tall as a whole free machine.
  // Stacked with the same freeGap, each big cell lines up with one machine: three of height 400
  // with gaps of 20 make 1240, the same span as the machines. Being centred, it covers reels 2 to
  // 4 only when there are five reels.
  const plat::Vec2 bigGrid = GridSize(1, l.freeMachines, bigCell, {0, l.freeGap});
  // Made after the free machines so that its backing covers their middle reels.
  plat::GameObject* bigObj = b.child(freeObj, "ReelMachineBig", {0, l.freeY, 0}, bigGrid);
  plat::ui::quietImage(
      b, bigObj, "backing", {0, 0, bigGrid.x + 8, bigGrid.y},
      b.sprite(Key(l, "big_backing"), {bigGrid.x + 8, bigGrid.y}, plat::Color{0.08f, 0.04f, 0.16f, 1}));
  b.add<plat::Mask>(bigObj)->showMaskGraphic = false;
  StackedReelMachineBig* big = parts.bigReel(b, bigObj);
  SetGrid(big, l, l.freeMachines, 1, bigCell, {0, l.freeGap}, l.bigStripLength, l.bigSymbolPath, b);
  big->ani = plat::ui::animator(b, bigObj, Ctrl(l, "Big"));
  slot->reelMachineBig = big;

  plat::GameObject* linesParent = b.child(freeObj, "paylines_parent", {});
  // One empty parent per free machine, in the same order as arrReelMachines but named from 1.
  for (int k = 0; k < l.freeMachines; ++k) b.child(linesParent, fmt::format("paylines_{}", k + 1), {});
  slot->paylines_parent = &linesParent->transform();

  // This lies half a gap above the top machine's cells, as the pitch includes the gap. The win
  // panel's lower edge is 70 - 45 = 25 above it.
  const float freeTop = l.freeY + (static_cast<float>(l.freeMachines) / 2) * pitch;
  plat::GameObject* totalObj = b.child(freeObj, "FreeWin", {0, freeTop + 70, 0}, {700, 90});
  plat::ui::quietImage(b, totalObj, "bg", {0, 0, 700, 90},
                       b.sprite(Key(l, "free_win_panel"), {700, 90}, plat::Color{0.05f, 0.05f, 0.12f, 1}));
  plat::ui::quietText(b, totalObj, "label", {-230, 0, 200, 60}, "FREE WIN", 32);
  panel->free_win_text = plat::ui::quietText(b, totalObj, "free_win_text", {80, 0, 420, 70}, "0", 48);
  panel->free_game_count =
      plat::ui::quietImage(b, totalObj, "free_game_count", {0, 75, 300, 50},
                           b.sprite(Key(l, "free_count"), {300, 50}, plat::Color{0.2f, 0.6f, 0.3f, 1}, "FREE GAMES"));
  // The machine opens in the base view; the slot reaches this one through free_game_obj.
  freeObj->SetActive(false);
}

// The paged pay table: the pays of every normal symbol on page 1, the rules on the others.
void BuildPayTable(plat::Builder& b, plat::GameObject* root, const StackedLayout& l, const StackedParts& parts,
                   StackedSlot* slot) {
  plat::GameObject* tableObj = b.child(root, "PayTable", {}, {kPayTableWidth, 860}, false);
  // A member may supply its own pay table component; otherwise the family's StackedPayTable is
  // used.
  StackedPayTable* table = parts.payTable ? parts.payTable(b, tableObj) : b.add<StackedPayTable>(tableObj);
  plat::Image* backdrop = b.add<plat::Image>(tableObj);
  backdrop->sprite =
      b.sprite(Key(l, "paytable_bg"), {kPayTableWidth, 860}, plat::Color{0.08f, 0.05f, 0.18f, 0.98f}, "");
  // Must run before the lookups below, which find the children it makes by path. Each lookup is
  // checked, so a child that is not found is skipped without an error.
  BuildPayTablePages(b, tableObj, table, Key(l, "paytable"));
  plat::Transform& t = tableObj->transform();
  // Cuts the page content to the scroll area, so that neighbouring pages do not show beside the
  // current one.
  if (plat::Transform* view = t.Find("scroll")) b.add<plat::Mask>(&view->gameObject())->showMaskGraphic = false;
  for (const char* side : {"left", "right"})
    if (plat::Transform* arrow = t.Find(side))
      if (plat::Image* img = arrow->gameObject().GetComponent<plat::Image>())
        img->sprite =
            b.sprite(Key(l, fmt::format("paytable_{}", side)), {80, 120}, std::nullopt, side[0] == 'l' ? "<" : ">");
  // Eleven labels give eight paying rows, symbols 0 to 7. With three labels or fewer the loop
  // below adds no rows.
  const int normal = static_cast<int>(l.symbolLabels.size()) - 3;  // the three specials last
  if (plat::Transform* page = t.Find("scroll/Content/page_0")) {
    const std::string unit =
        !l.payTableUnit.empty() ? l.payTableUnit
                                : fmt::format("{} LINES. ALIKE IN A LINE FROM THE LEFT: PAYS IN LINE BETS", l.payLines);
    plat::ui::quietText(b, &page->gameObject(), "unit", {0, 280, 1100, 50}, unit, 30);
    // Each row: the symbol's own picture (the reels' sprite of it), then its name and pays.
    const float pictureWidth = 56 * l.symbolSize.x / l.symbolSize.y;
    for (int s = 0; s < normal; ++s) {
      // Rows of height 56 at a step of 62 leave gaps of 6; symbol 0 is at 210 and symbol 7 at 210
      // - 434 = -224. The picture's width follows the symbol's proportions, so a 200 by 160 symbol
      // is drawn 70 wide.
      const float y = 210 - 62 * static_cast<float>(s);
      const std::string& label = l.symbolLabels[static_cast<size_t>(s)];
      plat::ui::quietImage(b, &page->gameObject(), fmt::format("picture_{}", s), {-400, y, pictureWidth, 56},
                           b.sprite(Key(l, fmt::format("symbol_{}", s)), l.symbolSize, std::nullopt, label));
      // The pays text starts empty and is left for the table to fill. pay_rows and symbolNames
      // grow together, so index s means the same symbol in both.
      table->pay_rows.emplace_back(
          plat::ui::quietText(b, &page->gameObject(), fmt::format("pays_{}", s), {60, y, 900, 56}, "", 34));
      table->symbolNames.push_back(label);
    }
  }
  // Note k goes on page k + 1, because page 0 holds the pays. A note with no page of that number
  // is not shown.
  for (size_t k = 0; k < l.payTableNotes.size(); ++k)
    if (plat::Transform* page = t.Find(fmt::format("scroll/Content/page_{}", k + 1)))
      plat::ui::quietText(b, &page->gameObject(), "rules", {0, 0, 1050, 560}, l.payTableNotes[k], 38);
  slot->paytable_obj = tableObj;
}

}  // namespace

}  // namespace stacked
