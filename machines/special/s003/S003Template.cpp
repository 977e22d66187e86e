#include "S003Template.h"

#include <string>

#include <fmt/format.h>

#include "S003.h"
#include "S003Reel.h"
#include "S003ReelMachine.h"
#include "S003Views.h"
#include "ReelBlockCells.h"
#include "SpecialJackpot.h"
#include "engine/machine/KeptJackpot.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISingleJackpot.h"
#include "lobby/UISlot.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace {

using s003::kNumber;
constexpr const char* kClips = "S003Symbol";
constexpr const char* kPayTableController = "S003PayTable";
constexpr const char* kTicketController = "S003Ticket";

const plat::Sprite* Art(plat::Builder& b, std::string_view name, plat::Vec2 size, std::string label = {}) {
  return special::Art(b, kNumber, name, size, std::move(label));
}

using special::CellAt;

plat::GameObject* BuildSymbol(plat::Builder& b) {
  const PokerLayout& l = kS003Layout;
  plat::GameObject* root = b.root("Symbol", l.cell);
  S003Symbol* symbol = b.add<S003Symbol>(root);
  for (int k = 0; k < 54; ++k)
    symbol->arr_card_img.push_back(Art(b, fmt::format("card_{}", k), l.cell, fmt::format("card {}", k)));
  plat::Image* card = plat::ui::quietImage(b, root, "card", {0, 0, l.cell.x, l.cell.y}, symbol->arr_card_img[0]);
  AddClipPlayer(b, &card->gameObject(), kClips, {"SymbolBase", "SymbolOff", "SymbolWin", "symbol_cardchange"});
  symbol->arrGoSymbols.emplace_back(&card->gameObject());
  symbol->arr_symbol_sprite.emplace_back(card);
  return root;
}

// The twelve information buttons and the spin set, in wiring order.
void BuildButtons(plat::Builder& b, plat::GameObject* root, S003* machine) {
  plat::GameObject* bar = b.child(root, "UIButton", {0, -470, 0});
  UIButton* buttons = b.add<UIButton>(bar);
  // One row under the meters' plate, left to right: the player's buttons, the lines, the bets,
  // clear of the meters' values.
  const special::InfoButtonSpot info[] = {
      {"btn_profile", "PROFILE", -840, 0, 200}, {"btn_lobby", "LOBBY", -840, 920, 200},
      {"btn_option", "OPTIONS", -640, 0, 180},  {"btn_shop", "SHOP", 840, 920, 200},
      {"btn_back", "BACK", -650, 920, 180},     {"btn_paytable", "PAYTABLE", 650, 920, 200},
      {"btn_max_bet", "MAX BET", 335, 0, 170},  {"btn_bet_up", "BET +", 165, 0, 150},
      {"btn_bet_down", "BET -", 5, 0, 150},     {"btn_max_lines", "MAX LINES", -170, 0, 180},
      {"btn_lines_up", "LINE +", -335, 0, 130}, {"btn_lines_down", "LINE -", -475, 0, 130}};
  special::BuildInfoButtons(b, bar, *buttons, kNumber, info);
  // Stop stands where spin does and shows only while the reels run.
  special::BuildSpinButtons(b, bar, *buttons, kNumber, {{{640, 240, true}, {860, 170, true}, {640, 240, false}}});
  // The separate AUTO button wears this picture while auto play runs.
  buttons->arrSpinButton[UIButton::kAuto]->spriteState.pressedSprite = Art(b, "btn_auto_on", {170, 120}, "AUTO ON");
  machine->uiButton = buttons;
}

void BuildNumbers(plat::Builder& b, plat::GameObject* root, S003* machine) {
  // The meters' plate ends just above the spin set.
  plat::GameObject* numbersObj = b.child(root, "UINumber", {0, -364, 0});
  S003UINumber* numbers = b.add<S003UINumber>(numbersObj);
  special::BuildMeters(b, numbersObj, kNumber, 1800, special::kChipMeters);
  // The credits again at the top, beside the jackpot.
  plat::GameObject* top = b.child(root, "credits_top", {400, 440, 0});
  plat::ui::quietImage(b, top, "plate", {0, 0, 300, 90}, Art(b, "credit_plate", {300, 90}));
  // The caption inside the plate's rim, the figure under it.
  plat::ui::quietText(b, top, "caption", {0, 18, 260, 26}, "CREDIT", 20);
  numbers->textCredits2 = plat::ui::quietText(b, top, "Credits2", {0, -14, 280, 44}, "0", 32);
  machine->uiNumber = numbers;
}

