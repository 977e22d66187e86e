// "Prefab/015": the family's stacked machine with S015's values, plus its own objects: the monkey
// intro and the door, the free-game frame with its counter, the result popup, the pick bonus with
// its five animated buttons, the spin button's auto clip, and its clips.
#include <string>
#include <utility>

#include <fmt/format.h>

#include "S015.h"
#include "StackedMaths.h"
#include "StackedTemplate.h"
#include "plat/template.h"
#include "plat/script.h"
#include "plat/ui_builder.h"

namespace s015 {
namespace {

// Both count images lie on the same spot and swap sprites, so the counter is one digit drawn by
// two pictures.
constexpr int kCountImages = 2;
// The sprites are indexed by the number they show, 0 to 5, which covers five free games. A machine
// with more free games needs more sprites here, or the index runs past the list.
constexpr int kCountSprites = 6;
// The pick bonus's sheet, over the reels and their frame, clear of the jackpot above and of the WIN
// meter below; the result popup lays the same sheet under its card.
constexpr plat::Vec2 kBonusSize{1400, 560};
// Shared by the bonus object and the popup's cover, so that at full scale the two sheets land on
// the same place.
float BonusY(const stacked::StackedLayout& l) { return l.reelsY + 10; }

stacked::StackedLayout Layout() {
  stacked::StackedLayout l = stacked::MemberLayout(kNumber);
  // The family's reels, cells, speeds and free machines.
  l.payLines = kLines;
  // A label's place is its button's index: 1 opens the pay table, 6 raises the bet and 7 lowers
  // it. Reordering the labels without the buttons would put the wrong text on a press.
  l.infoLabels = {"PROFILE", "PAYS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.payTableOnInfoButton = true;
  // Labels go by position, not by the symbol's number on the reels: FREE is at index 8 here, while
  // a free symbol is 21 in a window.
  l.symbolLabels = {"COIN",  "STARFISH", "ANCHOR", "SHIP WHEEL", "CHEST",  "COMPASS",
                    "TOPAZ", "SEVEN",    "FREE",   "BONUS",      "JACKPOT"};
  // The 70 is the best run through the six stages: 2 + 2 + 3 + 3 + 4 = 14, times 5 in the last. It
  // is plain text, so it must be changed by hand when the stage values change.
  l.payTableNotes = {
      "3 FREE SYMBOLS ON REELS 1 TO 3:\n5 FREE GAMES ON THREE MACHINES\nUNDER ONE BIG REEL",
      "3 BONUS SYMBOLS ON REELS 1, 3 AND 5: THE PICK BONUS,\nUP TO 70 TOTAL BETS\n\n5 JACKPOT SYMBOLS: THE JACKPOT"};
  // This name and the next must match the controllers that RegisterAnims adds.
  l.symbolController = "015Cell";
  l.lineEffectController = "015Glow";
  return l;
}

// Built on the first call and kept for the whole run, so references to it and its address as a
// template argument stay good.
const stacked::StackedLayout& TheLayout() {
  static const stacked::StackedLayout layout = Layout();
  return layout;
}

std::string Key(const std::string& name) { return fmt::format("015/{}", name); }

// One key, size and colour for both the bonus's background and the popup's cover, so the change
// from one to the other does not show. At 0.97 alpha the reels beneath hardly come through.
auto BonusSheet(plat::Builder& b) {
  return b.sprite(Key("bonus_bg"), kBonusSize, plat::Color{0.1f, 0.3f, 0.15f, 0.97f});
}

// Clip paths such as "frame/count" or "glow/art" name child objects, many of them made by
// BuildBonus and BuildMachine. Renaming a child there means renaming it here too.
void RegisterAnims(plat::AnimLibrary& lib) {
  // The symbol cell's two flags.
  lib.clip("015Cell/idle", 0.1f).scale("", {{0, 1}});
  // The first and last keys are equal, so the loop has no jump.
  lib.clip("015Cell/win", 0.6f).loop().scale("", {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}});
  lib.clip("015Cell/off", 0.1f).scale("", {{0, 0.92f}});
  // Going from win to off clears one flag and sets the other. The way to idle asks for both flags
  // to be clear, so the cell goes straight to off by the any-state transition without passing
  // through idle.
  lib.controller("015Cell")
      .boolean("IsWin")
      .boolean("IsOff")
      .state("idle", "015Cell/idle")
      .state("win", "015Cell/win")
      .state("off", "015Cell/off")
      .any("win", plat::If("IsWin"))
      .any("off", plat::If("IsOff"))
      .from("win", "idle", plat::IfNot("IsWin"), plat::IfNot("IsOff"))
      .from("off", "idle", plat::IfNot("IsWin"), plat::IfNot("IsOff"))
      .defaultState("idle");
  // The anticipation glow.
  lib.clip("015Glow/hidden", 0.1f).active("glow", {{0, 0}});
  lib.clip("015Glow/show", 0.5f)
      .loop()
      .active("glow", {{0, 1}})
      .alpha("glow/art", {{0, 0.5f}, {0.25f, 1}, {0.5f, 0.5f}});
  lib.controller("015Glow")
      .boolean("IsShow")
      .state("hidden", "015Glow/hidden")
      .state("show", "015Glow/show")
      .from("hidden", "show", plat::If("IsShow"))
      .from("show", "hidden", plat::IfNot("IsShow"))
      .defaultState("hidden");
  // The spin button's switch into auto play.
  lib.clip("015Spin/idle", 0.1f).scale("", {{0, 1}});
  lib.clip("015Spin/Auto", 0.25f).scale("", {{0, 1}, {0.12f, 1.12f}, {0.25f, 1}});
  // No transition leads into "Auto", so it has to be played by name. The exit then returns it to
  // idle once the clip has run through.
  lib.controller("015Spin")
      .state("idle", "015Spin/idle")
      .state("Auto", "015Spin/Auto")
      .exit("Auto", "idle", 1.0f)
      .defaultState("idle");
  // The monkey's intro and leave, and the door before the bonus (closed 1 s to 3.5 s).
  lib.clip("015Intro/idle", 0.1f).active("monkey", {{0, 0}}).active("door", {{0, 0}});
  // The monkey slides in from x -1200 by 1.2 s, swells and settles by 2.8 s, and goes at 3.5 s.
  // The turn to the portrait view comes at that same time, so the clip's length and that wait must
  // change together.
  lib.clip("015Intro/EnterToFreegame_Monkey", 3.5f)
      .active("monkey", {{0, 1}, {3.5f, 0}})
      .active("door", {{0, 0}})
      .posX("monkey", {{0, -1200}, {1.2f, 0}, {3.5f, 0}})
      .scale("monkey", {{1.2f, 1}, {2.0f, 1.15f}, {2.8f, 1}});
  lib.clip("015Intro/EnterToFreegame_Monkey_leaves", 1.0f)
      .active("monkey", {{0, 1}, {1.0f, 0}})
      .active("door", {{0, 0}})
      .posX("monkey", {{0, 0}, {1.0f, 1200}});
  lib.clip("015Intro/close_door_for_bonusgame", 4.0f)
      .active("monkey", {{0, 0}})
      .active("door", {{0, 1}, {4.0f, 0}})
      .scaleY("door", {{0, 0}, {1.0f, 1}, {3.5f, 1}, {4.0f, 0}});
  // Each clip sets both the monkey and the door, so no state leaves the other's picture on screen.
  // The entry has no exit: it rests on its last frame, where the monkey is already off.
  lib.controller("015Intro")
      .state("idle", "015Intro/idle")
      .state("EnterToFreegame_Monkey", "015Intro/EnterToFreegame_Monkey")
      .state("EnterToFreegame_Monkey_leaves", "015Intro/EnterToFreegame_Monkey_leaves")
      .state("close_door_for_bonusgame", "015Intro/close_door_for_bonusgame")
      .exit("EnterToFreegame_Monkey_leaves", "idle", 1.0f)
      .exit("close_door_for_bonusgame", "idle", 1.0f)
      .defaultState("idle");
  // The free-game frame and its counter.
  lib.clip("015Free/Free_None", 0.1f).active("frame", {{0, 0}});
  lib.clip("015Free/Free_On", 0.3f).active("frame", {{0, 1}}).alpha("frame/art", {{0, 0}, {0.3f, 1}});
  // The clip switches the frame on itself, so the count also shows when this state is played
  // straight from "Free_None".
  lib.clip("015Free/countdown", 0.4f).active("frame", {{0, 1}}).scale("frame/count", {{0, 1.3f}, {0.4f, 1}});
  lib.controller("015Free")
      .state("Free_None", "015Free/Free_None")
      .state("Free_On", "015Free/Free_On")
      .state("countdown", "015Free/countdown")
      .defaultState("Free_None");
  // The result popup: shown, then closed by its clip after the skip, whose end raises End.
  lib.clip("015Popup/show", 0.3f).scale("panel", {{0, 0.6f}, {0.3f, 1}});
  // The event sits on the clip's last moment. The callback given to the popup waits for it, so
  // without "End" the popup would never report that it has closed and the bonus total would not be
  // credited.
  lib.clip("015Popup/close", 0.5f).scale("panel", {{0, 1}, {0.5f, 0.2f}}).event(0.5f, "End");
  // "IsShow" is a trigger, so it starts the show once and does not pull the popup back out of
  // "close". "IsSkip" is a flag that stays set: it must be false again before the next show, or
  // the new popup would go straight on to close.
  lib.controller("015Popup")
      .trigger("IsShow")
      .boolean("IsSkip")
      .empty("idle")
      .state("show", "015Popup/show")
      .state("close", "015Popup/close")
      .any("show", plat::If("IsShow"))
      .from("show", "close", plat::If("IsSkip"))
      .defaultState("idle");
  // The bonus object: its content shows while "IsFreeGame" is set.
  lib.clip("015Bonus/hidden", 0.1f).active("panel", {{0, 0}});
  lib.clip("015Bonus/shown", 0.3f).active("panel", {{0, 1}}).alpha("panel/frame", {{0, 0}, {0.3f, 1}});
  lib.controller("015Bonus")
      .boolean("IsFreeGame")
      .state("hidden", "015Bonus/hidden")
      .state("shown", "015Bonus/shown")
      .from("hidden", "shown", plat::If("IsFreeGame"))
      .from("shown", "hidden", plat::IfNot("IsFreeGame"))
      .defaultState("hidden");
  // A pick button: closed, opened on a value, opened on the collect; dimmed for the others.
  auto pick = [&lib](const char* name, bool face, bool value, bool collect, float alpha) {
    // Every clip sets all four children, so any state can follow any other with nothing left over.
    // The alpha goes to the one picture shown: "button_click_multiple_dim" puts 0.5 on "open",
    // while the value's text, a sibling, keeps its own. Opened buttons pop from scale 0.8; the
    // closed face stays at 1.
    lib.clip(fmt::format("015Pick/{}", name), 0.3f)
        .active("face", {{0, face ? 1.0f : 0.0f}})
        .active("open", {{0, value ? 1.0f : 0.0f}})
        .active("collect", {{0, collect ? 1.0f : 0.0f}})
        .active("multiple_text", {{0, value ? 1.0f : 0.0f}})
        .alpha(value     ? "open"
               : collect ? "collect"
                         : "face",
               {{0, alpha}})
        .scale("", {{0, face ? 1.0f : 0.8f}, {0.3f, 1}});
  };
  pick("button_idle", true, false, false, 1);
  pick("button_click_multiple", false, true, false, 1);
  pick("button_click_collect", false, false, true, 1);
  pick("button_click_multiple_dim", false, true, false, 0.5f);
  pick("button_click_collect_dim", false, false, true, 0.5f);
  plat::ControllerBuilder c = lib.controller("015Pick");
  // The names must be the five given to pick() above. There are no transitions between them, so
  // each state is played by name.
  for (const char* s : {"button_idle", "button_click_multiple", "button_click_collect", "button_click_multiple_dim",
                        "button_click_collect_dim"})
    c.state(s, fmt::format("015Pick/{}", s));
  c.defaultState("button_idle");
}

void BuildBonus(plat::Builder& b, plat::GameObject* root, const stacked::StackedLayout& l, StackedReelMachine* base) {
  const plat::Vec2 size = kBonusSize;
  plat::GameObject* bonusObj = b.child(root, "BonusGame", {0, BonusY(l), 0}, size, false);
  auto* bonus = b.add<S015BonusGame>(bonusObj);
  bonus->reelMachine = base;
  plat::ui::animator(b, bonusObj, "015Bonus");
  // Made before the panel so that it lies behind it, and kept outside it: the "015Bonus"
  // controller switches just the panel, and the sheet is reached through bg_obj.
  plat::Image* bg = plat::ui::quietImage(b, bonusObj, "bg_obj", {0, 0, size.x, size.y}, BonusSheet(b));
  bonus->bg_obj = &bg->gameObject();
  plat::GameObject* panel = b.child(bonusObj, "panel", {}, size, false);
  plat::ui::quietImage(b, panel, "frame", {0, 210, 900, 100},
                       b.sprite(Key("bonus_title"), {900, 100}, plat::Color{0.8f, 0.5f, 0.1f, 1}, "PICK A DRUM"));
  plat::ui::quietText(b, panel, "title", {0, 210, 860, 80}, "PICK A DRUM", 52);
  plat::ui::quietText(b, panel, "total_label", {-200, -220, 300, 60}, "BONUS WIN", 34);
  bonus->bonus_win_txt = plat::ui::quietText(b, panel, "bonus_win_txt", {150, -220, 420, 70}, "0", 48);
  for (int k = 0; k < stacked::kPickButtons; ++k) {
    // Centred for five buttons: x is -500, -250, 0, 250 and 500. At 220 wide that leaves gaps of
    // 30 and outer edges at 610, inside the sheet's 700. Another number of buttons needs another
    // middle than 2.
    const float x = (static_cast<float>(k) - 2.0f) * 250;
    // The button's own sprite is fully clear and serves as the tap area; what the player sees are
    // the children added below.
    plat::Button* button = plat::ui::button(b, panel, fmt::format("pick_{}", k), {x, 0, 220, 260}, "",
                                            b.sprite(Key("pick_hit"), {220, 260}, plat::Color{1, 1, 1, 0}, ""));
    button->interactable = false;
    plat::GameObject* go = &button->gameObject();
    plat::ui::quietImage(b, go, "face", {0, 0, 220, 260},
                         b.sprite(Key("pick_face"), {220, 260}, plat::Color{0.7f, 0.4f, 0.1f, 1}, "?"));
    // The opened pictures and the text start switched off, matching "button_idle", so the button
    // looks closed even before its animator has run.
    plat::ui::quietImage(b, go, "open", {0, 0, 220, 260},
                         b.sprite(Key("pick_open"), {220, 260}, plat::Color{0.9f, 0.8f, 0.3f, 1}))
        ->gameObject()
        .SetActive(false);
    plat::ui::quietImage(b, go, "collect", {0, 0, 220, 260},
                         b.sprite(Key("pick_collect"), {220, 260}, plat::Color{0.5f, 0.5f, 0.5f, 1}, "COLLECT"))
        ->gameObject()
        .SetActive(false);
    plat::ui::quietText(b, go, "multiple_text", {0, -70, 210, 60}, "", 36)->gameObject().SetActive(false);
    plat::ui::animator(b, go, "015Pick");
    // The order of this list is the button's index, the number a tap passes to OnClickSelect.
    bonus->arr_bonus_btn.emplace_back(b.add<S015BonusButton>(go));
  }
  // The other half of the link set by bonus->reelMachine: the machine finds its bonus through this
  // field.
  base->bonusGame = bonus;
}

// The family's builder makes the whole tree with S015's classes in it, and the rest is then hung
// on objects found by path. Each search is tested, so an object that is not there just goes
// without its addition.
plat::GameObject* BuildMachine(plat::Builder& b) {
  const stacked::StackedLayout& l = TheLayout();
  stacked::StackedParts parts;
  // Each entry is a function that adds S015's class where the family expects its base class, so
  // the builder needs no knowledge of this machine.
  parts.slot = &stacked::AddAs<S015, StackedSlot>;
  parts.reelMachine = &stacked::AddAs<S015ReelMachine, StackedReelMachine>;
  parts.bigReel = &stacked::AddAs<S015ReelMachineBig, StackedReelMachineBig>;
  parts.lineEffect = &stacked::AddAs<S015ReelLineEffect, StackedReelLineEffect>;
  parts.information = &stacked::AddAs<S015UIInformation, StackedUIInformation>;
  parts.animator = &stacked::AddAs<S015Animator, StackedAnimator>;
  parts.payTable = &stacked::AddAs<S015PayTable, StackedPayTable>;
  parts.bonusPanel = &BuildBonus;
  plat::GameObject* root = stacked::BuildStackedMachine(b, l, parts);
  // parts.slot has to put an S015 on the root, as the pointer is used from here on without a null
  // test.
  auto* slot = root->GetComponent<S015>();
  plat::Transform& t = root->transform();

  if (plat::Transform* bg = t.Find("normal_game_obj/bg")) slot->ui_bg_obj = &bg->gameObject();
  if (plat::Transform* spin = t.Find("normal_game_obj/UIButton/btn_spin"))
    plat::ui::animator(b, &spin->gameObject(), "015Spin");
  // Effect 0 lights reel 3 while it waits on two free symbols, effect 2 the last reel.
  const float pitch = l.symbolSize.x + l.spacing.x;
  // Reel numbers here count from 0. With five reels the middle is index 2, so effect 0 goes to x 0
  // and effect 2 to two pitches right of it.
  for (auto [effect, reel] : {std::pair{0, 2}, std::pair{2, 4}})
    if (plat::Transform* e = t.Find(fmt::format("normal_game_obj/LineEffects/effect_{}", effect)))
      e->localPosition.x = (static_cast<float>(reel) - static_cast<float>(l.reels - 1) / 2) * pitch;

  auto* animator = dynamic_cast<S015Animator*>(slot->uiAnimator.get());
  // The free-game frame and its counter over the portrait view.
  if (plat::Transform* freeView = t.Find("free_game_obj"); freeView && animator) {
    plat::GameObject* freeObj = b.child(&freeView->gameObject(), "FreeFrame", {0, 0, 0}, l.portrait);
    // The animator sits on the parent and switches the child "frame", so it keeps running while
    // the frame is hidden. The intro below is built the same way.
    animator->free_ani = plat::ui::animator(b, freeObj, "015Free");
    plat::GameObject* frame = b.child(freeObj, "frame", {0, 0, 0}, l.portrait, false);
    plat::ui::quietImage(b, frame, "art", {0, 850, 900, 140},
                         b.sprite(Key("free_frame"), {900, 140}, plat::Color{0.2f, 0.5f, 0.25f, 1}, "FREE GAMES"));
    plat::ui::quietText(b, frame, "caption", {-120, 850, 560, 80}, "FREE GAMES", 56);
    plat::GameObject* count = b.child(frame, "count", {330, 850, 0}, {100, 120});
    // Filled before the images, which take element 0 as their first picture.
    for (int k = 0; k < kCountSprites; ++k)
      animator->arr_num_sprites.push_back(
          b.sprite(Key(fmt::format("num_{}", k)), {90, 110}, plat::Color{1, 0.85f, 0.2f, 1}, std::to_string(k)));
    for (int k = 0; k < kCountImages; ++k)
      animator->arr_count_img.emplace_back(
          plat::ui::quietImage(b, count, fmt::format("count_{}", k), {0, 0, 90, 110}, animator->arr_num_sprites[0]));
  }
  // The monkey and the door over the base view.
  if (animator) {
    plat::GameObject* intro = b.child(root, "FreeIntro", {}, l.screen);
    animator->free_intro_ani = plat::ui::animator(b, intro, "015Intro");
    plat::GameObject* door = b.child(intro, "door", {0, l.reelsY, 0}, {1250, 620}, false);
    plat::ui::quietImage(b, door, "art", {0, 0, 1250, 620},
                         b.sprite(Key("door"), {1250, 620}, plat::Color{0.35f, 0.2f, 0.1f, 1}, "DOOR"));
    plat::GameObject* monkey = b.child(intro, "monkey", {0, 0, 0}, {700, 700}, false);
    plat::ui::quietImage(b, monkey, "art", {0, 0, 700, 700},
                         b.sprite(Key("monkey"), {700, 700}, plat::Color{0.5f, 0.3f, 0.15f, 1}, "MONKEY"));
  }
  // The result popup of free games and the bonus, over everything.
  plat::GameObject* popupObj = b.child(root, "ResultPopup", {}, l.screen, false);
  auto* popup = b.add<S015UIWin>(popupObj);
  popup->ani = plat::ui::animator(b, popupObj, "015Popup");
  // The cover and the card are both children of this panel, so the popup's clips scale them as
  // one.
  plat::GameObject* panel = b.child(popupObj, "panel", {}, {1000, 520});
  // The bonus's sheet under the card, over the whole drum row or reel window, so that no drum,
  // label or symbol shows cut at the card's edge.
  plat::ui::quietImage(b, panel, "cover", {0, BonusY(l), kBonusSize.x, kBonusSize.y}, BonusSheet(b));
  plat::ui::quietImage(b, panel, "bg", {0, 0, 1000, 520},
                       b.sprite(Key("popup_bg"), {1000, 520}, plat::Color{0.15f, 0.3f, 0.1f, 1}));
  plat::ui::quietText(b, panel, "title", {0, 160, 900, 80}, "TOTAL WIN", 60);
  popup->textWinChip = plat::ui::quietText(b, panel, "txt_win", {0, 20, 900, 120}, "0", 90);
  popup->btn_skip = plat::ui::button(b, panel, "btn_skip", {0, -170, 260, 90}, "SKIP");
  // One popup serves both the free games and the bonus; the answer function in RegisterS015 also
  // finds it here.
  slot->free_result_popup = popup;
  return root;
}

// The free strips as read once for the maths entry.
IntGrid& MathsFreeStrips() {
  // The grid is empty until prepareMore fills it. Maths() hands out its address before that, which
  // works because a static never moves.
  static IntGrid strips;
  return strips;
}

const stacked::MathsSettings& Maths() {
  static const stacked::MathsSettings settings = [] {
    stacked::MathsSettings m;
    m.machine = kNumber;
    m.payTable = kNumber;
    m.name = TheLayout().name;
    m.bets = kBets;
    m.lines = kLines;
    m.freeGames = kFreeGames;
    m.freeMachines = 3;
    m.stages = kStages;
    m.jackpot = kJackpot;
    // Gives the stage's value for a draw r: in stage 3, r 19 gives 1, 39 gives 2, 59 gives 3, and
    // 60 gives 0, which ends the bonus.
    m.outcome = &Outcome;
    // Pick values count in total bets, not line bets: a 3 in stage 3 at a total bet of 1000 is
    // worth 3000.
    m.bonusPerTotalBet = true;
    m.freeStrips = &MathsFreeStrips();
    // The base strips draw nothing, but a machine that would refuse them is not reported on.
    m.prepareMore = [] {
      IntGrid base;
      // Both files have to load for the maths to go on; when the free strips fail, the base strips
      // are not read. The base grid is dropped afterwards.
      return LoadStrips(kFreeStrips, true, 5, MathsFreeStrips()) && LoadStrips(kStrips, false, 5, base);
    };
    return m;
  }();
  return settings;
}

}  // namespace
}  // namespace s015

