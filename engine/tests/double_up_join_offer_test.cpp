// The double-up offer popup after free games: the win counts up over 5 or 7 s, presses during the
// count do nothing, "yes" hands the kept win and the follow-up to the card double-up, "no" shows
// the win flowing into the credits and the machine continues.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Util.h"
#include "double_up_join_fixture.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "plat/input.h"
#include "plat/time.h"
#include "plat/ui.h"

namespace double_up_join_test {
namespace {

uint64_t Amount(const std::string& figure) {
  std::string digits;
  for (char c : figure)
    if (c != ',') digits += c;
  return digits.empty() ? 0 : std::stoull(digits);
}
std::string Full(uint64_t amount) { return Util::Long_ShortFormatNumber(amount, 16, false, true, true); }

class OfferTest : public JoinFixture {
 protected:
  // Opens the popup as the machine does after its free games; the win is already in the chips.
  DoubleUpJoin* Open(uint64_t win, int flag = 1) {
    auto* popup = dynamic_cast<DoubleUpJoin*>(gui->CreatePopup(kDoubleUpJoinPopup));
    if (!popup) return nullptr;
    plat::Action follow = [this] { ++followUps; };
    popup->Init(PopupParams{std::vector<std::any>{win, follow, flag}});
    return popup;
  }
  // Waits for the appearance to start the count, then for the count to end.
  void CountUp(DoubleUpJoin* popup) {
    ASSERT_TRUE(engine().RunUntil([&] { return popup->isStartNumberEffect; }, 3.0f)) << "the count never started";
    ASSERT_TRUE(engine().RunUntil([&] { return popup->IsOfferOpen(); }, 10.0f)) << "the count never ended";
  }

