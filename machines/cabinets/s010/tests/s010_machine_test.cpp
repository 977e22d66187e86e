// Machine 010 in the lobby scene on a controlled clock: the base game's presentation and
// statistics, the hold-and-respin series the cabinet plays and credits itself, its level-up,
// auto play and restart rules, and the decisions around drags and the free test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S010.h"
#include "core/SlotInfo.h"
#include "core/SpinData.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "plat/input.h"
#include "plat/time.h"

namespace {

using States = CabinetReelMachine::States;
constexpr int C = s010::kCrown;

class S010Test : public cabinet_test::CabinetFixture {
 protected:
  S010Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS010>, 10) {}

  std::string Strip(int reel) const {
    const CabinetReelLineEffect* e = reels->arr_reelLineEffect[static_cast<size_t>(reel)].get();
    return e && e->ani ? std::string(e->ani->CurrentState()) : std::string();
  }
  // A finger drag up the screen: how far the cabinet followed it.
  float Drag() {
    const float y = CabinetY();
    plat::InputQueue& input = plat::InputQueue::Of(engine());
    input.PointerDown({960, 300});
    step();
    input.PointerMove({960, 700});
    step();
    const float moved = CabinetY() - y;
    input.PointerUp({960, 900});
    step();
    Seconds(1);
    return moved;
  }
  bool SeriesOver() const {
    return !info->IsWinFreeGames && !info->IsRemainFreeGames && InState(States::None) && info->IsStartSpin;
  }
  // What the series showed: per free game its payout, and the faults seen on the way.
  struct Watch {
    std::vector<uint64_t> credits;
    bool reelOneMoved = false;
    bool stopShown = false;
    bool meterDropped = false;
    bool windowDiffers = false;
    bool respinLit = false;
    bool levelUpEarly = false;
    bool interactable = false;  // the back key could reach Cash Out during the series
  };
  Watch PlaySeries(float seconds = 40) {
    Watch w;
    uint64_t chips = me->Chip;
    bool inFreeWin = false;
    Until(
        [&] {
          if (ReelSpinning(1) && info->IsRemainFreeGames) w.reelOneMoved = true;
          if (info->IsRemainFreeGames && Spin(UIButton::kStop)->gameObject().activeInHierarchy()) w.stopShown = true;
          if (me->Chip < chips) w.meterDropped = true;
          if (info->IsRemainFreeGames && ReelSpinning(0) && Strip(0) == "Respin_Only") w.respinLit = true;
          if ((info->IsWinFreeGames || info->IsRemainFreeGames) && LevelUpShown()) w.levelUpEarly = true;
          if (info->IsRemainFreeGames && info->IsInteractable) w.interactable = true;
          chips = me->Chip;
          const bool now = InState(States::FreeWin);
          if (now && !inFreeWin) {
            w.credits.push_back(info->WinTotalPayout);
            for (int reel = 0; reel < 3; ++reel)
              for (int row = 0; row < 3; ++row)
                if (reels->VisibleCell(reel, row)->Index != reels->serverReelStrips(row, reel)) w.windowDiffers = true;
          }
          inFreeWin = now;
          return SeriesOver();
        },
        seconds);
    return w;
  }
};

