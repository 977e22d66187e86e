// S012 played through its controller on a fixed frame with scripted draws: the money of every
// kind of spin, the reels landing on the drawn windows, the free-game stack's timeline, the pick
// bonus, the jackpot (kept for the run, paid as the maths entry pays it), the presses, leaving and the
// set-up's checks of its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIWin.h"
#include "plat/device.h"
#include "plat/log.h"
#include "S012.h"
#include "StackedBonusGame.h"
#include "StackedFixture.h"
#include "StackedViews.h"

namespace {

using stacked_test::kBonus;
using stacked_test::kFree;
using stacked_test::kJackpot;
using stacked_test::kLineWin;
using stacked_test::kNoWin;
using stacked_test::Window;

// The fixture below it supplies the machine, its reels and the scripted draws. The helpers here
// add a press with a known window, the collecting of win overlays and a wait for a machine that
// can be played again.
class S012Test : public stacked_test::StackedFixture {
 protected:
  // S012BadData passes its change of the data files through `before`; the other tests leave it
  // empty.
  explicit S012Test(const std::function<void(StackedFixture&)>& before = {})
      : StackedFixture(&stacked_test::WithScene<RegisterS012>, s012::kNumber, before) {}

  // Presses spin with the window scripted; true when the press started a spin.
  bool Press(const Window& window) {
    // Scripted before the press because the press itself draws the window and books the spin, so
    // the count can be compared as soon as the call returns.
    ScriptBase(window);
    const int64_t count = data->spinLedger.SpinCount();
    machine->OnClickSpinButton();
    return data->spinLedger.SpinCount() == count + 1;
  }
  // Collects an overlay on show (skipping its count first), as a player does.
  void Collect() {
    // Meant to be called on each frame of a wait: while the count runs it can only skip it, and a
    // later call finds the collect button on show and presses it.
    UIWin* w = OpenOverlay();
    if (!w) return;
    if (w->btn_collect && w->btn_collect->activeInHierarchy())
      w->OnClickCollect();
    else if (w->btn_skip && w->btn_skip->interactable)
      w->WinCountSkip();
  }
  // Collects overlays while it waits, so a test need not know whether its spin opens one.
  // IsStartSpin alone is not enough: a popup, a locked or hidden spin button or an open bonus
  // panel still counts as busy.
  bool UntilIdle(float seconds = 60.0f) {
    return engine().RunUntil(
        [&] {
          Collect();
          return info->IsStartSpin && !gui->IsPopup() && SpinButton()->interactable &&
                 SpinButton()->gameObject().activeInHierarchy() && !Bonus()->gameObject().activeSelf();
        },
        seconds);
  }
  // Gives the first overlay that is visible in the hierarchy, or nullptr; empty references in the
  // list are passed over.
  UIWin* OpenOverlay() const {
    for (const auto& ref : gui->arr_ui_win_popup)
      if (UIWin* w = ref.get(); w && w->gameObject().activeInHierarchy()) return w;
    return nullptr;
  }
  StackedBonusGame* Bonus() const { return reels->bonusGame.get(); }
  uint64_t Bet() const { return info->Bet; }
  uint64_t TotalBet() const { return info->TotalBet; }
  // Keys are a symbol and a count, so "1_3" is three of symbol 1. at() throws for a key the table
  // lacks, which fails the test instead of reading as a pay of 0.
  int Pay(const std::string& key) const { return PayTable::GetDicPayTable().at(key); }
};

TEST_F(S012Test, SetUpLoadsTableTwelveAndKeepsTheFiftyLineShapesAfterTheBigReel) {
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(info->IsReadyPlay);
  // The big reel has a single reel, so its set-up must not replace the shapes that the five-reel
  // machines are paid on.
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines50_3);
  EXPECT_EQ(PayTable::currentSlotIndex, 12);
  EXPECT_EQ(PayTable::GetDicPayTable().count("7_2"), 1u);
  EXPECT_EQ(machine->arrReelMachines.size(), 3u);
  ASSERT_NE(Big(), nullptr);
  EXPECT_EQ(Big()->GetReels().size(), 1u);
  EXPECT_EQ(info->betList, s012::kBets);
  // The machine opens on its lowest bet: 1,000 on each of 50 lines is 50,000.
  EXPECT_EQ(TotalBet(), 1000u * 50u);
  EXPECT_FALSE(machine->free_game_obj->activeSelf());
}

struct MoneyCase {
  const char* name;
  const Window* window;
  bool jackpot;
  // Line dividend the window pays (as a multiple of the table's "1_3" for the line win).
  int lines;
};

