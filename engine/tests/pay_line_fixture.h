#pragma once
// A running engine with the pay-line templates and a grid of bare reels at known places: reel i
// at x = kX0 + kCellW * i, window row r (0 = top) at y = kY0 - kCellH * r, under a parent offset
// by kOffset so the key points must come from world positions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/paylines/PayLineTemplates.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/reels/Reel.h"
#include "engine/reels/Symbol.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "scene_fixture.h"

namespace pay_line_test {

inline constexpr float kCellW = 200;
inline constexpr float kCellH = 100;
inline constexpr plat::Vec3 kOffset{10, 60, 7};

class PayLineFixture : public plat::testing::SceneFixture {
 protected:
  PayLineFixture() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.registerGame = &RegisterPayLinesPool;
    restart(std::move(cfg));
  }

  // Reels of rows + 2 cells each; xs gives the local x of each reel (default: centred columns).
  void BuildReels(int cols, int rows, std::vector<float> xs = {}) {
    plat::GameObject* machine = create("Reels");
    machine->transform().localPosition = kOffset;
    for (int i = 0; i < cols; ++i) {
      const float x =
          xs.empty() ? kCellW * (static_cast<float>(i) - static_cast<float>(cols - 1) / 2) : xs[static_cast<size_t>(i)];
      plat::GameObject* obj = create("Reel", machine);
      Reel* reel = obj->AddComponent<Reel>();
      reel->Init(i, rows);
      // Cell k sits in slot k from the bottom; with the reel showing strip position 0, window row
      // r is cell rows - r.
      for (int k = 0; k < rows + 2; ++k) {
        plat::GameObject* cellObj = create("Symbol", obj);
        cellObj->transform().localPosition = {x, kCellH * (static_cast<float>(k) - static_cast<float>(rows + 1) / 2),
                                              3};
        reel->AddSymbol(cellObj->AddComponent<Symbol>());
      }
      // A spun reel: the pool must reset it to position 0 before reading the rows.
      reel->SetStopSymbolIndex(2);
      reels.emplace_back(reel);
    }
  }

  // World point of window row `row` on reel i, at depth 0.
  plat::Vec3 Cell(int i, int row) const {
    const Reel* reel = reels[static_cast<size_t>(i)].get();
    const int rows = reel->rows();
    const plat::Vec3 local = reel->GetSymbol(rows - row)->transform().localPosition;
    return {local.x + kOffset.x, local.y + kOffset.y, 0};
  }

  PayLinesPool* NewPool() {
    const plat::Template* t = plat::Resources::Load<plat::Template>(paylines::kPoolPath);
    EXPECT_NE(t, nullptr);
    return t ? plat::Instantiate(plat::Prefab<PayLinesPool>{t}) : nullptr;
  }

  std::vector<plat::Ref<Reel>> reels;
};

}  // namespace pay_line_test
