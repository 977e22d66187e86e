#pragma once
// The templates of machine 000 and the builder machine 014 shares: the controller on the root, a
// masked reel machine of 5 x 3 cells built from the reel and symbol templates, the slot screen's
// numbers and buttons (eight information buttons and the spin set, in wiring order) and the win
// panel. The layout's values are the row below, not literals in the builder.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "plat/builder.h"
#include "plat/math.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "SpecialTemplate.h"

namespace plat {
struct Registries;
}

// The family's reel block (grid, strips, speeds) and the thirty-line machines' own values.
struct ThirtyLineLayout : special::ReelBlock {
  int number = 0;    // catalogue number: "Prefab/<number>"
  int pictures = 2;  // normal symbols, one picture each
  plat::Color frame{0.07f, 0.16f, 0.28f};
  plat::Color symbolColours[2] = {{0.93f, 0.74f, 0.20f}, {0.20f, 0.62f, 0.86f}};
  const char* symbolLabels[2] = {"CROWN", "WAVE"};
};

inline const ThirtyLineLayout kS000Layout{};

namespace thirty_line {

using special::MachinePath;
using special::ReelPath;
using special::SymbolPath;
// The sprite key of picture `k` of a machine.
std::string PictureKey(int number, int k);
const plat::Sprite* Picture(plat::Builder& b, const ThirtyLineLayout& row, int k);

// The shared screen under `root`: numbers, buttons and the win panel text. Returns the spin set's
// first button (S014 adds its event trigger there).
plat::Button* BuildScreen(plat::Builder& b, plat::GameObject* root, UINumber*& numbers, UIButton*& buttons,
                          plat::Text*& winText, plat::GameObject*& winPanel);

using special::BuildReel;

// The symbol template: symbol class S with one picture per normal symbol; `decorate(picture, k)`
// adds what drives picture k (its clips or its animator).
template <class S, class Decorate>
plat::GameObject* BuildSymbol(plat::Builder& b, const ThirtyLineLayout& row, Decorate decorate) {
  plat::GameObject* root = b.root("Symbol", row.cell);
  S* symbol = b.add<S>(root);
  for (int k = 0; k < row.pictures; ++k) {
    plat::Image* img =
        plat::ui::image(b, root, fmt::format("Symbol_{}", k), {0, 0, row.cell.x, row.cell.y}, Picture(b, row, k));
    decorate(&img->gameObject(), k);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

// The machine template: controller C, reel machine M, win panel I.
template <class C, class M, class I>
plat::GameObject* BuildMachine(plat::Builder& b, const ThirtyLineLayout& row) {
  plat::GameObject* root = b.root(fmt::format("Slot{:03}", row.number), {1920, 1080});
  C* machine = b.add<C>(root);
  // The background, and the machine's name as the lobby's tile writes it, left of the win panel.
  for (plat::Image* img :
       {plat::ui::image(b, root, "bg", {0, 0, 1920, 1080},
                        b.sprite(fmt::format("{:03}/bg", row.number), {1920, 1080}, plat::Color{0.04f, 0.1f, 0.2f})),
        plat::ui::image(b, root, "logo", {-540, 440, 430, 120},
                        b.sprite(fmt::format("{:03}/logo", row.number), {430, 120}, plat::Color{0.9f, 0.7f, 0.2f},
                                 fmt::format("{:03}", row.number)))})
    if (img) img->raycastTarget = false;
  machine->reelSets = 1;
  machine->payLines = 30;

  const float width = row.Width();
  const float height = row.Height();
  plat::ui::image(b, root, "frame", {row.reelsAt.x, row.reelsAt.y, width + 40, height + 40},
                  b.sprite(fmt::format("{:03}/frame", row.number), {width + 40, height + 40}, row.frame));
  M* reels = special::BuildReelBlock<M>(b, root, row.number, row);
  reels->symbolPictures = row.pictures;
  machine->reelMachine = reels;

  UINumber* numbers = nullptr;
  UIButton* buttons = nullptr;
  plat::Text* winText = nullptr;
  plat::GameObject* winPanel = nullptr;
  BuildScreen(b, root, numbers, buttons, winText, winPanel);
  machine->uiNumber = numbers;
  machine->uiButton = buttons;
  I* panel = b.add<I>(winPanel);
  panel->win_text = winText;
  machine->uIInformation = panel;
  return root;
}

}  // namespace thirty_line

// Registers "Prefab/000" with its reel and symbol templates, the symbol clips and the maths entry.
void RegisterS000(plat::Registries& registries);
