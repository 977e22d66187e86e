// S002 played from the lobby: the opening block, and free games that end in the double-up offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "engine/paylines/PayLineMesh.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "S002.h"
#include "s002_fixture.h"
#include "plat/object.h"
#include "plat/video.h"

namespace {

class S002Test : public s002_test::S002Fixture {
 protected:
  void Press() { SpinButton()->onClick.Invoke(); }
};

TEST_F(S002Test, OpensOnItsWindowAndPressesWaitOutTheSevenSecondOpening) {
  ASSERT_NE(machine, nullptr);
  // Before the first stop a reel shows its cells 1 to 3.
  std::vector<int> middle;
  for (int r = 0; r < 5; ++r) {
    const Reel* reel = reels->GetReel(r);
    ASSERT_NE(reel, nullptr);
    ASSERT_GT(reel->symbolList.size(), 3u);
    middle.push_back(reel->symbolList[2]->Index);
    EXPECT_EQ(reel->symbolList[1]->Index, s002::kOpening[static_cast<size_t>(r)][0]);
  }
  EXPECT_EQ(middle, (std::vector<int>{20, 21, 21, 21, 20})) << "the opening window";
  const uint64_t chips = me->Chip;
  EXPECT_FALSE(info->IsReadyPlay);
  Press();
  step(30);
  EXPECT_EQ(me->Chip, chips) << "a press during the opening took the stake";
  EXPECT_FALSE(engine().RunUntil([&] { return info->IsReadyPlay; }, 6.3f));
  ASSERT_TRUE(WaitReady(1.0f));
  Press();
  EXPECT_EQ(me->Chip, chips - info->TotalBet);
}

// Through the opening only PAYS and the lobby act, so only they are drawn live; once ready the
// profile, shop and BET + are given back, BET - staying greyed at the lowest bet.
TEST_F(S002Test, TheOpeningGreysTheBarButtonsThatWaitForIt) {
  ASSERT_NE(machine, nullptr);
  step(1);
  EXPECT_EQ(LiveInfoButtons(), "pays lobby");
  ASSERT_TRUE(WaitReady(8.0f));
  step(1);
  EXPECT_EQ(LiveInfoButtons(), "profile pays lobby shop bet+");
}

// The pools by the canvas's scale factor: margin, line height, scale and place.
TEST(S002PayLinePools, FollowTheCanvasScaleFactor) {
  struct Case {
    float factor;
    ReelMachine::ScaledPayLines base, free;
  };
  const Case cases[] = {
      {1.0f, {230, 6, 0.5f, std::nullopt}, {200, 6, 0.5f, std::nullopt}},
      {1.2f, {130, 8, 0.5f, plat::Vec2{-240, -120}}, {200, 6, 0.5f, plat::Vec2{-240, -120}}},
      {0.9f, {110, 4, 0.6f, plat::Vec2{-77, -55}}, {200, 6, 0.6f, std::nullopt}},
      {0.8f, {110, 4, 0.6f, plat::Vec2{-77, -55}}, {200, 6, 0.6f, std::nullopt}},
      {0.7f, {130, 4, 0.6f, std::nullopt}, {200, 6, 0.6f, std::nullopt}},
  };
  for (const Case& c : cases) {
    for (const auto& [got, want] : {std::pair{ReelMachine::ScaledPayLinesFor(c.factor), c.base},
                                    std::pair{s002::FreePayLinePool(c.factor), c.free}}) {
      EXPECT_EQ(got.margin, want.margin) << c.factor;
      EXPECT_EQ(got.lineHeight, want.lineHeight) << c.factor;
      EXPECT_EQ(got.scale, want.scale) << c.factor;
      ASSERT_EQ(got.at.has_value(), want.at.has_value()) << c.factor;
      if (got.at) {
        EXPECT_EQ(got.at->x, want.at->x) << c.factor;
        EXPECT_EQ(got.at->y, want.at->y) << c.factor;
      }
    }
  }
}

// As the opening ends the base machine draws ribbons in a half-scale pool that still run through
// the symbols, ending 230 pool units (115 on screen) beyond the last reel's; each free machine
// draws its own pool, left where it is made, and hides its middle reels under the big reel.
TEST_F(S002Test, TheOpeningDrawsHalfScaleRibbonsThroughTheSymbols) {
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(reels->GetPayLinesPool(), nullptr);
  ASSERT_TRUE(WaitReady());
  PayLinesPool* pool = reels->GetPayLinesPool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->lineList.size(), 30u);
  EXPECT_TRUE(pool->dotlineList.empty());
  EXPECT_FLOAT_EQ(pool->transform().localScale.x, 0.5f);
  ASSERT_NE(PayTable::payLines, nullptr);
  const IntGrid& shapes = *PayTable::payLines;
  int straight = 0;
  for (int line = 0; line < shapes.rows(); ++line) {
    const int row = shapes(line, 0);
    bool flat = true;
    for (int reel = 1; reel < 5; ++reel) flat = flat && shapes(line, reel) == row;
    if (!flat) continue;
    ++straight;
    const Symbol* first = reels->VisibleCell(0, row);
    const Symbol* last = reels->VisibleCell(4, row);
    ASSERT_TRUE(first && last);
    const plat::Vec3 a = first->transform().position();
    const plat::Vec3 b = last->transform().position();
    const DrawMeshLine* drawn = pool->GetPayLine(line);
    ASSERT_TRUE(drawn && drawn->mesh && !drawn->mesh->vertices.empty());
    float right = -1e9f;
    for (const plat::Vec3& v : drawn->mesh->vertices) {
      const plat::Vec3 w = drawn->transform().TransformPoint(v);
      EXPECT_NEAR(w.y, a.y, 3.5f) << "line " << line << " leaves its row";
      right = std::max(right, w.x);
    }
    EXPECT_NEAR(right, b.x + 115, 4.0f) << "line " << line << " ends elsewhere";
  }
  EXPECT_EQ(straight, 3) << "the rows' own lines";
  for (int k = 0; k < 3; ++k) {
    StackedReelMachine* m = Free(k);
    ASSERT_NE(m, nullptr);
    const PayLinesPool* free = m->GetPayLinesPool();
    ASSERT_NE(free, nullptr) << "free machine " << k + 1;
    EXPECT_EQ(free->lineList.size(), 30u);
    EXPECT_FLOAT_EQ(free->transform().localScale.x, 0.5f);
    EXPECT_EQ(free->transform().parent(), m->transform().parent()) << "moved to a holder";
    for (int reel = 0; reel < 5; ++reel)
      EXPECT_EQ(m->GetReel(reel)->gameObject().activeSelf(), reel == 0 || reel == 4) << "reel " << reel + 1;
  }
}

