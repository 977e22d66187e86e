/*
 * Builds and drives a small reel machine whose strips and results are set by the test.
 * Registration comes first, then SetUp, then a Spin for each result wanted. Spin loads the data
 * and enters Start, the next Update sets the reels going, and OnAllReelsStopped records the end.
 */
#include "ReelTestMachine.h"

#include <string>

#include <fmt/format.h>

#include "S003Reel.h"
#include "engine/Slot.h"
#include "engine/Symbol.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/time.h"
#include "plat/ui_builder.h"

namespace reel_test {
namespace {

// Shared by the pictures and the machine's symbolSize, so the two stay equal.
constexpr plat::Vec2 kCell{200, 170};

plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<S003Reel>(root);
  return root;
}

plat::GameObject* BuildSymbol(plat::Builder& b) {
  plat::GameObject* root = b.root("Symbol", kCell);
  Symbol* symbol = b.add<Symbol>(root);
  // Pictures are appended in symbol order, so position k in arrGoSymbols is the picture of symbol
  // k.
  for (int k = 0; k < kSymbols; ++k) {
    const plat::Sprite* sprite = b.sprite(fmt::format("ReelTest/symbol_{}", k), kCell, std::nullopt, std::to_string(k));
    plat::Image* img = plat::ui::image(b, root, fmt::format("Symbol_{}", k), {0, 0, kCell.x, kCell.y}, sprite);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("ReelTestMachine", {1920, 1080});
  ReelTestMachine* reels = b.add<ReelTestMachine>(root);
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(kReelPath);
    reels->symbolClone.t = t->find(kSymbolPath);
  }
  reels->reelRows = kRows;
  reels->reelCols = kCols;
  reels->symbolSize = kCell;
  reels->spacing = {10, 6};
  reels->reelStripsLength = kStripLength;
  return root;
}

}  // namespace

void RegisterReelTestMachine(plat::Registries& registries) {
  registries.templates.add(std::string(kReelPath), &BuildReel);
  registries.templates.add(std::string(kSymbolPath), &BuildSymbol);
  registries.templates.add(std::string(kPath), &BuildMachine);
}

}  // namespace reel_test

void ReelTestMachine::SetUp(int reelSet) {
  Slot::AddNormalSymbol(reel_test::kSymbols);
  Init(nullptr, reelSet, 0);
  ChangeState(States::None);
}

void ReelTestMachine::Spin() {
  // Cleared before the new data goes in, or the last spin's ready mark would still hold when
  // readyAtPress is false.
  isForcedStopReels = false;
  isReadyToStopReels = false;
  InitReelSymbol(true);
  if (!nextStrips.empty()) reelStrips = nextStrips;
  serverReelStrips = nextWindow;
  // Comes after the window is written, since it declares that result ready to stop on.
  if (readyAtPress) SetReadyToStopReels();
  ChangeState(States::Start);
}

void ReelTestMachine::Update() {
  if (!EqualsState(States::Start)) return;
  StartSpin();
  // Leaving Start makes this a single start per Spin; the state stays None while the reels turn.
  ChangeState(States::None);
}

void ReelTestMachine::OnAllReelsStopped() {
  ++results;
  resultFrame = plat::Time::frameCount();
  ChangeState(States::Result);
}