  int followUps = 0;
};

TEST_F(OfferTest, WinCountsUpForFiveOrSevenSecondsByItsSize) {
  struct Case {
    const char* what;
    uint64_t win;
    int flag;
    float countSeconds;
    float appearSeconds;
    bool videoShown;
  };
  const std::vector<Case> cases = {
      {"one chip below 100,000,000", 99'999'999, 1, 5.0f, 1.0f, true},
      {"100,000,000 counts longer", 100'000'000, 1, 7.0f, 1.0f, true},
      {"a small win, opened without the video part", 12'345, 0, 5.0f, 0.6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me().Chip = 200'000'000;
    const float opened = plat::Time::time();
    DoubleUpJoin* popup = Open(c.win, c.flag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().localPosition.y, 40.0f);
    EXPECT_TRUE(Playing("bgm_freespin_result"));
    EXPECT_EQ(Text(popup->winCoin_text), "");
    ASSERT_TRUE(engine().RunUntil([&] { return popup->isStartNumberEffect; }, 3.0f));
    EXPECT_NEAR(plat::Time::time() - opened, c.appearSeconds, 0.05f);
    EXPECT_EQ(popup->transform().Find("video")->gameObject().activeSelf(), c.videoShown);
    EXPECT_TRUE(Playing("se_freespin_win"));
    const float started = plat::Time::time();

    // The figure rises, never reaches the win before the end, and ends on it exactly.
    uint64_t last = 0;
    bool reachedEarly = false;
    while (!popup->IsOfferOpen() && plat::Time::time() - started < 10.0f) {
      step();
      const uint64_t shown = Amount(Text(popup->winCoin_text));
      EXPECT_GE(shown, last);
      last = shown;
      if (!popup->IsOfferOpen() && shown >= c.win) reachedEarly = true;
    }
    EXPECT_FALSE(reachedEarly);
    EXPECT_NEAR(plat::Time::time() - started, c.countSeconds, 0.05f);
    EXPECT_EQ(Text(popup->winCoin_text), Full(c.win));
    EXPECT_FALSE(Playing("se_freespin_win"));
    EXPECT_EQ(me().Chip, 200'000'000u) << "the popup never changes the chips";
    gui->DestroyPopup();
    step();
  }
}

TEST_F(OfferTest, PressesWhileTheWinCountsDoNothing) {
  DoubleUpJoin* popup = Open(5'000);
  ASSERT_NE(popup, nullptr);
  seconds(0.5f);  // still appearing
  popup->OnClickYes();
  popup->OnClickNo();
  ASSERT_TRUE(engine().RunUntil([&] { return popup->isStartNumberEffect; }, 3.0f));
  seconds(2.0f);  // counting
  popup->OnClickYes();
  popup->OnClickNo();
  EXPECT_EQ(gui->popup_obj.get(), popup) << "the popup stays open";
  EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
  EXPECT_FALSE(popup->is_reverse);
  EXPECT_FALSE(popup->credit_obj->activeSelf());
  EXPECT_TRUE(Playing("se_freespin_win")) << "the count goes on";
  ASSERT_TRUE(engine().RunUntil([&] { return popup->IsOfferOpen(); }, 10.0f));
  EXPECT_EQ(followUps, 0);
  popup->OnClickNo();
  EXPECT_TRUE(popup->is_reverse) << "after the count the offer answers";
}

// A button drawn live acts on a tap, and one that cannot act is drawn greyed: through the
// appearance and the count both buttons look refused and a tap on them does nothing; once the
// win has counted up they look live and a tap is taken; after it both are greyed again.
TEST_F(OfferTest, TheButtonsLookLiveExactlyWhileATapOnThemActs) {
  DoubleUpJoin* popup = Open(5'000);
  ASSERT_NE(popup, nullptr);
  plat::Button* yes = popup->arr_btn[0].get();
  plat::Button* no = popup->arr_btn[1].get();
  ASSERT_TRUE(yes && no);
  const auto looksLive = [](const plat::Button* b) {
    return b->IsInteractable() && b->currentTint() == plat::Color::white();
  };
  const auto tap = [&](const plat::Button* b) {
    const plat::Vec2 at = plat::ScreenCenterOf(b->gameObject());
    plat::InputQueue& input = plat::InputQueue::Of(engine());
    input.PointerDown(at);
    step();
    input.PointerUp(at);
    step();
  };
  const auto acted = [&] { return popup->is_reverse || gui->popup_obj.get() != popup; };
  const float opened = plat::Time::time();

  // A tap every 0.4 s from the opening to the end of the count, on yes and no in turn.
  bool sawCount = false;
  for (int i = 0; !popup->IsOfferOpen() && i < 40; ++i) {
    SCOPED_TRACE(fmt::format("{:.2f} s after opening, {}", plat::Time::time() - opened, i % 2 ? "no" : "yes"));
    sawCount = sawCount || popup->isStartNumberEffect;
    EXPECT_FALSE(looksLive(yes));
    EXPECT_FALSE(looksLive(no));
    tap(i % 2 ? no : yes);
    ASSERT_FALSE(acted()) << "a greyed button acted";
    seconds(0.4f);
  }
  ASSERT_TRUE(sawCount);
  ASSERT_TRUE(popup->IsOfferOpen());
  EXPECT_TRUE(looksLive(yes));
  EXPECT_TRUE(looksLive(no));
  tap(no);
  EXPECT_TRUE(popup->is_reverse) << "the live button's tap is taken";
  EXPECT_FALSE(looksLive(yes));
  EXPECT_FALSE(looksLive(no));
}

TEST_F(OfferTest, YesStakesTheKeptWinOnTheCardGameAndTheFollowUpRunsOnceWhenItEnds) {
  me().Chip = 15'000;  // 10,000 before the free games, 5,000 won in them
  DoubleUpJoin* popup = Open(5'000);
  ASSERT_NE(popup, nullptr);
  CountUp(popup);
  popup->OnClickYes();
  EXPECT_TRUE(Playing("se_select_doubleup"));
  EXPECT_FALSE(Playing("se_freespin_win"));
  popup->OnClickYes();  // a second press starts nothing more
  popup->OnClickNo();
  step();
  EXPECT_EQ(gui->popup_obj.get(), nullptr) << "the popup is closed";
  EXPECT_TRUE(gui->doubleUp_obj->activeSelf());
  auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsPlaying());
  EXPECT_EQ(me().Chip, 10'000u) << "the win is the stake";
  EXPECT_EQ(savedChips(), 10'000u);
  EXPECT_EQ(Text(game->doubleup_bet_text), "5,000");
  EXPECT_EQ(followUps, 0) << "the machine waits for the card game";

  // Lose the first round: the game is left, and the follow-up runs once after its loading screen.
  ASSERT_TRUE(engine().RunUntil([&] { return game->is_check; }, 10.0f));
  const bool black = DoubleUp::IsBlack(game->arr_card_symbol[0]);
  black ? game->OnClickRed() : game->OnClickBlack();
  ASSERT_TRUE(engine().RunUntil([&] { return !game->IsPlaying(); }, 30.0f));
  EXPECT_EQ(followUps, 0);
  ASSERT_TRUE(engine().RunUntil([&] { return followUps > 0; }, 5.0f));
  seconds(20.0f);
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(me().Chip, 10'000u);
}

TEST_F(OfferTest, NoShowsTheWinFlowingIntoTheCreditsAndTheMachineContinues) {
  EndingMachine* machine = EnterMachine();
  ASSERT_NE(machine, nullptr);
  me().Chip = 10'000;  // the 4,000 won is already in
  me().OldChip = 6'000;
  machine->uiNumber->SetCredits(6'000, 15);
  DoubleUpJoin* popup = Open(4'000);
  ASSERT_NE(popup, nullptr);
  CountUp(popup);
  popup->OnClickNo();
  EXPECT_TRUE(Playing("se_select_doubleup"));
  EXPECT_TRUE(popup->credit_obj->activeSelf());
  EXPECT_EQ(Text(popup->credit_text), "6,000");
  EXPECT_TRUE(Playing("se_freespin_win"));
  const float started = plat::Time::time();

  // Every frame the two figures add up to the chips, the win falling and the credits rising.
  uint64_t lastWin = 4'000;
  float coinStopAt = -1;
  while (Text(popup->winCoin_text) != "0" && plat::Time::time() - started < 10.0f) {
    step();
    const uint64_t win = Amount(Text(popup->winCoin_text));
    EXPECT_EQ(win + Amount(Text(popup->credit_text)), 10'000u) << "at " << plat::Time::time() - started;
    EXPECT_LE(win, lastWin);
    lastWin = win;
    if (coinStopAt < 0 && Playing("doubleup_coin_stop")) coinStopAt = plat::Time::time() - started;
  }
  const float ended = plat::Time::time();
  EXPECT_NEAR(ended - started, 5.0f, 0.05f);
  EXPECT_NEAR(coinStopAt, 3.5f, 0.05f) << "the coin stop plays 1.5 s before the end";
  EXPECT_EQ(Text(popup->credit_text), "10,000") << "the credits end exactly on the chips";
  EXPECT_FALSE(Playing("se_freespin_win"));
  EXPECT_EQ(machine->uiNumber->textCredits->text, "6,000") << "the machine's credits wait for the fold";

  ASSERT_TRUE(engine().RunUntil([&] { return followUps > 0; }, 5.0f));
  EXPECT_NEAR(plat::Time::time() - ended, 2.5f, 0.05f);
  EXPECT_EQ(gui->popup_obj.get(), nullptr);
  EXPECT_EQ(machine->uiNumber->textCredits->text, "10,000");
  EXPECT_EQ(me().OldChip, 10'000u);
  EXPECT_EQ(me().Chip, 10'000u) << "the popup never changes the chips";
  EXPECT_FALSE(Playing("bgm_freespin_result"));
  seconds(5.0f);
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(OfferTest, MalformedOpenerValuesAreNamedAndTheOfferStillEnds) {
  auto* popup = dynamic_cast<DoubleUpJoin*>(gui->CreatePopup(kDoubleUpJoinPopup));
  ASSERT_NE(popup, nullptr);
  popup->Init(PopupParams{std::vector<std::any>{5'000, std::string("not an action")}});
  EXPECT_TRUE(log.contains("DoubleUpJoin.Init():: expected {win, follow-up, flag}, got 2 value(s)"));
  EXPECT_TRUE(log.contains("val[0] (the win) is not an unsigned 64-bit amount"));
  EXPECT_TRUE(log.contains("val[1] (the follow-up) is not an action"));
  CountUp(popup);
  EXPECT_EQ(Text(popup->winCoin_text), "0");
  popup->OnClickNo();
  ASSERT_TRUE(engine().RunUntil([&] { return gui->popup_obj.get() == nullptr; }, 10.0f));
  EXPECT_EQ(me().Chip, 10'000u);
}

}  // namespace
}  // namespace double_up_join_test