TEST_F(S010Test, ASeriesHoldsReelOneAndCreditsEveryGameIntoTheTriggerSpin) {
  ASSERT_TRUE(Join());
  const uint64_t bet = info->Bet;
  const uint64_t total = info->TotalBet;
  const uint64_t chips = me->Chip;
  const SpinData before = me->GetSpinData();
  // Base row 0 (x1000) with a count of 3, then free r 0 (x1000), 7,369 (x6) and 7,370 (x3).
  results.PushInts({0, 8, 0, 7369, 7370});
  ASSERT_TRUE(Press());
  const int64_t spins = Spins();
  EXPECT_TRUE(info->IsWinFreeGames);
  EXPECT_EQ(info->FreeGamesCount, 3);
  EXPECT_FALSE(info->IsGreaterThanWin);  // x1000, but a trigger gets no big-win presentation
  EXPECT_EQ(me->Chip, chips - total + 1000 * bet);
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  EXPECT_EQ(me->GetSpinData().FreeSpinCount, before.FreeSpinCount + 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, before.SpinCount);
  EXPECT_EQ(me->GetSpinData().WinCount, before.WinCount);
  EXPECT_EQ(me->GetSpinData().SuperBigWin, before.SuperBigWin);
  // 0.5 s to the start, 2.5 s more to the first game, pressed by the cabinet.
  Seconds(0.45f);
  EXPECT_FALSE(info->IsRemainFreeGames);
  Seconds(0.1f);
  EXPECT_TRUE(info->IsRemainFreeGames);
  EXPECT_EQ(Strip(0), "reel_Win_LED_special");
  Seconds(2.35f);
  EXPECT_EQ(info->FreeGamesCount, 3);
  Seconds(0.15f);
  EXPECT_EQ(info->FreeGamesCount, 2);
  const Watch w = PlaySeries();
  ASSERT_TRUE(SeriesOver());
  EXPECT_EQ(w.credits, (std::vector<uint64_t>{1000 * bet, 6 * bet, 3 * bet}));
  EXPECT_FALSE(w.reelOneMoved);
  EXPECT_FALSE(w.stopShown);
  EXPECT_FALSE(w.meterDropped);
  EXPECT_FALSE(w.windowDiffers);
  EXPECT_TRUE(w.respinLit);
  EXPECT_FALSE(w.interactable);
  EXPECT_EQ(reels->VisibleCell(1, 1)->Index, C);
  EXPECT_EQ(me->Chip, chips - total + (1000 + 1000 + 6 + 3) * bet);
  EXPECT_EQ(Spins(), spins);  // no press of the series opened a ledger spin
  const SpinOutcome* trigger = data->spinLedger.Spin(spins - 1);
  EXPECT_EQ(trigger->stake, total);
  EXPECT_EQ(trigger->won, (1000 + 1000 + 6 + 3) * bet);
  const SpinData& after = me->GetSpinData();
  EXPECT_EQ(after.SpinCount, before.SpinCount);
  EXPECT_EQ(after.WinCount, before.WinCount);
  EXPECT_EQ(after.FreeSpinCount, before.FreeSpinCount + 1);
  EXPECT_EQ(after.TotalBet, before.TotalBet + total);
  EXPECT_EQ(after.SuperBigWin, before.SuperBigWin);  // the free game's x1000 made no record
  EXPECT_TRUE(Spin(UIButton::kSpin)->interactable);
  EXPECT_TRUE(info->IsInteractable);         // the back key reaches Cash Out again
  EXPECT_FALSE(me->OpenSpin().has_value());  // the journal closed once the series was over
  // The stored record holds every game.
  const uint64_t end = me->Chip;
  Relaunch();
  EXPECT_EQ(DataManager::Player()->Chip, end);
}

TEST_F(S010Test, BaseWinsShowTheirTierAndCountAsSpins) {
  ASSERT_TRUE(Join());
  struct Case {
    int r;
    bool big;
  };
  for (const Case c : {Case{1020, true}, Case{2020, false}}) {
    SCOPED_TRACE(c.r);
    const SpinData before = me->GetSpinData();
    ASSERT_TRUE(SpinToResult(c.r));
    EXPECT_EQ(info->IsGreaterThanWin, c.big);
    EXPECT_EQ(me->GetSpinData().SpinCount, before.SpinCount + 1);
    EXPECT_EQ(me->GetSpinData().WinCount, before.WinCount + 1);
    EXPECT_EQ(me->GetSpinData().BigWin > before.BigWin, c.big);
    // A big win counts for 8 s before its pause, a small one for 1 s.
    const float shown = plat::Time::time();
    ASSERT_TRUE(Until([&] { return InState(States::Win); }, 20));
    EXPECT_NEAR(plat::Time::time() - shown, c.big ? 8.0f : 0.0f, 0.1f);
    ASSERT_TRUE(Until([&] { return InState(States::None) && !info->IsGreaterThanWin && info->IsReadyPlay; }, 20));
    Seconds(0.5f);
  }
  const SpinData before = me->GetSpinData();
  ASSERT_TRUE(SpinToResult(99999));
  EXPECT_EQ(me->GetSpinData().SpinCount, before.SpinCount + 1);
  EXPECT_EQ(me->GetSpinData().WinCount, before.WinCount);
}