TEST_F(S012Test, MoneyOfEveryBaseSpinAtThePressAndAfterTheDraw) {
  // The line-win window has three of symbol 1 on all fifty lines, hence 50 times the "1_3" pay.
  // The free and bonus windows pay nothing at the press itself.
  const MoneyCase cases[] = {{"no win", &kNoWin, false, 0},
                             {"line win", &kLineWin, false, 50},
                             {"free games", &kFree, false, 0},
                             {"bonus", &kBonus, false, 0},
                             {"jackpot", &kJackpot, true, 0}};
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WaitReady());
    const uint64_t chips = me->Chip;
    const uint64_t exp = me->Exp;
    const double pool = info->jackpotList[0];
    const uint64_t stake = TotalBet();
    // A stake of 50,000 feeds 5,000 chips. The product is taken in float and then widened, because
    // the exact comparison below leaves no room for a differently rounded share.
    const double fed = pool + static_cast<double>(static_cast<float>(stake) * 0.1f);
    // The base is a multiple of the line bet and the pool is in chips. The pool already holds this
    // spin's share, and the sum is cut to whole chips.
    const uint64_t jackpot = static_cast<uint64_t>(info->baseJackpotList[0] * static_cast<double>(Bet()) + fed);
    ASSERT_TRUE(Press(*c.window));
    // OldChip is the balance between the two bookings: the stake is off and the win is not yet on.
    EXPECT_EQ(me->OldChip, chips - stake);
    const uint64_t win = c.jackpot ? jackpot : Bet() * static_cast<uint64_t>(c.lines * Pay("1_3"));
    EXPECT_EQ(me->Chip, chips - stake + win);
    EXPECT_EQ(me->Exp, exp + stake);
    // Holds for the jackpot spin too: the pool is paid at the press but goes back to 0 later in
    // the spin, which the end of the loop checks.
    EXPECT_DOUBLE_EQ(info->jackpotList[0], fed);
    const SpinOutcome& booked = *data->spinLedger.Spin(data->spinLedger.SpinCount() - 1);
    EXPECT_EQ(booked.stake, stake);
    // Every credit of the base draw is booked (the free games and the bonus book theirs later).
    if (c.window != &kFree && c.window != &kBonus) {
      EXPECT_EQ(booked.won, win);
    }
    // Finish the spin and whatever it started; the free games and the bonus draw from the seeded fallback.
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          // An overlay or a bonus stage would hold the wait up, so both are answered here; the
          // bonus always gets its first button.
          Collect();
          if (Bonus()->WaitingForPick()) Bonus()->OnClickSelect(0);
          return info->IsStartSpin && !info->IsRemainFreeGames && !gui->IsPopup() && SpinButton()->interactable &&
                 SpinButton()->gameObject().activeInHierarchy() && !Bonus()->gameObject().activeSelf();
        },
        200.0f));
    // The entry is fetched again after the wait because free games and bonus add their wins to it
    // after the press.
    const SpinOutcome& settled = *data->spinLedger.Spin(data->spinLedger.SpinCount() - 1);
    EXPECT_EQ(me->Chip, chips - stake + settled.won) << "every credit booked is in the balance";
    if (c.jackpot) {
      EXPECT_EQ(info->jackpotList[0], 0.0) << "the pool restarts after the jackpot";
    }
  }
}

TEST_F(S012Test, AFreeSpinCreditsEachWinningMachineBeforeAReelMovesAndTakesNoStake) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kFree));
  EXPECT_EQ(me->Chip, chips - TotalBet());
  // Machines 1 and 3 win on every line in the first free spin; machine 2 does not.
  stacked_test::PushFreeWindow(results, 1, 1, 1);
  // The three numbers are the symbols of reel 1, reels 2 to 4 and reel 5. So 0, 1, 2 breaks every
  // line at the second reel, while 6, 6, 0 gives four of symbol 6.
  stacked_test::PushFreeWindow(results, 0, 1, 2);
  stacked_test::PushFreeWindow(results, 6, 6, 0);
  // The count falls from 7 to 6 when the first free spin is drawn, so the checks below see the
  // balance before its reels have landed.
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames && info->FreeGamesCount == 6; }, 30.0f));
  const uint64_t exp = me->Exp;
  // Five of symbol 1 on machine 1 and four of symbol 6 on machine 3, each on 50 lines; the base
  // stake is the only chips taken.
  EXPECT_EQ(me->Chip, chips - TotalBet() + Bet() * 50 * static_cast<uint64_t>(Pay("1_5") + Pay("6_4")));
  EXPECT_EQ(me->OldChip, chips - TotalBet());
  EXPECT_TRUE(Free(0)->IsWin());
  EXPECT_FALSE(Free(1)->IsWin());
  EXPECT_TRUE(Free(2)->IsWin());
  // The last winner is Free(2), the third machine, which this index counts as 3.
  EXPECT_EQ(machine->WinLastReelSetIndex, 3);
  EXPECT_EQ(info->FreeGamesTotalPayout, Bet() * 50 * static_cast<uint64_t>(Pay("1_5") + Pay("6_4")));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Free(k)->GetReel(0)->isSpinning || Free(k)->GetReel(0)->spinDuration > 0);
  // The stopped spin: only machine 2 dims, the big reel dims its row.
  ASSERT_TRUE(engine().RunUntil([&] { return Free(1)->IsDoneSpin(); }, 20.0f));
  step(1);
  EXPECT_EQ(Free(1)->VisibleCell(0, 0)->GetState(), Symbol::States::Off);
  EXPECT_NE(Free(0)->VisibleCell(0, 0)->GetState(), Symbol::States::Off);
  // The big reel's row k belongs to free machine k, so its second row dims with the machine that
  // won nothing.
  EXPECT_EQ(Big()->VisibleCell(0, 1)->GetState(), Symbol::States::Off);
  EXPECT_NE(Big()->VisibleCell(0, 0)->GetState(), Symbol::States::Off);
  EXPECT_EQ(me->Exp, exp) << "free spins add no experience";
}

TEST_F(S012Test, ReelsLandOnTheDrawnWindowsAndTheBigReelShowsEachFreeMachine) {
  for (const Window* w : {&kNoWin, &kLineWin}) {
    ASSERT_TRUE(WaitReady());
    // Read before the press, since the reel moves during the spin and must come back to this
    // height.
    const plat::Vec3 rest = reels->GetReel(2)->transform().localPosition;
    ASSERT_TRUE(Press(*w));
    ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels() && info->IsStartSpin; }, 20.0f));
    step(2);
    IntGrid expected(3, 5);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) expected(r, c) = (*w)[static_cast<size_t>(r)][static_cast<size_t>(c)];
    EXPECT_EQ(Shown(*reels), expected);
    EXPECT_FLOAT_EQ(reels->GetReel(2)->transform().localPosition.y, rest.y) << "the reel rests where it started";
  }
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kFree));
  // All seven spins get the same three windows, so the checks hold whichever free spin is on show
  // when they run.
  for (int k = 0; k < 7; ++k) {
    stacked_test::PushFreeWindow(results, 2, 4, 5);
    stacked_test::PushFreeWindow(results, 3, 3, 0);
    stacked_test::PushFreeWindow(results, 7, 1, 6);
  }
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames && Free(2)->IsDoneSpin(); }, 60.0f));
  // The second number of each scripted window, the symbol of reels 2 to 4, from machine 1 to
  // machine 3.
  const int middles[3] = {4, 3, 1};
  for (int k = 0; k < 3; ++k) {
    const IntGrid shown = Shown(*Free(k));
    // Row 1 of the first reel and row 2 of the last are outside the middle reels, so they show the
    // machine's own strips and not the big reel's symbol.
    EXPECT_EQ(shown(1, 0), Free(k)->GetServerReelStrips()(1, 0));
    EXPECT_EQ(shown(2, 4), Free(k)->GetServerReelStrips()(2, 4));
    EXPECT_EQ(Shown(*Big())(k, 0), middles[k]) << "big-reel row " << k;
  }
}

