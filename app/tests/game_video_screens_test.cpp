// What each video machine shows around its reels. A big win: collected, its lines stand beside the
// bar's win; taken into the double-up, won once and collected, back in the machine after the
// loading screen no line of the win it replaced is drawn, the bar's win is what the spin paid, and
// the next spin runs. The player's badge: the avatar whole on screen, the experience bar clear of
// the level's digits; no control drawn over another. The pay table over the meters and its titles inside
// its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/GUIManager.h"
#include "core/Util.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIPayTable.h"
#include "engine/ui/UIUserInfo.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "plat/render.h"
#include "support/RectIn.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "video_game_fixture.h"

namespace {

class VideoDoubleUpTest : public VideoGameTest<VideoSlot, VideoReelMachine>, public ::testing::WithParamInterface<int> {
 protected:
  VideoDoubleUpTest() : VideoGameTest(GetParam(), 5'000'000) {}

  plat::GameObject* Find(const std::string& path) { return player.driver().find(path); }
  bool Active(const std::string& path) {
    plat::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  // The test panel's big win pressed, and its overlay once shown (null, with why, otherwise).
  UIWin* PressForABigWin(std::string& why) {
    GUIManager* gui = GUIManager::Existing();
    if (!gui) return nullptr;
    machine->is_win_cheat = true;
    machine->win_cheat = WinType::BigWin;
    if (!player.PressSpin(why)) return nullptr;
    UIWin* bigWin = gui->arr_ui_win_popup[0].get();
    if (!player.driver().waitUntil([&] { return bigWin->gameObject().activeInHierarchy(); }, 30.0f)) {
      why = "no big win";
      return nullptr;
    }
    return bigWin;
  }
  int LinesDrawn() {
    int n = 0;
    if (const PayLinesPool* pool = reels->GetPayLinesPool())
      for (const plat::Renderer* line : pool->gameObject().GetComponentsInChildren<plat::Renderer>())
        if (line->gameObject().activeInHierarchy()) ++n;
    return n;
  }
};

TEST_P(VideoDoubleUpTest, BackFromTheDoubleUpNoLineOfTheSpinBeforeIsDrawn) {
  GUIManager* gui = GUIManager::Existing();
  std::string why;
  UIWin* bigWin = PressForABigWin(why);
  ASSERT_NE(bigWin, nullptr) << why;
  const std::string path = plat::testing::GameDriver::PathOf(&bigWin->gameObject());
  ASSERT_TRUE(player.driver().waitUntil([&] { return bigWin->btn_skip->interactable; }, 10.0f));
  ASSERT_TRUE(player.driver().click(path + "/btn_skip").invoked);
  ASSERT_TRUE(player.driver().waitUntil([&] { return Active(path + "/btn_doubleup"); }, 15.0f)) << "no offer";
  ASSERT_TRUE(player.driver().click(path + "/btn_doubleup").invoked);
  const uint64_t won = info().WinTotalPayout;
  auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(player.driver().waitUntil([&] { return game->is_check; }, 15.0f));
  const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
  ASSERT_TRUE(player.driver().click(black ? "**/btn_black" : "**/btn_red").invoked);
  ASSERT_TRUE(player.driver().waitUntil([&] { return Active("**/win_popup/content/btn_collect"); }, 15.0f));
  ASSERT_TRUE(player.driver().click("**/win_popup/content/btn_collect").invoked);
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        const plat::GameObject* loading = gui->ui_loading ? gui->ui_loading->etc_obj.get() : nullptr;
        return !game->IsPlaying() && !gui->IsPopup() && player.Idle() && !(loading && loading->activeInHierarchy());
      },
      30.0f));
  EXPECT_EQ(reels->uiInformation->win_text->text,
            Util::ShortFormatNumber(2 * won, VideoUIInformation::kLength, false, true, true))
      << "the bar shows what the spin paid: the win doubled";
  EXPECT_EQ(LinesDrawn(), 0) << "pay lines of the spin before drawn over the machine";
  EXPECT_TRUE(player.Spin(why).has_value()) << why;
}

TEST_P(VideoDoubleUpTest, CollectedTheBarShowsTheWinBesideItsLines) {
  GUIManager* gui = GUIManager::Existing();
  std::string why;
  UIWin* bigWin = PressForABigWin(why);
  ASSERT_NE(bigWin, nullptr) << why;
  const uint64_t won = info().WinTotalPayout;
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return !gui->IsPopup() && player.Idle();
      },
      90.0f));
  EXPECT_GT(LinesDrawn(), 0) << "the win's lines stand";
  EXPECT_EQ(reels->uiInformation->win_text->text,
            Util::ShortFormatNumber(won, VideoUIInformation::kLength, false, true, true));
}

using slot_test::RectIn;

class VideoBadgeTest : public VideoGameTest<VideoSlot, VideoReelMachine>, public ::testing::WithParamInterface<int> {
 protected:
  VideoBadgeTest() : VideoGameTest(GetParam(), 5'000'000) {}
};

