// The free games of S011, S013 and S017 whose last free spin is a big win, collected: the total panel
// opens while CREDIT still counts that win up. CREDIT counts on with the panel, never risen by
// more than the panel shows, and ends at the chips; SKIP in the count stands CREDIT at the chips
// and the bar's win at the total at once.
#include <gtest/gtest.h>

#include <string>

#include "core/Util.h"
#include "engine/ui/UINumber.h"
#include "every_machine.h"
#include "S011.h"
#include "S017.h"
#include "VideoViews.h"
#include "video_game_fixture.h"

namespace {

struct CountCase {
  int machine;
  bool skip;  // SKIP pressed a few frames into the count
};

std::string Name(const ::testing::TestParamInfo<CountCase>& p) {
  return "S0" + std::to_string(p.param.machine) + (p.param.skip ? "Skipped" : "Counted");
}

class VideoTotalCountTest : public VideoGameTest<VideoSlot, VideoReelMachine>,
                            public ::testing::WithParamInterface<CountCase> {
 protected:
  VideoTotalCountTest() : VideoGameTest(GetParam().machine, 5'000'000) {}

  int64_t Credit() const { return every_machine::Digits(machine->uiNumber->textCredits->text); }
  std::string BarWin() const { return reels->uiInformation->win_text->text; }
  static std::string ShortWin(uint64_t win) {
    return Util::ShortFormatNumber(win, VideoUIInformation::kLength, false, true, true);
  }
};

TEST_P(VideoTotalCountTest, CreditCountsTheLastBigWinOnWithThePanelNeverAheadOfIt) {
  machine->is_free_cheat = true;
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  previous = &plat::ResultRandom::Source();
  plat::ResultRandom::SetSource(&results);
  if (GetParam().machine == s017::kNumber) {
    ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->AnswerPath().empty(); }, 30.0f)) << "no choice";
    results.PushInt(7);  // the free-games face
    player.AnswerOnce();
  }
  // Nine free spins drawn, their big wins collected: the tenth, the last, is a big win.
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return info().IsRemainFreeGames && info().FreeGamesCount == 1;
      },
      200.0f));
  ScriptWildFreeSpin(GetParam().machine);
  ASSERT_TRUE(player.driver().waitUntil([&] { return info().FreeGamesCount == 0 && Overlay() != nullptr; }, 30.0f))
      << "no big win on the last free spin";
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return Overlay() == nullptr;
      },
      15.0f));

  const VideoUIWin* panel = nullptr;
  int64_t creditAtStart = -1;
  int frames = 0;
  std::string ahead;
  bool skipped = false;
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        panel = reels->free_ui_win.get();
        if (!panel || !panel->Showing()) return false;
        if (!panel->isStartNumberEffect) return true;
        const int64_t shown = every_machine::Digits(panel->textWinChip->text);
        if (creditAtStart < 0) creditAtStart = Credit();
        if (ahead.empty() && Credit() - creditAtStart > shown)
          ahead = "at frame " + std::to_string(frames) + " the panel shows " + std::to_string(shown) +
                  " and CREDIT has risen by " + std::to_string(Credit() - creditAtStart);
        if (GetParam().skip && ++frames == 3) {
          panel->btn_skip->onClick.Invoke();
          skipped = true;
          return true;
        }
        if (!GetParam().skip) ++frames;
        return false;
      },
      15.0f))
      << "the total panel did not count";
  EXPECT_LT(creditAtStart, static_cast<int64_t>(me().Chip))
      << "the panel opened with CREDIT's count of the big win already over";
  EXPECT_EQ(ahead, "");
  EXPECT_EQ(GetParam().skip, skipped);
  // Counted out or skipped: CREDIT at the chips and the bar at the total, in that frame.
  EXPECT_EQ(Credit(), static_cast<int64_t>(me().Chip));
  EXPECT_EQ(BarWin(), ShortWin(panel->winChip));
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return !info().IsRemainFreeGames && player.Idle();
      },
      60.0f));
  EXPECT_EQ(Credit(), static_cast<int64_t>(me().Chip));
}

INSTANTIATE_TEST_SUITE_P(Machines, VideoTotalCountTest,
                         ::testing::Values(CountCase{11, false}, CountCase{11, true}, CountCase{13, false},
                                           CountCase{13, true}, CountCase{17, false}, CountCase{17, true}),
                         &Name);

}  // namespace
