// A player enters S021 from the lobby, spins, wins, plays the free games and the box bonus that
// the choice screen deals, levels up and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "S021.h"
#include "video_game_fixture.h"

namespace {

class S021GameTest : public VideoGameTest<S021, S021ReelMachine> {
 protected:
  S021GameTest() : VideoGameTest(s021::kNumber, 5'000'000) {}
};

TEST_F(S021GameTest, SpinsFreeGamesBoxBonusAndALevelUpAreAllPaidAndSaved) {
  std::string why;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player.Spin(why)) << why;

  // Free games: ten spins pressed by the machine, the total credited, the trigger window shown.
  uint64_t before = me().Chip;
  const uint64_t stake = info().TotalBet;
  PlayFeature(7);
  const SpinOutcome& free = LastSpin();
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(info().FreeGamesCount, 0);
  EXPECT_EQ(me().Chip, before - stake + free.won);
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(reels->VisibleCell(reel, row)->Index, reels->free_win_ReelStript(row, reel));

  // The box bonus: at least the first two picks pay.
  before = me().Chip;
  PlayFeature(2);
  const SpinOutcome& box = LastSpin();
  ASSERT_EQ(box.features.count(std::string(VideoReelMachine::kBoxBonus)), 1u);
  EXPECT_GE(box.wonBy.at(std::string(VideoReelMachine::kBoxBonus)), 2 * stake);
  EXPECT_EQ(me().Chip, before - stake + box.won);
  EXPECT_FALSE(info().IsRemainBonusGames) << "the press sound and the offers come back";

  // A level-up: the experience one short of the next level.
  const int level = me().Level;
  me().Exp = me().MaxExp - 1;
  before = me().Chip;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_GT(me().Level, level);
  EXPECT_GT(LastSpin().levelUpBonus, 0u);
  EXPECT_EQ(me().Chip, before - stake + LastSpin().won + LastSpin().levelUpBonus);

  const uint64_t chips = me().Chip;
  ASSERT_TRUE(player.Leave(why)) << why;
  ExpectSavedAfterRestart(chips);
  EXPECT_EQ(DataManager::Instance()->myInfo->Level, me().Level);
}

}  // namespace
