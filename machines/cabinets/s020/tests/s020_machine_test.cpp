// Machine 020 in the lobby scene: its Join of lights, its two swipe pages, and wins shown through
// the win banner and the big-win overlay, with the level-up step it shares with 006.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S020.h"
#include "core/SlotInfo.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"

namespace {

using States = CabinetReelMachine::States;

class S020Test : public cabinet_test::CabinetFixture {
 protected:
  S020Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS020>, 20) {}

  // Gives the first win popup that is active in the scene, or null when none is open, so callers
  // assert it before use.
  UIWin* Overlay() const {
    for (const auto& ref : gui->arr_ui_win_popup)
      if (UIWin* w = ref.get(); w && w->gameObject().activeInHierarchy()) return w;
    return nullptr;
  }
  bool BannerShown() const {
    const UINormalWin* banner = gui->ui_normal_win_popup.get();
    return banner && banner->gameObject().activeInHierarchy();
  }
};

TEST_F(S020Test, JoinLightsTheCabinetAndSeatsThePlayerAfterTwoPointSixSeconds) {
  machine->OnClickJoinButton();
  Seconds(1.45f);
  EXPECT_FALSE(machine->transform().Find("profile_UI")->gameObject().activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(machine->transform().Find("profile_UI")->gameObject().activeSelf());
  EXPECT_TRUE(Info(1)->interactable);
  Seconds(1.0f);  // 2.55 s
  EXPECT_FALSE(info->IsReadyPlay);
  Seconds(0.1f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_EQ(me->OldChip, me->Chip);
}

// One second in, neither timed step has run yet, so the press itself must have disabled the
// ticket. It leaves the screen only with the seating step.
TEST_F(S020Test, TheTicketShowsItIsTakenUntilItGoes) {
  plat::Button* join = machine->btn_join.get();
  ASSERT_NE(join, nullptr);
  machine->OnClickJoinButton();
  Seconds(1.0f);
  EXPECT_TRUE(join->gameObject().activeInHierarchy());
  EXPECT_FALSE(join->interactable);
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 5.0f));
  EXPECT_FALSE(join->gameObject().activeInHierarchy());
}

TEST_F(S020Test, ThePayListStandsWholeWhereInfoLeavesTheCabinetAndOnPageZero) {
  ASSERT_TRUE(Join());
  machine->OnClickInfoButton();
  Seconds(0.6f);
  EXPECT_TRUE(TopperInView(CabinetY())) << "after INFO, y " << CabinetY();
  EXPECT_TRUE(TopperInView(-940)) << "page 0";
}

// An upward drag raises the page and a downward one lowers it, within 0 and highestSwipePage. From
// page 0, a drag of {0, 500} ends on page 1 at y 100, while the same drag on page 1 glides back to
// where it was, although pageY holds a third position.
TEST_F(S020Test, SwipesMoveBetweenPagesZeroAndOneOnly) {
  ASSERT_TRUE(Join());
  struct Case {
    const char* name;
    int from;
    plat::Vec2 drag;
    int to;
    bool glides;
  };
  const Case cases[] = {
      {"up on page 1 stays", 1, {0, 500}, 1, true},      {"down on page 1", 1, {0, -500}, 0, true},
      {"down on page 0 stays", 0, {0, -500}, 0, true},   {"up on page 0", 0, {0, 500}, 1, true},
      {"short drag glides back", 1, {0, -200}, 1, true}, {"near-horizontal drag", 1, {500, 100}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Page and glide flag are set by hand, so no case depends on where the one before it ended.
    machine->page_index = c.from;
    machine->is_swipe_move = false;
    machine->Swipe({900, 500}, plat::Vec2{900, 500} + c.drag);
    EXPECT_EQ(machine->page_index, c.to);
    EXPECT_EQ(machine->is_swipe_move, c.glides);
    // A near-horizontal drag starts no glide, so there is no movement to wait for and no resting
    // place to check.
    if (!c.glides) continue;
    ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 10.0f));
    EXPECT_FLOAT_EQ(CabinetY(), machine->config.pageY[static_cast<size_t>(c.to)]);
  }
  EXPECT_FLOAT_EQ(machine->config.pageY[0], -940);
}

TEST_F(S020Test, ASmallWinOpensTheBannerCountsWithCreditAndAutoPlayGoesOn) {
  ASSERT_TRUE(Join());
  Script(150);
  resetSounds();
  machine->OnClickAutoButton();
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  step();
  const std::vector<std::string> sounds = playing();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "se_credit"), sounds.end());
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(InState(States::Win));
  // Chip already holds the win while the meter is still counting towards it.
  EXPECT_LT(me->OldChip, me->Chip);
  // The next automatic spin draws a loss, so no second banner follows this one. The ledger count
  // is read before the refused press, which makes the later rise of exactly one the work of auto
  // play alone.
  Script(9999);
  const int64_t spins = Spins();
  machine->OnClickSpinButton();  // refused while the banner shows
  EXPECT_EQ(Spins(), spins);
  ASSERT_TRUE(Until([&] { return !BannerShown(); }, 2.5f));
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(Until([&] { return Spins() == spins + 1; }, 1.0f));
}