TEST_F(S012Test, AForcedStopSnapsTheReelsOntoTheWindow) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kNoWin));
  // Thirty frames of 1/60 s let the reels run for half a second before the stop is pressed.
  step(30);
  machine->OnClickStopButton();
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels() && info->IsStartSpin; }, 5.0f));
  step(2);
  // Three cells from different reels and rows of the no-win window, enough to show a reel that
  // snapped to a wrong place.
  EXPECT_EQ(Shown(*reels)(0, 4), 0);
  EXPECT_EQ(Shown(*reels)(1, 1), 4);
  EXPECT_EQ(Shown(*reels)(2, 0), 2);
}

TEST_F(S012Test, AnticipationWaitsOnlyForTheCasesThatCanStillWin) {
  struct Case {
    const char* name;
    Window window;
    int reel;  // the reel that waits
    bool waits;
  };
  // A reel waits when one symbol is missing and it can still bring it: the third free symbol on
  // reel 3, the third bonus on reel 5 or the fifth jackpot on reel 5. None of these windows holds
  // that last symbol, so the wait depends on the earlier reels and not on the result.
  const Case cases[] = {
      {"two free symbols", {{21, 21, 0, 1, 2}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 2, true},
      {"one free symbol", {{21, 0, 0, 1, 2}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 2, false},
      {"bonus on reels 1 and 3", {{22, 0, 22, 1, 2}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 4, true},
      {"four jackpots", {{23, 23, 23, 23, 2}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 4, true},
      {"three jackpots", {{23, 23, 23, 0, 2}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(UntilIdle());
    ASSERT_TRUE(Press(c.window));
    Reel* waiting = reels->GetReel(c.reel);
    // The delay is decided when the reel gets ready to stop, so it is read at that moment and not
    // after the landing.
    ASSERT_TRUE(engine().RunUntil([&] { return waiting->isStopReady; }, 10.0f));
    EXPECT_EQ(waiting->isSpinDelay, c.waits);
    // A waiting reel takes spinDelay as its remaining time, another one the ordinary stopDuration;
    // the margin covers the frames that passed since it was set.
    EXPECT_NEAR(waiting->spinDuration, c.waits ? reels->spinDelay : reels->stopDuration, 0.05f);
  }
}

TEST_F(S012Test, ANormalWinCyclesItsLinesAllThenEachThenAll) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kLineWin));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->EqualsState(StackedReelMachine::States::Win); }, 20.0f));
  EXPECT_EQ(reels->GetReelSetInfo()->winLineList.size(), 50u);
  // All lines show together for about two seconds, then one line a second. After 2.1 s the count
  // is 1, and a second later it is 2.
  seconds(2.1f);
  EXPECT_TRUE(reels->EqualsState(StackedReelMachine::States::WinLineEnd));
  EXPECT_EQ(reels->GetReelSetInfo()->WinLineCount, 1);
  seconds(1.0f);
  EXPECT_EQ(reels->GetReelSetInfo()->WinLineCount, 2);
  // Fifty single lines at a second each take about 50 s, so 70 s is enough for the cycle to come
  // round; count 0 stands for all lines at once.
  ASSERT_TRUE(engine().RunUntil([&] { return reels->EqualsState(StackedReelMachine::States::Win); }, 70.0f))
      << "all lines again after the cycle";
  EXPECT_EQ(reels->GetReelSetInfo()->WinLineCount, 0);
}

TEST_F(S012Test, ABigWinOpensItsOverlayAndThenCyclesTheLines) {
  ASSERT_TRUE(WaitReady());
  // The cheat acts on the next spin and overrides the scripted no-win window: the payout becomes 9
  // on each of 50 lines, 9 times the total bet.
  machine->WinCheat(WinType::BigWin);
  ASSERT_TRUE(Press(kNoWin));
  EXPECT_TRUE(info->IsGreaterThanWin);
  EXPECT_EQ(info->WinTotalPayout, Bet() * 50 * 9);
  ASSERT_TRUE(engine().RunUntil([&] { return machine->EqualsState(StackedSlot::States::BigWin); }, 20.0f));
  seconds(2.1f);
  ASSERT_TRUE(engine().RunUntil([&] { return OpenOverlay() != nullptr; }, 5.0f));
  // The overlay needs at least two calls of Collect, one to skip its count and one to close it, so
  // it is called until no overlay is left.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Collect();
        return OpenOverlay() == nullptr;
      },
      10.0f));
  step(2);
  // The flag must be down and the line cycle running once the overlay has gone, with the spin
  // button free again.
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_TRUE(reels->EqualsState(StackedReelMachine::States::Win));
  EXPECT_TRUE(SpinButton()->interactable);
}

