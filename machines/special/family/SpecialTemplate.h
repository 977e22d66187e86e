#pragma once
// What the special-rule machines' template builders share: the template paths of a machine, its
// reel template, and the masked reel-machine block laid out from a row of values (the reel
// machine's grid, strip length, kick, bounce, speeds and durations) rather than from literals.
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/machine/ReelMachine.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/math.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

class UIButton;
class UISingleJackpot;

namespace special {

// "Prefab/NNN", "Prefab/NNN_Reel" and "Prefab/NNN_Symbol" of machine `number`.
std::string MachinePath(int number);
std::string ReelPath(int number);
std::string SymbolPath(int number);

// The picture "NNN/name" of machine `number`, drawn at `size` (with `label` where it has no art).
const plat::Sprite* Art(plat::Builder& b, int number, std::string_view name, plat::Vec2 size, std::string label = {});

// One information button on the button bar: its name (and art), label, centre and size.
struct InfoButtonSpot {
  const char* name;
  const char* label;
  float x, y, w;
  float h = 96;
};

// The information buttons `spots`, in wiring order, into the buttons' arrInfoButton.
void BuildInfoButtons(plat::Builder& b, plat::GameObject* bar, UIButton& buttons, int number,
                      std::span<const InfoButtonSpot> spots);

// Where one of the spin set's buttons sits on the button bar, how wide it is, and whether it
// shows at the start.
struct SpinButtonSpot {
  float x = 0;
  float w = 240;
  bool shown = true;
};

// The marker the fourth information button carries, and the spin set "btn_spin", "btn_auto" and
// "btn_stop" (120 high, on the bar's centre line) at `spots`, into the buttons' arrSpinButton.
void BuildSpinButtons(plat::Builder& b, plat::GameObject* bar, UIButton& buttons, int number,
                      const std::array<SpinButtonSpot, 3>& spots);

// The meters of a machine that stakes chips: lines, bet, total bet and credits.
inline constexpr plat::ui::Meter kChipMeters[] = {{"Line", "LINES", "1", -640, 160, 34},
                                                  {"Bet", "BET", "0", -330, 300, 34},
                                                  {"TotalBet", "TOTAL BET", "0", 40, 340, 34},
                                                  {"Credits", "CREDIT", "0", 500, 480, 34}};

// The jackpot meter "UISingleJackpot" at `at` under `root`: the plate ("jackpot_plate"), the
// caption "JACKPOT" and the figure.
UISingleJackpot* BuildJackpotPlate(plat::Builder& b, plat::GameObject* root, int number, plat::Vec3 at);

// The numbers' plate ("meter_plate", `plateWidth` wide) and the meters `rows` on it.
void BuildMeters(plat::Builder& b, plat::GameObject* numbersObj, int number, float plateWidth,
                 std::span<const plat::ui::Meter> rows);

// The reel machine's values in a machine's layout row: the family's, which a machine's row names
// only where it differs (designated initialisers).
struct ReelBlock {
  int reelRows = 3;
  int reelCols = 5;
  int stripLength = 12;  // at least reelCols + reelRows
  plat::Vec2 cell{200, 170};
  plat::Vec2 spacing{16, 0};
  int spinUp = 20;
  int bounce = 20;
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  float spinDuration = 1.0f;
  float stopDuration = 0.4f;
  // Where the block's centre sits on the machine's root.
  plat::Vec3 reelsAt{0, 60, 0};

  // The visible window's size.
  float Width() const { return (cell.x + spacing.x) * static_cast<float>(reelCols) - spacing.x; }
  float Height() const { return (cell.y + spacing.y) * static_cast<float>(reelRows) - spacing.y; }
};

// The reel template: a reel object with reel class R.
template <class R>
plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<R>(root);
  return root;
}

// The animator controller `name` with a state for each of `states` playing the clip
// "<name>/<state>", the first state its default.
void AddClipStates(plat::AnimLibrary& lib, const std::string& name, std::initializer_list<const char*> states);

// Registers machine `number`'s templates: its reel (reel class R), its symbol and the machine.
template <class R>
void AddTemplates(plat::TemplateRegistry& templates, int number, plat::BuildFn symbol, plat::BuildFn machine) {
  templates.add(ReelPath(number), &BuildReel<R>);
  templates.add(SymbolPath(number), symbol);
  templates.add(MachinePath(number), machine);
}

// Puts the block's values on a reel machine.
void ApplyReelBlock(ReelMachine& reels, const ReelBlock& row);

// The reel machine M of machine `number` under `root`: a masked object "ReelMachine" of the
// window's size at `row.reelsAt`, cloning the machine's reel and symbol templates.
template <class M>
M* BuildReelBlock(plat::Builder& b, plat::GameObject* root, int number, const ReelBlock& row) {
  plat::GameObject* reelsObj = b.child(root, "ReelMachine", row.reelsAt, {row.Width(), row.Height()});
  b.add<plat::Mask>(reelsObj)->showMaskGraphic = false;
  M* reels = b.add<M>(reelsObj);
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(ReelPath(number));
    reels->symbolClone.t = t->find(SymbolPath(number));
  }
  ApplyReelBlock(*reels, row);
  return reels;
}

}  // namespace special