TEST_F(S010Test, ALevelUpOnTheTriggerOrInAGameOpensOnlyAfterTheLastGame) {
  ASSERT_TRUE(Join());
  for (const bool onTrigger : {true, false}) {
    SCOPED_TRACE(onTrigger ? "on the trigger" : "in the first game");
    if (onTrigger) NearLevelUp();
    results.PushInts({29000, 3, 99999, 0, 0, 0, 0, 99999, 0, 0, 0, 0});  // row 29 (x6), two games
    ASSERT_TRUE(Press());
    EXPECT_EQ(me->LevelUpBonusList.empty(), !onTrigger);
    if (!onTrigger) NearLevelUp();
    EXPECT_TRUE(info->IsReadyPlay);
    const Watch w = PlaySeries();
    EXPECT_FALSE(me->LevelUpBonusList.empty());
    ASSERT_TRUE(Until([&] { return LevelUpShown(); }, 5));
    EXPECT_FALSE(w.levelUpEarly);
    EXPECT_EQ(w.credits.size(), 2u);
    // Collected: the bonus is added and the cabinet plays again.
    const uint64_t chips = me->Chip;
    gui->ui_levelUp_popup->OnClickCollect();
    ASSERT_TRUE(Until([&] { return me->LevelUpBonusList.empty() && me->Chip > chips; }, 5));
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay && Spin(UIButton::kSpin)->interactable; }, 5));
    Seconds(0.5f);
  }
}

TEST_F(S010Test, WithAutoPlayTheNextBaseSpinFollowsHalfASecondAfterTheEnd) {
  ASSERT_TRUE(Join());
  results.PushInts({30570, 0, 0, 0, 0, 0, 99999, 0, 0, 0, 0});  // row 30 (x3), one game
  machine->OnClickAutoButton();
  ASSERT_TRUE(info->IsAutoPlay);
  const int64_t spins = Spins();
  const Watch w = PlaySeries();
  ASSERT_TRUE(Until([&] { return !info->IsRemainFreeGames && InState(States::None); }, 30));
  EXPECT_EQ(w.credits, (std::vector<uint64_t>{3 * info->Bet}));
  Seconds(0.4f);
  EXPECT_EQ(Spins(), spins);
  Seconds(0.2f);
  EXPECT_EQ(Spins(), spins + 1);
  machine->OnClickAutoButton();
}

TEST_F(S010Test, ARestartMidSeriesKeepsWhatWasCreditedAndTheLevelUpBonus) {
  ASSERT_TRUE(Join());
  NearLevelUp();
  results.PushInts({0, 8, 0, 7369, 7370});
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] { return InState(States::FreeWin); }, 15));
  const uint64_t credited = me->Chip;
  ASSERT_FALSE(me->LevelUpBonusList.empty());
  uint64_t bonus = 0;
  for (uint64_t b : me->LevelUpBonusList) bonus += b;
  Relaunch();
  // The rest of the series cannot be replayed from a scripted stream: what was credited stands,
  // and the pending level-up bonus is paid at the start.
  MyInfo* again = DataManager::Player();
  EXPECT_EQ(again->Chip, credited + bonus);
  EXPECT_TRUE(again->LevelUpBonusList.empty());
}

