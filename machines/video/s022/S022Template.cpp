// "Prefab/022": the family's machine with S022's values, the hidden hold machine of fifteen
// one-cell reels over the reels' place, and its pick panel.
#include <string>

#include <fmt/format.h>

#include "S022.h"
#include "engine/machine/MachineNames.h"
#include "VideoTemplate.h"
#include "plat/log.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace s022 {
namespace {

std::string HoldReelPath() { return machine_names::TemplatePath(kNumber, "FreeReel"); }
std::string HoldSymbolPath() { return machine_names::TemplatePath(kNumber, "FreeSymbol"); }
// The hold cells' pictures: 0 the empty cell, 1 to 6 the coins (labelled with their worth), 7 a
// picture only the filler shows. The cells' frames stand still under the reels (picture 0 on each
// cell) and only the coins pass and land in them, so a spinning cell never shows a frame out of
// its place; the empty cell's passing picture draws nothing.
constexpr int kHoldPictures = 8;

// The template's values.
struct Values {
  int holdStripLength = 16;  // at least the fifteen one-row reels' minimum
  float holdStopDuration = 0.12f;
  float holdWinWait = 2.0f;
  float pickButtonX = 340;
  plat::Vec2 pickButton{280, 220};
  int payRowSize = 24;
  float spinsWidth = 300;
};

video::VideoLayout Layout() {
  video::VideoLayout l = video::MemberLayout(kNumber);
  // The family's five reels of three rows, at its sizes and speeds, and no line count, so that the
  // total bet is the bet.
  l.payLines = 0;
  l.symbolLabels = {"SHELL",   "STARFISH",   "CORAL", "PEARL",   "SEAHORSE", "FISH", "ANCHOR",
                    "COMPASS", "SHIP WHEEL", "WILD",  "FREE",    "BONUS",    "RUBY", "SAPPHIRE",
                    "EMERALD", "AMETHYST",   "TOPAZ", "TRIDENT", "CROWN"};
  l.payRows = 9;
  l.paysInThousandths = true;
  l.payTableNotes = {
      "All 243 ways pay from the left reel: three to five matching symbols on adjacent reels, one in any "
      "row of each. WILD stands for every paying symbol. Each way pays the chips the first page shows "
      "for the total bet staked now.",
      "Three or more FREE or BONUS symbols start HOLD & RESPIN with 7 spins. Every coin stays and gives one "
      "more spin. Fill all 15 cells to pick: one total bet more, x2 or x3."};
  l.boxes = 0;
  return l;
}

const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

const char* const kCoinLabels[kHoldPictures] = {"", "1", "2", "3", "4", "7", "10", "?"};

// The hold machine over the reels' place, its frame and title, and the pick panel over it.
bool AddHoldGame(plat::Builder& b, plat::GameObject* root, S022& slot, S022ReelMachine& reels) {
  const video::VideoLayout& l = TheLayout();
  const Values v;
  const plat::Vec2 grid{l.symbolSize.x * 5, l.symbolSize.y * 3};
  plat::Transform* reelsT = root->transform().Find("ReelMachine");
  const int after = reelsT ? reelsT->GetSiblingIndex() + 1 : 0;

  plat::GameObject* holdObj = b.child(root, "FreeReelMachine", {0, l.reelsY, 0}, grid);
  holdObj->transform().SetSiblingIndex(after);
  plat::ui::quietImage(b, holdObj, "frame", {0, 0, grid.x + 40, grid.y + 40},
                       b.sprite("022/hold_frame", {grid.x + 40, grid.y + 40}, plat::Color{0.05f, 0.15f, 0.3f, 1}));
  plat::ui::quietText(b, holdObj, "title", {0, grid.y / 2 + 50, 900, 70}, "HOLD & RESPIN", 52);
  // The spins left, in the screen's margin right of the frame.
  const float spinsX = (grid.x / 2 + 20 + l.screen.x / 2) / 2;
  plat::ui::quietText(b, holdObj, "spins_label", {spinsX, 50, v.spinsWidth, 60}, "SPINS LEFT", 36);
  plat::Text* spins =
      plat::ui::quietText(b, holdObj, "spins_left", {spinsX, -20, v.spinsWidth, 90}, std::to_string(kHoldSpins), 72);
  // The cells' frames, under the one-cell reels the machine makes over them.
  const plat::Sprite* cellFrame =
      b.sprite("022/hold_0", l.symbolSize, plat::Color{0.05f, 0.1f, 0.2f, 1}, kCoinLabels[0]);
  for (int i = 0; i < kHoldCells; ++i)
    plat::ui::quietImage(b, holdObj, fmt::format("cell_{}", i),
                         {l.symbolSize.x * static_cast<float>(i % 5 - 2),
                          l.symbolSize.y * static_cast<float>(1 - i / 5), l.symbolSize.x, l.symbolSize.y},
                         cellFrame);
  auto* hold = b.add<S022FreeReelMachine>(holdObj);
  if (plat::TemplateRegistry* t = b.templates()) {
    hold->reelClone.t = t->find(HoldReelPath());
    hold->symbolClone.t = t->find(HoldSymbolPath());
  }
  hold->symbolSize = l.symbolSize;
  hold->spacing = {0, 0};
  hold->reelStripsLength = v.holdStripLength;
  hold->maxSpeed = l.maxSpeed;
  hold->minSpeed = l.minSpeed;
  hold->speed = l.speed;
  hold->bounce = l.bounce;
  hold->stopDuration = v.holdStopDuration;
  hold->win_wait_time = v.holdWinWait;
  if (hold->reelStripsLength < hold->MinReelStripsLength()) {
    plat::Log::Error(fmt::format("Prefab/022: the hold machine's 'reelStripsLength' {} is below {}",
                                 hold->reelStripsLength, hold->MinReelStripsLength()));
    return false;
  }
  hold->reelMacine = &reels;
  hold->uiInformation = reels.uiInformation.get();
  hold->free_ui_win = reels.free_ui_win.get();
  reels.freeReelMachine = hold;
  slot.freeReelMachine = hold;

  // The pick, over the grid.
  plat::GameObject* panel = b.child(root, "select_obj", {0, l.reelsY, 0}, {1200, 500}, false);
  panel->transform().SetSiblingIndex(after + 1);
  plat::ui::quietImage(b, panel, "bg", {0, 0, 1200, 500},
                       b.sprite("022/pick_bg", {1200, 500}, plat::Color{0.1f, 0.05f, 0.25f, 0.95f}));
  plat::ui::quietText(b, panel, "title", {0, 180, 1000, 70}, "FULL GRID! PICK ONE", 52);
  for (int k = 0; k < 3; ++k) {
    const float x = v.pickButtonX * static_cast<float>(k - 1);
    plat::Button* button =
        plat::ui::button(b, panel, fmt::format("btn_pick_{}", k), {x, -30, v.pickButton.x, v.pickButton.y}, "",
                         b.sprite("022/pick_button", v.pickButton, plat::Color{0.85f, 0.6f, 0.1f, 1}));
    button->disabledColor = plat::Color::white();
    hold->arr_bonus_btn.emplace_back(button);
    hold->arr_bonus_text.emplace_back(
        plat::ui::quietText(b, &button->gameObject(), "text", {0, 0, v.pickButton.x, 90}, "?", 64));
  }
  hold->select_obj = panel;
  hold->spins_text = spins;
  return true;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  const video::VideoLayout& l = TheLayout();
  for (size_t i = 0; i < kBlankCounts.size(); ++i)
    if (kBlankCounts[i] < 0 || kBlankCounts[i] >= kStripLength || kBlankCounts[i] >= l.stripLength) {
      plat::Log::Error(
          fmt::format("Prefab/022: reel {} field 'blank_count' is {}; it must lie in 0 .. {} and below the "
                      "filler length {}",
                      i + 1, kBlankCounts[i], kStripLength - 1, l.stripLength));
      return nullptr;
    }
  const video::VideoParts parts = video::PartsOf<S022, S022ReelMachine, S022UIInformation, S022UIWin, S022PayTable,
                                                 VideoWildMachine, VideoFreeCounter, S022ReelLineEffect>();
  plat::GameObject* root = video::BuildVideoMachine(b, l, parts);
  auto* slot = root->GetComponent<S022>();
  auto* reels = root->GetComponentInChildren<S022ReelMachine>(true);
  if (!slot || !reels) return root;
  reels->blankCounts = kBlankCounts;
  if (!AddHoldGame(b, root, *slot, *reels)) return nullptr;
  // The pays in multiples of the total bet are longer than line-bet multiples: one row each.
  if (auto* table = root->GetComponentInChildren<S022PayTable>(true))
    for (const auto& row : table->pay_rows)
      if (plat::Text* text = row.get()) text->fontSize = Values{}.payRowSize;
  return root;
}

// A hold reel: one cell seen through its own window, so that the cells passing over and under it
// stay out of the neighbouring cells.
plat::GameObject* BuildHoldReel(plat::Builder& b) {
  plat::GameObject* root = b.root("FreeReel", TheLayout().symbolSize);
  b.add<plat::Mask>(root)->showMaskGraphic = false;
  b.add<S022FreeReel>(root);
  return root;
}

plat::GameObject* BuildHoldSymbol(plat::Builder& b) {
  const video::VideoLayout& l = TheLayout();
  plat::GameObject* root = b.root("FreeSymbol", l.symbolSize);
  S022Symbol* symbol = b.add<S022Symbol>(root);
  for (int k = 0; k < kHoldPictures; ++k) {
    const plat::Sprite* sprite =
        b.sprite(fmt::format("022/hold_{}", k), l.symbolSize,
                 k == 0 ? plat::Color{0.05f, 0.1f, 0.2f, 1} : plat::Color{0.9f, 0.7f, 0.1f, 1}, kCoinLabels[k]);
    plat::Image* img =
        plat::ui::quietImage(b, root, fmt::format("Hold_{}", k), {0, 0, l.symbolSize.x, l.symbolSize.y}, sprite);
    if (k == 0) img->setEnabled(false);
    plat::ui::animator(b, &img->gameObject(), fmt::format("{}Symbol", l.art));
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

}  // namespace
}  // namespace s022

void RegisterS022(plat::Registries& registries) {
  video::RegisterMemberTemplates<S022Reel, S022Symbol, VideoWildSymbol, &s022::TheLayout>(registries);
  registries.templates.add(s022::HoldReelPath(), &s022::BuildHoldReel);
  registries.templates.add(s022::HoldSymbolPath(), &s022::BuildHoldSymbol);
  registries.templates.add(s022::TheLayout().path, &s022::BuildMachine);
  s022::RegisterMaths();
}
