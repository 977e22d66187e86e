// Machine 008 in the lobby scene on a controlled clock: the intro spin and its automatic Join, the
// level-up and Cash Out rules around it, the teaser, the information move and the bet steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S008.h"
#include "core/SlotInfo.h"
#include "core/SpinData.h"
#include "plat/time.h"

namespace {

using States = CabinetReelMachine::States;

class S008Test : public cabinet_test::CabinetFixture {
 protected:
  S008Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS008>, 8) {}
};

TEST_F(S008Test, TheIntroLandsThreeWildsStakesNothingAndSeatsThePlayerBySelf) {
  const uint64_t chips = me->Chip;
  const uint64_t exp = me->Exp;
  const SpinData stats = me->GetSpinData();
  EXPECT_TRUE(machine->introSpin);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(machine->AnswerPath(), "");  // nothing to press: the cabinet seats itself
  resetSounds();
  std::vector<std::string> heard;
  const float start = plat::Time::time();
  ASSERT_TRUE(Until([&] {
    Heard("se_win", heard);
    return !ReelSpinning(0);
  }));
  EXPECT_GE(plat::Time::time() - start, 3.5f - 0.05f);
  ASSERT_TRUE(Until([&] {
    Heard("se_win", heard);
    return !machine->introSpin;
  }));
  const float stopped = plat::Time::time();
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_EQ(reels->VisibleCell(reel, 1)->Index, cabinet::kWild);
    EXPECT_EQ(reels->VisibleCell(reel, 0)->Index, cabinet::kBlank);
    EXPECT_EQ(reels->VisibleCell(reel, 2)->Index, cabinet::kBlank);
  }
  EXPECT_TRUE(machine->IsJoining());
  step(3);
  EXPECT_TRUE(InState(States::None));
  EXPECT_FALSE(Heard("se_win", heard));
  EXPECT_EQ(reels->reelSetInfo->divided, 0);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(me->Exp, exp);
  EXPECT_EQ(Spins(), 0);
  EXPECT_EQ(me->GetSpinData().SpinCount, stats.SpinCount);
  EXPECT_EQ(me->GetSpinData().WinCount, stats.WinCount);
  // Seated 2 s after the stop (0.5 s, then Join's 1.5 s).
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
  EXPECT_NEAR(plat::Time::time() - stopped, 2.0f, 0.05f);
  EXPECT_TRUE(machine->IsSeated());
  // The first paid spin turns reel 0 for its usual time again.
  const float press = plat::Time::time();
  Script(9999);
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] { return !ReelSpinning(0); }));
  EXPECT_LT(plat::Time::time() - press, reels->spinDuration + 1.0f);
  EXPECT_LT(reels->spinDuration + 1.0f, 3.5f);
  EXPECT_EQ(me->Chip, chips - info->TotalBet);
  // The stored record never saw the intro; it holds the paid spin only.
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  const uint64_t settled = me->Chip;
  Relaunch();
  EXPECT_EQ(me->Chip, settled);
}

// The cabinet seats the player by itself once the intro stands.
TEST_F(S008Test, AWaitingLevelUpBonusAroundTheIntroIsPaidOnce) {
  ExpectAWaitingLevelUpBonusAroundTheIntroIsPaidOnce([&] { return Until([&] { return machine->IsSeated(); }, 3.0f); });
}

TEST_F(S008Test, TheTeaserTakes23OrTwoOfWildAndSevenAndOnlyWhileReady) {
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
  ExpectTeasers({{23, 1, true, true},
                 {1, 23, true, true},
                 {20, 4, true, true},
                 {4, 4, true, true},
                 {20, 3, true, false},
                 {0, 0, true, false},
                 {23, 23, false, false}});
  info->IsReadyPlay = true;
  reels->isForcedStopReels = false;
  // A paid spin that levels up holds the cabinet before the reels stop: r = 0 lands 23 everywhere.
  NearLevelUp();
  Script(0);
  ASSERT_TRUE(Press());
  bool teased = false;
  ASSERT_TRUE(Until([&] {
    teased = teased || reels->isPlayRainbowSound;
    return info->IsStartSpin;
  }));
  EXPECT_FALSE(teased);
  EXPECT_FALSE(me->LevelUpBonusList.empty());
}

TEST_F(S008Test, TheInformationMoveFromPageOneEndsAt890AndRefusesPlayMeanwhile) {
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
  ASSERT_FLOAT_EQ(CabinetY(), 100);
  const int bet = info->BetIndex;
  machine->OnClickInfoButton();
  EXPECT_FALSE(info->IsReadyPlay);
  Script(9999);
  EXPECT_FALSE(Press());
  machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, bet);
  Seconds(0.55f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_NEAR(CabinetY(), -890, 1e-3);
  // The bet steps are the engine's: they act now and leave a drag begun alone.
  machine->touch_started = true;
  machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, bet + 1);
  EXPECT_TRUE(machine->touch_started);
  machine->touch_started = false;
  // A Cash Out during the move leaves the cabinet not ready.
  machine->OnClickInfoButton();
  machine->OnClickCashOutButton();
  EXPECT_TRUE(machine->IsCashingOut());
  Seconds(0.6f);
  EXPECT_FALSE(info->IsReadyPlay);
}

TEST_F(S008Test, PageZeroIsAt1265AndTooFewChipsOpenThePopupSilently) {
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
  EXPECT_FLOAT_EQ(machine->config.pageY[0], -1265);
  machine->ShowPage(0);
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 5.0f));
  EXPECT_NEAR(CabinetY(), -1265, 1e-3);
  EXPECT_TRUE(TopperInView(CabinetY()));
  EXPECT_TRUE(TopperInView(-890));
  machine->ShowPage(1);
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 5.0f));
  me->Chip = 0;
  resetSounds();
  EXPECT_FALSE(Press());
  const std::vector<std::string> sounds = playing();
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "se_button"), sounds.end());
  EXPECT_TRUE(gui->IsPopup());
}

TEST_F(S008Test, ALosingSpinIsSilentAndAWinPlaysItsSound) {
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
  struct Case {
    int r;
    bool win;
  };
  for (const Case& c : {Case{9999, false}, Case{1000, true}}) {
    SCOPED_TRACE(c.r);
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay && InState(States::None); }, 10.0f));
    resetSounds();
    std::vector<std::string> heard;
    ASSERT_TRUE(SpinToResult(c.r));
    Heard("se_win", heard);
    EXPECT_EQ(Heard("se_win", heard), c.win);
    EXPECT_EQ(reels->reelSetInfo->divided, c.win ? 1 : 0);
  }
}

// A player seated while the intro's reels still turn: the spin button's press starts nothing, and
// the auto button's starts auto play only once the intro stands, each spin staked once.
TEST_F(S008Test, APressWhileTheIntroStillTurnsStakesNothingAndAutoPlayWaitsForItsStop) {
  ExpectIntroPressesWaitForTheStop([&] { Tap(machine->btn_join.get()); }, 9999);
}

TEST_F(S008Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  ExpectOnlyCashOutLiveUntilSeated([&] { return Until([&] { return info->IsReadyPlay; }, 10.0f); });
}

TEST_F(S008Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  ExpectCashOutWhileTheReelsTurn([&] { return Until([&] { return info->IsReadyPlay; }, 10.0f); });
}

TEST_F(S008Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  ExpectTheSeatedPlateToStayPut([&] { return Until([&] { return info->IsReadyPlay; }, 10.0f); });
}

}  // namespace
