/*
 * Builds the cabinet of the machine, its symbol and its animation clips in code, and registers
 * them with the maths entry and the lobby meter. BuildS004 makes the root and the reel block, then
 * hands the reel machine to the part builders, which create objects and store references to them
 * in the machine's fields. Many of those fields are lists addressed by line, reel, symbol or
 * display number, so the order of creation is part of the contract. Clips are found by library and
 * clip name, so the names used by the builders must match those in RegisterClips.
 */
#include "S004Template.h"

#include <string>

#include <fmt/format.h>

#include "S004.h"
#include "S004Maths.h"
#include "S004Reel.h"
#include "S004ReelMachine.h"
#include "S004Symbol.h"
#include "S004Views.h"
#include "ReelBlockCells.h"
#include "SpecialJackpot.h"
#include "engine/machine/KeptJackpot.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "lobby/UISlot.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace {

using s004::kNumber;
// These names are the first half of each clip's key: RegisterClips registers
// "S004Symbol/SymbolOff", and the builders pass the library and the clip name separately.
constexpr const char* kSymbolClips = "S004Symbol";
constexpr const char* kLampClips = "S004Lamp";
constexpr const char* kRootClips = "S004Cabinet";
constexpr const char* kWinClips = "S004Win";
constexpr const char* kTicketController = "S004Ticket";
constexpr const char* kJackpotController = "S004Jackpot";
// Shared by the join button and the ticket, so that the ticket's animations play where the button
// stands.
constexpr plat::Vec3 kJoinAt{690, 40, 0};
// The multiplier display k shows ("x10" to "x1").
std::string MultiLabel(int k) { return fmt::format("x{}", s004::kDisplayMultis[static_cast<size_t>(k)]); }

const plat::Sprite* Art(plat::Builder& b, std::string_view name, plat::Vec2 size, std::string label = {}) {
  return special::Art(b, kNumber, name, size, std::move(label));
}