TEST_F(S012Test, FreeGamesTurnToPortraitPlaySevenSpinsAndComeBackWithoutStaleLines) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kFree));
  // Spin 1 pays machine 1, the others pay nothing.
  stacked_test::PushFreeWindow(results, 1, 1, 1);
  stacked_test::PushFreeWindow(results, 0, 1, 2);
  stacked_test::PushFreeWindow(results, 0, 1, 2);
  // Six more spins of three windows, 21 windows in all with the first spin's, so that no free spin
  // falls back to seeded draws and the total stays known.
  for (int k = 1; k < 7; ++k)
    for (int m = 0; m < 3; ++m) stacked_test::PushFreeWindow(results, 0, 1, 2);
  ASSERT_TRUE(engine().RunUntil([&] { return machine->EqualsState(StackedSlot::States::FreeGames); }, 20.0f));
  // The turn to the free view takes two seconds, so 2.05 s lands just after it and before the
  // first free spin, with the count still at 7.
  seconds(2.05f);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::Portrait);
  EXPECT_TRUE(machine->free_game_obj->activeSelf());
  EXPECT_FALSE(machine->normal_game_obj->activeSelf());
  EXPECT_EQ(info->FreeGamesCount, 7);
  // The cast gives nullptr if the builder did not put in S012's own panel, and the assertion below
  // then stops the test before the text is read.
  const auto* panel = dynamic_cast<const S012UIInformation*>(machine->uiInformation.get());
  ASSERT_TRUE(panel && panel->free_games_left);
  auto gamesLeft = [&] { return panel->free_games_left->text; };
  EXPECT_TRUE(panel->free_games_left->gameObject().activeInHierarchy());
  EXPECT_EQ(gamesLeft(), "FREE GAMES LEFT  7");
  seconds(0.6f);
  EXPECT_EQ(info->FreeGamesCount, 6) << "the first free spin 0.5 s after the view";
  EXPECT_EQ(gamesLeft(), "FREE GAMES LEFT  6");
  // The big reel stops first, then machines 1, 2 and 3 about 1.5 s apart.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        // Waits until all four reels turn; otherwise a reel that has not started yet would be
        // taken for a stopped one below.
        bool all = Big()->GetReel(0)->isSpinning;
        for (int k = 0; k < 3; ++k) all = all && Free(k)->GetReel(0)->isSpinning;
        return all;
      },
      2.0f));
  // Index 0 is the big reel and 1 to 3 are the free machines. A 0 means not stopped yet; the clock
  // is advanced before the first look, so a recorded time is never 0.
  float stopped[4] = {0, 0, 0, 0};
  float t = 0;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        t += 1.0f / 60.0f;
        if (!stopped[0] && !Big()->GetReel(0)->isSpinning) stopped[0] = t;
        for (int k = 0; k < 3; ++k)
          if (!stopped[k + 1] && !Free(k)->GetReel(0)->isSpinning) stopped[k + 1] = t;
        return stopped[3] > 0;
      },
      15.0f));
  EXPECT_LT(stopped[0], stopped[1]);
  // Where a landing begins within a cell's pitch moves it by up to 0.15 s.
  EXPECT_NEAR(stopped[2] - stopped[1], 1.5f, 0.2f);
  EXPECT_NEAR(stopped[3] - stopped[2], 1.5f, 0.2f);
  // The rest of the spins, to the end tune.
  ASSERT_TRUE(engine().RunUntil([&] { return machine->EqualsState(StackedSlot::States::FreeGamesEndReady); }, 120.0f));
  EXPECT_EQ(info->FreeGamesCount, 0);
  EXPECT_EQ(gamesLeft(), "FREE GAMES LEFT  0");
  std::vector<std::string> tunes = playing();
  EXPECT_NE(std::find(tunes.begin(), tunes.end(), "me_freeend"), tunes.end());
  // With the next wait this brackets the end: still portrait 5.4 s after the end tune begins,
  // landscape by 5.6 s.
  seconds(5.4f);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::Portrait);
  EXPECT_FALSE(SpinButton()->interactable && SpinButton()->gameObject().activeInHierarchy())
      << "spin stays locked under the portrait stack";
  seconds(0.2f);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());
  EXPECT_TRUE(SpinButton()->interactable);
  EXPECT_TRUE(info->IsInteractable);
  EXPECT_FALSE(info->IsGreaterThanWin);
  // The base spin that won the free games has no line win, so a running cycle here would show
  // lines left over from a free spin.
  EXPECT_FALSE(reels->EqualsState(StackedReelMachine::States::Win)) << "no stale base lines cycle";
  EXPECT_EQ(me->Chip, chips - TotalBet() + Bet() * 50 * static_cast<uint64_t>(Pay("1_5")));
  // The free games add to the entry of the paid spin that won them; the ledger gets no entries of
  // their own, or the last one would be spin 7 with nothing won.
  EXPECT_EQ(data->spinLedger.Spin(data->spinLedger.SpinCount() - 1)->won,
            Bet() * 50 * static_cast<uint64_t>(Pay("1_5")));
}

TEST_F(S012Test, AZeroInTheFirstStageEndsTheBonusWithNothingAndTheMachineResumes) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kBonus));
  // Pushed after the press, which takes the window's own draws first. Drawing i at step i swaps
  // each value with itself.
  results.PushInts({0, 1, 2, 3, 4});  // the first stage's shuffle leaves the row in order: 0 on button 1
  ASSERT_TRUE(engine().RunUntil([&] { return Bonus()->WaitingForPick(); }, 20.0f));
  EXPECT_EQ(Bonus()->stage, 1);
  Bonus()->OnClickSelect(0);
  Bonus()->OnClickSelect(3);  // a second tap in the same stage is not taken
  EXPECT_EQ(Bonus()->dividend, 0);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->EqualsState(StackedReelMachine::States::WinBonusEnd); }, 5.0f));
  // Only the stake is gone: a zero in the first stage has no earlier picks to keep.
  EXPECT_EQ(me->Chip, chips - TotalBet());
  EXPECT_EQ(Bonus()->bonus_win_txt->text, "0") << "the panel shows the empty total until the machine is ready";
  ASSERT_TRUE(UntilIdle(5.0f));
  EXPECT_FALSE(Bonus()->gameObject().activeSelf());
  EXPECT_TRUE(info->IsInteractable);
}

