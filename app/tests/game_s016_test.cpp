// A player enters S016 from the lobby at its level and watches the door intro, spins behind the
// doors, plays ten free games with wild reels and a box bonus, collects both totals, and leaves
// through the 2 s loading screen; a restart finds the balance saved, with a clean log.
#include <gtest/gtest.h>

#include <string>

#include "S016.h"
#include "video_game_fixture.h"

namespace {

class S016GameTest : public VideoGameTest<S016, S016ReelMachine> {
 protected:
  S016GameTest() : VideoGameTest(s016::kNumber, 5'000'000) {}

  std::string Door(size_t k) const {
    const plat::Animator* a = k < reels->doors.size() ? reels->doors[k].get() : nullptr;
    return a ? std::string(a->CurrentState()) : std::string("no door");
  }
};

TEST_F(S016GameTest, DoorsFreeGamesTheBoxBonusAndTheWayOutKeepEveryChip) {
  std::string why;
  EXPECT_TRUE(info().IsReadyPlay) << "the door intro is over";
  ASSERT_TRUE(player.PressSpin(why)) << why;
  player.driver().frames(1);
  EXPECT_EQ(Door(0), "Reel_door_close");
  ASSERT_TRUE(player.driver().waitUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(player.driver().waitUntil([&] { return reels->IsStoppedAllReels(); }, 20.0f));
  player.driver().frames(2);
  EXPECT_EQ(Door(0), "Reel_door_open");
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return player.Idle();
      },
      60.0f));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(player.Spin(why)) << why;

  uint64_t before = me().Chip;
  uint64_t stake = info().TotalBet;
  const SpinOutcome& free = PlayCheat(&Slot::is_free_cheat);
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(me().Chip, before - stake + free.won);
  EXPECT_EQ(info().FreeGamesCount, 0);

  before = me().Chip;
  stake = info().TotalBet;
  const SpinOutcome& box = PlayCheat(&Slot::is_bonus_cheat);
  ASSERT_EQ(box.features.count(std::string(VideoReelMachine::kBoxBonus)), 1u);
  EXPECT_GE(box.won, 4 * stake) << "the first two boxes pay";
  EXPECT_LE(box.won, 101 * stake);
  EXPECT_EQ(me().Chip, before - stake + box.won);

  const uint64_t chips = me().Chip;
  LeaveThroughTheLoadingScreen();
  EXPECT_EQ(me().Chip, chips);
  ExpectSavedAfterRestart(chips);
}

}  // namespace
