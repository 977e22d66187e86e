// The reels' shared turning loop, on a bare reel over the test machine's reel machine in a
// headless frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/time.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

// A reel without cells that records what the loop asks of it, frame by frame.
class LoopReel : public Reel {
 public:
  bool forResult = true;
  bool lands = true;  // StopsHere's answer
  int moves = 0;
  int handOverFrame = -1;
  int stopFrame = -1;
  int bounceFrame = -1;

  plat::Routine Spin() override { return SpinLoop(forResult); }
  plat::Routine Stop() override {
    stopFrame = plat::Time::frameCount();
    co_return;
  }
  void Spinning() override { ++moves; }
  void BounceDown() override { bounceFrame = plat::Time::frameCount(); }

 protected:
  bool StopsHere(ReelMachine&) override { return lands; }
  void HandOver() override { handOverFrame = plat::Time::frameCount(); }
};

class SpinLoopTest : public MachineFixture {
 protected:
  LoopReel* MakeReel() {
    plat::GameObject* go = plat::GameObject::Create("LoopReel");
    LoopReel* reel = go->AddComponent<LoopReel>();
    reel->Init(reels, 0, 3, 0, &root->transform());
    reel->isSpinning = true;
    return reel;
  }
  void Start(LoopReel& reel) { reel.StartRoutine(reel.Spin(), "Spin"); }
};

struct LoopCase {
  const char* name;
  bool forResult;
  bool resultIn;  // the reel machine has its result
  bool lands;     // the strip position lets the reel stop
  bool leaves;    // the loop ends within the frames run
};

class SpinLoopCases : public SpinLoopTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SpinLoopCases, TheReelLeavesOnlyWhenEveryConditionHolds) {
  const LoopCase& c = GetParam();
  LoopReel* reel = MakeReel();
  reel->forResult = c.forResult;
  reel->lands = c.lands;
  reels->isReadyToStopReels = c.resultIn;
  reel->isStopReady = true;
  reel->spinDuration = 0.1f;
  Start(*reel);
  step(30);
  if (!c.leaves) {
    EXPECT_EQ(reel->moves, 31);  // the first step ran inside the start
    EXPECT_EQ(reel->handOverFrame, -1);
    EXPECT_EQ(reel->stopFrame, -1);
    EXPECT_TRUE(reel->looping);
    return;
  }
  // The stop is passed on in the frame the reel may stop, and the stopping starts a frame later.
  ASSERT_GE(reel->handOverFrame, 0);
  EXPECT_EQ(reel->stopFrame, reel->handOverFrame + 1);
  EXPECT_EQ(reel->bounceFrame, -1);
  EXPECT_FALSE(reel->looping);
}

INSTANTIATE_TEST_SUITE_P(Hooks, SpinLoopCases,
                         ::testing::Values(LoopCase{"ResultIn", true, true, true, true},
                                           LoopCase{"WaitsForTheResult", true, false, true, false},
                                           LoopCase{"OwnCountNeedsNoResult", false, false, true, true},
                                           LoopCase{"StripPositionRefuses", true, true, false, false}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(SpinLoopTest, TheTimeRunsOutBeforeTheReelMayStop) {
  LoopReel* reel = MakeReel();
  reels->isReadyToStopReels = true;
  reel->isStopReady = true;
  reel->spinDuration = 10.0f;
  Start(*reel);
  step(30);
  EXPECT_EQ(reel->handOverFrame, -1);
  EXPECT_GT(reel->spinDuration, 0.0f);
  EXPECT_LT(reel->spinDuration, 10.0f);
}

TEST_F(SpinLoopTest, AReelMarkedStandingLandsWithoutStoppingOrHandingOn) {
  LoopReel* reel = MakeReel();
  Start(*reel);
  step(3);
  const int moves = reel->moves;
  reel->isSpinning = false;
  step(1);
  EXPECT_EQ(reel->moves, moves);
  EXPECT_GE(reel->bounceFrame, 0);
  EXPECT_EQ(reel->stopFrame, -1);
  EXPECT_EQ(reel->handOverFrame, -1);
}

TEST_F(SpinLoopTest, TheLoopEndsWhenTheReelMachineIsGone) {
  LoopReel* reel = MakeReel();
  Start(*reel);
  step(2);
  reel->reelMachine = nullptr;
  const int moves = reel->moves;
  step(5);
  EXPECT_EQ(reel->moves, moves);
  EXPECT_EQ(reel->stopFrame, -1);
  EXPECT_EQ(reel->bounceFrame, -1);
}

}  // namespace