// Draw 0 pays 1000 times the total bet, and Chip has it before the overlay is collected. At a
// total bet of 2,000 it rises by 1,998,000 overall, while the meter stays 2,000 below its start
// until the collect. The count then takes about a second: still running after 0.5 s, finished
// after 1.1 s.
TEST_F(S020Test, ABigWinWaitsForTheOverlayThenCountsForASecond) {
  ASSERT_TRUE(Join());
  const uint64_t before = me->Chip;
  const uint64_t bet = info->TotalBet;
  ASSERT_TRUE(SpinToResult(0));
  step();
  UIWin* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(me->Chip, before - bet + 1000 * bet);
  Seconds(3.0f);
  EXPECT_EQ(me->OldChip, before - bet);  // the meter stays until the collect
  machine->OnClickCashOutButton();       // refused while the overlay shows
  EXPECT_FALSE(machine->IsCashingOut());
  overlay->OnClickCollect();
  EXPECT_TRUE(InState(States::Win));
  EXPECT_FALSE(info->IsGreaterThanWin);
  Seconds(0.5f);
  EXPECT_LT(me->OldChip, me->Chip);
  Seconds(0.6f);
  EXPECT_EQ(me->OldChip, me->Chip);
  overlay->OnClickCollect();  // a second collect has nothing left to run
  EXPECT_TRUE(InState(States::Win));
  ASSERT_TRUE(Until([&] { return InState(States::None); }, 2.5f));
  // Chip is compared once more at the end, to show that neither collect credited the win again.
  EXPECT_EQ(me->Chip, before - bet + 1000 * bet);
}

// Doubling up ends in the same callback as a collect, which puts the machine into Win at once. The
// extra 3 s after the return to None would expose a late second run, since that would leave None
// again.
TEST_F(S020Test, ADoubleUpRunsTheCallbackOnce) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(SpinToResult(0));
  step();
  UIWin* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  overlay->OnClickDoubleUp();
  EXPECT_TRUE(InState(States::Win));
  ASSERT_TRUE(Until([&] { return InState(States::None); }, 2.5f));
  Seconds(3.0f);
  EXPECT_TRUE(InState(States::None));
  EXPECT_TRUE(info->IsReadyPlay);
}

// Draw 9999 loses, so the final amount is the starting chips less the stake plus the 20,000 bonus.
// The machine must stay not ready from the result until the popup is collected, and the bonus is
// paid within that call.
TEST_F(S020Test, ALevelUpIsShownAndPaidAsInTheReferenceCabinet) {
  ASSERT_TRUE(Join());
  NearLevelUp();
  const uint64_t before = me->Chip;
  ASSERT_TRUE(SpinToResult(9999));
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
  step(2);
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_TRUE(levelUp && levelUp->gameObject().activeInHierarchy());
  levelUp->OnClickCollect();
  EXPECT_EQ(me->Chip, before - info->TotalBet + 20'000);
  EXPECT_TRUE(info->IsReadyPlay);
}

TEST_F(S020Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  // Join is handed over as a callable instead of being run first, so the shared check can look at
  // the buttons before the player is seated.
  ExpectOnlyCashOutLiveUntilSeated([&] { return Join(); });
}

// The banner refuses the information buttons, Cash Out among them, and AUTO: each is drawn greyed
// while it shows, and a press keeps the bet it shows the win of; once it goes they are live again.
TEST_F(S020Test, TheWinBannerGreysWhatItRefusesAndKeepsTheBet) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(SpinToResult(150));
  step(2);
  ASSERT_TRUE(BannerShown());
  const int bet = info->BetIndex;
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(Info(k)->interactable) << "information button " << k;
  EXPECT_FALSE(Spin(UIButton::kAuto)->interactable);
  EXPECT_FALSE(Tap(Info(3)));
  // The handlers are called directly because a tap on a greyed button would not reach them; the
  // bet has to be refused there as well as in the drawing.
  machine->OnClickBetUpButton();
  machine->OnClickMaxBetButton();
  EXPECT_EQ(info->BetIndex, bet) << "the bet under the banner stays";
  machine->OnClickCashOutButton();
  EXPECT_FALSE(machine->IsCashingOut());
  ASSERT_TRUE(Until([&] { return !BannerShown(); }, 2.5f));
  step(2);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(Info(k)->interactable) << "information button " << k;
  EXPECT_TRUE(Spin(UIButton::kAuto)->interactable);
  // The same button that refused the tap under the banner now raises the bet by one step, so the
  // refusal came from the banner and not from the bet's limit.
  ASSERT_TRUE(Tap(Info(3)));
  EXPECT_EQ(info->BetIndex, bet + 1);
}

TEST_F(S020Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  ExpectCashOutWhileTheReelsTurn([&] { return Join(); });
}

TEST_F(S020Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  ExpectTheSeatedPlateToStayPut([&] { return Join(); });
}

}  // namespace