// The welcome script's tenth spin gives five free games; their total is in the chips before the
// offer opens, the offer shows it, the game waits for the offer, and "No" ends the free games.
TEST_F(S002Test, FreeGamesEndInTheOfferAndOnlyItsAnswerEndsThem) {
  ASSERT_NE(machine, nullptr);
  me->SetWelcome(true);
  me->SetWelcome_Spin_Count(9);
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  Press();
  // The free symbols across the middle row hold every later reel under the teaser.
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 40.0f)) << "no free games";
  EXPECT_EQ(me->Chip, chips - info->TotalBet) << "the awarding spin costs its stake";
  DoubleUpJoin* offer = nullptr;
  ASSERT_TRUE(engine().RunUntil([&] { return (offer = plat::FindObjectOfType<DoubleUpJoin>()) != nullptr; }, 400.0f))
      << "no offer after the free games";
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_GT(total, 0u) << "the welcome series always wins";
  EXPECT_EQ(offer->winCoin, total);
  EXPECT_EQ(me->Chip, chips - info->TotalBet + total);
  ASSERT_TRUE(engine().RunUntil([&] { return offer->IsOfferOpen(); }, 15.0f));
  // The game waits for the answer.
  step(600);
  EXPECT_FALSE(info->IsInteractable);
  offer->arr_btn[1]->onClick.Invoke();
  ASSERT_TRUE(WaitReady(30.0f)) << "the game did not go on after \"No\"";
  EXPECT_EQ(me->Chip, chips - info->TotalBet + total);
  for (int k = 0; k < 3; ++k)
    EXPECT_NE(Free(k)->GetPayLinesPool(), nullptr) << "free machine " << k + 1 << "'s pool went";
  EXPECT_FALSE(dynamic_cast<S002*>(machine)->free_ending_videoPlayer->gameObject().activeSelf());
}

}  // namespace
