#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "engine/paylines/PayLineTemplates.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/ReelMachine.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/paytable/WinLine.h"
#include "plat/device.h"
#include "plat/resources.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "support/ScaledPayLinesCheck.h"
#include "support/SlotFixture.h"
#include "support/TestMachine.h"

namespace {

void RegisterMachineAndLines(plat::Registries& r) {
  test_machine::RegisterTestMachine(r);
  RegisterPayLinesPool(r);
}

// The 5x3 test machine, set up, with its reel machine drawing the pay lines.
class PayLineMachineTest : public slot_test::SlotFixture {
 protected:
  PayLineMachineTest() : SlotFixture(1.0f / 64.0f, &RegisterMachineAndLines) {
    root = plat::Instantiate(*plat::Resources::Load<plat::Template>(test_machine::kPath));
    machine = root->GetComponent<TestMachine>();
    step(1);
    reels = machine->reelMachine.get();
  }

  std::set<int> Shown(const PayLinesPool& pool) const {
    std::set<int> out;
    for (int i = 0; i < pool.LineCount(); ++i)
      if (pool.transform().GetChild(i)->gameObject().activeSelf()) out.insert(i);
    return out;
  }

  plat::GameObject* root = nullptr;
  TestMachine* machine = nullptr;
  TestReelMachine* reels = nullptr;
};

// Every pay line of the machine is drawn once over its reels: a ribbon per line through the
// centres of the cells of the line's rows, hidden until shown.
TEST_F(PayLineMachineTest, ReelMachineDrawsOneRibbonPerPayLine) {
  ASSERT_NE(reels, nullptr);
  reels->CreatePayLinesPool(25, -5, 3);
  PayLinesPool* pool = reels->GetPayLinesPool();
  ASSERT_NE(pool, nullptr);
  // In the reel machine's place among the screens, where it stood at the scene's root.
  EXPECT_EQ(pool->transform().parent(), reels->transform().parent());
  EXPECT_EQ(pool->transform().position(), (plat::Vec3{0, 0, -5}));
  ASSERT_EQ(pool->LineCount(), test_machine::kLines);
  const IntGrid& shapes = *PayTable::payLines;
  for (int l = 0; l < test_machine::kLines; ++l) {
    SCOPED_TRACE(l);
    const DrawMeshLine* line = pool->GetPayLine(l);
    EXPECT_FALSE(line->gameObject().activeSelf());
    const plat::Mesh& mesh = *line->mesh;
    ASSERT_EQ(mesh.vertexCount(), 14);
    EXPECT_EQ(mesh.Problem(), "");
    // The left end and the first reel's point sit at the height of the line's cell on reel 0;
    // the right end 25 beyond the last reel's cell.
    const plat::Vec3 first = reels->VisibleCell(0, shapes(l, 0))->transform().position();
    const plat::Vec3 last = reels->VisibleCell(4, shapes(l, 4))->transform().position();
    EXPECT_EQ(mesh.vertices[0], (plat::Vec3{first.x - 25, first.y - 3, 0}));
    EXPECT_EQ(mesh.vertices[2], (plat::Vec3{first.x - 25, first.y + 3, 0}));
    EXPECT_EQ(mesh.vertices[12], (plat::Vec3{last.x + 25, last.y - 3, 0}));
    EXPECT_EQ(mesh.vertices[13], (plat::Vec3{last.x + 25, last.y + 3, 0}));
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The reel machine shows the lines of the spin's wins, all at once or one at a time, and hides them.
TEST_F(PayLineMachineTest, WinLinesShowAndHideTheirPayLines) {
  reels->CreateDotPayLinesPool(25, 20, nullptr, -5);
  PayLinesPool* pool = reels->GetPayLinesPool();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->dotlineList.size(), static_cast<size_t>(test_machine::kLines));
  EXPECT_FALSE(pool->GetDotPayLine(0)->dotList.empty());
  ReelSetInfo& info = *reels->GetReelSetInfo();
  info.winLineList = {WinLine(2, 3, 5, 0), WinLine(6, 5, 20, 0)};
  reels->ShowAllWinLineAndSymbol();
  EXPECT_EQ(Shown(*pool), (std::set<int>{2, 6}));
  reels->ResetWinLinesAndSymbols();
  EXPECT_EQ(Shown(*pool), (std::set<int>{}));
  reels->ShowOneWinLineAndSymbol(0);
  EXPECT_EQ(Shown(*pool), (std::set<int>{2}));
  reels->ShowOneWinLineAndSymbol(1);
  EXPECT_EQ(Shown(*pool), (std::set<int>{6}));
  info.WinLineCount = 1;
  reels->PaylineReset();
  EXPECT_EQ(Shown(*pool), (std::set<int>{}));
  EXPECT_EQ(info.WinLineCount, 0);
  EXPECT_EQ(pool->oldIndex, -1);
}

// A second drawer replaces the first; the drawer leaves with the machine.
TEST_F(PayLineMachineTest, DrawerIsReplacedAndDestroyedWithTheMachine) {
  reels->CreatePayLinesPool(25, -5, 3);
  plat::Ref<PayLinesPool> first = reels->GetPayLinesPool();
  reels->CreateOneColorPayLinesPool(plat::Color::red(), 25, -5, 3);
  plat::Ref<PayLinesPool> second = reels->GetPayLinesPool();
  step(1);
  EXPECT_EQ(first.get(), nullptr);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_EQ(second->GetPayLine(8)->meshRenderer->material->color, plat::Color::red());
  plat::Destroy(root);
  step(1);
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// A pool sized by the canvas's scale factor, for each size the machines use: scaled and placed
// before its lines are drawn, so that each line still starts at its first cell, less the margin
// times the scale, and is as thick as the line height times the scale; its lines made once.
TEST_F(PayLineMachineTest, ScaledPoolsDrawTheirLinesOnceThroughTheCellsAtEveryScale) {
  struct Case {
    float canvasScaleFactor;
    float scale;
    std::optional<plat::Vec2> at;
  };
  // clang-format off
  const Case cases[] = {
      {1.0f, 0.5f, std::nullopt},
      {1.25f, 0.5f, plat::Vec2{-240, -120}},
      {0.9f, 0.6f, plat::Vec2{-77, -55}},
      {0.8f, 0.6f, plat::Vec2{-77, -55}},
      {0.6f, 0.6f, std::nullopt},
  };
  // clang-format on
  ASSERT_NE(reels, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canvasScaleFactor);
    const ReelMachine::ScaledPayLines size = ReelMachine::ScaledPayLinesFor(c.canvasScaleFactor);
    EXPECT_EQ(size.scale, c.scale);
    ASSERT_EQ(size.at.has_value(), c.at.has_value());
    if (c.at) {
      EXPECT_EQ(size.at->x, c.at->x);
      EXPECT_EQ(size.at->y, c.at->y);
    }
    reels->CreateScaledPayLinesPool(size);
    slot_test::ExpectScaledPayLines(*reels, size, test_machine::kLines);
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// Without being told a size the pool takes the one for the scale factor of the canvas "Canvas",
// and the size for a scale factor of 1 where the scene has no such canvas.
TEST_F(PayLineMachineTest, ScaledPoolFollowsTheSceneCanvas) {
  ASSERT_NE(reels, nullptr);
  reels->CreateScaledPayLinesPool();
  ASSERT_NE(reels->GetPayLinesPool(), nullptr);
  EXPECT_EQ(reels->GetPayLinesPool()->transform().localScale.x, 0.5f) << "no canvas";
  plat::GameObject* canvas = plat::GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>();
  // A reference twice the screen's size: a scale factor of 0.5.
  auto* scaler = canvas->AddComponent<plat::CanvasScaler>();
  scaler->referenceResolution = {2.0f * static_cast<float>(plat::Screen::width()),
                                 2.0f * static_cast<float>(plat::Screen::height())};
  step(1);
  EXPECT_FLOAT_EQ(ReelMachine::CanvasScaleFactor(), 0.5f);
  reels->CreateScaledPayLinesPool();
  ASSERT_NE(reels->GetPayLinesPool(), nullptr);
  EXPECT_EQ(reels->GetPayLinesPool()->transform().localScale.x, 0.6f);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

}  // namespace
