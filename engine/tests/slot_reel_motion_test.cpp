// The reels of the test machine in a headless frame loop: spin up, wait for the result, stop left
// to right with bounce and snap, and stand on the result window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "core/SpinInfo.h"
#include "engine/reels/Symbol.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

constexpr int kFps = 60;

// What each reel did, frame by frame, until every reel stood.
struct Trace {
  std::vector<int> decelFrame;   // first frame its speed fell: its stop began
  std::vector<int> standFrame;   // frame it stopped spinning
  std::vector<float> maxDepth;   // deepest overshoot below the slots
  std::vector<float> speeds0;    // reel 0's speed per frame
  bool movedBeforeStand = true;  // the cells moved in every frame while spinning up
};

class ReelMotionTest : public MachineFixture {
 protected:
  ReelMotionTest() : MachineFixture(1.0f / kFps) {}

  const std::vector<int> window{0,  1,  2,  3,  4,  //
                                20, 21, 0,  1,  2,  //
                                4,  3,  21, 20, 0};

  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int r = 0; r < reels->reelRows; ++r)
      for (int i = 0; i < reels->reelCols; ++i) {
        const Symbol* cell = reels->VisibleCell(i, r);
        out.push_back(cell ? cell->Index : -99);
      }
    return out;
  }

  // The result as the machine's result step puts it in place.
  void Deliver(const std::vector<int>& w) {
    reels->spinInfo->symbolList = w;
    reels->OnResponseSuccess();
    reels->SetReadyToStopReels();
  }

  // Steps frames until every reel stands (or maxFrames), recording the trace.
  Trace RunToStand(int maxFrames, int from = 0) {
    const size_t n = reels->reels.size();
    Trace t;
    t.decelFrame.assign(n, -1);
    t.standFrame.assign(n, -1);
    t.maxDepth.assign(n, 0);
    std::vector<float> last(n);
    for (size_t i = 0; i < n; ++i) last[i] = reels->reels[i]->speed;
    for (int f = from; f < from + maxFrames; ++f) {
      const float y0 = reels->reels[0]->GetSymbol(0)->transform().localPosition.y;
      step(1);
      t.speeds0.push_back(reels->reels[0]->speed);
      if (f - from < 10 && reels->reels[0]->GetSymbol(0)->transform().localPosition.y == y0) t.movedBeforeStand = false;
      for (size_t i = 0; i < n; ++i) {
        const Reel* reel = reels->reels[i].get();
        if (t.decelFrame[i] < 0 && reel->isSpinning && reel->speed < last[i]) t.decelFrame[i] = f;
        if (t.standFrame[i] < 0 && !reel->isSpinning) t.standFrame[i] = f;
        t.maxDepth[i] = std::max(t.maxDepth[i], reel->bounceDepth);
        last[i] = reel->speed;
      }
      if (reels->IsStoppedAllReels()) break;
    }
    return t;
  }

  // Every cell of every reel exactly on its slot, the visible rows top down on slots rows .. 1.
  void ExpectSnapped() const {
    for (int i = 0; i < reels->reelCols; ++i) {
      SCOPED_TRACE(i);
      const Reel* reel = reels->reels[static_cast<size_t>(i)].get();
      EXPECT_EQ(reel->bounceDepth, 0.0f);
      for (int r = 0; r < reels->reelRows; ++r)
        EXPECT_EQ(reels->VisibleCell(i, r)->transform().localPosition.y,
                  reels->GetSymbolPosition(i, reels->reelRows - r).y);
      std::vector<float> ys;
      for (int k = 0; k < reel->GetSymbolCount(); ++k) ys.push_back(reel->GetSymbol(k)->transform().localPosition.y);
      std::sort(ys.begin(), ys.end());
      for (int s = 0; s < reel->GetSymbolCount(); ++s)
        EXPECT_EQ(ys[static_cast<size_t>(s)], reels->GetSymbolPosition(i, s).y);
    }
  }
};

TEST_F(ReelMotionTest, ASpinAcceleratesWaitsForTheResultThenStopsLeftToRightWithBounce) {
  reels->Spin();
  // Without a result the reels spin on at top speed, and none begins to stop.
  Trace waiting = RunToStand(3 * kFps);
  EXPECT_TRUE(waiting.movedBeforeStand);
  const std::vector<float> ramp(waiting.speeds0.begin(), waiting.speeds0.begin() + 11);
  EXPECT_EQ(ramp, (std::vector<float>{10, 15, 20, 25, 30, 35, 40, 45, 50, 50, 50}));
  for (size_t i = 0; i < reels->reels.size(); ++i) {
    EXPECT_TRUE(reels->reels[i]->isSpinning) << i;
    EXPECT_EQ(waiting.decelFrame[i], -1) << i;
    EXPECT_EQ(reels->reels[i]->isStopReady, i == 0) << i;
  }

  Deliver(window);
  const Trace t = RunToStand(10 * kFps, 3 * kFps);
  ASSERT_TRUE(reels->IsStoppedAllReels());
  for (size_t i = 0; i < reels->reels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(t.decelFrame[i], 3 * kFps);
    EXPECT_GT(t.standFrame[i], t.decelFrame[i]);
    // The overshoot reaches the machine's bounce exactly, and comes back.
    EXPECT_EQ(t.maxDepth[i], static_cast<float>(reels->bounce));
    if (i > 0) {
      // Each reel spins on stopDuration (0.4 s) after its left neighbour began to stop.
      EXPECT_GE(t.decelFrame[i] - t.decelFrame[i - 1], static_cast<int>(reels->stopDuration * kFps));
      EXPECT_GT(t.standFrame[i], t.standFrame[i - 1]);
    }
  }
  EXPECT_EQ(Shown(), window);
  ExpectSnapped();
  EXPECT_TRUE(reels->EqualsState(TestReelMachine::States::Result));
}

