/*
 * Builds the pieces of a machine's template from rows of values: paths and pictures come from the
 * machine number, the button builders fill the arrays of UIButton, and the reel values are copied
 * onto the reel machine. The information buttons have to be built before the spin buttons, because
 * the latter hang a marker on one of the former.
 */
#include "SpecialTemplate.h"

#include <utility>

#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISingleJackpot.h"

namespace special {

std::string MachinePath(int number) { return machine_names::TemplatePath(number); }
std::string ReelPath(int number) { return machine_names::TemplatePath(number, "Reel"); }
std::string SymbolPath(int number) { return machine_names::TemplatePath(number, "Symbol"); }

// The number is padded to three digits, so machine 7 with "btn_spin" asks for "007/btn_spin".
const plat::Sprite* Art(plat::Builder& b, int number, std::string_view name, plat::Vec2 size, std::string label) {
  return b.sprite(fmt::format("{:03}/{}", number, name), size, std::nullopt, std::move(label));
}

void BuildInfoButtons(plat::Builder& b, plat::GameObject* bar, UIButton& buttons, int number,
                      std::span<const InfoButtonSpot> spots) {
  // Appends, so the order of the spots decides each button's index and a second call would add to
  // the first.
  for (const InfoButtonSpot& i : spots)
    buttons.arrInfoButton.emplace_back(
        plat::ui::button(b, bar, i.name, {i.x, i.y, i.w, i.h}, i.label, Art(b, number, i.name, {i.w, i.h}, i.label)));
}

void BuildSpinButtons(plat::Builder& b, plat::GameObject* bar, UIButton& buttons, int number,
                      const std::array<SpinButtonSpot, 3>& spots) {
  // Index 3 must exist by now, which takes at least four information buttons.
  b.child(&buttons.arrInfoButton[3]->gameObject(), "marker", {0, 50, 0}, {40, 40}, false);
  const char* names[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* labels[] = {"SPIN", "AUTO", "STOP"};
  for (size_t k = 0; k < spots.size(); ++k) {
    const SpinButtonSpot& at = spots[k];
    plat::Button* button = plat::ui::button(b, bar, names[k], {at.x, 0, at.w, 120}, labels[k],
                                            Art(b, number, names[k], {at.w, 120}, labels[k]));
    // A button hidden at the start is still stored below, so 0, 1 and 2 stay spin, auto and stop.
    if (!at.shown) button->gameObject().SetActive(false);
    buttons.arrSpinButton[k] = button;
  }
}

UISingleJackpot* BuildJackpotPlate(plat::Builder& b, plat::GameObject* root, int number, plat::Vec3 at) {
  plat::GameObject* jackpotObj = b.child(root, "UISingleJackpot", at);
  plat::ui::quietImage(b, jackpotObj, "plate", {0, 0, 480, 110}, Art(b, number, "jackpot_plate", {480, 110}));
  UISingleJackpot* jackpot = b.add<UISingleJackpot>(jackpotObj);
  plat::ui::quietText(b, jackpotObj, "caption", {0, 24, 400, 26}, "JACKPOT", 20);
  jackpot->textJackpot = plat::ui::quietText(b, jackpotObj, "jackpot_text", {0, -18, 440, 56}, "0", 40);
  return jackpot;
}

void BuildMeters(plat::Builder& b, plat::GameObject* numbersObj, int number, float plateWidth,
                 std::span<const plat::ui::Meter> rows) {
  plat::ui::quietImage(b, numbersObj, "plate", {0, 10, plateWidth, 110},
                       Art(b, number, "meter_plate", {plateWidth, 110}));
  plat::ui::meters(b, numbersObj, rows, {40, 34, 24, -4, 50});
}

void AddClipStates(plat::AnimLibrary& lib, const std::string& name, std::initializer_list<const char*> states) {
  plat::ControllerBuilder controller = lib.controller(name);
  for (const char* state : states) controller.state(state, name + "/" + state);
  // An empty list has no first state to read, so the controller then gets no default.
  if (states.size() > 0) controller.defaultState(*states.begin());
}

// Everything in the row is copied except reelsAt, which BuildReelBlock uses to place the object. A
// value added to ReelBlock needs a line here to reach the reels.
void ApplyReelBlock(ReelMachine& reels, const ReelBlock& row) {
  reels.reelRows = row.reelRows;
  reels.reelCols = row.reelCols;
  // Cell and spacing also size the mask: the defaults give 216 * 5 - 16 = 1064 wide and 170 * 3 =
  // 510 high.
  reels.symbolSize = row.cell;
  reels.spacing = row.spacing;
  reels.reelStripsLength = row.stripLength;
  reels.spinUp = row.spinUp;
  reels.bounce = row.bounce;
  reels.maxSpeed = row.maxSpeed;
  reels.minSpeed = row.minSpeed;
  reels.speed = row.speed;
  reels.spinDuration = row.spinDuration;
  reels.stopDuration = row.stopDuration;
}

}  // namespace special