void RegisterS015(plat::Registries& registries) {
  stacked::RegisterStackedTemplates<&s015::TheLayout, S015Reel, S015Symbol>(registries, &s015::BuildMachine);
  s015::RegisterAnims(registries.anims);
  stacked::RegisterTileJackpot(s015::kNumber, s015::kJackpot, s015::kBets);
  // Tells a script which button the machine is waiting for, as a path, or gives an empty string
  // when there is nothing to press. A machine of another type also gets the empty answer.
  stacked::RegisterStackedMaths(s015::Maths(), [](Slot& machine) -> std::string {
    const auto* slot = dynamic_cast<const S015*>(&machine);
    if (!slot) return {};
    if (const StackedReelMachine* reels = slot->reelMachine.get())
      if (std::string pick = reels->AnswerPath(); !pick.empty()) return pick;
    // The result popup waits for its skip.
    const S015UIWin* popup = slot->free_result_popup.get();
    const plat::Button* skip = popup ? popup->btn_skip.get() : nullptr;
    // The path is given just while a press would act: the popup is showing and its button is both
    // interactable and active on screen.
    if (popup && popup->Showing() && skip && skip->interactable && skip->gameObject().activeInHierarchy())
      return plat::script::PathOf(skip->gameObject());
    return {};
  });
}