TEST_F(S012Test, TheBonusTotalIsCreditedAndSavedWhenItEnds) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kBonus));
  // Stage 1: 500 under button 5; stage 2: 0 under button 1.
  results.PushInts({0, 1, 2, 3, 4});
  ASSERT_TRUE(engine().RunUntil([&] { return Bonus()->WaitingForPick(); }, 20.0f));
  Bonus()->OnClickSelect(4);
  // The next stage's shuffle must be scripted before the wait, because the stage opens and draws
  // while the wait runs.
  results.PushInts({0, 1, 2, 3, 4});
  ASSERT_TRUE(engine().RunUntil([&] { return Bonus()->WaitingForPick(); }, 5.0f));
  EXPECT_EQ(Bonus()->stage, 2);
  Bonus()->OnClickSelect(0);
  ASSERT_TRUE(engine().RunUntil([&] { return !Bonus()->gameObject().activeSelf(); }, 5.0f));
  // The zero of stage 2 ends the game but does not take back the 500 of stage 1.
  EXPECT_EQ(me->Chip, chips - TotalBet() + 500 * Bet());
  EXPECT_EQ(data->spinLedger.Spin(data->spinLedger.SpinCount() - 1)->won, 500 * Bet());
  // Saved at once: a new record read from the store holds the credit.
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
}

// The figure a meter's text shows, its separators left out.
uint64_t Figure(const std::string& text) {
  // "1,250" gives 1250, and a text without digits gives 0.
  uint64_t value = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// The text under a result image (0: its value, 1: the value's unit).
std::string ResultText(const StackedBonusGame& bonus, size_t button, int child) {
  // at() throws for a button that does not exist. A missing child, or one without a text, gives a
  // readable marker, so the comparison fails with a clear message instead of reading through null.
  const plat::Transform& t = bonus.arr_bonus_result.at(button)->transform();
  const plat::Text* text =
      child < t.childCount() ? t.GetChild(child)->gameObject().GetComponent<plat::Text>() : nullptr;
  return text ? text->text : std::string("(no text)");
}

TEST_F(S012Test, EachPickShowsItsUnitAndTheTotalStaysOnThePanelUntilTheMachineIsReady) {
  ASSERT_TRUE(WaitReady());
  // Taken before the press, so it is the balance once the stake is off and the bonus not yet
  // credited.
  const uint64_t before = me->Chip - TotalBet();
  ASSERT_TRUE(Press(kBonus));
  const StackedBonusGame& bonus = *Bonus();
  // Every stage's shuffle leaves its row in order and the last button is tapped: 500 in stages 1
  // to 4, 600 in stage 5 and the multiplier 5, the largest total.
  const struct {
    const char* value;
    const char* unit;
    uint64_t total;  // in line bets, once the pick is counted
  } stages[] = {{"500", "× LINE BET", 500},  {"500", "× LINE BET", 1000}, {"500", "× LINE BET", 1500},
                {"500", "× LINE BET", 2000}, {"600", "× LINE BET", 2600}, {"5", "× BONUS WIN", 13000}};
  for (size_t k = 0; k < std::size(stages); ++k) {
    SCOPED_TRACE(k + 1);
    // One shuffle is scripted per stage, right before the wait in which it is drawn.
    results.PushInts({0, 1, 2, 3, 4});
    ASSERT_TRUE(engine().RunUntil([&] { return Bonus()->WaitingForPick(); }, 20.0f));
    EXPECT_EQ(bonus.title_txt->text, k == 5 ? "PICK A MULTIPLIER" : "PICK A PRIZE");
    // Stages 1 to 5 pay in line bets, so the panel has to name the current line bet; stage 6
    // multiplies and needs none.
    if (k < 5) {
      EXPECT_NE(bonus.unit_txt->text.find(Util::AddComma(Bet())), std::string::npos) << bonus.unit_txt->text;
    }
    Bonus()->OnClickSelect(4);
    EXPECT_EQ(ResultText(bonus, 4, 0), stages[k].value) << "the value itself, as a plain number";
    EXPECT_EQ(ResultText(bonus, 4, 1), stages[k].unit);
    const std::string total = Util::AddComma(stages[k].total * Bet());
    // The panel's total changes some time after the pick, so it is waited for. The other buttons
    // are read after that, when their values have been uncovered.
    ASSERT_TRUE(engine().RunUntil([&] { return bonus.bonus_win_txt->text == total; }, 2.0f));
    EXPECT_EQ(ResultText(bonus, 0, 1), stages[k].unit) << "the other values carry the same unit";
  }
  // From the final total on, the panel keeps it drawn until the spin button is back; the credits
  // never run ahead of it, and WIN shows what they gained.
  const uint64_t total = 13000 * Bet();
  const plat::Text& credits = *machine->uiNumber->textCredits;
  const plat::Text& win = *reels->uiInformation->win_text;
  int frames = 0;
  // Looks at each frame until the spin button is free. The limit of 600 frames, ten seconds, ends
  // the loop if that never happens, and the check on the button below then fails.
  while (!SpinButton()->interactable && frames < 600) {
    ASSERT_TRUE(bonus.gameObject().activeInHierarchy()) << "closed after " << frames << " frames";
    ASSERT_EQ(bonus.bonus_win_txt->text, Util::AddComma(total));
    // The credit meter may still be counting up, so it is only held to the final balance as its
    // upper limit.
    ASSERT_LE(Figure(credits.text), before + total);
    step(1);
    ++frames;
  }
  EXPECT_GE(frames, 90) << "the total stayed drawn for a second and a half";
  EXPECT_TRUE(SpinButton()->interactable);
  EXPECT_FALSE(bonus.gameObject().activeSelf()) << "the panel closes as the machine is ready";
  EXPECT_EQ(me->Chip, before + total);
  EXPECT_EQ(win.text, Util::AddComma(total));
  EXPECT_EQ(credits.text, Util::AddComma(before + total));
}

TEST_F(S012Test, TheJackpotOpensItsOverlayRestartsThePoolAndGivesTheControlsBack) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kJackpot));
  EXPECT_TRUE(info->IsWinJackpot);
  ASSERT_TRUE(engine().RunUntil([&] { return OpenOverlay() != nullptr; }, 20.0f));
  // The jackpot has its own overlay, the fourth in the list.
  EXPECT_EQ(OpenOverlay(), gui->arr_ui_win_popup[3].get());
  EXPECT_FALSE(SpinButton()->interactable);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Collect();
        return OpenOverlay() == nullptr;
      },
      10.0f));
  step(2);
  // The pool goes back to 0, not to a newly drawn start value.
  EXPECT_EQ(info->jackpotList[0], 0.0);
  EXPECT_TRUE(SpinButton()->interactable);
  EXPECT_TRUE(info->IsInteractable);
  ASSERT_TRUE(UntilIdle(5.0f));
}