TEST_F(S010Test, ASwipeBetweenGamesDoesNothingAndTheSeriesCompletes) {
  ASSERT_TRUE(Join());
  results.PushInts({0, 3, 99999, 0, 0, 0, 0, 99999, 0, 0, 0, 0});
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] { return InState(States::FreeWin); }, 15));
  const int page = machine->page_index;
  EXPECT_EQ(Drag(), 0);
  EXPECT_EQ(machine->page_index, page);
  // Nor does a press of spin or auto between the games: the series runs by itself.
  ASSERT_TRUE(Until([&] { return InState(States::None); }, 3));
  machine->OnClickAutoButton();
  machine->OnClickSpinButton();
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_EQ(info->FreeGamesCount, 1);
  const Watch w = PlaySeries();
  EXPECT_TRUE(SeriesOver());
  EXPECT_EQ(w.credits.size(), 1u);  // the second game
}

TEST_F(S010Test, TheFreeTestOverALossWithTooFewChipsCompletesItsSeries) {
  ASSERT_TRUE(Join());
  me->Chip = info->TotalBet;
  machine->is_free_cheat = true;
  results.PushInts({99999});
  ASSERT_TRUE(Press());
  EXPECT_EQ(me->Chip, 0u);
  EXPECT_TRUE(info->IsWinFreeGames);
  const int games = info->FreeGamesCount;
  EXPECT_EQ(reels->serverReelStrips(1, 1), C);
  const Watch w = PlaySeries();
  ASSERT_TRUE(SeriesOver());
  EXPECT_EQ(static_cast<int>(w.credits.size()), games);
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(S010Test, TheStripsKeepTheirSpecialsApart) {
  for (int k = 0; k < 300; ++k) {
    reels->NextRandomReelSymbols();
    for (int p = 0; p < reels->reelStrips.cols(); ++p) {
      const int centre = reels->reelStrips(1, p);
      EXPECT_TRUE(centre != s010::kSapphire && centre != s010::kRuby);
      for (int reel : {0, 2}) EXPECT_NE(reels->reelStrips(reel, p), C);
    }
  }
}

TEST_F(S010Test, TheTeaserHoldsTheLastReelOnlyInTheBaseGame) {
  ASSERT_TRUE(Join());
  bool teased = false;
  Script(120);  // row 2: 5 5 5
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] {
    teased = teased || reels->isPlayRainbowSound;
    return info->IsStartSpin;
  }));
  EXPECT_TRUE(teased);
  ASSERT_TRUE(Until([&] { return InState(States::None) && !info->IsGreaterThanWin && info->IsReadyPlay; }, 20));
  Seconds(0.5f);
  // A series whose games show 42 43 42 (a teaser pair in the base game).
  results.PushInts({0, 0, 0});
  ASSERT_TRUE(Press());
  teased = false;
  Until([&] {
    if (info->IsRemainFreeGames) teased = teased || reels->isPlayRainbowSound;
    return SeriesOver();
  });
  EXPECT_FALSE(teased);
}

TEST_F(S010Test, DragsAreRefusedInAutoPlayAndACashOutDuringTheInformationMoveLeavesItNotReady) {
  ASSERT_TRUE(Join());
  info->IsAutoPlay = true;
  EXPECT_EQ(Drag(), 0);
  info->IsAutoPlay = false;
  EXPECT_NE(Drag(), 0);  // seated and idle: the cabinet follows the finger
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 3.0f));
  machine->ShowPage(1);
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 3.0f));
  const float y = CabinetY();
  machine->OnClickInfoButton();
  EXPECT_FALSE(info->IsReadyPlay);
  Script(99999);
  EXPECT_FALSE(Press());
  Seconds(0.55f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_NEAR(CabinetY(), y - 1030, 1e-3);
  machine->ShowPage(1);
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 3.0f));
  machine->OnClickInfoButton();
  machine->OnClickCashOutButton();
  Seconds(0.6f);
  EXPECT_FALSE(info->IsReadyPlay);
}

TEST_F(S010Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  ExpectOnlyCashOutLiveUntilSeated([&] { return Join(); });
}

TEST_F(S010Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  ExpectCashOutWhileTheReelsTurn([&] { return Join(); });
}

TEST_F(S010Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  ExpectTheSeatedPlateToStayPut([&] { return Join(); });
}

}  // namespace
