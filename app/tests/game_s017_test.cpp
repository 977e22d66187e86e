// A player enters S017 from the lobby at its level, spins, plays the free games and the box bonus
// the choice deals (the boxes in their prize class's pictures), holds spin into auto play, leaves
// through the 2 s loading screen and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "S017.h"
#include "video_game_fixture.h"

namespace {

class S017GameTest : public VideoGameTest<S017, S017ReelMachine> {
 protected:
  S017GameTest() : VideoGameTest(s017::kNumber, 50'000'000) {}
};

TEST_F(S017GameTest, FeaturesAutoPlayAndTheWayOutThroughTheLoadingScreenKeepEveryChip) {
  std::string why;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player.Spin(why)) << why;
  const uint64_t stake = info().TotalBet;

  uint64_t before = me().Chip;
  PlayFeature(7);
  const SpinOutcome& free = LastSpin();
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(me().Chip, before - stake + free.won);

  before = me().Chip;
  PlayFeature(2);
  const SpinOutcome& box = LastSpin();
  ASSERT_EQ(box.features.count(std::string(VideoReelMachine::kBoxBonus)), 1u);
  EXPECT_EQ(me().Chip, before - stake + box.won);
  // Every prize is at least the total bet: every prize box shows the third class's pictures.
  const VideoBonusGame& bonus = *reels->bonusGame;
  ASSERT_EQ(bonus.arr_open_box_sprites.size(), 3u);
  for (const auto& b : bonus.arr_select_btn) {
    if (b->multi_text->text.empty() && b->dis_multi_text->text.empty()) continue;  // an empty box
    EXPECT_EQ(b->open_box_img->sprite, bonus.arr_open_box_sprites[2]);
  }

  // Held into auto play, which spins on until the auto button ends it.
  const int64_t spins = DataManager::Instance()->spinLedger.SpinCount();
  machine->OnSpinButtonDown();
  player.driver().seconds(1.3f);
  machine->OnSpinButtonUp();
  EXPECT_TRUE(info().IsAutoPlay);
  // The level-up overlays that come meanwhile are collected as a player does.
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return DataManager::Instance()->spinLedger.SpinCount() >= spins + 3;
      },
      60.0f));
  machine->OnClickAutoButton();
  ASSERT_TRUE(player.driver().waitUntil([&] { return player.Idle(); }, 60.0f));

  const uint64_t chips = me().Chip;
  LeaveThroughTheLoadingScreen();
  ExpectSavedAfterRestart(chips);
}

}  // namespace
