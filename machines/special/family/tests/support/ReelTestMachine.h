#pragma once
// A reel machine for tests of the family's reels: a grid of reels of a test's reel class over the
// filler strips and the result window a test gives. Spin writes both in the press, as the family's
// machines do, marks the result in place (unless the test holds it back) and starts every reel in
// the next frame; the last reel to stand moves it to Result and counts the report. Registered only
// by tests, as "Prefab/930", with its reel and symbol templates:
//
//   RegisterFn fn = &reel_test::RegisterReelTestMachine<S003Reel>;            // 5 x 3
//   RegisterFn fn = &reel_test::RegisterReelTestMachine<S004Reel, 3, 4, 10>;  // 4 reels of 3
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "engine/reels/Symbol.h"
#include "plat/builder.h"
#include "plat/object.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/time.h"
#include "plat/ui_builder.h"

namespace reel_test {
inline constexpr std::string_view kPath = "Prefab/930";
inline constexpr std::string_view kReelPath = "Prefab/930Reel";
inline constexpr std::string_view kSymbolPath = "Prefab/930Symbol";
inline constexpr int kRows = 3;
inline constexpr int kCols = 5;
inline constexpr int kSymbols = 6;  // symbols 0 .. 5, one picture each
inline constexpr int kStripLength = 8;
inline constexpr plat::Vec2 kCell{200, 170};
}  // namespace reel_test

class ReelTestMachine : public ReelMachine {
 public:
  enum class States { None, Start, Result };

  // The next spin's filler strips [reel, position] (empty: the strips stay) and window [row, reel].
  IntGrid nextStrips;
  IntGrid nextWindow;
  // Whether the press marks the result in place; a test that holds it back calls SetReadyToStopReels.
  bool readyAtPress = true;
  // Reports of the end of a spin, and the frame of the last one.
  int results = 0;
  int resultFrame = -1;

  // The symbol map of the test symbols, then the base set-up without a controller.
  void SetUp(int reelSet) {
    Slot::AddNormalSymbol(reel_test::kSymbols);
    Init(nullptr, reelSet, 0);
    ChangeState(States::None);
  }
  void Spin() override {
    isForcedStopReels = false;
    isReadyToStopReels = false;
    InitReelSymbol(true);
    if (!nextStrips.empty()) reelStrips = nextStrips;
    serverReelStrips = nextWindow;
    if (readyAtPress) SetReadyToStopReels();
    ChangeState(States::Start);
  }
  void OnAllReelsStopped() override {
    ++results;
    resultFrame = plat::Time::frameCount();
    ChangeState(States::Result);
  }

 protected:
  void Update() override {
    if (!EqualsState(States::Start)) return;
    StartSpin();
    ChangeState(States::None);
  }
};

namespace reel_test {

template <class R>
plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<R>(root);
  return root;
}

inline plat::GameObject* BuildSymbol(plat::Builder& b) {
  plat::GameObject* root = b.root("Symbol", kCell);
  Symbol* symbol = b.add<Symbol>(root);
  for (int k = 0; k < kSymbols; ++k) {
    const plat::Sprite* sprite = b.sprite(fmt::format("ReelTest/symbol_{}", k), kCell, std::nullopt, std::to_string(k));
    plat::Image* img = plat::ui::image(b, root, fmt::format("Symbol_{}", k), {0, 0, kCell.x, kCell.y}, sprite);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

template <int Rows, int Cols, int StripLength>
plat::GameObject* BuildMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("ReelTestMachine", {1920, 1080});
  ReelTestMachine* reels = b.add<ReelTestMachine>(root);
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(kReelPath);
    reels->symbolClone.t = t->find(kSymbolPath);
  }
  reels->reelRows = Rows;
  reels->reelCols = Cols;
  reels->symbolSize = kCell;
  reels->spacing = {10, 6};
  reels->reelStripsLength = StripLength;
  return root;
}

// The test machine of `Cols` reels of class R, `Rows` rows, strips of `StripLength`.
template <class R, int Rows = kRows, int Cols = kCols, int StripLength = kStripLength>
void RegisterReelTestMachine(plat::Registries& registries) {
  registries.templates.add(std::string(kReelPath), &BuildReel<R>);
  registries.templates.add(std::string(kSymbolPath), &BuildSymbol);
  registries.templates.add(std::string(kPath), &BuildMachine<Rows, Cols, StripLength>);
}

// The test machine made from its template; null when no test machine is registered.
inline ReelTestMachine* Instantiate() {
  const plat::Template* t = plat::Resources::Load<plat::Template>(kPath);
  plat::GameObject* root = t ? plat::Instantiate(*t) : nullptr;
  return root ? root->GetComponent<ReelTestMachine>() : nullptr;
}

}  // namespace reel_test
