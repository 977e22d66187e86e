// The special family's round on a tiny machine without reels: which hooks run in which order from
// the result to the end of the spin, how long each display holds, when play goes on by itself and
// when a pending level-up holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "SpecialReelMachine.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "scene_fixture.h"

namespace {

using States = SpecialReelMachine::States;

// Every hook writes its name into `calls`; the result step moves to `afterResult`.
class TinyReels : public SpecialReelMachine {
 public:
  // Static because the base class takes the times in its constructor while the fixture creates the
  // component without arguments; Make fills it just before.
  static inline Times nextTimes;

  TinyReels() : SpecialReelMachine(nextTimes) {}

  // In call order: RunUntilDone looks at the last entry, the tests compare the whole list.
  std::vector<std::string> calls;
  States afterResult = States::None;
  int lines = 0;
  int cursor = 0;

  void ShowAllWinLineAndSymbol() override { calls.emplace_back("all lines"); }
  // The index goes into the log, so the tests can check the order of the lines without real line
  // objects.
  const WinLine* ShowOneWinLineAndSymbol(int k) override {
    calls.push_back(fmt::format("line {}", k));
    return nullptr;
  }
  // The reels stand on a win or on a loss.
  void EndSpin(bool won) {
    // Set before the state changes, because ResultStep chooses between win and loss by it.
    wins_ = won;
    ChangeState(States::Result);
  }

 protected:
  void ResultStep() override {
    calls.emplace_back("result");
    if (wins_)
      ChangeState(States::Win);
    else
      FinishSpin(false);
  }
  // Logs the state's number, so one hook serves several states and the test can tell them apart.
  void StepOwn(States state) override { calls.push_back(fmt::format("own {}", static_cast<int>(state))); }
  void AllLinesShown() override { calls.emplace_back("all shown"); }
  void LineCycleStarts() override { calls.emplace_back("cycle"); }
  void WinLinesCycled() override { calls.emplace_back("cycled"); }
  int WinLineTotal() const override { return lines; }
  // Handed out by reference so the base class can move and reset it.
  int& WinLineCursor() override { return cursor; }
  void AutoStep(bool afterWin) override { calls.emplace_back(afterWin ? "auto after win" : "auto"); }
  // Without buttons and numbers the round has to run on its states and hooks alone.
  UIButton* Buttons() const override { return nullptr; }
  UINumber* Numbers() const override { return nullptr; }
  void LevelUpCollected() override { calls.emplace_back("collected"); }

 private:
  bool wins_ = false;
};

class SpecialReelMachineTest : public plat::testing::SceneFixture {
 protected:
  // A power of two, so the displays last whole frames: 0.5 s is 32 of them and 0.25 s is 16.
  static constexpr float kFrame = 1.0f / 64.0f;

  // The times must be in place before the component is added, and the two info pointers before the
  // first frame is stepped.
  TinyReels* Make(SpecialReelMachine::Times times) {
    TinyReels::nextTimes = times;
    TinyReels* m = add<TinyReels>("ReelMachine");
    m->slotInfo = &info;
    m->myInfo = &me;
    m->ChangeState(States::None);
    return m;
  }
  // Frames until `m` stands in None or `stopAt` was called, at most `seconds`; the seconds taken.
  float RunUntilDone(TinyReels& m, const std::string& stopAt, float seconds = 10.0f) {
    // Steps before it looks, so the result is at least one frame. Reaching the limit is no failure
    // here; the caller's checks on calls and state show it.
    int frames = 0;
    while (frames * kFrame < seconds) {
      step();
      ++frames;
      if (m.InState(States::None) || (!m.calls.empty() && m.calls.back() == stopAt)) break;
    }
    return static_cast<float>(frames) * kFrame;
  }

