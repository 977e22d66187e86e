#include "lobby/title/TitleSlotTemplate.h"

#include <string>

#include <fmt/format.h>

#include "lobby/title/TitleReel.h"
#include "lobby/title/TitleReelMachine.h"
#include "lobby/title/TitleSlot.h"
#include "lobby/title/TitleSymbol.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace {

constexpr int kRows = 3;
constexpr plat::Vec2 kCell{200, 180};
// The cells of a reel touch vertically: the strip's wrap distance is exactly its cells' height.
constexpr plat::Vec2 kSpacing{16, 0};
constexpr plat::Vec2 kScreen{1920, 1080};
const char* const kSymbolLabels[TitleSlot::kNormalSymbols] = {"CROWN", "PEARL", "WAVE"};
const plat::Color kSymbolColours[TitleSlot::kNormalSymbols] = {
    {0.93f, 0.74f, 0.20f}, {0.86f, 0.88f, 0.95f}, {0.16f, 0.55f, 0.85f}};

plat::GameObject* BuildTitleSlotFive(plat::Builder& b) { return BuildTitleSlot(b, 5); }

}  // namespace

plat::GameObject* BuildTitleSlot(plat::Builder& b, int reelCols) {
  plat::GameObject* root = b.root("Title_Slot", kScreen);
  TitleSlot* slot = b.add<TitleSlot>(root);

  const float pitchX = kCell.x + kSpacing.x;
  const float windowWidth = pitchX * static_cast<float>(reelCols) - kSpacing.x;
  const float windowHeight = kCell.y * static_cast<float>(kRows);
  const plat::Vec3 machinePos{0, -40, 0};

  plat::ui::image(
      b, root, "frame", {machinePos.x, machinePos.y, windowWidth + 48, windowHeight + 48},
      b.sprite("Title/reel_frame", {windowWidth + 48, windowHeight + 48}, plat::Color{0.08f, 0.12f, 0.22f}));

  // The reels are the machine's only children, in reel order; the mask hides the hidden slots.
  plat::GameObject* machineObj = b.child(root, "ReelMachine", machinePos, {windowWidth, windowHeight});
  b.add<plat::Mask>(machineObj)->showMaskGraphic = false;
  TitleReelMachine* machine = b.add<TitleReelMachine>(machineObj);
  machine->reelRows = kRows;
  machine->reelCols = reelCols;
  machine->symbolSize = kCell;
  machine->spacing = kSpacing;
  machine->reelStripsLength = 20;
  // Per-frame speeds in units of 1/50 s: up by 5 to 50 while spinning, down to 20 while stopping.
  machine->maxSpeed = 50;
  machine->minSpeed = 20;
  machine->speed = 5;
  machine->bounce = 30;
  // Reel 0 turns 1.5 s; each following reel starts 0.7 s later and is released 0.7 s after the
  // one before it, so every reel turns for about 1.5 s and they land at an even beat.
  machine->spinDuration = 1.5f;
  machine->stopDuration = 0.7f;
  slot->reelMachine = machine;

  for (int i = 0; i < reelCols; ++i) {
    plat::GameObject* reelObj = b.child(machineObj, fmt::format("Reel{}", i + 1));
    b.add<TitleReel>(reelObj);
    for (int j = 0; j < kRows + 2; ++j) {
      plat::GameObject* cellObj = b.child(reelObj, fmt::format("Symbol{}", j + 1), {}, kCell);
      TitleSymbol* cell = b.add<TitleSymbol>(cellObj);
      for (int s = 0; s < TitleSlot::kNormalSymbols; ++s) {
        const plat::Sprite* sprite =
            b.sprite(fmt::format("Title/symbol_{}", s), kCell, kSymbolColours[s], kSymbolLabels[s]);
        plat::Image* picture =
            plat::ui::image(b, cellObj, fmt::format("Symbol_{}", s), {0, 0, kCell.x, kCell.y}, sprite);
        cell->arrGoSymbols.emplace_back(&picture->gameObject());
      }
    }
  }

  // A glow over each reel while it turns, over the reels and under the logo.
  plat::GameObject* effects = b.child(root, "ReelLineEffects", machinePos);
  const plat::Sprite* glow =
      b.sprite("Title/reel_line_effect", {kCell.x, windowHeight}, plat::Color{1, 1, 0.8f, 0.35f});
  for (int i = 0; i < reelCols; ++i) {
    const float x = -windowWidth * 0.5f + kCell.x * 0.5f + pitchX * static_cast<float>(i);
    plat::Image* effect =
        plat::ui::image(b, effects, fmt::format("reelLine_effect_{}", i + 1), {x, 0, kCell.x, windowHeight}, glow);
    effect->gameObject().SetActive(false);
    machine->arr_reelLine_effect.emplace_back(&effect->gameObject());
  }

  plat::Image* logo =
      plat::ui::image(b, root, "gamelogo_obj", {0, 390, 900, 200},
                      b.sprite("Title/gamelogo", {900, 200}, plat::Color{0.10f, 0.30f, 0.60f}, "TIDECROWN"));
  logo->gameObject().SetActive(false);
  machine->gamelogo_obj = &logo->gameObject();

  // The extras: sparkles beside the logo and the tag line under the reels.
  plat::GameObject* etc = b.child(root, "etc", {}, kScreen, false);
  const plat::Sprite* sparkle = b.sprite("Title/sparkle", {120, 120}, plat::Color{1, 0.95f, 0.6f}, "*");
  plat::ui::image(b, etc, "sparkle_left", {-560, 390, 120, 120}, sparkle);
  plat::ui::image(b, etc, "sparkle_right", {560, 390, 120, 120}, sparkle);
  plat::ui::text(b, etc, "txt_tagline", {0, -372, 900, 44}, "Riches of the tide", 36);
  machine->etc = etc;
  return root;
}

void RegisterTitleSlot(plat::Registries& registries) { registries.templates.add(kTitleSlotPath, &BuildTitleSlotFive); }