void BuildLines(plat::Builder& b, plat::GameObject* root, S003* machine, S003ReelMachine* reels) {
  const PokerLayout& l = kS003Layout;
  const float w = l.Width();
  const float h = l.Height();
  // The line drawings over the window, child k = line k.
  plat::GameObject* drawings = b.child(root, "tf_payline", l.reelsAt, {w, h});
  for (int k = 0; k < S003::kPayLines; ++k)
    plat::ui::quietImage(b, drawings, fmt::format("line_{}", k), {0, 0, w, h},
                         Art(b, fmt::format("line_{}", k), {w, h}));
  reels->tf_payline = &drawings->transform();
  // The line numbers left of the window, each at the row its line starts on, with a marker shown
  // over it while the line is not played.
  plat::GameObject* texts = b.child(root, "paylines_text", {l.reelsAt.x - w / 2 - 50, l.reelsAt.y, 0});
  plat::GameObject* markers = b.child(root, "tf_paylines", {l.reelsAt.x - w / 2 - 50, l.reelsAt.y, 0});
  const float startRow[] = {1, 1, 1, 0, 0, 0, 2, 2, 2};
  const float offset[] = {0, -1, 1, 0, -1, 1, 0, -1, 1};
  for (int k = 0; k < S003::kPayLines; ++k) {
    const float y = CellAt(l, 0, startRow[k]).y + offset[k] * 60;
    plat::ui::quietImage(b, texts, fmt::format("badge_{}", k), {0, y, 70, 54}, Art(b, "line_badge", {70, 54}));
    reels->arr_paylines_text.emplace_back(
        plat::ui::quietText(b, texts, fmt::format("text_{}", k), {0, y, 70, 54}, std::to_string(k + 1), 34));
    // The machine opens on one line: its marker starts hidden.
    plat::ui::quietImage(b, markers, fmt::format("marker_{}", k), {0, y, 74, 58}, Art(b, "line_marker", {74, 58}))
        ->gameObject()
        .SetActive(k > 0);
  }
  machine->tf_paylines = &markers->transform();
  // The covers over the cells no played line reads: top row of reels 2 to 5, their bottom row,
  // the top cell of reel 1 and its bottom cell.
  plat::GameObject* covers = b.child(root, "disabel_symbol_panel", l.reelsAt);
  const float four = 4 * l.cell.x + 3 * l.spacing.x;
  const float fourX = (CellAt(l, 1, 0).x + CellAt(l, 4, 0).x) / 2;
  const struct {
    float x, y, w;
  } rects[] = {{fourX, CellAt(l, 1, 0).y, four},
               {fourX, CellAt(l, 1, 2).y, four},
               {CellAt(l, 0, 0).x, CellAt(l, 0, 0).y, l.cell.x},
               {CellAt(l, 0, 2).x, CellAt(l, 0, 2).y, l.cell.x}};
  for (int k = 0; k < 4; ++k)
    plat::ui::quietImage(b, covers, fmt::format("cover_{}", k), {rects[k].x, rects[k].y, rects[k].w, l.cell.y},
                         Art(b, fmt::format("cover_{}", k), {rects[k].w, l.cell.y}));
  machine->disabel_symbol_panel = &covers->transform();
}

S003UIInformation* BuildInformation(plat::Builder& b, plat::GameObject* root) {
  plat::GameObject* panelObj = b.child(root, "UIInformation", {0, 0, 0});
  S003UIInformation* panel = b.add<S003UIInformation>(panelObj);
  plat::GameObject* win = b.child(panelObj, "win", {0, 400, 0});
  plat::ui::quietImage(b, win, "plate", {0, 0, 420, 90}, Art(b, "win_plate", {420, 90}));
  plat::ui::quietText(b, win, "caption", {-150, 0, 100, 50}, "WIN", 30);
  panel->win_text = plat::ui::quietText(b, win, "win_text", {50, 0, 300, 64}, "0", 40);
  // One pay-info row per line right of the window: label (0), amount (1), badge (2), cover (3).
  plat::GameObject* infos = b.child(panelObj, "pay_info", {0, 70, 0});
  for (int k = 0; k < S003::kPayLines; ++k) {
    plat::GameObject* row = b.child(infos, fmt::format("pay_info_{}", k), {0, 230 - 62.0f * k, 0}, {420, 60});
    plat::ui::quietText(b, row, "hand", {-20, 0, 230, 60}, "", 20, plat::Text::Align::Left);
    plat::ui::quietText(b, row, "amount", {130, 0, 160, 60}, "0", 24, plat::Text::Align::Right);
    plat::Image* badge =
        plat::ui::quietImage(b, row, "badge", {-180, 0, 54, 46}, Art(b, fmt::format("info_badge_{}", k), {54, 46}));
    plat::ui::quietText(b, &badge->gameObject(), "number", {0, 0, 54, 46}, std::to_string(k + 1), 28);
    plat::ui::quietImage(b, row, "cover", {0, 0, 420, 60}, Art(b, "info_cover", {420, 60}));
    panel->arr_pay_info.emplace_back(row);
  }
  return panel;
}

