// Every video machine's base-game small win: the WIN bar and CREDIT count it up together, and in no
// frame has CREDIT risen by more than the bar shows won; both end at the win and the chips.
#include <gtest/gtest.h>

#include <string>

#include "core/Util.h"
#include "engine/ui/UINumber.h"
#include "every_machine.h"
#include "VideoViews.h"
#include "video_game_fixture.h"

namespace {

std::string Name(const ::testing::TestParamInfo<int>& p) { return "S0" + std::to_string(p.param); }

class VideoBaseWinCountTest : public VideoGameTest<VideoSlot, VideoReelMachine>,
                              public ::testing::WithParamInterface<int> {
 protected:
  VideoBaseWinCountTest() : VideoGameTest(GetParam(), 50'000'000) {}

  int64_t Credit() const { return every_machine::Digits(machine->uiNumber->textCredits->text); }
  int64_t BarWin() const { return every_machine::Digits(reels->uiInformation->win_text->text); }
};

TEST_P(VideoBaseWinCountTest, CreditNeverRisesAheadOfTheWinBar) {
  const VideoUIInformation* bar = reels->uiInformation.get();
  ASSERT_NE(bar, nullptr);
  for (int spin = 0; spin < 60; ++spin) {
    std::string why;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    const int64_t creditAtStake = Credit();
    int counted = 0;
    std::string ahead;
    ASSERT_TRUE(player.driver().waitUntil(
        [&] {
          if (bar->isSpinWin && !info().IsRemainFreeGames) {
            ++counted;
            if (ahead.empty() && Credit() - creditAtStake > BarWin())
              ahead = "at frame " + std::to_string(counted) + " the bar shows " + std::to_string(BarWin()) +
                      " and CREDIT has risen by " + std::to_string(Credit() - creditAtStake);
          }
          player.AnswerOnce();
          return !info().IsRemainFreeGames && !info().IsRemainBonusGames && player.Idle();
        },
        400.0f))
        << "spin " << spin << " did not end";
    const SpinOutcome& last = LastSpin();
    // A small win of the base game alone: no feature, no big-win overlay.
    if (counted < 30 || !last.features.empty() || last.won == 0) continue;
    EXPECT_EQ(ahead, "") << "spin " << spin << " won " << last.won;
    EXPECT_EQ(BarWin(), static_cast<int64_t>(last.won));
    EXPECT_EQ(Credit(), static_cast<int64_t>(me().Chip));
    return;
  }
  FAIL() << "no small base-game win in 60 spins";
}

INSTANTIATE_TEST_SUITE_P(Machines, VideoBaseWinCountTest, ::testing::Values(11, 13, 16, 17, 21, 22), &Name);

}  // namespace
