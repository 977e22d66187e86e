// The big-win overlay's timeline on the engine's controlled clock (1/64 s frames).
#include <gtest/gtest.h>

#include <optional>

#include "core/tests/gui_fixture.h"
#include "plat/time.h"

namespace gui_test {
namespace {

// A double-up game that keeps the callback until the test leaves it.
class FakeDoubleUp : public plat::Component, public IDoubleUpStarter {
 public:
  void StartDoubleUp(uint64_t chip, plat::Action cb) override {
    stake = chip;
    callback = std::move(cb);
  }
  uint64_t stake = 0;
  plat::Action callback;
};

class WinOverlayTest : public GuiFixture {
 protected:
  // The overlay array starts at the win type with value 3, which maps to index 0. A type below 3
  // would turn negative and wrap to a huge index in the cast, so pass only types that have an
  // overlay.
  UIWin* Overlay(WinType t) { return gui->arr_ui_win_popup[static_cast<size_t>(static_cast<int>(t) - 3)].get(); }
  bool Shown(WinType t) { return Overlay(t)->gameObject().activeSelf(); }
  // Runs frames until `until` seconds after `start`.
  void RunTo(float start, float until) {
    while (plat::Time::time() - start < until) step();
  }
};

TEST_F(WinOverlayTest, TimelineOfCountSkipOfferAndAutomaticCollect) {
  struct Case {
    const char* what;
    WinType type;
    bool freeGamesPending;
    std::optional<float> skipAt;  // seconds after opening
    bool offered;
    float collectAt;  // seconds after opening
  };
  // collectAt is the end of the count plus the wait, which is 3 s when double-up is offered and 1
  // s otherwise. A skip at 3 s gives 3 + 3 = 6, a BigWin left to count gives 58 + 3 = 61, and a
  // Jackpot gives 60 + 1 = 61.
  const std::vector<Case> cases = {
      {"big win skipped at 3 s: offer, collect 3 s later", WinType::BigWin, false, 3.0f, true, 6.0f},
      {"big win counted out: offer, collect 3 s after 58 s", WinType::BigWin, false, std::nullopt, true, 61.0f},
      {"jackpot counted out: no offer, collect 1 s after 60 s", WinType::Jackpot, false, std::nullopt, false, 61.0f},
      {"mega win during free games skipped: no offer", WinType::MegaBigWin, true, 3.0f, false, 4.0f},
      {"super win skipped at its unlock", WinType::SuperBigWin, false, 3.75f, true, 6.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is written for each case because it outlives the overlay; left set by the mega win,
    // it would withhold the offer from the case after it.
    slotInfo().IsRemainFreeGames = c.freeGamesPending;
    int collected = 0;
    const float start = plat::Time::time();
    gui->ShowWinPopup(
        c.type, 1'000'000, "", [&] { ++collected; }, false);
    UIWin* win = Overlay(c.type);
    ASSERT_TRUE(Shown(c.type));
    if (c.skipAt) {
      RunTo(start, *c.skipAt);
      ASSERT_TRUE(win->btn_skip->interactable);
      win->WinCountSkip();
      EXPECT_EQ(win->textWinChip->text, "1,000,000");
      EXPECT_FALSE(win->btn_skip->interactable);
      // A skip locks the button but leaves it visible, unlike a count that runs to its end, which
      // hides it.
      EXPECT_TRUE(win->btn_skip->gameObject().activeSelf());
    }
    // The margin of 0.05 s is a little over three 1/64 s frames, so the collect is pinned to a few
    // frames around the expected time.
    RunTo(start, c.collectAt - 0.05f);
    EXPECT_EQ(collected, 0);
    EXPECT_TRUE(Shown(c.type));
    EXPECT_EQ(win->textWinChip->text, "1,000,000");
    EXPECT_EQ(win->skip_wait_time, c.offered ? 3.0f : 1.0f);
    EXPECT_EQ(win->gameObject().transform().Find("btn_doubleup")->gameObject().activeSelf(), c.offered);
    RunTo(start, c.collectAt + 0.05f);
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(Shown(c.type));
    EXPECT_FALSE(gui->IsPopup());
    seconds(2.0f);
    EXPECT_EQ(collected, 1) << "the follow-up runs exactly once";
  }
}

TEST_F(WinOverlayTest, SkipUnlocksAfterTheFirstDelayPlusTheTiersDelay) {
  struct Case {
    WinType type;
    float unlock;
  };
  const std::vector<Case> cases = {
      {WinType::BigWin, 2.5f}, {WinType::MegaBigWin, 2.8f}, {WinType::SuperBigWin, 3.7f}, {WinType::Jackpot, 1.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const float start = plat::Time::time();
    gui->ShowWinPopup(c.type, 100, "", nullptr, false);
    UIWin* win = Overlay(c.type);
    RunTo(start, c.unlock - 0.05f);
    EXPECT_FALSE(win->btn_skip->interactable);
    RunTo(start, c.unlock + 0.05f);
    EXPECT_TRUE(win->btn_skip->interactable);
    // Collecting closes this overlay before the next tier opens; the null callback passed above is
    // accepted.
    win->OnClickCollect();
  }
}

TEST_F(WinOverlayTest, CountRisesLinearlyAndSkipButtonReturnsForTheNextWin) {
  const float start = plat::Time::time();
  gui->ShowWinPopup(WinType::BigWin, 1'000'000, "", nullptr, false);
  UIWin* win = Overlay(WinType::BigWin);
  RunTo(start, 29.0f);
  const uint64_t mid = std::stoull([&] {
    std::string s = win->textWinChip->text;
    std::erase(s, ',');
    return s;
  }());
  // 29 s is half of the 58 s count, hence 500,000. One 1/64 s frame adds about 1,000,000 / 58 / 64
  // = 269, so the tolerance of 1,000 covers between three and four frames.
  EXPECT_NEAR(static_cast<double>(mid), 500'000.0, 1'000.0);
  RunTo(start, 58.1f);
  EXPECT_FALSE(win->btn_skip->gameObject().activeSelf()) << "the natural end hides the skip button";
  win->OnClickCollect();
  step();
  gui->ShowWinPopup(WinType::BigWin, 10, "", nullptr, false);
  // Opening again has to reset the button: hidden by the last count, it is visible once more and
  // stays locked until its delay has passed.
  EXPECT_TRUE(win->btn_skip->gameObject().activeSelf());
  EXPECT_FALSE(win->btn_skip->interactable);
}

TEST_F(WinOverlayTest, CollectBeforeTheAutomaticOneRunsTheCallbackOnce) {
  int collected = 0;
  const float start = plat::Time::time();
  gui->ShowWinPopup(
      WinType::BigWin, 100, "", [&] { ++collected; }, false);
  RunTo(start, 3.0f);
  Overlay(WinType::BigWin)->WinCountSkip();
  Overlay(WinType::BigWin)->OnClickCollect();
  EXPECT_EQ(collected, 1);
  // The skip at 3 s started a wait that would collect at 6 s; running on to 8 s shows that the
  // click ended it.
  seconds(5.0f);
  EXPECT_EQ(collected, 1);
}

TEST_F(WinOverlayTest, DoubleUpPassesTheCallbackOnUntilTheGameIsLeft) {
  // The game has to sit on doubleUp_obj before the click. With it there, the overlay hands over
  // stake and callback and closes; without it the same click collects, as the next test checks.
  auto* game = gui->doubleUp_obj->AddComponent<FakeDoubleUp>();
  int collected = 0;
  const float start = plat::Time::time();
  gui->ShowWinPopup(
      WinType::BigWin, 7'000, "", [&] { ++collected; }, false);
  RunTo(start, 3.0f);
  UIWin* win = Overlay(WinType::BigWin);
  win->WinCountSkip();
  win->OnClickDoubleUp();
  EXPECT_EQ(collected, 0);
  EXPECT_EQ(game->stake, 7'000u);
  EXPECT_TRUE(gui->doubleUp_obj->activeSelf());
  EXPECT_FALSE(Shown(WinType::BigWin));
  seconds(5.0f);
  EXPECT_EQ(collected, 0) << "the overlay no longer collects by itself";
  game->callback();
  EXPECT_EQ(collected, 1);
}

TEST_F(WinOverlayTest, DoubleUpWithoutAGameCollectsTheWin) {
  int collected = 0;
  const float start = plat::Time::time();
  gui->ShowWinPopup(
      WinType::BigWin, 7'000, "", [&] { ++collected; }, false);
  RunTo(start, 3.0f);
  // The click comes without a skip first, while the count is still running.
  Overlay(WinType::BigWin)->OnClickDoubleUp();
  EXPECT_EQ(collected, 1);
  EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(WinOverlayTest, BannerHidesItselfWhenItsClipEnds) {
  gui->ShowNormalWinPopup(12'345, 30);
  EXPECT_EQ(gui->ui_normal_win_popup->textWinChip->text, "12,345");
  EXPECT_TRUE(gui->IsPopup());
  EXPECT_FALSE(gui->popup_bg_img->raycastTarget);
  seconds(1.9f);
  EXPECT_TRUE(gui->IsPopup());
  // The checks at 1.9 s and 2.1 s place the end of the clip at about 2 s.
  seconds(0.2f);
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(WinOverlayTest, LevelUpShowsLevelAndWhatItsCollectPays) {
  me().Level = 12;
  me().LevelUpBonusList = {1'000, 2'500'000};
  int collected = 0;
  gui->ShowLevelUpPopup([&] { ++collected; });
  EXPECT_EQ(gui->ui_levelUp_popup->level_text->text, "12");
  // Two levels in one spin: the collect pays both bonuses, and the overlay shows them together.
  EXPECT_EQ(gui->ui_levelUp_popup->bonus_chip_text->text, "2,501,000");
  gui->ui_levelUp_popup->OnClickCollect();
  // The second click comes after the popup has closed and must not run the callback again.
  gui->ui_levelUp_popup->OnClickCollect();
  EXPECT_EQ(collected, 1);
  EXPECT_FALSE(gui->IsPopup());
}

}  // namespace
}  // namespace gui_test
