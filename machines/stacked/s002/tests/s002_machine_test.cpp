// S002 played from the lobby: the opening block, and free games that end in the double-up offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/DoubleUpJoin.h"
#include "S002.h"
#include "s002_fixture.h"
#include "plat/object.h"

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
}

}  // namespace
