// The free games of the video machines whatever the chips: S017 after its choice and S011 at its
// trigger, entered with no chips, one short of the total bet or with exactly the total bet as the
// free games begin. The first free spin is a big win, collected, and the next free spin follows
// while its credit still counts up: no stake is taken, the chips rise by exactly the free games'
// total, and the saved chips are those in memory; over the total panel no count, no win line, and
// the bar beside it at the total once both have counted.
#include <gtest/gtest.h>

#include <string>

#include "core/GUIManager.h"
#include "core/Util.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/ui/UIWin.h"
#include "plat/render.h"
#include "S011.h"
#include "S017.h"
#include "VideoViews.h"
#include "video_game_fixture.h"

namespace {

struct FreeCase {
  int machine;
  int chips;  // -1: none; 0: one below the total bet; 1: the total bet
};

std::string Name(const ::testing::TestParamInfo<FreeCase>& p) {
  const char* chips = p.param.chips < 0 ? "NoChips" : p.param.chips == 0 ? "OneBelowTheBet" : "TheBet";
  return "S0" + std::to_string(p.param.machine) + chips;
}

class VideoFreeSpinsTest : public VideoGameTest<VideoSlot, VideoReelMachine>,
                           public ::testing::WithParamInterface<FreeCase> {
 protected:
  VideoFreeSpinsTest() : VideoGameTest(GetParam().machine, 5'000'000) {}
};

TEST_P(VideoFreeSpinsTest, TakeNoStakeAndPayExactlyTheirTotalWhateverTheChips) {
  machine->is_free_cheat = true;
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  previous = &plat::ResultRandom::Source();
  if (GetParam().machine == s017::kNumber) {
    ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->AnswerPath().empty(); }, 30.0f)) << "no choice";
    results.PushInt(7);  // the free-games face
    ScriptWildFreeSpin(GetParam().machine);
    plat::ResultRandom::SetSource(&results);
    player.AnswerOnce();
  } else {
    ScriptWildFreeSpin(GetParam().machine);
    plat::ResultRandom::SetSource(&results);
  }
  ASSERT_TRUE(player.driver().waitUntil([&] { return info().IsRemainFreeGames; }, 30.0f));
  const uint64_t chips = GetParam().chips < 0 ? 0 : info().TotalBet - 1 + static_cast<uint64_t>(GetParam().chips);
  me().Chip = chips;
  me().OldChip = chips;
  ASSERT_TRUE(player.driver().waitUntil([&] { return Overlay() != nullptr; }, 30.0f)) << "no big win";
  EXPECT_EQ(info().FreeGamesCount, 9);
  EXPECT_EQ(me().Chip, chips + info().WinTotalPayout) << "credited at its draw, no stake taken";
  // Skipped and collected as a player does.
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return Overlay() == nullptr;
      },
      15.0f));
  ASSERT_TRUE(player.driver().waitUntil([&] { return info().FreeGamesCount < 9; }, 3.0f))
      << "the next free spin while the credit counts up";
  const plat::Transform* frame = machine->transform().Find("reel_frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->gameObject().activeInHierarchy()) << "the free games' reels without their frame";
  // While the total panel shows, no count picture says free spins are left.
  int countsOverTheTotal = 0;
  int linesOverTheTotal = 0;
  int barBesideTheTotal = 0;
  int barChecked = 0;
  int panelFrames = 0;
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        const VideoUIWin* panel = reels->free_ui_win.get();
        if (const VideoFreeCounter* counter = reels->animator.get();
            panel && panel->Showing() && counter && ++panelFrames)
          for (const auto& img : counter->arr_free_count_img)
            if (img && img->gameObject().activeInHierarchy() && img->sprite != counter->arr_free_count_sprites.back())
              ++countsOverTheTotal;
        if (const PayLinesPool* pool = reels->GetPayLinesPool(); pool && panel && panel->Showing())
          for (const plat::Renderer* line : pool->gameObject().GetComponentsInChildren<plat::Renderer>())
            if (line->gameObject().activeInHierarchy()) ++linesOverTheTotal;
        // Once the panel has counted, the bar's win beside it reads the same total.
        if (const VideoUIInformation* bar = reels->uiInformation.get();
            bar && panel && panel->Showing() && !panel->isStartNumberEffect && !bar->isSpinWin)
          if (++barChecked &&
              bar->win_text->text !=
                  Util::ShortFormatNumber(panel->winChip, VideoUIInformation::kLength, false, true, true))
            ++barBesideTheTotal;
        player.AnswerOnce();
        return !info().IsRemainFreeGames && player.Idle();
      },
      300.0f));
  EXPECT_GT(panelFrames, 0) << "the total panel was seen";
  EXPECT_EQ(countsOverTheTotal, 0) << "a count of free spins left over the total panel";
  EXPECT_EQ(linesOverTheTotal, 0) << "win lines drawn through the total panel";
  EXPECT_GT(barChecked, 0) << "the panel and the bar never both stood counted";
  EXPECT_EQ(barBesideTheTotal, 0) << "the bar's win differs from the total beside it";
  const uint64_t total = info().FreeGamesTotalPayout;
  EXPECT_EQ(me().Chip, chips + total) << "the chips rise by exactly the free games' total";
  const uint64_t inMemory = me().Chip;
  plat::ResultRandom::SetSource(previous);
  player.Restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, inMemory) << "saved as in memory";
}

INSTANTIATE_TEST_SUITE_P(Machines, VideoFreeSpinsTest,
                         ::testing::Values(FreeCase{17, -1}, FreeCase{17, 0}, FreeCase{17, 1}, FreeCase{11, -1},
                                           FreeCase{11, 0}, FreeCase{11, 1}),
                         &Name);

}  // namespace