TEST_F(ReelMotionTest, EveryReelStandsOnTheWindowAlsoWhereTheStripWraps) {
  struct Case {
    const char* name;
    std::vector<int> stopIndexes;
  };
  // The strip has 30 positions: 27 + 3 rows is its last one; 28 and 29 wrap past the end.
  const std::vector<Case> cases{
      {"creation stops", {0, 1, 2, 3, 4}},
      {"at and past the end", {27, 28, 29, 26, 0}},
      {"all past the end", {29, 29, 28, 28, 29}},
  };
  std::vector<int> w = window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.stopIndexes.size(); ++i) reels->reels[i]->stopIndex = c.stopIndexes[i];
    // A new window every spin, so a symbol left from the last spin would show.
    std::rotate(w.begin(), w.begin() + 1, w.end());
    machine->nextWindow = w;
    machine->nextWin = 900;
    const int spins = machine->spinCount;
    SpinSet(UIButton::kSpin)->onClick.Invoke();
    ASSERT_EQ(machine->spinCount, spins + 1);
    RunToStand(10 * kFps);
    ASSERT_TRUE(reels->IsStoppedAllReels());
    EXPECT_EQ(Shown(), w);
    ExpectSnapped();
    // The win counts up only once the last reel stands.
    EXPECT_TRUE(machine->uiNumber->isShowWinCredits);
    ASSERT_TRUE(engine().RunUntil([&] { return SpinSet(UIButton::kSpin)->gameObject().activeSelf(); }, 5.0f));
  }
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelMotionTest, TheResultStepWaitsForTheLastReel) {
  machine->nextWindow = window;
  machine->nextWin = 900;
  SpinSet(UIButton::kSpin)->onClick.Invoke();
  // The stop button replaces the spin button while the reels run.
  EXPECT_TRUE(SpinSet(UIButton::kStop)->gameObject().activeSelf());
  for (int f = 0; f < 10 * kFps && !reels->IsStoppedAllReels(); ++f) {
    ASSERT_FALSE(machine->uiNumber->isShowWinCredits) << f;
    ASSERT_TRUE(reels->EqualsState(TestReelMachine::States::Start)) << f;
    step(1);
  }
  EXPECT_TRUE(machine->uiNumber->isShowWinCredits);
  EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
}

TEST_F(ReelMotionTest, AForcedStopStopsTheReelsAtOnceOnTheWindow) {
  // Before the result is in place a stop press changes nothing.
  reels->Spin();
  step(5);
  machine->OnClickStopButton();
  EXPECT_FALSE(reels->isForcedStopReels);

  Deliver(window);
  step(1);
  SpinSet(UIButton::kStop)->onClick.Invoke();
  ASSERT_TRUE(reels->isForcedStopReels);
  const Trace t = RunToStand(10 * kFps);
  ASSERT_TRUE(reels->IsStoppedAllReels());
  // All five stand within a second of the press, where an unforced spin takes the first reel's
  // spin time (1 s) plus four stop delays (0.4 s each) and the last stop.
  EXPECT_LT(t.standFrame.back(), kFps);
  for (size_t i = 1; i < t.standFrame.size(); ++i) EXPECT_GE(t.standFrame[i], t.standFrame[i - 1]) << i;
  EXPECT_EQ(Shown(), window);
  ExpectSnapped();
  // The machine's forced-stop step placed every reel once more, cells in list order.
  for (const auto& reel : reels->reels) EXPECT_EQ(reel->stopSymbolIndexes, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(reels->EqualsState(TestReelMachine::States::Result));

  // The next spin is not forced.
  reels->Spin();
  EXPECT_FALSE(reels->isForcedStopReels);
}

TEST_F(ReelMotionTest, AMachineDestroyedMidSpinEndsItsReelsQuietly) {
  machine->nextWindow = window;
  SpinSet(UIButton::kSpin)->onClick.Invoke();
  seconds(1.2f);  // reel 0 is stopping
  plat::Destroy(root);
  step(3);
  EXPECT_EQ(log.errors(), 0);
}

}  // namespace