TEST_F(S012Test, AnEntryCarriesTheRunsJackpotOverAnotherMachinesAndPaysItAsItsMathsEntry) {
  ASSERT_TRUE(WaitReady());
  // The run's jackpot, fed by a spin of this visit.
  ASSERT_TRUE(Press(kNoWin));
  ASSERT_TRUE(WaitReady());
  // Copies, because both lists in the slot record are overwritten below and must be compared after
  // the second entry.
  const std::vector<double> base = info->baseJackpotList;
  const std::vector<double> pool = info->jackpotList;
  ASSERT_EQ(base.size(), 1u);
  ASSERT_GT(pool[0], 0.0);
  machine->OnClickLobbyButton();
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsLobby() && !gui->IsInGame(); }, 10.0f));
  // What a machine with other jackpot values leaves in the slot record (a base of 50 lines x 120
  // and a pool it fed).
  info->baseJackpotList = {6'000};
  info->jackpotList = {987'654};
  // Empties the record of draws, so that the loop below looks at those of the second entry alone.
  results.clearTape();
  gui->CreateSlot(s012::kNumber);
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
  // Leaving destroyed the first machine, so both pointers of the fixture have to be taken from the
  // new one before any helper is used.
  machine = dynamic_cast<StackedSlot*>(gui->CurrentSlot());
  ASSERT_NE(machine, nullptr);
  reels = machine->reelMachine.get();
  step(2);
  ASSERT_TRUE(WaitReady());
  // Entering again draws no jackpot: it carries on with the run's.
  for (const plat::ScriptedSource::Draw& draw : results.tape()) {
    EXPECT_FALSE(draw.lo == s012::kJackpot.baseFrom && draw.hi == s012::kJackpot.baseTo) << "a base was drawn";
    EXPECT_FALSE(draw.lo == s012::kJackpot.poolFrom && draw.hi == s012::kJackpot.poolTo) << "a pool was drawn";
  }
  EXPECT_EQ(info->baseJackpotList, base);
  EXPECT_EQ(info->jackpotList, pool);

  // Index 3 is 15,000 a line, a total bet of 750,000, so this spin feeds 75,000 chips to the pool.
  // A bet other than the lowest shows that the base grows with it.
  constexpr int kBetIndex = 3;
  machine->ChangeBetting(kBetIndex);
  // Taken before the press, which feeds the pool; the maths entry has to add the same share
  // itself.
  const std::string atPress = stacked::JackpotState(*info);
  ASSERT_TRUE(Press(kJackpot));
  const SpinOutcome game = *data->spinLedger.Spin(data->spinLedger.SpinCount() - 1);
  const double fed = pool[0] + static_cast<double>(static_cast<float>(TotalBet()) * 0.1f);
  EXPECT_EQ(game.won, static_cast<uint64_t>(base[0] * static_cast<double>(Bet()) + fed));

  // The maths entry, given the jackpot the spin was pressed on (as the spin journal keeps it) and
  // the same window, pays the same.
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s012::kNumber);
  ASSERT_NE(entry, nullptr);
  plat::ScriptedSource stream(plat::ScriptedSource::Fallback::Fail);
  // Enter draws a base and a pool, here two numbers inside their ranges. RestoreState then puts
  // the run's jackpot in their place, so they must not show in the result.
  stream.PushInts({31'234, 12'345});
  std::unique_ptr<MachineMaths> maths = entry->create();
  maths->Enter(stream);
  ASSERT_TRUE(maths->RestoreState(atPress));
  stacked_test::PushBaseWindow(stream, reels->draw, kJackpot);
  const SpinOutcome fast = maths->Spin(stream, kBetIndex);
  // Enter and the spin together used just the scripted draws: two for the jackpot and those of the
  // window.
  EXPECT_EQ(stream.remaining(), 0u);
  EXPECT_EQ(fast.stake, game.stake);
  EXPECT_EQ(fast.won, game.won);
  EXPECT_EQ(fast.wonBy, game.wonBy);
}

TEST_F(S012Test, SpinGuardsRefuseWithoutChangingAnything) {
  ASSERT_TRUE(WaitReady());
  // A popup.
  gui->ShowNormalWinPopup(1, 30);
  // Read while the popup is open; the refused press has to leave the balance as it is.
  uint64_t chips = me->Chip;
  EXPECT_FALSE(Press(kNoWin));
  EXPECT_EQ(me->Chip, chips);
  ASSERT_TRUE(WaitReady());
  // A spin running.
  ASSERT_TRUE(Press(kNoWin));
  // Taken again after the accepted press, since that one did take its stake.
  chips = me->Chip;
  EXPECT_FALSE(Press(kNoWin));
  EXPECT_EQ(me->Chip, chips);
  ASSERT_TRUE(UntilIdle());
  // Chips below the total bet: the out-of-chips popup; in auto play the next spin turns auto off.
  me->Chip = TotalBet() - 1;
  // Pressed directly instead of through Press, so no window is scripted for a spin that must not
  // start.
  const int64_t spins = data->spinLedger.SpinCount();
  machine->OnClickSpinButton();
  EXPECT_EQ(me->Chip, TotalBet() - 1);
  EXPECT_EQ(data->spinLedger.SpinCount(), spins);
  gui->DestroyPopup();
  // Puts the machine into auto play without holding the button. The state's next step finds too
  // few chips and clears the flag.
  info->IsAutoPlay = true;
  machine->ChangeState(StackedSlot::States::AutoPlay);
  seconds(0.4f);
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_TRUE(machine->EqualsState(StackedSlot::States::None));
}

