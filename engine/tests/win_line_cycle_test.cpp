// The win-line cycle on the test machine's reel machine, a step per frame time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/machine/ReelMachine.h"
#include "engine/paylines/WinLineCycle.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

enum class CycleStates { None, Win, WinLine, WinLineEnd };

class WinLineCycleTest : public MachineFixture {
 protected:
  WinLineCycleTest() : MachineFixture(0.25f) {}

  // Runs the cycle a step per frame time (0.25 s), recording the cursor at each line shown and how it ended.
  struct Run {
    std::vector<int> cursors;  // the cursor after each line step
    int emptied = 0;
    int ended = 0;
    int frames = 0;
  };
  Run Cycle(int lines, bool withEmpty, winlines::Timing timing, int maxFrames) {
    Run run;
    int cursor = 0;
    reels->ChangeState(CycleStates::WinLine);
    for (int f = 0; f < maxFrames && run.ended == 0 && run.emptied == 0; ++f) {
      ++run.frames;
      const bool inLine = reels->EqualsState(CycleStates::WinLine);
      winlines::Step step;
      if (withEmpty)
        step = winlines::StepWinLines<CycleStates>(
            *reels, cursor, lines, timing, [&] { ++run.emptied; }, [&] { ++run.ended; });
      else
        step = winlines::StepWinLines<CycleStates>(*reels, cursor, lines, timing, nullptr, [&] { ++run.ended; });
      if (inLine && step == winlines::Step::Showing) run.cursors.push_back(cursor);
    }
    return run;
  }
};

TEST_F(WinLineCycleTest, EachLineShowsItsTimeInTurnThenTheEndingRuns) {
  const Run run = Cycle(3, true, {1.0f, false}, 100);
  EXPECT_EQ(run.cursors, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.ended, 1);
  EXPECT_EQ(run.emptied, 0);
  // A line step, then the wait: four frames of 0.25 s counted and a fifth that sees 1 s reached.
  EXPECT_EQ(run.frames, 3 * 6);
}

TEST_F(WinLineCycleTest, NoLinesRunsTheEmptyHookAtOnce) {
  const Run run = Cycle(0, true, {1.0f, false}, 100);
  EXPECT_EQ(run.emptied, 1);
  EXPECT_EQ(run.ended, 0);
  EXPECT_TRUE(run.cursors.empty());
  EXPECT_EQ(run.frames, 1);
}

TEST_F(WinLineCycleTest, WithoutAnEmptyHookTheCursorsLineShowsAndTheCycleEnds) {
  const Run run = Cycle(0, false, {1.0f, false}, 100);
  EXPECT_EQ(run.cursors, (std::vector<int>{1}));
  EXPECT_EQ(run.ended, 1);
}

TEST_F(WinLineCycleTest, TheLineStepCanRestartTheTimer) {
  reels->timer = 0.75f;
  const Run kept = Cycle(1, true, {1.0f, false}, 100);
  reels->timer = 0.75f;
  const Run reset = Cycle(1, true, {1.0f, true}, 100);
  EXPECT_LT(kept.frames, reset.frames);
}

TEST_F(WinLineCycleTest, OtherStatesAreLeftAlone) {
  int cursor = 0;
  reels->ChangeState(CycleStates::Win);
  EXPECT_EQ(winlines::StepWinLines<CycleStates>(*reels, cursor, 2, {}, nullptr, [] {}), winlines::Step::Other);
  EXPECT_TRUE(reels->EqualsState(CycleStates::Win));
  EXPECT_EQ(cursor, 0);
}

}  // namespace