TEST_P(VideoBadgeTest, TheAvatarIsWholeOnScreenAndTheBarClearsTheLevel) {
  const UIUserInfo* badge = machine->uiButton->uiUserInfo.get();
  ASSERT_NE(badge, nullptr);
  const plat::Transform& root = machine->transform();
  const plat::Rect screen = plat::Rect::MinMaxRect(-960, -540, 960, 540);
  const plat::Rect pic = RectIn(*badge->picImage, root);
  const plat::Rect level = RectIn(*badge->textLevel, root);
  const plat::Rect bar = RectIn(*badge->guageImage, root);
  EXPECT_GE(pic.xMin(), screen.xMin()) << "the avatar cut by the screen's edge";
  EXPECT_LE(pic.yMax(), screen.yMax());
  EXPECT_GE(pic.yMin(), screen.yMin());
  EXPECT_TRUE(bar.yMax() <= level.yMin() || bar.yMin() >= level.yMax() || bar.xMin() >= level.xMax() ||
              bar.xMax() <= level.xMin())
      << "the experience bar over the level's digits";
  EXPECT_LE(pic.xMax(), level.xMin() + 1) << "the avatar over the digits";
}

// Entered and idle, no two controls drawn on the machine's screen overlap: a press near the edge of
// one could reach the other, and the one drawn under is cut.
TEST_P(VideoBadgeTest, NoControlDrawnOnTheScreenStandsOverAnother) {
  const plat::Transform& root = machine->transform();
  std::vector<std::pair<const plat::Button*, plat::Rect>> drawn;
  for (const plat::Button* button : machine->gameObject().GetComponentsInChildren<plat::Button>())
    if (button->gameObject().activeInHierarchy()) drawn.emplace_back(button, RectIn(*button, root));
  std::string names;
  for (const auto& [button, rect] : drawn) names += " " + button->gameObject().name;
  ASSERT_GE(drawn.size(), 8u) << "seven information buttons and SPIN at least:" << names;
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const plat::Rect& a = drawn[i].second;
      const plat::Rect& b = drawn[j].second;
      EXPECT_FALSE(a.Overlaps(b)) << plat::testing::GameDriver::PathOf(&drawn[i].first->gameObject()) << " over "
                                  << plat::testing::GameDriver::PathOf(&drawn[j].first->gameObject());
    }
}

// The pay table, a popup over the bar: every meter's caption and figure stand under it (none is
// left showing beside it), and every page's title stands inside its frame.
class VideoPayTableTest : public VideoGameTest<VideoSlot, VideoReelMachine>, public ::testing::WithParamInterface<int> {
 protected:
  VideoPayTableTest() : VideoGameTest(GetParam(), 5'000'000) {}
};

bool Inside(const plat::Rect& in, const plat::Rect& out) {
  return in.xMin() >= out.xMin() && in.xMax() <= out.xMax() && in.yMin() >= out.yMin() && in.yMax() <= out.yMax();
}

TEST_P(VideoPayTableTest, CoversEachMeterWholeOrNotAtAllAndHoldsItsTitles) {
  machine->OnClickInfoButton();
  player.driver().seconds(0.5f);
  const plat::GameObject* table = machine->paytable_obj.get();
  ASSERT_TRUE(table && table->activeInHierarchy()) << "the pay table did not open";
  const plat::Transform& root = machine->transform();
  const plat::Rect frame = RectIn(table->transform(), root);
  const plat::Transform& numbers = machine->uiNumber->transform();
  int meters = 0;
  for (const char* name : {"Line", "Bet", "TotalBet", "Credits"}) {
    const plat::Transform* figure = numbers.Find(name);
    const plat::Transform* caption = numbers.Find(std::string(name) + "_label");
    if (!figure || !caption) continue;
    ++meters;
    EXPECT_TRUE(Inside(RectIn(*figure, root), frame)) << name << "'s figure is not under the pay table";
    EXPECT_TRUE(Inside(RectIn(*caption, root), frame)) << name << "'s caption is not under the pay table";
  }
  EXPECT_EQ(meters, 4) << "the meters are not where the check looks";
  const UIPayTable* pages = table->GetComponent<UIPayTable>();
  ASSERT_NE(pages, nullptr);
  ASSERT_FALSE(pages->arr_title_page.empty());
  for (const auto& title : pages->arr_title_page)
    EXPECT_TRUE(Inside(RectIn(title->transform(), root), frame)) << title->name << " crosses the frame's border";
}

INSTANTIATE_TEST_SUITE_P(Machines, VideoPayTableTest, ::testing::Values(11, 13, 16, 17, 21, 22),
                         [](const ::testing::TestParamInfo<int>& p) { return "S0" + std::to_string(p.param); });

INSTANTIATE_TEST_SUITE_P(Machines, VideoBadgeTest, ::testing::Values(11, 13, 16, 17, 21, 22),
                         [](const ::testing::TestParamInfo<int>& p) { return "S0" + std::to_string(p.param); });

// S022's wins are all shown by the banner: it has no big-win overlay to offer the double-up.
INSTANTIATE_TEST_SUITE_P(Machines, VideoDoubleUpTest, ::testing::Values(11, 13, 16, 17, 21),
                         [](const ::testing::TestParamInfo<int>& p) { return "S0" + std::to_string(p.param); });

}  // namespace