TEST_F(S012Test, HoldingStartsAutoPlayAndATapDuringTheBannerDoesNot) {
  ASSERT_TRUE(WaitReady());
  // A release at 0.99 s: one ordinary spin.
  ScriptBase(kNoWin);
  // Down, up and click follow each other as for a real tap. At 0.99 s the hold is just short of
  // the second that starts auto play.
  machine->OnSpinButtonDown();
  seconds(0.99f);
  machine->OnSpinButtonUp();
  machine->OnClickSpinButton();
  EXPECT_FALSE(info->IsAutoPlay);
  ASSERT_TRUE(UntilIdle());
  // A tap refused by the win banner: no auto play a second later.
  gui->ShowNormalWinPopup(1, 30);
  machine->OnSpinButtonDown();
  machine->OnSpinButtonUp();
  machine->OnClickSpinButton();
  seconds(1.5f);
  EXPECT_FALSE(info->IsAutoPlay);
  ASSERT_TRUE(WaitReady());
  // A 1 s hold: auto play and a spin; 20 auto spins with normal wins never stall.
  for (int k = 0; k < 21; ++k) ScriptBase(kLineWin);
  // The 21 scripted windows cover the 20 spins waited for and one more that may start before auto
  // play is turned off.
  const int64_t before = data->spinLedger.SpinCount();
  machine->OnSpinButtonDown();
  seconds(1.05f);
  EXPECT_TRUE(info->IsAutoPlay);
  EXPECT_EQ(data->spinLedger.SpinCount(), before + 1);
  // Allows 8 s a spin, the time for the reels and the count-up of a normal win; a stall runs into
  // this limit.
  ASSERT_TRUE(engine().RunUntil([&] { return data->spinLedger.SpinCount() >= before + 20; }, 20 * 8.0f));
  machine->OnClickAutoButton();
}

TEST_F(S012Test, LeavingMidCountUpStopsTheCreditSoundAndLosesNothing) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kLineWin));
  // The win is already in the balance after the press and the count-up is only shown, so leaving
  // in the middle must not change this number.
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(engine().RunUntil([&] { return machine->uiNumber->isShowWinCredits; }, 20.0f));
  std::vector<std::string> now = playing();
  ASSERT_NE(std::find(now.begin(), now.end(), "se_credit"), now.end());
  machine->OnClickLobbyButton();
  step(2);
  // Asked again after two frames, since the first list was taken while the sound was still
  // running.
  now = playing();
  EXPECT_EQ(std::find(now.begin(), now.end(), "se_credit"), now.end());
  EXPECT_EQ(std::find(now.begin(), now.end(), "se_reelspin"), now.end());
  EXPECT_EQ(me->Chip, chips);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, chips);
}

// ---- bad data ----

void ExpectError(const plat::LogCapture& log, const std::vector<std::string>& mentions) {
  // One error entry has to hold all the words; words spread over several entries do not count.
  bool found = false;
  for (const plat::LogEntry& e : log.entries()) {
    if (e.level != plat::LogLevel::Error) continue;
    bool all = true;
    for (const std::string& m : mentions) all = all && e.text.find(m) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << "no error names " << ::testing::PrintToString(mentions) << "\n" << log.dump();
}

// Hands its change on to the fixture, so each subclass below starts on data with one fault. The
// first set-up runs in the constructor, before a test can capture the log, and Reopen repeats it.
class S012BadData : public S012Test {
 protected:
  explicit S012BadData(const std::function<void(StackedFixture&)>& change) : S012Test(change) {}
  // Opens the machine again, so that the caller's log capture sees its set-up.
  // A machine that refuses its data is left for the lobby within those frames (`machine` is then
  // nullptr).
  void Reopen() {
    gui->DestroySlot();
    step(2);
    gui->CreateSlot(s012::kNumber);
    ASSERT_TRUE(engine().RunUntil([&] { return gui->CurrentSlot() != nullptr; }, 10.0f));
    step(2);
    // Read after the two frames, so a machine that was refused and removed gives nullptr here and
    // not a pointer to a destroyed one.
    machine = dynamic_cast<StackedSlot*>(gui->CurrentSlot());
  }
};

// F3 is 9, one above the highest value the table may hold, and the other fields are in range, so
// the error has to name exactly this field.
class S012FreeTableNine : public S012BadData {
 protected:
  S012FreeTableNine()
      : S012BadData([](StackedFixture& f) {
          f.WriteResource("Json/Slot_Free_SymbolList.json", R"([{"F1":1,"F2":2,"F3":9,"F4":0,"F5":8}])");
        }) {}
};

// The table keeps pays for symbol 0 alone, so "1_3" is the first pay the lines can reach that it
// lacks.
class S012MissingPay : public S012BadData {
 protected:
  S012MissingPay()
      : S012BadData([](StackedFixture& f) {
          f.WriteResource("Json/Slot_Win_Info/SymbolWin_Info12.json",
                          R"([{"SI":0,"WL":3,"WP":1},{"SI":0,"WL":4,"WP":1},{"SI":0,"WL":5,"WP":1}])");
        }) {}
};

TEST_F(S012Test, AReelMachineWhoseStripIsTooShortBuildsNoReelsAndKeepsTheMachineClosed) {
  plat::LogCapture log;
  plat::GameObject* go = plat::GameObject::Create("ShortStrip");
  auto* m = go->AddComponent<S012ReelMachine>();
  // Borrows the templates and the cell size from the running machine, which leaves the strip
  // length as the one setting that is wrong.
  m->reelClone = reels->reelClone;
  m->symbolClone = reels->symbolClone;
  m->reelRows = 3;
  m->reelCols = 5;
  m->symbolSize = reels->symbolSize;
  // As long as the window is high, which leaves the reel no cells to turn through.
  m->reelStripsLength = 3;
  m->Init(machine, 1, s012::kLines);
  EXPECT_FALSE(m->setUpOk);
  EXPECT_TRUE(m->GetReels().empty());
  ExpectError(log, {"'reelStripsLength'", "stays closed"});
}

TEST_F(S012Test, TheBigReelShowsTheWindowAFreeMachinePaysAfterATestWin) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(Press(kFree));
  for (int k = 0; k < 7; ++k)
    for (int m = 0; m < 3; ++m) stacked_test::PushFreeWindow(results, 3, 4, 5);
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 30.0f));
  // Set between the start of the free games and the first free spin's draw, so that the test win
  // falls on that spin.
  machine->WinCheat(WinType::BigWin);
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount == 6; }, 5.0f));
  // Machine 1 took the test win: its window is all 0, and so is the big reel's top row.
  EXPECT_EQ(Free(0)->GetServerReelStrips()(0, 1), 0);
  EXPECT_EQ(data->GetSpinInfo(0)->symbolList[1], 0);
  EXPECT_EQ(Big()->GetServerReelStrips()(0, 0), 0);
  // Machine 2 keeps its scripted 4, so the test win changed the first machine's row and no other.
  EXPECT_EQ(Big()->GetServerReelStrips()(1, 0), 4);
}

