/*
 * Builds the object trees of the symbol and the whole cabinet in code, and defines the animation
 * clips and controllers they play. RegisterS005 is the entry: it registers the clips, then hands
 * both builders over under the machine's number. BuildS005 creates the controller and the reel
 * machine first, and its helpers then add lamps, meters, buttons and windows and store references
 * to them in those two components. Clips find their targets by child name, so the object names
 * given in the builders and the paths in RegisterClips must stay in step.
 */
#include "S005Template.h"

#include <string>

#include <fmt/format.h>

#include "S005.h"
#include "S005Maths.h"
#include "S005Reel.h"
#include "S005ReelMachine.h"
#include "S005Views.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/UIButton.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace {

using s005::kNumber;
// These prefixes are used twice, by the builders that attach players or animators and by
// RegisterClips that defines the clips. Sharing the constants keeps the two sides from drifting
// apart.
constexpr const char* kSymbolClips = "S005Symbol";
constexpr const char* kLampClips = "S005Lamp";
constexpr const char* kCabinetClips = "S005Cabinet";
constexpr const char* kChanceController = "S005Chance";
constexpr const char* kTicketController = "S005Ticket";
// Symbols 0 to 6, then the replay (picture 7).
constexpr int kPictures = 8;

const plat::Sprite* Art(plat::Builder& b, std::string_view name, plat::Vec2 size, std::string label = {}) {
  return special::Art(b, kNumber, name, size, std::move(label));
}

