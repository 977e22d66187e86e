// Machine 009 in the lobby scene on a controlled clock: the intro spin that waits for Join, the
// level-up and Cash Out rules around it, the teaser, the information move and the silent stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S009.h"
#include "core/SlotInfo.h"
#include "plat/script.h"
#include "plat/time.h"

namespace {

using States = CabinetReelMachine::States;

class S009Test : public cabinet_test::CabinetFixture {
 protected:
  S009Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS009>, 9) {}
};

TEST_F(S009Test, TheIntroLandsThree43AndWaitsForJoin) {
  const uint64_t chips = me->Chip;
  EXPECT_TRUE(machine->introSpin);
  EXPECT_EQ(machine->AnswerPath(), plat::script::PathOf(machine->btn_join->gameObject()));
  const float start = plat::Time::time();
  bool teased = false;
  ASSERT_TRUE(Until([&] {
    teased = teased || reels->isPlayRainbowSound;
    return !ReelSpinning(0);
  }));
  const float first = plat::Time::time() - start;
  EXPECT_GE(first, 1.2f - 0.05f);
  EXPECT_LT(first, 1.2f + 1.0f);  // the wind-up and the landing on top
  ASSERT_TRUE(Until([&] {
    teased = teased || reels->isPlayRainbowSound;
    return !machine->introSpin;
  }));
  EXPECT_FALSE(teased);  // 43 43 is a teaser pair, but the cabinet was not ready
  for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(reels->VisibleCell(reel, 1)->Index, s009::kGem3);
  Seconds(3);
  EXPECT_TRUE(InState(States::None));
  EXPECT_FALSE(machine->IsJoining());
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(Spins(), 0);
  ASSERT_TRUE(Join());
  EXPECT_TRUE(SpinToResult(99999));
  EXPECT_EQ(me->Chip, chips - info->TotalBet);
}

TEST_F(S009Test, OnlyAJoinThatSeatsBeforeReelOneStopsLetsTheIntroTease) {
  struct Case {
    const char* name;
    float joinAfter;  // seconds into the intro
    bool teases;
  };
  const Case cases[] = {{"joined at once", 0.0f, true}, {"joined as reel 0 stops", 1.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.joinAfter > 0) {
      Relaunch();
      Open();
    }
    ASSERT_TRUE(machine->introSpin);
    Seconds(c.joinAfter);
    machine->OnClickJoinButton();
    bool teased = false;
    ASSERT_TRUE(Until([&] {
      teased = teased || reels->isPlayRainbowSound;
      return !machine->introSpin;
    }));
    EXPECT_EQ(teased, c.teases);
  }
}

// The player sits down by pressing Join.
TEST_F(S009Test, AWaitingLevelUpBonusAroundTheIntroIsPaidOnce) {
  ExpectAWaitingLevelUpBonusAroundTheIntroIsPaidOnce([&] { return Join(); });
}

TEST_F(S009Test, TheTeaserTakesTwoOfTheSetOnlyWhileReadyAndNeverAfterAForcedStop) {
  ASSERT_TRUE(IntroStopped());
  ExpectTeasers({{41, 42, true, true},
                 {43, 3, true, true},
                 {3, 3, true, true},
                 {42, 42, true, true},
                 {3, 2, true, false},
                 {0, 43, true, false},
                 {43, 43, false, false}});
}

TEST_F(S009Test, TheInformationMoveGoes1010AndRefusesPlayMeanwhile) {
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Join());
  const int bet = info->BetIndex;
  machine->OnClickInfoButton();
  EXPECT_FALSE(info->IsReadyPlay);
  Script(99999);
  EXPECT_FALSE(Press());
  machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, bet);
  Seconds(0.55f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_NEAR(CabinetY(), 100 - 1010, 1e-3);
  machine->OnClickInfoButton();
  machine->OnClickCashOutButton();
  EXPECT_TRUE(machine->IsCashingOut());
  Seconds(0.6f);
  EXPECT_FALSE(info->IsReadyPlay);
}

TEST_F(S009Test, ReelsStopWithoutTheirSoundAndALossIsSilent) {
  // The clips of a cabinet that has a stop sound, so that a request for it would be heard.
  std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / "Sounds/006/clips.json");
  std::stringstream clips;
  clips << in.rdbuf();
  ASSERT_NE(clips.str().find("se_reelstop"), std::string::npos);
  writeResource("Sounds/009/clips.json", clips.str());
  Relaunch();
  Open();
  ASSERT_TRUE(IntroStopped());
  ASSERT_TRUE(Join());
  for (int r : {99999, 540}) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay && InState(States::None); }, 12.0f));
    resetSounds();
    std::vector<std::string> heard;
    Script(r);
    ASSERT_TRUE(Press());
    ASSERT_TRUE(Until([&] {
      Heard("se_reelstop", heard);
      return info->IsStartSpin;
    }));
    step(2);
    EXPECT_FALSE(Heard("se_reelstop", heard));
    EXPECT_EQ(Heard("se_win", heard), r == 540);
  }
}

// A player seated while the intro's reels still turn: the spin button's press starts nothing, and
// the auto button's starts auto play only once the intro stands, each spin staked once.
TEST_F(S009Test, APressWhileTheIntroStillTurnsStakesNothingAndAutoPlayWaitsForItsStop) {
  ExpectIntroPressesWaitForTheStop([&] { machine->OnClickJoinButton(); }, 99999);
}

TEST_F(S009Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  ExpectOnlyCashOutLiveUntilSeated([&] { return Join(); });
}

TEST_F(S009Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  ExpectCashOutWhileTheReelsTurn([&] { return Join(); });
}

TEST_F(S009Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  ExpectTheSeatedPlateToStayPut([&] { return Join(); });
}

}  // namespace