TEST_F(S012FreeTableNine, AFreeTableValueOutsideZeroToEightSendsThePlayerBackToTheLobby) {
  plat::LogCapture log;
  Reopen();
  ExpectError(log, {"Json/Slot_Free_SymbolList", "row 0", "'F3'"});
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s012::kNumber);
}

class S012FreeTableBeyondInt : public S012BadData {
 protected:
  S012FreeTableBeyondInt()
      : S012BadData([](StackedFixture& f) {
          // 2^32 + 1 would read as 1 through an int.
          f.WriteResource("Json/Slot_Free_SymbolList.json", R"([{"F1":1,"F2":4294967297,"F3":0,"F4":0,"F5":8}])");
        }) {}
};

TEST_F(S012FreeTableBeyondInt, AFreeTableValueBeyondIntSendsThePlayerBackToTheLobby) {
  plat::LogCapture log;
  Reopen();
  // The message has to carry the full number, which shows that it was checked before being
  // narrowed to int.
  ExpectError(log, {"Json/Slot_Free_SymbolList", "row 0", "'F2'", "4294967297"});
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s012::kNumber);
}

TEST_F(S012MissingPay, APayALineCanReachButTheTableLacksSendsThePlayerBackToTheLobby) {
  plat::LogCapture log;
  Reopen();
  ExpectError(log, {"Json/Slot_Win_Info/SymbolWin_Info12", "1_3", "'SI'"});
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s012::kNumber);
}

// The teaser highlights over the landed window: one reel's cells by symbol, and the first
// reels' cells to one state.
TEST_F(S012Test, ReelHighlightsMarkTheLandedCells) {
  ASSERT_TRUE(Press(kNoWin));
  ASSERT_TRUE(UntilIdle());
  // Goes from a visible row to the symbol that landed there: stopSymbolIndexes gives its place in
  // the reel's longer symbolList.
  auto stateAt = [&](int reel, int row) {
    const Reel* r = reels->GetReel(reel);
    return r->symbolList[static_cast<size_t>(r->stopSymbolIndexes[static_cast<size_t>(row)])]->state;
  };
  reels->ReelChangeSymbol(1, 4);  // reel 2 shows 3, 4, 3
  EXPECT_EQ(stateAt(1, 0), Symbol::States::Off);
  EXPECT_EQ(stateAt(1, 1), Symbol::States::Hold);
  EXPECT_EQ(stateAt(1, 2), Symbol::States::Off);
  // The first argument is a number of reels, so 2 means reels 0 and 1.
  reels->ReelsChangeSymbol(2, Symbol::States::On);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(stateAt(0, row), Symbol::States::On);
    EXPECT_EQ(stateAt(1, row), Symbol::States::On);
    EXPECT_NE(stateAt(2, row), Symbol::States::On) << "only the first two reels";
  }
  reels->ReelChangeSymbol(9, 4);  // no such reel: nothing happens
}

// The special-stop test over a landed window, with the specials and the earlier count set.
TEST_F(S012Test, SpecialStopTestByWindowAndEarlierSpecials) {
  struct Case {
    const char* name;
    const Window* window;
    std::vector<bool> specials;
    int before;  // PreSpecialSymbolCount
    int reel;
    bool sounds;
  };
  // With a free window the cases that sound have an earlier count one below the reel's index: 1 at
  // index 2, 2 at index 3, 3 at index 4. With a jackpot window the count is 0 and the specials
  // decide: none may be missing up to and including the reel.
  const Case cases[] = {
      {"free, one before, reel 3", &kFree, {1, 1, 1, 0, 0}, 1, 2, true},
      {"free, one before, reel 4", &kFree, {1, 1, 1, 1, 0}, 1, 3, false},
      {"free, two before, reel 4", &kFree, {1, 1, 1, 1, 0}, 2, 3, true},
      {"free, two before, reel 5", &kFree, {1, 1, 1, 1, 1}, 2, 4, false},
      {"free, three before, reel 5", &kFree, {1, 1, 1, 1, 1}, 3, 4, true},
      {"free, none before", &kFree, {1, 1, 1, 0, 0}, 0, 0, false},
      {"no special on the reel", &kFree, {1, 0, 1, 0, 0}, 2, 1, false},
      {"jackpot, specials up to the reel", &kJackpot, {1, 1, 1, 0, 0}, 0, 2, true},
      {"jackpot, a gap before the reel", &kJackpot, {1, 0, 1, 0, 0}, 0, 2, false},
      {"neither free nor jackpot", &kNoWin, {1, 1, 1, 1, 1}, 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result step's window, written as the machine's result step writes it.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5; ++col)
        reels->serverReelStrips(row, col) = (*c.window)[static_cast<size_t>(row)][static_cast<size_t>(col)];
    ReelSetInfo* set = reels->GetReelSetInfo();
    // Set by hand, since no spin runs here; the test reads the window, these flags and the earlier
    // count together.
    set->arrSpecialSymbol = c.specials;
    set->PreSpecialSymbolCount = c.before;
    auto* reel = dynamic_cast<StackedReel*>(reels->GetReel(c.reel));
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->CheckSound(), c.sounds);
  }
}

}  // namespace