plat::GameObject* BuildSymbol(plat::Builder& b) {
  const RowOutcomeLayout& l = kS004Layout;
  plat::GameObject* root = b.root("Symbol", l.cell);
  S004Symbol* symbol = b.add<S004Symbol>(root);
  // One picture per symbol, all in the same place and the size of the cell.
  for (int k = 0; k < s004::kSymbols; ++k) {
    plat::Image* img = plat::ui::quietImage(b, root, fmt::format("Symbol_{}", k), {0, 0, l.cell.x, l.cell.y},
                                            Art(b, fmt::format("symbol_{}", k), l.cell, std::to_string(k)));
    // Each picture gets only its own win clip. S004Symbol::ClipFor builds the same names at run
    // time, so a rename has to be made there, here and in RegisterClips.
    AddClipPlayer(b, &img->gameObject(), kSymbolClips,
                  {"SymbolBase", "SymbolOff", fmt::format("symbol_{}_win_ani", k)});
    // Added in symbol order, so that entry k is the picture of symbol k.
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

// Information buttons in wiring order: profile, menu, options, bet down, bet up, max bet, lines
// down, lines up, max lines; then the spin set.
void BuildButtons(plat::Builder& b, plat::GameObject* root, S004* machine) {
  plat::GameObject* bar = b.child(root, "UIButton", {0, -470, 0});
  UIButton* buttons = b.add<UIButton>(bar);
  // Places are relative to the bar, which sits at y -470: a y of 920 puts the profile and menu
  // buttons at 450, near the top of the 1080-high cabinet, while a y of 0 stays on the bottom bar.
  const special::InfoButtonSpot info[] = {
      {"btn_profile", "PROFILE", -840, 920, 200},  {"btn_menu", "MENU", 640, 920, 160},
      {"btn_option", "OPTIONS", -860, 0, 160},     {"btn_bet_down", "BET -", -170, 0, 150},
      {"btn_bet_up", "BET +", -10, 0, 150},        {"btn_max_bet", "MAX BET", 170, 0, 170},
      {"btn_lines_down", "LINE -", -690, 0, 150},  {"btn_lines_up", "LINE +", -530, 0, 150},
      {"btn_max_lines", "MAX LINES", -360, 0, 170}};
  special::BuildInfoButtons(b, bar, *buttons, kNumber, info);
  // All three share one place; only spin shows at the start.
  special::BuildSpinButtons(b, bar, *buttons, kNumber, {{{700, 260, true}, {700, 260, false}, {700, 260, false}}});
  machine->uiButton = buttons;
}

void BuildNumbers(plat::Builder& b, plat::GameObject* root, S004* machine) {
  plat::GameObject* numbersObj = b.child(root, "UINumber", {0, -360, 0});
  UINumber* numbers = b.add<UINumber>(numbersObj);
  special::BuildMeters(b, numbersObj, kNumber, 1800, special::kChipMeters);
  machine->uiNumber = numbers;
}

// The lamps left of the window, one per line at its row, and the pay infos right of it.
void BuildLines(plat::Builder& b, plat::GameObject* root, S004* machine, S004ReelMachine* reels) {
  const RowOutcomeLayout& l = kS004Layout;
  // The lamps' centres lie 70 left of the window's edge and a lamp is 90 wide, which leaves a gap
  // of 25. The pay infos, 150 wide and centred 90 to the right, leave 15.
  plat::GameObject* lamps = b.child(root, "paylines", {l.reelsAt.x - l.Width() / 2 - 70, l.reelsAt.y, 0});
  plat::GameObject* infos = b.child(root, "pay_info", {l.reelsAt.x + l.Width() / 2 + 90, l.reelsAt.y, 0});
  // Read from the reel machine, so the information panel must already be assigned to it; otherwise
  // the pay infos are built but not listed anywhere.
  S004UIInformation* panel = reels->uiInformation.get();
  for (int line = 0; line < S004::kPayLines; ++line) {
    // The height comes from the line's row and not from its number, so a lamp and its pay info
    // stand beside the row that the line pays on.
    const float y = special::CellAt(l, 0, static_cast<float>(s004::RowOfLine(line))).y;
    plat::Image* lamp =
        plat::ui::quietImage(b, lamps, fmt::format("lamp_{}", line), {0, y, 90, 70}, Art(b, "lamp", {90, 70}));
    plat::ui::quietText(b, &lamp->gameObject(), "number", {0, 0, 90, 70}, std::to_string(line + 1), 34);
    // Entry `line` is the lamp of that line; lamps are played by line number.
    machine->arr_paylines_ani.emplace_back(
        AddClipPlayer(b, &lamp->gameObject(), kLampClips, {"payline_on", "payline_none", "payline_win"}));
    // The pay info is its plate; child 0 is the amount's text, which the win panel writes.
    plat::GameObject* info = &plat::ui::quietImage(b, infos, fmt::format("pay_info_{}", line), {0, y, 150, 60},
                                                   Art(b, "info_plate", {150, 60}))
                                  ->gameObject();
    plat::ui::quietText(b, info, "amount", {0, 0, 150, 60}, "", 34);
    if (panel) panel->arr_pay_info.emplace_back(info);
  }
}

// The reel frames (one per reel, a child per multiplier display) and the side frames under them.
void BuildFrames(plat::Builder& b, plat::GameObject* root, S004ReelMachine* reels) {
  const RowOutcomeLayout& l = kS004Layout;
  plat::GameObject* frames = b.child(root, "reel_frames", l.reelsAt);
  // The picture lists are filled before the frames are made, as each frame starts with picture 0.
  // The index is the multiplier display's, the same one that ChangeReelFrameSprite picks by.
  for (int k = 0; k < kS004MultiDisplays; ++k) {
    reels->arr_reel_frame_sprites.push_back(Art(b, fmt::format("reel_frame_{}", k), {l.cell.x + 12, l.Height() + 12}));
    reels->arr_side_reel_frame_sprites.push_back(Art(b, fmt::format("side_frame_{}", k), {l.cell.x, 40}));
  }
  for (int reel = 0; reel < l.reelCols; ++reel) {
    const float x = special::CellAt(l, reel, 0).x;
    // 12 larger than the reel in both directions, so the frame reaches 6 beyond it on each side.
    plat::Image* frame = plat::ui::quietImage(b, frames, fmt::format("reel_frame_{}", reel),
                                              {x, 0, l.cell.x + 12, l.Height() + 12}, reels->arr_reel_frame_sprites[0]);
    // Centred 34 below the window and 40 high, so its top edge is 14 under the window and 8 under
    // the frame's lower edge.
    plat::Image* side =
        plat::ui::quietImage(b, frames, fmt::format("side_frame_{}", reel), {x, -l.Height() / 2 - 34, l.cell.x, 40},
                             reels->arr_side_reel_frame_sprites[0]);
    // Child k of the frame and child k of the side frame belong to display k, and
    // ChangeReelFrameSprite switches them by that index. Any other child added before these would
    // shift the pairing. All start hidden.
    for (int k = 0; k < kS004MultiDisplays; ++k) {
      plat::ui::quietImage(b, &frame->gameObject(), fmt::format("glow_{}", k), {0, 0, l.cell.x + 12, l.Height() + 12},
                           Art(b, fmt::format("frame_glow_{}", k), {l.cell.x + 12, l.Height() + 12}))
          ->gameObject()
          .SetActive(false);
      plat::ui::quietText(b, &side->gameObject(), fmt::format("multi_{}", k), {0, 0, l.cell.x, 40}, MultiLabel(k), 28)
          ->gameObject()
          .SetActive(false);
    }
    // Both lists grow together, so that one reel index finds the frame and its side frame.
    reels->arr_reel_frame.emplace_back(frame);
    reels->arr_side_reel_frame.emplace_back(side);
  }
}

// The live pay table right of the window: the multiplier displays on top, then the entries.
S004PayTableDisPlay* BuildLivePanel(plat::Builder& b, plat::GameObject* root) {
  plat::GameObject* obj = b.child(root, "PayTableDisPlay", {690, 70, 0});
  S004PayTableDisPlay* display = b.add<S004PayTableDisPlay>(obj);
  const RowOutcomeLayout& l = kS004Layout;
  // The bound is inclusive and goes past the plain symbols, so that the codes up to kAnyTop have a
  // picture too; a symbol's code is its index in the list.
  for (int s = 0; s <= s004::kAnyTop; ++s)
    display->arr_symbol_sprites.push_back(Art(b, fmt::format("symbol_{}", s), l.cell, std::to_string(s)));
  // The panel with its plate is on show only from a spin until its result or win display ends; the
  // multiplier displays above it stay.
  plat::GameObject* panel = b.child(obj, "active_paytable", {0, -30, 0}, {440, 520});
  display->active_paytable_obj = panel;
  panel->SetActive(false);
  // The panel sits 30 below the display's centre, and the offset of 30 cancels that: the plate
  // spans -320 to 320 around the display, with the multiplier displays at 270 inside its top.
  plat::ui::quietImage(b, panel, "plate", {0, 30, 460, 640}, Art(b, "live_plate", {460, 640}));
  plat::GameObject* multis = b.child(obj, "multi", {0, 270, 0});
  for (int k = 0; k < kS004MultiDisplays; ++k) {
    plat::Image* m =
        plat::ui::quietImage(b, multis, fmt::format("multi_{}", k), {0, 0, 300, 64}, Art(b, "multi_plate", {300, 64}));
    plat::ui::quietText(b, &m->gameObject(), "text", {0, 0, 300, 64},
                        k == s004::kNoMultiDisplay ? "PAYS " + MultiLabel(k) : "BONUS " + MultiLabel(k), 34);
    // Only display 0 shows until the reel machine's Init sets the multiplier to 1 and the display
    // picks its own.
    m->gameObject().SetActive(k == 0);
    display->arr_multi_display.emplace_back(&m->gameObject());
  }
  // Over the pay columns, how many of the symbol each pays for, so that a count is never read as a pay.
  const char* kCounts[s004::kReels] = {"ONE", "TWO", "THREE", "FOUR"};
  // The headings follow the pay columns below: the texts group stands at 110 and its first column
  // at -75, so the four headings fall at 35, 85, 135 and 185.
  for (int c = 0; c < s004::kReels; ++c)
    plat::ui::quietText(b, panel, fmt::format("count_{}", c), {110 - 75 + 50.0f * c, 262, 50, 20}, kCounts[c], 13);
  // Rows are 64 apart from 225 downwards: 225, 161, 97 and so on. Changing kS004PanelEntries needs
  // a check that the last row still lies on the plate.
  for (int e = 0; e < kS004PanelEntries; ++e) {
    const float y = 225 - 64.0f * static_cast<float>(e);
    plat::GameObject* pictures = b.child(panel, fmt::format("symbols_{}", e), {-110, y, 0});
    plat::GameObject* texts = b.child(panel, fmt::format("texts_{}", e), {110, y, 0});
    // Column c of the pictures and of the texts are children in the same order, so that both can
    // be filled by column number. The pictures are 42 wide at a pitch of 44.
    for (int c = 0; c < s004::kReels; ++c) {
      plat::ui::quietImage(b, pictures, fmt::format("s_{}", c), {-66 + 44.0f * c, 0, 42, 42},
                           display->arr_symbol_sprites[0]);
      plat::ui::quietText(b, texts, fmt::format("t_{}", c), {-75 + 50.0f * c, 0, 50, 40}, "", 20);
    }
    // Rows start hidden, since the pictures hold only symbol 0 and the texts are empty until an
    // entry is shown.
    pictures->SetActive(false);
    texts->SetActive(false);
    // As wide as the panel and 60 high in a pitch of 64, so greying one entry does not touch its
    // neighbours.
    plat::Image* grey =
        plat::ui::quietImage(b, panel, fmt::format("disable_{}", e), {0, y, 440, 60}, Art(b, "entry_grey", {440, 60}));
    grey->gameObject().SetActive(false);
    // Three parallel lists: entry e has its pictures, its texts and its grey cover at the same
    // index, so they must be added together.
    display->arr_active_paytable_symbol.emplace_back(&pictures->transform());
    display->arr_active_paytable_text.emplace_back(&texts->transform());
    display->arr_active_paytable_disable.emplace_back(&grey->gameObject());
  }
  // Under the plate, one small plate for each fixed combination that begins with 9 or 0, lit while
  // a played line can still make it.
  plat::GameObject* specials = b.child(obj, "special", {0, -350, 0});
  const auto special = [&](std::vector<plat::Ref<plat::GameObject>>& displays, const auto& combos, const char* name,
                           float x0) {
    for (size_t k = 0; k < combos.size(); ++k) {
      std::string label;
      // kEightOrNine stands for more than one symbol and is written as a star; other symbols
      // appear as their number.
      for (int s : combos[k]) label += s == s004::kEightOrNine ? std::string("*") : std::to_string(s);
      plat::Image* plate =
          plat::ui::quietImage(b, specials, fmt::format("{}_{}", name, k),
                               {x0 + 64.0f * static_cast<float>(k), 0, 60, 36}, Art(b, "multi_plate", {300, 64}));
      plat::ui::quietText(b, &plate->gameObject(), "text", {0, 0, 60, 36}, label, 15);
      plate->gameObject().SetActive(false);
      // Kept in the order of the combinations, so that display k belongs to combination k.
      displays.emplace_back(&plate->gameObject());
    }
  };
  // The nines start at -192 and the zeros at 64, with 64 per plate: four nines fill -192, -128,
  // -64 and 0. A fifth would land on the first zero plate, so a longer list needs new start
  // positions.
  special(display->special_symbol_9, s004::kSpecialNines, "special_9", -192);
  special(display->special_symbol_0, s004::kSpecialZeros, "special_0", 64);
  // Covers the lowest 40 of the plate, from -320 to -280. The reel machine's ShowPanels shows and
  // hides it together with the panel.
  plat::Image* overlay =
      plat::ui::quietImage(b, obj, "paytable_disable", {0, -300, 440, 40}, Art(b, "live_overlay", {440, 40}));
  display->paytable_disable_obj = &overlay->gameObject();
  overlay->gameObject().SetActive(false);
  return display;
}

S004UIInformation* BuildInformation(plat::Builder& b, plat::GameObject* root) {
  plat::GameObject* panelObj = b.child(root, "UIInformation", {-200, 440, 0});
  S004UIInformation* panel = b.add<S004UIInformation>(panelObj);
  plat::ui::quietImage(b, panelObj, "plate", {0, 0, 400, 90}, Art(b, "win_plate", {400, 90}));
  plat::ui::quietText(b, panelObj, "caption", {-140, 0, 100, 50}, "WIN", 30);
  panel->win_text = plat::ui::quietText(b, panelObj, "win_text", {50, 0, 280, 64}, "0", 40);
  // The player sits on the whole panel, so the clip scales the plate and the caption along with
  // the amount.
  panel->win_ani = AddClipPlayer(b, panelObj, kWinClips, {"total_win"});
  return panel;
}

void BuildCabinetControls(plat::Builder& b, plat::GameObject* root, S004* machine) {
  // The full pay table above the screen; the root moves down to bring it into view.
  plat::GameObject* view = b.child(root, "paytable", {0, S004::kPayTableMove, 0}, {1920, 1080});
  plat::ui::quietImage(b, view, "bg", {0, 0, 1920, 1080}, Art(b, "paytable", {1920, 1080}, "PAY TABLE"));
  // A child of the table's view, so it moves in and out of sight with it and needs no hiding of
  // its own.
  machine->paytable_hide_btn = plat::ui::button(b, view, "btn_paytable_close", {0, -440, 300, 100}, "BACK",
                                                Art(b, "btn_paytable_close", {300, 100}, "BACK"));
  // Join and its ticket stand where the live pay table shows during spins, clear of the window,
  // the reel bases and the meters; the table is not on show before the first spin.
  machine->btn_join = plat::ui::button(b, root, "btn_join", {kJoinAt.x, kJoinAt.y, 360, 140}, "JOIN",
                                       Art(b, "btn_join", {360, 140}, "JOIN"));
  machine->btn_cash_out = plat::ui::button(b, root, "btn_cash_out", {840, 440, 200, 96}, "CASH OUT",
                                           Art(b, "btn_cash_out", {200, 96}, "CASH OUT"));
  plat::GameObject* ticket = b.child(root, "ticket", kJoinAt, {360, 200});
  // The ticket clips reach this picture by the name "ticket_img", so it has to keep that name
  // under the object that carries the animator. It starts hidden.
  plat::ui::quietImage(b, ticket, "ticket_img", {0, 0, 360, 200}, Art(b, "ticket", {360, 200}, "TICKET"))
      ->gameObject()
      .SetActive(false);
  machine->ani_ticket = plat::ui::animator(b, ticket, kTicketController);
}

plat::GameObject* BuildS004(plat::Builder& b) {
  const RowOutcomeLayout& l = kS004Layout;
  // The number is padded to three digits, which makes the name "Slot004".
  plat::GameObject* root = b.root(fmt::format("Slot{:03}", kNumber), {1920, 1080});
  S004* machine = b.add<S004>(root);
  machine->reelSets = 1;
  machine->payLines = S004::kPayLines;
  AddClipPlayer(b, root, kRootClips, {"zoom_in", "zoom_out"});
  // The backdrop takes touches, so that a swipe may start anywhere on the cabinet.
  plat::ui::image(b, root, "bg", {0, 0, 1920, 1080}, Art(b, "bg", {1920, 1080}));
  plat::ui::quietImage(b, root, "logo", {-560, 445, 280, 80}, Art(b, "logo", {280, 80}, "004"));
  plat::ui::quietImage(b, root, "frame", {l.reelsAt.x, l.reelsAt.y, l.Width() + 60, l.Height() + 60},
                       Art(b, "frame", {l.Width() + 60, l.Height() + 60}));
  // Comes before the builders that take `reels`, since each of them writes its objects into this
  // reel machine.
  S004ReelMachine* reels = special::BuildReelBlock<S004ReelMachine>(b, root, kNumber, l);
  machine->reelMachine = reels;
  BuildFrames(b, root, reels);
  // Must stay before BuildLines, which adds the pay infos to this panel.
  reels->uiInformation = BuildInformation(b, root);
  BuildLines(b, root, machine, reels);
  reels->uipaytable_display = BuildLivePanel(b, root);
  UISingleJackpot* jackpot = special::BuildJackpotPlate(b, root, kNumber, {290, 440, 0});
  // Placed on the counter's own object, which is where the reel machine's LightJackpot looks for
  // the animator.
  plat::ui::animator(b, &jackpot->gameObject(), kJackpotController);
  machine->uiJackpot = jackpot;
  BuildNumbers(b, root, machine);
  BuildButtons(b, root, machine);
  BuildCabinetControls(b, root, machine);
  return root;
}

void RegisterClips(plat::AnimLibrary& lib) {
  const std::string sym = kSymbolClips;
  // Both the base and the off clip key scale and alpha, so whichever one follows a win pulse or a
  // dimming leaves no trace of the clip before it.
  lib.clip(sym + "/SymbolBase", 0.1f).scale("", {{0, 1}, {0.1f, 1}}).alpha("", {{0, 1}, {0.1f, 1}});
  lib.clip(sym + "/SymbolOff", 0.2f).scale("", {{0, 1}, {0.2f, 1}}).alpha("", {{0, 1}, {0.2f, 0.35f}});
  // One looping clip per symbol: the scale goes from 1 to 1.1 and back in 0.6 s, so the end meets
  // the start without a jump. Alpha is held at 1 to undo an earlier dimming.
  for (int k = 0; k < s004::kSymbols; ++k)
    lib.clip(fmt::format("{}/symbol_{}_win_ani", sym, k), 0.6f)
        .loop()
        .scale("", {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
        .alpha("", {{0, 1}, {0.6f, 1}});
  const std::string lamp = kLampClips;
  // The three lamp clips all write alpha: fully lit for a played line, 0.3 for one not played, and
  // a blink between 1 and 0.5 for a win. Each therefore replaces the look left by the last.
  lib.clip(lamp + "/payline_on", 0.1f).alpha("", {{0, 1}});
  lib.clip(lamp + "/payline_none", 0.1f).alpha("", {{0, 0.3f}});
  lib.clip(lamp + "/payline_win", 0.5f).loop().alpha("", {{0, 1}, {0.25f, 0.5f}, {0.5f, 1}});
  const std::string root = kRootClips;
  lib.clip(root + "/zoom_in", 0.4f).scale("", {{0, 1}, {0.4f, 1}});
  lib.clip(root + "/zoom_out", 0.4f).scale("", {{0, 1}, {0.4f, 1}});
  lib.clip(std::string(kWinClips) + "/total_win", 0.4f).scale("", {{0, 1}, {0.2f, 1.06f}, {0.4f, 1}});
  const std::string ticket = kTicketController;
  // Idle hides the ticket. Joining shows it, lifts it by 60 and hides it at the end; cashing out
  // raises it from 60 below and leaves it on show.
  lib.clip(ticket + "/ticket_idle", 0.1f).active("ticket_img", {{0, 0}});
  lib.clip(ticket + "/ticket_join_animation", 0.5f)
      .active("ticket_img", {{0, 1}, {0.5f, 0}})
      .posY("ticket_img", {{0, 0}, {0.5f, 60}});
  lib.clip(ticket + "/ticket_out_animation", 0.6f)
      .active("ticket_img", {{0, 1}})
      .posY("ticket_img", {{0, -60}, {0.6f, 0}});
  special::AddClipStates(lib, ticket, {"ticket_idle", "ticket_join_animation", "ticket_out_animation"});
  const std::string jackpot = kJackpotController;
  lib.clip(jackpot + "/Idle", 0.1f).scale("", {{0, 1}});
  lib.clip(jackpot + "/Win", 0.5f).loop().scale("", {{0, 1}, {0.25f, 1.05f}, {0.5f, 1}});
  // One flag drives both directions: Win loops for as long as "IsJackpot" is set, and the next
  // Spin clears it through LightJackpot(false).
  lib.controller(jackpot)
      .boolean("IsJackpot")
      .state("Idle", jackpot + "/Idle")
      .state("Win", jackpot + "/Win")
      .from("Idle", "Win", plat::If("IsJackpot"))
      .from("Win", "Idle", plat::IfNot("IsJackpot"))
      .defaultState("Idle");
}

}  // namespace

void RegisterS004(plat::Registries& registries) {
  RegisterClips(registries.anims);
  special::AddTemplates<S004Reel>(registries.templates, kNumber, &BuildSymbol, &BuildS004);
  RegisterS004Maths();
  // The lobby tile shows the machine's pool as its meter shows it at the first bet.
  UISlot::RegisterJackpotMeter(kNumber, [] {
    return kept_jackpot::Shown(
        kNumber, [] { return special::DrawStartingJackpot(kNumber); }, s004::kBets.front());
  });
}
