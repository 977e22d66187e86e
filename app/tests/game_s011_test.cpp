// A player enters S011 from the lobby at its level, spins its strips, plays ten free games whose
// wilds stay on screen until they end, leaves through the loading screen and comes back after a
// restart to the balance saved, with a clean log.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "S011.h"
#include "video_game_fixture.h"

namespace {

class S011GameTest : public VideoGameTest<S011, S011ReelMachine> {
 protected:
  S011GameTest() : VideoGameTest(s011::kNumber, 5'000'000) {}
};

TEST_F(S011GameTest, SpinsAndTenFreeGamesWithStickyWildsArePaidAndSaved) {
  std::string why;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player.Spin(why)) << why;
  const uint64_t stake = info().TotalBet;
  const uint64_t before = me().Chip;
  machine->is_free_cheat = true;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  std::vector<int> shown;
  bool started = false;
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        started = started || info().IsRemainFreeGames;
        if (info().IsRemainFreeGames) {
          const std::vector<int> now = reels->wild_machine->ShownCells();
          // A wild shown stays shown, in the order it came.
          EXPECT_GE(now.size(), shown.size());
          EXPECT_TRUE(
              std::equal(shown.begin(), shown.end(), now.begin(), now.begin() + std::min(now.size(), shown.size())));
          shown = now;
        }
        return started && !info().IsRemainFreeGames && player.Idle();
      },
      300.0f))
      << "the free games did not end";
  const SpinOutcome& free = LastSpin();
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(me().Chip, before - stake + free.won);
  EXPECT_EQ(reels->active_wild_count, static_cast<int>(shown.size()));
  EXPECT_TRUE(reels->wild_machine->ShownCells().empty()) << "the overlay empties at the end";

  const uint64_t chips = me().Chip;
  machine->OnClickLobbyButton();
  player.driver().seconds(3.0f);
  ExpectSavedAfterRestart(chips);
}

}  // namespace