// Stacks one picture per symbol in the same cell, each with its own clip player. The place in
// arrGoSymbols is the picture index and not the symbol code: codes 0 to 6 match their index, while
// the replay, code 22, sits at index 7.
plat::GameObject* BuildSymbol(plat::Builder& b) {
  const MedalLayout& l = kS005Layout;
  plat::GameObject* root = b.root("Symbol", l.cell);
  S005Symbol* symbol = b.add<S005Symbol>(root);
  for (int k = 0; k < kPictures; ++k) {
    const int code = k < 7 ? k : 22;
    plat::Image* img = plat::ui::quietImage(b, root, fmt::format("Symbol_{}", code), {0, 0, l.cell.x, l.cell.y},
                                            Art(b, fmt::format("symbol_{}", code), l.cell, std::to_string(code)));
    // This name must match the win clip RegisterClips defines for the same picture: code 3 gives
    // symbol3_win_ani, the replay symbol_Respin_win_ani.
    const std::string win = code == 22 ? "symbol_Respin_win_ani" : fmt::format("symbol{}_win_ani", code);
    AddClipPlayer(b, &img->gameObject(), kSymbolClips, {"SymbolBase", "SymbolSpin", "SymbolOff", win});
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

// A lamp: its picture, lit by the lamp clips.
plat::Animation* Lamp(plat::Builder& b, plat::GameObject* parent, const std::string& name, plat::Rect r,
                      const char* art, const std::string& label) {
  // The "off" picture stays shown and the "on" picture lies over it, so lighting a lamp is just
  // switching the child "on". Every lamp clip animates that one child, which is why its name must
  // not change.
  plat::GameObject* lamp = b.child(parent, name, {r.x, r.y, 0}, {r.width, r.height});
  plat::ui::quietImage(b, lamp, "off", {0, 0, r.width, r.height},
                       Art(b, fmt::format("{}_off", art), {r.width, r.height}));
  // The lit picture starts hidden, so a new lamp is dark until a clip or the builder lights it.
  plat::ui::quietImage(b, lamp, "on", {0, 0, r.width, r.height}, Art(b, fmt::format("{}_on", art), {r.width, r.height}))
      ->gameObject()
      .SetActive(false);
  plat::ui::quietText(b, lamp, "label", {0, 0, r.width, r.height}, label, 24);
  // Each lamp gets the full set of lamp clips, whatever its role, so one builder serves bet,
  // state, stop, join and border lamps. A name added here needs its clip in RegisterClips.
  return AddClipPlayer(b, lamp, kLampClips,
                       {"payline_on", "payline_off", "state_on", "state_on_off", "state_on_insertmedal",
                        "stopbutton_on", "stopbutton_off", "join_on", "machine_reeltriggerlight_on",
                        "machine_reeltriggerlight_win", "machine_reeltriggerlight_off"});
}

// The object name doubles as the picture name, so renaming a button also changes the art it asks
// for.
plat::Button* CabinetButton(plat::Builder& b, plat::GameObject* parent, const std::string& name, plat::Rect r,
                            const std::string& label) {
  return plat::ui::button(b, parent, name, r, label, Art(b, name, {r.width, r.height}, label));
}

void BuildLamps(plat::Builder& b, plat::GameObject* root, S005* machine, S005ReelMachine* reels) {
  const MedalLayout& l = kS005Layout;
  // Both lamp columns stand 30 clear of the window: on the left 110 less half a 160 wide lamp, on
  // the right 130 less half a 200 wide one.
  const float left = l.reelsAt.x - l.Width() / 2 - 110;
  const float right = l.reelsAt.x + l.Width() / 2 + 130;
  plat::GameObject* lampsObj = b.child(root, "bet_effect", {0, 0, 0});
  S005BetEffect* lamps = b.add<S005BetEffect>(lampsObj);
  const char* lineLabels[] = {"1 LINE", "3 LINES", "5 LINES"};
  for (int k = 0; k < 3; ++k)
    lamps->arr_bet_effect.emplace_back(Lamp(b, lampsObj, fmt::format("bet_lamp_{}", k),
                                            {left, l.reelsAt.y + 120 - 120.0f * k, 160, 80}, "lamp_line",
                                            lineLabels[k]));
  // Every game plays the middle line: its lamp is never played and always lit.
  if (plat::Transform* lit = lamps->arr_bet_effect[0]->transform().Find("on")) lit->gameObject().SetActive(true);
  // The order here sets the index of each lamp in arr_states_effect, so code that picks a state
  // lamp by number depends on it. The lamps run downwards at 180, 60, -60 and -180 from the reels'
  // centre.
  const char* stateLabels[] = {"START", "REPLAY", "WAIT", "INSERT"};
  for (int k = 0; k < 4; ++k)
    lamps->arr_states_effect.emplace_back(Lamp(b, lampsObj, fmt::format("state_lamp_{}", k),
                                               {right, l.reelsAt.y + 180 - 120.0f * k, 200, 80}, "lamp_state",
                                               stateLabels[k]));
  machine->bet_effect = lamps;
  // The border lights either side of the window.
  for (int k = 0; k < 2; ++k) {
    // The first light goes left and the second right. Each is 24 wide and centred 22 outside the
    // window, which leaves a gap of 10 between them.
    const float x = l.reelsAt.x + (k == 0 ? -1 : 1) * (l.Width() / 2 + 22);
    reels->arr_border_effect_ani.emplace_back(
        Lamp(b, root, fmt::format("border_{}", k), {x, l.reelsAt.y, 24, l.Height() + 40}, "border", ""));
  }
}

void BuildChance(plat::Builder& b, plat::GameObject* root, S005ReelMachine* reels) {
  const MedalLayout& l = kS005Layout;
  // Shares the centre line of the bet lamps and hangs under them: the lowest lamp ends 160 below
  // the reels' centre and this display begins 190 below it.
  plat::GameObject* chanceObj =
      b.child(root, "chance_effect", {l.reelsAt.x - l.Width() / 2 - 110, l.reelsAt.y - 250, 0}, {200, 120});
  S005ChanceEffect* chance = b.add<S005ChanceEffect>(chanceObj);
  plat::ui::quietImage(b, chanceObj, "gogo_off", {0, 0, 200, 120}, Art(b, "gogo_off", {200, 120}, "GOGO"));
  // The step pictures lie hidden over the unlit one, and the controller's clips choose which of
  // them shows. The clips look them up as gogo_step1 to gogo_step3.
  for (int k = 1; k <= 3; ++k)
    plat::ui::quietImage(b, chanceObj, fmt::format("gogo_step{}", k), {0, 0, 200, 120},
                         Art(b, fmt::format("gogo_step{}", k), {200, 120}, "GOGO"))
        ->gameObject()
        .SetActive(false);
  // The animator sits on the parent of the step pictures because clip paths are relative to the
  // object that plays them.
  chance->ani = plat::ui::animator(b, chanceObj, kChanceController);
  reels->chance_effect = chance;
}

void BuildNumbers(plat::Builder& b, plat::GameObject* root, S005* machine) {
  // The meter plate is 1400 wide around x = 0 and so ends at 700; the lever, centred at 820 and
  // 200 wide, begins at 720. Widening the plate by more than 40 would make them overlap.
  plat::GameObject* numbersObj = b.child(root, "UINumber", {0, -330, 0});
  S005UINumber* numbers = b.add<S005UINumber>(numbersObj);
  const plat::ui::Meter meters[] = {{"Credits", "CREDIT", "0", -480, 220, 38},
                                    {"Count", "COUNT", "0", -180, 220, 38},
                                    {"Payout", "PAYOUT", "0", 100, 220, 38},
                                    {"Balance", "BALANCE", "0", 450, 360, 38}};
  // The plate ends clear of the lever beside it.
  special::BuildMeters(b, numbersObj, kNumber, 1400, meters);
  machine->uiNumber = numbers;
}

void BuildDataWindow(plat::Builder& b, plat::GameObject* root) {
  const MedalLayout& l = kS005Layout;
  plat::GameObject* panel = b.child(root, "SpinDataWindow", {0, l.topPageY - 60, 0}, {1300, 760});
  plat::ui::image(b, panel, "plate", {0, 0, 1300, 760}, Art(b, "data_window", {1300, 760}));
  S005SpinDataWindow* data = b.add<S005SpinDataWindow>(panel);
  // One entry describes one figure of the window. The member pointer says which field of
  // S005SpinDataWindow receives the text object, so a new figure needs one field and one table row
  // but no further code.
  struct Row {
    const char* name;
    const char* caption;
    float x, y;
    plat::Ref<plat::Text> S005SpinDataWindow::*field;
  };
  const Row rows[] = {{"bb_text", "BB", -380, 200, &S005SpinDataWindow::bb_text},
                      {"rb_text", "RB", -130, 200, &S005SpinDataWindow::rb_text},
                      {"current_spin_text", "CURRENT GAMES", 160, 200, &S005SpinDataWindow::current_spin_text},
                      {"last_payout_text", "LAST PAYOUT", 440, 200, &S005SpinDataWindow::last_payout_text},
                      {"today_bb_text", "TODAY BB", -380, 10, &S005SpinDataWindow::today_bb_text},
                      {"today_rb_text", "TODAY RB", -130, 10, &S005SpinDataWindow::today_rb_text},
                      {"today_spin_text", "TODAY GAMES", 160, 10, &S005SpinDataWindow::today_spin_text},
                      {"before1_bb_text", "1 DAY AGO BB", -380, -180, &S005SpinDataWindow::before1_bb_text},
                      {"before1_rb_text", "1 DAY AGO RB", -130, -180, &S005SpinDataWindow::before1_rb_text},
                      {"before2_bb_text", "2 DAYS AGO BB", 160, -180, &S005SpinDataWindow::before2_bb_text},
                      {"before2_rb_text", "2 DAYS AGO RB", 440, -180, &S005SpinDataWindow::before2_rb_text}};
  plat::ui::quietText(b, panel, "title", {0, 320, 1000, 60}, "PLAY DATA", 44);
  // Each figure becomes a caption and, 50 below it, a value that starts at "0". The value's
  // reference is written through the member pointer, so the window component can update it later
  // without searching by name.
  for (const Row& r : rows) {
    plat::ui::quietText(b, panel, fmt::format("{}_label", r.name), {r.x, r.y + 50, 260, 36}, r.caption, 24);
    data->*r.field = plat::ui::quietText(b, panel, r.name, {r.x, r.y, 260, 60}, "0", 44);
  }
}

void BuildButtons(plat::Builder& b, plat::GameObject* root, S005* machine) {
  plat::GameObject* bar = b.child(root, "UIButton", {0, -500, 0});
  UIButton* buttons = b.add<UIButton>(bar);
  // Stored under the kSpin index, so the lever takes the place of the spin button in the shared
  // button component.
  buttons->arrSpinButton[UIButton::kSpin] = CabinetButton(b, bar, "btn_lever", {820, 60, 200, 240}, "LEVER");
  const MedalLayout& l = kS005Layout;
  for (int k = 0; k < 3; ++k) {
    // Centres each stop button under its reel: the step is one cell plus the spacing, so button 0
    // lies one step left of the reels' centre, button 1 on it and button 2 one step right. This
    // relies on the bar itself standing at x = 0.
    const float x = l.reelsAt.x + (static_cast<float>(k) - 1) * (l.cell.x + l.spacing.x);
    plat::Button* stop = CabinetButton(b, bar, fmt::format("btn_stop_{}", k), {x, 0, 170, 110}, "STOP");
    // The index is the reel number, left to right, and the light added next must keep the same
    // order.
    machine->arr_stop_btn[static_cast<size_t>(k)] = stop;
    // The light is a child of its button and moves with it. At 42 above the centre and 18 high it
    // reaches 51, just inside the button's top edge at 55.
    machine->arr_stop_btn_ani.emplace_back(Lamp(b, &stop->gameObject(), "light", {0, 42, 120, 18}, "stop_light", ""));
  }
  machine->btn_bet = CabinetButton(b, bar, "btn_bet", {-760, 0, 170, 110}, "BET");
  machine->btn_max_bet = CabinetButton(b, bar, "btn_max_bet", {-570, 0, 190, 110}, "MAX BET");
  machine->btn_add_coin = CabinetButton(b, bar, "btn_add_coin", {520, -40, 200, 90}, "+ MEDALS");
  machine->uiButton = buttons;
}

void BuildTicket(plat::Builder& b, plat::GameObject* root, S005* machine) {
  // The ticket clips move the child ticket_img and leave this parent in place, so the animation's
  // offsets count from the position given here.
  plat::GameObject* ticket = b.child(root, "ticket", {720, 300, 0}, {240, 160});
  plat::ui::quietImage(b, ticket, "ticket_img", {0, 0, 240, 160}, Art(b, "ticket", {240, 160}, "TICKET"));
  machine->ani_ticket = plat::ui::animator(b, ticket, kTicketController);
  machine->btn_join = CabinetButton(b, root, "btn_join", {720, 170, 240, 90}, "JOIN");
  // As a child of the button and of the same size, the light covers its whole face and follows it
  // if it moves.
  machine->join_btn_ani = Lamp(b, &machine->btn_join->gameObject(), "light", {0, 0, 240, 90}, "join_light", "");
  machine->btn_cash_out = CabinetButton(b, root, "btn_cash_out", {720, 60, 240, 90}, "CASH OUT");
}

// Assembles the cabinet and wires its components. The reel block must come before the lamps and
// the chance display, because both store their parts in the reel machine it returns; the other
// helpers need only the controller.
plat::GameObject* BuildS005(plat::Builder& b) {
  const MedalLayout& l = kS005Layout;
  plat::GameObject* root = b.root(fmt::format("Slot{:03}", kNumber), {1920, 1080});
  S005* machine = b.add<S005>(root);
  // The controller is told its single reel set and its line count here, at build time.
  machine->reelSets = 1;
  machine->payLines = S005::kPayLines;
  // The tall cabinet: the data window above the play page, the medal tray below.
  const float top = l.topPageY + 540;
  // The page positions are centres, so half a page height of 540 is added at the top and taken off
  // at the bottom. The body then spans every page between the data window and the tray.
  const float bottom = l.trayPageY - 540;
  // The cabinet's body takes the touch that drags it.
  plat::ui::image(b, root, "bg", {0, (top + bottom) / 2, 1920, top - bottom}, Art(b, "bg", {1920, top - bottom}));
  plat::ui::quietImage(b, root, "logo", {0, l.topPageY + 420, 520, 130}, Art(b, "logo", {520, 130}, "005"));
  plat::ui::image(b, root, "tray", {0, l.trayPageY, 1500, 620}, Art(b, "tray", {1500, 620}, "MEDAL TRAY"));
  plat::ui::quietImage(b, root, "frame", {l.reelsAt.x, l.reelsAt.y, l.Width() + 60, l.Height() + 60},
                       Art(b, "frame", {l.Width() + 60, l.Height() + 60}));
  S005ReelMachine* reels = special::BuildReelBlock<S005ReelMachine>(b, root, kNumber, l);
  machine->reelMachine = reels;
  BuildLamps(b, root, machine, reels);
  BuildChance(b, root, reels);
  plat::GameObject* infoObj = b.child(root, "UIInformation", {0, 0, 0});
  S005UIInformation* info = b.add<S005UIInformation>(infoObj);
  plat::GameObject* win = b.child(infoObj, "win", {0, l.reelsAt.y + l.Height() / 2 + 70, 0});
  plat::ui::quietImage(b, win, "plate", {0, 0, 420, 80}, Art(b, "win_plate", {420, 80}));
  plat::ui::quietText(b, win, "caption", {-150, 0, 100, 50}, "WIN", 30);
  // Kept by reference, since the information component writes the win amount into this text.
  info->win_text = plat::ui::quietText(b, win, "win_text", {50, 0, 300, 60}, "0", 40);
  // The bonus plate left of the win field, shown from a bonus's start to the next lever after it.
  plat::GameObject* bonus = b.child(infoObj, "bonus", {-430, l.reelsAt.y + l.Height() / 2 + 70, 0}, {400, 80});
  // The plate is centred at -430 and 400 wide, so it ends at -230, 20 short of the win plate,
  // which begins at -210.
  plat::ui::quietImage(b, bonus, "plate", {0, 0, 400, 80}, Art(b, "bonus_plate", {400, 80}));
  info->bonus_text = plat::ui::quietText(b, bonus, "bonus_text", {0, 0, 380, 60}, "", 24);
  info->bonus_plate = bonus;
  // Hidden from the start, as no bonus runs when the cabinet is built.
  bonus->SetActive(false);
  reels->uiInformation = info;
  BuildNumbers(b, root, machine);
  BuildButtons(b, root, machine);
  BuildTicket(b, root, machine);
  BuildDataWindow(b, root);
  plat::GameObject* profile = b.child(root, "profile_UI", {-760, 330, 0}, {240, 90});
  plat::ui::quietImage(b, profile, "plate", {0, 0, 240, 90}, Art(b, "profile_plate", {240, 90}, "PLAYER"));
  plat::ui::quietText(b, profile, "caption", {0, 0, 220, 40}, "PLAYING", 28);
  machine->profile_UI = profile;
  AddClipPlayer(b, root, kCabinetClips, {"zoom_in", "zoom_out"});
  return root;
}

void RegisterClips(plat::AnimLibrary& lib) {
  const std::string sym = kSymbolClips;
  // Sets both alpha and scale back to 1, undoing what the fade or a win pulse left behind.
  // SymbolSpin and SymbolOff touch only alpha.
  lib.clip(sym + "/SymbolBase", 0.1f).alpha("", {{0, 1}, {0.1f, 1}}).scale("", {{0, 1}, {0.1f, 1}});
  lib.clip(sym + "/SymbolSpin", 0.1f).alpha("", {{0, 0.9f}, {0.1f, 0.9f}});
  lib.clip(sym + "/SymbolOff", 0.2f).alpha("", {{0, 1}, {0.2f, 0.4f}});
  // Symbols 0 to 6, then the replay: one pulse each.
  for (int k = 0; k < kPictures; ++k)
    lib.clip(k < 7 ? fmt::format("{}/symbol{}_win_ani", sym, k) : sym + "/symbol_Respin_win_ani", 0.6f)
        .loop()
        .scale("", {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
        .alpha("", {{0, 1}, {0.6f, 1}});
  const std::string lamp = kLampClips;
  // Clips that only switch a lamp hold a single key at time 0, so they take effect at once and the
  // 0.1 s length hardly matters.
  for (const char* on : {"payline_on", "state_on", "stopbutton_on", "join_on", "machine_reeltriggerlight_on"})
    lib.clip(lamp + "/" + on, 0.1f).active("on", {{0, 1}});
  for (const char* off : {"payline_off", "stopbutton_off", "machine_reeltriggerlight_off"})
    lib.clip(lamp + "/" + off, 0.1f).active("on", {{0, 0}});
  // A single flash: lit at once and dark from 0.5 s, with no loop, so the lamp ends unlit. The two
  // clips after it loop instead and blink, with equal lit and dark halves.
  lib.clip(lamp + "/state_on_off", 0.6f).active("on", {{0, 1}, {0.5f, 0}});
  lib.clip(lamp + "/state_on_insertmedal", 0.8f).loop().active("on", {{0, 1}, {0.4f, 0}});
  lib.clip(lamp + "/machine_reeltriggerlight_win", 0.4f).loop().active("on", {{0, 1}, {0.2f, 0}});
  const std::string cab = kCabinetClips;
  // Zooming in starts at the 0.97 where zooming out ends, so playing one after the other shows no
  // jump.
  lib.clip(cab + "/zoom_in", 0.3f).scale("", {{0, 0.97f}, {0.3f, 1}}, plat::AnimCurve::Interp::Smooth);
  lib.clip(cab + "/zoom_out", 0.3f).scale("", {{0, 1}, {0.3f, 0.97f}}, plat::AnimCurve::Interp::Smooth);
  const std::string chance = kChanceController;
  // Clears all three steps, because Off can be entered from any of the other states.
  lib.clip(chance + "/off", 0.1f)
      .active("gogo_step1", {{0, 0}})
      .active("gogo_step2", {{0, 0}})
      .active("gogo_step3", {{0, 0}});
  for (int k = 1; k <= 3; ++k) {
    plat::ClipBuilder step = lib.clip(fmt::format("{}/step{}", chance, k), 0.4f);
    // Each step clip writes all three pictures, so exactly one is left showing whatever was lit
    // before. Step 2, for example, writes 0, 1, 0.
    for (int j = 1; j <= 3; ++j) step.active(fmt::format("gogo_step{}", j), {{0, j == k ? 1.0f : 0.0f}});
  }
  // Shows the third step's picture at 1.3 times its size and lets it settle to 1.
  lib.clip(chance + "/direct_win", 0.6f)
      .active("gogo_step3", {{0, 1}})
      .scale("gogo_step3", {{0, 1.3f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth);
  // Step2 can be reached only from Step1, so setting step2 alone while Off shows nothing; Step3
  // can be entered from Off, Step1 or Step2. The trigger leads to DirectWin from any state, but
  // that state falls back to Off when step3 is false, so step3 has to be set along with iswin for
  // the win to stay in view. Each step returns to Off when its own flag is cleared.
  lib.controller(chance)
      .boolean("step1")
      .boolean("step2")
      .boolean("step3")
      .trigger("iswin")
      .state("Off", chance + "/off")
      .state("Step1", chance + "/step1")
      .state("Step2", chance + "/step2")
      .state("Step3", chance + "/step3")
      .state("DirectWin", chance + "/direct_win")
      .any("DirectWin", plat::If("iswin"))
      .from("Off", "Step3", plat::If("step3"))
      .from("Step1", "Step3", plat::If("step3"))
      .from("Step2", "Step3", plat::If("step3"))
      .from("Off", "Step1", plat::If("step1"))
      .from("Step1", "Step2", plat::If("step2"))
      .from("Step1", "Off", plat::IfNot("step1"))
      .from("Step2", "Off", plat::IfNot("step2"))
      .from("Step3", "Off", plat::IfNot("step3"))
      .from("DirectWin", "Off", plat::IfNot("step3"))
      .defaultState("Off");
  const std::string ticket = kTicketController;
  lib.clip(ticket + "/ticket_idle", 0.1f).posY("ticket_img", {{0, 0}});
  // Lifts the ticket by 60, and the out clip starts from that height, so the two belong together
  // in this order. The idle clip sets the ticket back to 0.
  lib.clip(ticket + "/ticket_join_animation", 0.5f).posY("ticket_img", {{0, 0}, {0.5f, 60}});
  lib.clip(ticket + "/ticket_out_animation", 0.6f).posY("ticket_img", {{0, 60}, {0.6f, 0}});
  // Makes a state of each ticket clip under the controller name that BuildTicket gives its
  // animator.
  special::AddClipStates(lib, ticket, {"ticket_idle", "ticket_join_animation", "ticket_out_animation"});
}

}  // namespace

// Makes the machine known to the program: its clips and controllers first, then the symbol and
// cabinet builders under the machine's number with S005Reel as the reel type, and last its maths
// entry. Call it once the registries exist; the builders themselves are passed as functions.
void RegisterS005(plat::Registries& registries) {
  RegisterClips(registries.anims);
  special::AddTemplates<S005Reel>(registries.templates, kNumber, &BuildSymbol, &BuildS005);
  RegisterS005Maths();
}