  // Shared by the machines a test makes, so each row sets the fields it depends on again.
  SlotInfo info;
  MyInfo me;
};

// The three switches are what the rows vary; the display times stay the same, so expected
// durations can be added up from 0.5 and 0.25.
SpecialReelMachine::Times Family(bool cycleOnlyWithLines, bool autoEnds, bool levelUpWaits) {
  return {.allLines = 0.5f,
          .oneLine = {0.25f, true},
          .cycleOnlyWithLines = cycleOnlyWithLines,
          .autoEndsWinDisplay = autoEnds,
          .levelUpWaits = levelUpWaits,
          .collectsWithoutOverlay = true};
}

// Each row plays one result to its end and compares hooks, final state and duration. A win with
// two lines, for example, takes 0.5 s for all lines plus twice 0.25 s, so 1 s or 64 frames, and
// stays in Win because the cycle begins again.
TEST_F(SpecialReelMachineTest, TheRoundRunsTheHooksInTheFamilyOrder) {
  struct Case {
    const char* name;
    SpecialReelMachine::Times times;
    bool won;
    int lines;
    bool autoPlay;
    bool levelUp;
    std::vector<std::string> calls;
    States end;
    float seconds;  // from the result to the end, give or take a frame for each wait
  };
  // clang-format off
  const Case cases[] = {
      {"a loss ends at once", Family(true, true, true), false, 0, false, false, {"result"}, States::None, 0.0f},
      {"a loss in auto play continues", Family(true, true, true), false, 0, true, false, {"result", "auto"}, States::None, 0.0f},
      {"a loss under a level-up opens it and collects", Family(true, true, true), false, 0, true, true,
       {"result", "collected"}, States::None, 1 * kFrame},
      {"a machine that does not wait for the level-up plays on", Family(false, true, false), false, 0, true, true,
       {"result", "auto"}, States::None, 0.0f},
      {"a win shows all lines, then each line, then all again", Family(true, true, true), true, 2, false, false,
       {"result", "all shown", "cycle", "line 0", "line 1", "cycled", "all lines"}, States::Win, 0.5f + 0.25f * 2},
      {"a win in auto play ends after the all-lines show", Family(true, true, true), true, 2, true, false,
       {"result", "all shown", "auto after win"}, States::None, 0.5f},
      {"a machine whose auto play keeps the display cycles on", Family(false, false, false), true, 1, true, false,
       {"result", "all shown", "cycle", "line 0", "cycled", "all lines"}, States::Win, 0.5f + 0.25f},
      {"a win under a level-up opens it after the all-lines show", Family(true, true, true), true, 2, false, true,
       {"result", "all shown", "collected"}, States::None, 0.5f},
      {"no line and a cycle only with lines: ready after the show", Family(true, false, false), true, 0, true, false,
       {"result", "all shown", "cycle"}, States::None, 0.5f},
      {"no line and a cycle that ends the spin: play goes on", Family(false, false, false), true, 0, true, false,
       {"result", "all shown", "cycle", "auto"}, States::None, 0.5f},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TinyReels& m = *Make(c.times);
    info.IsAutoPlay = c.autoPlay;
    info.IsReadyPlay = false;
    // Either one pending bonus of 500 or an empty list, which also clears what the row before
    // left.
    me.LevelUpBonusList.assign(c.levelUp ? 1 : 0, 500);
    m.lines = c.lines;
    m.cursor = 7;  // left over from the last spin
    m.EndSpin(c.won);
    // Takes off the one frame RunUntilDone needs at least, so a loss that ends at once measures 0.
    const float seconds = RunUntilDone(m, "all lines") - kFrame;
    EXPECT_EQ(m.calls, c.calls);
    EXPECT_TRUE(m.InState(c.end));
    // Six frames are about 0.09 s, less than one line's 0.25 s, so a line shown too often or left
    // out still fails.
    EXPECT_NEAR(seconds, c.seconds, 6 * kFrame);
    // The row began with IsReadyPlay false, so only the level-up's end can have made it true here.
    if (c.levelUp && c.times.levelUpWaits) {
      EXPECT_TRUE(info.IsReadyPlay);
    }
    // The cursor was 7 at the start; a finished cycle has to leave it at the first line again.
    if (c.end == States::Win) {
      EXPECT_EQ(m.cursor, 0);
    }
    // Puts the finished machine out of the way of the next row, which uses the same info and
    // player.
    m.gameObject().SetActive(false);
  }
}

TEST_F(SpecialReelMachineTest, TheStartStateKicksTheReelsOnceAndTheOwnStatesGoToTheMachine) {
  TinyReels& m = *Make(Family(true, true, true));
  m.ChangeState(States::Start);
  step();
  EXPECT_TRUE(m.InState(States::None));
  for (States own : {States::CheckPay, States::BonusWin, States::Respin}) {
    m.calls.clear();
    m.ChangeState(own);
    // Two frames give two entries: the hook runs per frame while the state stands, not once on
    // entering it.
    step(2);
    EXPECT_EQ(m.calls, (std::vector<std::string>(2, fmt::format("own {}", static_cast<int>(own)))));
  }
  m.calls.clear();
  m.ChangeState(States::None);
  // Ten frames in None must not reach a single hook.
  step(10);
  EXPECT_TRUE(m.calls.empty());
}

// The state returns to None in both cases; the difference is that only the collecting machine logs
// "collected" and becomes ready to play.
TEST_F(SpecialReelMachineTest, WithNoOverlayTheBonusWaitsUnlessTheMachineCollectsAtOnce) {
  for (const bool collects : {true, false}) {
    SCOPED_TRACE(collects);
    SpecialReelMachine::Times times = Family(true, true, true);
    times.collectsWithoutOverlay = collects;
    TinyReels& m = *Make(times);
    me.LevelUpBonusList = {500};
    info.IsReadyPlay = false;
    m.ChangeState(States::LevelUp);
    step();
    EXPECT_TRUE(m.InState(States::None));
    EXPECT_EQ(info.IsReadyPlay, collects);
    EXPECT_EQ(m.calls, collects ? std::vector<std::string>{"collected"} : std::vector<std::string>{});
    m.gameObject().SetActive(false);
  }
}

}  // namespace
