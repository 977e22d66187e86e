/*
 * Builds the screen and symbols of the thirty-line game in code and registers them with their
 * clips and maths. RegisterS000 is the entry point: the templates it adds call the builders here
 * and the shared ones of the thirty_line namespace, all fed by kS000Layout. BuildScreen fills the
 * button arrays that the controller later wires by position, so their order is part of the
 * contract with S000.
 */
#include "S000Template.h"

#include "S000.h"
#include "S000Maths.h"
#include "S000ReelMachine.h"
#include "S000Views.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/UIInformationTemplates.h"
#include "plat/anim.h"

namespace thirty_line {

// The number is padded to three digits: machine 0, picture 3 gives "000/symbol_3".
std::string PictureKey(int number, int k) { return fmt::format("{:03}/symbol_{}", number, k); }

// Colours and labels alternate between the layout's two entries, so pictures 0 and 2 share one
// look and 1 and 3 the other.
const plat::Sprite* Picture(plat::Builder& b, const ThirtyLineLayout& row, int k) {
  return b.sprite(PictureKey(row.number, k), row.cell, row.symbolColours[k % 2], row.symbolLabels[k % 2]);
}

// Hands the meters, button bar, win text and win panel back through the reference parameters and
// returns the SPIN button.
plat::Button* BuildScreen(plat::Builder& b, plat::GameObject* root, UINumber*& numbers, UIButton*& buttons,
                          plat::Text*& winText, plat::GameObject*& winPanel) {
  plat::GameObject* numbersObj = b.child(root, "UINumber", {0, -330, 0});
  numbers = b.add<UINumber>(numbersObj);
  // Each meter with its caption above it, as the cabinets write them.
  const plat::ui::Meter meters[] = {{"Line", "LINE", "30", -640, 160, 32},
                                    {"Bet", "BET", "0", -360, 260, 32},
                                    {"TotalBet", "TOTAL BET", "0", -60, 300, 32},
                                    {"Credits", "CREDIT", "0", 420, 520, 32}};
  plat::ui::meters(b, numbersObj, meters, {46, 36, 26, 0, 56});

  winPanel = b.child(root, "UIInformation", {0, 440, 0});
  plat::ui::image(b, winPanel, "bg", {0, 0, 640, 90},
                  b.sprite("thirty_line/win_panel", {640, 90}, plat::Color{0.05f, 0.08f, 0.14f}));
  plat::ui::text(b, winPanel, "label", {-220, 0, 180, 60}, "WIN", 36);
  // Lowered so that its digits sit in the middle of the plate, level with the label.
  winText = plat::ui::text(b, winPanel, "win_text", {80, -DisplayFigureDrop(48), 400, 70}, "0", 48);

  plat::GameObject* bar = b.child(root, "UIButton", {0, -450, 0});
  buttons = b.add<UIButton>(bar);
  // Wiring order: profile, options, lobby, cheat, inbox, shop, bet up, bet down.
  const struct {
    const char* name;
    const char* label;
    float x;
    float y;
  } info[] = {{"btn_profile", "PROFILE", -860, 0}, {"btn_option", "OPTIONS", -660, 0},
              {"btn_lobby", "LOBBY", -860, 880},   {"btn_cheat", "?", 860, 880},
              {"btn_inbox", "INBOX", -460, 0},     {"btn_shop", "SHOP", 860, 0},
              {"btn_bet_up", "BET UP", -40, 0},    {"btn_bet_down", "BET DOWN", -240, 0}};
  // The table index becomes the index in arrInfoButton. WireButtons binds its actions in the same
  // order, and ShowLiveControls greys entries 2, 6 and 7, so inserting or moving a row means
  // changing both.
  for (const auto& i : info) {
    plat::Button* button = plat::ui::button(b, bar, i.name, {i.x, i.y, 180, 86}, i.label);
    buttons->arrInfoButton.emplace_back(button);
  }
  // The marker of the fourth information button.
  b.child(&buttons->arrInfoButton[3]->gameObject(), "marker", {0, 50, 0}, {40, 40}, false);
  // SPIN, AUTO, STOP is also the order in which WireButtons binds the spin actions.
  const char* spin[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* labels[] = {"SPIN", "AUTO", "STOP"};
  for (int k = 0; k < 3; ++k) {
    // The three buttons share one place on the bar, so only SPIN starts active.
    plat::Button* button = plat::ui::button(b, bar, spin[k], {560, 0, 260, 110}, labels[k]);
    if (k != 0) button->gameObject().SetActive(false);
    buttons->arrSpinButton[static_cast<size_t>(k)] = button;
  }
  return buttons->arrSpinButton[0].get();
}

}  // namespace thirty_line

namespace {

// Prefix of the clip names in RegisterClips and owner given to AddClipPlayer; the two must agree
// for a symbol to find its clips.
constexpr const char* kClipOwner = "S000Symbol";

plat::GameObject* BuildSymbol(plat::Builder& b) {
  return thirty_line::BuildSymbol<S000Symbol>(b, kS000Layout, [&b](plat::GameObject* picture, int k) {
    // The first picture has the full win clip, the others the low-rank one.
    AddClipPlayer(b, picture, kClipOwner,
                  {"SymbolBase", "SymbolOn", "SymbolOff", k == 0 ? "SymbolWin" : "SymbolWin_lowrank"});
  });
}

plat::GameObject* BuildS000(plat::Builder& b) {
  return thirty_line::BuildMachine<S000, S000ReelMachine, S000UIInformation>(b, kS000Layout);
}

void RegisterClips(plat::AnimLibrary& lib) {
  const std::string owner = kClipOwner;
  // Base and On hold scale and alpha at 1, which brings a symbol back to full size and opacity
  // after a win pulse or the dimming of SymbolOff.
  lib.clip(owner + "/SymbolBase", 0.1f).scale("", {{0, 1}, {0.1f, 1}}).alpha("", {{0, 1}, {0.1f, 1}});
  lib.clip(owner + "/SymbolOn", 0.1f).scale("", {{0, 1}, {0.1f, 1}}).alpha("", {{0, 1}, {0.1f, 1}});
  lib.clip(owner + "/SymbolOff", 0.2f).scale("", {{0, 1}, {0.2f, 1}}).alpha("", {{0, 1}, {0.2f, 0.35f}});
  // Both win clips loop and end at the scale they began with, so the pulse repeats without a jump:
  // 1 to 1.12 and back in 0.6 s, or to 1.06 for the low-rank clip.
  lib.clip(owner + "/SymbolWin", 0.6f)
      .loop()
      .scale("", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
      .alpha("", {{0, 1}, {0.6f, 1}});
  lib.clip(owner + "/SymbolWin_lowrank", 0.6f)
      .loop()
      .scale("", {{0, 1}, {0.3f, 1.06f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
      .alpha("", {{0, 1}, {0.6f, 1}});
}

}  // namespace

void RegisterS000(plat::Registries& registries) {
  RegisterClips(registries.anims);
  registries.templates.add(thirty_line::ReelPath(s000::kNumber), &thirty_line::BuildReel<S000Reel>);
  registries.templates.add(thirty_line::SymbolPath(s000::kNumber), &BuildSymbol);
  registries.templates.add(thirty_line::MachinePath(s000::kNumber), &BuildS000);
  // The maths entry takes the same layout as the templates, so its rows, reels, strip length and
  // picture count follow the machine on screen.
  RegisterThirtyLineMaths(s000::kNumber, std::string(s000::kName) + " thirty lines", kS000Layout);
}