void BuildPayTable(plat::Builder& b, plat::GameObject* root, S003* machine) {
  // Above the screen; the machine's root moves down by the view's height to show it.
  plat::GameObject* view = b.child(root, "paytable", {0, S003::kPayTableMove, 0}, {1920, 1080});
  plat::ui::quietImage(b, view, "bg", {0, 0, 1920, 1080}, Art(b, "paytable", {1920, 1080}, "PAY TABLE"));
  machine->paytable_ani = plat::ui::animator(b, view, kPayTableController);
  machine->paytable_hide_btn = plat::ui::button(b, view, "btn_paytable_close", {0, -440, 300, 100}, "BACK",
                                                Art(b, "btn_paytable_close", {300, 100}, "BACK"));
}

plat::GameObject* BuildS003(plat::Builder& b) {
  const PokerLayout& l = kS003Layout;
  plat::GameObject* root = b.root(fmt::format("Slot{:03}", kNumber), {1920, 1080});
  S003* machine = b.add<S003>(root);
  machine->reelSets = 1;
  machine->payLines = S003::kPayLines;
  plat::ui::quietImage(b, root, "bg", {0, 0, 1920, 1080}, Art(b, "bg", {1920, 1080}));
  plat::ui::quietImage(b, root, "logo", {-410, 440, 320, 90}, Art(b, "logo", {320, 90}, "003"));
  plat::ui::quietImage(b, root, "frame", {l.reelsAt.x, l.reelsAt.y, l.Width() + 48, l.Height() + 48},
                       Art(b, "frame", {l.Width() + 48, l.Height() + 48}));
  S003ReelMachine* reels = special::BuildReelBlock<S003ReelMachine>(b, root, kNumber, l);
  machine->reelMachine = reels;
  BuildLines(b, root, machine, reels);
  reels->uiInformation = BuildInformation(b, root);
  // The jackpot figure, top centre.
  machine->uiJackpot = special::BuildJackpotPlate(b, root, kNumber, {0, 440, 0});
  // The win panel sits under the jackpot.
  if (S003UIInformation* panel = reels->uiInformation.get()) panel->transform().localPosition = {700, -80, 0};
  BuildNumbers(b, root, machine);
  BuildButtons(b, root, machine);
  BuildPayTable(b, root, machine);
  plat::GameObject* ticket = b.child(root, "ticket", {0, -200, 0}, {360, 200});
  plat::ui::quietImage(b, ticket, "ticket_img", {0, 0, 360, 200}, Art(b, "ticket", {360, 200}, "CASH OUT"))
      ->gameObject()
      .SetActive(false);
  machine->ani_ticket = plat::ui::animator(b, ticket, kTicketController);
  return root;
}

void RegisterClips(plat::AnimLibrary& lib) {
  const std::string owner = kClips;
  lib.clip(owner + "/SymbolBase", 0.1f).scale("", {{0, 1}, {0.1f, 1}}).alpha("", {{0, 1}, {0.1f, 1}});
  lib.clip(owner + "/SymbolOff", 0.2f).scale("", {{0, 1}, {0.2f, 1}}).alpha("", {{0, 1}, {0.2f, 0.4f}});
  lib.clip(owner + "/SymbolWin", 0.6f)
      .loop()
      .scale("", {{0, 1}, {0.3f, 1.08f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
      .alpha("", {{0, 1}, {0.6f, 1}});
  lib.clip(owner + "/symbol_cardchange", 0.4f).scaleX("", {{0, 1}, {0.2f, 0}, {0.4f, 1}});
  const std::string pay = kPayTableController;
  lib.clip(pay + "/Hidden", 0.1f).alpha("bg", {{0, 1}});
  lib.clip(pay + "/Shown", 0.3f).scale("bg", {{0, 0.96f}, {0.3f, 1}}, plat::AnimCurve::Interp::Smooth);
  lib.controller(pay)
      .boolean("IsShow")
      .state("Hidden", pay + "/Hidden")
      .state("Shown", pay + "/Shown")
      .from("Hidden", "Shown", plat::If("IsShow"))
      .from("Shown", "Hidden", plat::IfNot("IsShow"))
      .defaultState("Hidden");
  const std::string ticket = kTicketController;
  lib.clip(ticket + "/ticket_idle", 0.1f).active("ticket_img", {{0, 0}});
  lib.clip(ticket + "/ticket_out_animation", 0.6f)
      .active("ticket_img", {{0, 1}})
      .posY("ticket_img", {{0, -60}, {0.6f, 0}});
  special::AddClipStates(lib, ticket, {"ticket_idle", "ticket_out_animation"});
}

}  // namespace

void RegisterS003(plat::Registries& registries) {
  RegisterClips(registries.anims);
  special::AddTemplates<S003Reel>(registries.templates, kNumber, &BuildSymbol, &BuildS003);
  RegisterS003Maths();
  // The lobby tile shows the machine's pool as its meter shows it at the first bet.
  UISlot::RegisterJackpotMeter(kNumber, [] {
    return kept_jackpot::Shown(
        kNumber, [] { return special::DrawStartingJackpot(kNumber); }, S003::kBets.front());
  });
}
