// The per-frame state table: a component over its own enumeration, run one engine frame at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MonoState.h"
#include "engine/machine/StateSteps.h"
#include "scene_fixture.h"

namespace {

using statesteps::Frame;

// Unlisted has no row in the tables below, which lets a test tell a state without a row from a
// wait state, whose row holds a null step.
enum class Phase { Idle, Start, Spin, Settle, Present, Loop, Escape, Unlisted };

// Records the steps it runs; Settle and Escape go on in the frame, Loop goes on into itself.
class Stepper : public MonoState {
 public:
  // The most steps one frame may run, handed to RunFrame; a step that answers GoOn uses up one
  // pass and asks for the next.
  int passes = 2;
  bool found = false;  // RunFrame's answer in the last frame
  std::vector<std::string> ran;

 protected:
  // Runs once per engine frame. The table sits inside the member function so that it can name the
  // private steps.
  void Update() override {
    // clang-format off
    static constexpr statesteps::Row<Stepper, Phase> kSteps[] = {
        {Phase::Idle, nullptr},
        {Phase::Start, &Stepper::StepStart},
        {Phase::Spin, nullptr},
        {Phase::Settle, &Stepper::StepSettle},
        {Phase::Present, &Stepper::StepPresent},
        {Phase::Loop, &Stepper::StepLoop},
        {Phase::Escape, &Stepper::StepEscape},
    };
    // clang-format on
    found = statesteps::RunFrame(*this, kSteps, passes);
  }

 private:
  // Notes the step, stores the next state and only then answers. The state must be stored before
  // GoOn is returned, because the runner looks up the stored state for its next pass.
  Frame Ran(const char* name, Phase next, Frame then) {
    ran.emplace_back(name);
    ChangeState(next);
    return then;
  }
  Frame StepStart() { return Ran("start", Phase::Spin, Frame::Done); }
  Frame StepSettle() { return Ran("settle", Phase::Present, Frame::GoOn); }
  Frame StepPresent() { return Ran("present", Phase::Idle, Frame::Done); }
  // Chooses itself and asks to go on, so nothing but the pass limit ends its frame.
  Frame StepLoop() { return Ran("loop", Phase::Loop, Frame::GoOn); }
  Frame StepEscape() { return Ran("escape", Phase::Unlisted, Frame::GoOn); }
};

struct FrameCase {
  const char* name;
  Phase from;
  int passes;
  std::vector<std::string> ran;  // the steps of one frame, in order
  Phase after;
  bool found;
};

// Settle with two passes runs settle, which stores Present, then present, which stores Idle and
// answers Done. With one pass the same start stops after settle and leaves Present stored. Escape
// is still reported as found, because its first state had a row; a frame that starts in Unlisted
// is not.
const FrameCase kCases[] = {
    {"AStepRunsInItsState", Phase::Start, 2, {"start"}, Phase::Spin, true},
    {"AWaitStateDoesNothing", Phase::Spin, 2, {}, Phase::Spin, true},
    {"AChainRunsTheNextStateInTheSameFrame", Phase::Settle, 2, {"settle", "present"}, Phase::Idle, true},
    {"AChainStopsAtThePassLimit", Phase::Loop, 2, {"loop", "loop"}, Phase::Loop, true},
    {"OnePassLeavesTheChosenStateToTheNextFrame", Phase::Settle, 1, {"settle"}, Phase::Present, true},
    {"AChainIntoAStateWithoutARowEnds", Phase::Escape, 2, {"escape"}, Phase::Unlisted, true},
    {"AStateWithoutARowIsNotFound", Phase::Unlisted, 2, {}, Phase::Unlisted, false},
};

class StateStepsTest : public plat::testing::SceneFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(StateStepsTest, OneFrameRunsTheStoredStatesSteps) {
  const FrameCase& c = GetParam();
  Stepper* stepper = add<Stepper>("Stepper");
  stepper->passes = c.passes;
  // Stores the starting state without running its step; the step runs in the frame below.
  stepper->ChangeState(c.from);
  step(1);
  EXPECT_EQ(stepper->ran, c.ran);
  EXPECT_TRUE(stepper->EqualsState(c.after));
  EXPECT_EQ(stepper->found, c.found);
}

// Gives each case its own name in the test output, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, StateStepsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StateStepsFrames : public plat::testing::SceneFixture {};

TEST_F(StateStepsFrames, TheStateAStepChoseRunsInTheNextFrameOnePassAFrame) {
  Stepper* stepper = add<Stepper>("Stepper");
  stepper->passes = 1;
  stepper->ChangeState(Phase::Settle);
  // Frame one runs settle, frame two runs present, and frame three finds the null step of Idle and
  // adds nothing.
  step(3);
  EXPECT_EQ(stepper->ran, (std::vector<std::string>{"settle", "present"}));
  EXPECT_TRUE(stepper->EqualsState(Phase::Idle));
}

TEST_F(StateStepsFrames, NothingRunsBeforeTheFirstState) {
  Stepper* stepper = add<Stepper>("Stepper");
  step(1);
  EXPECT_TRUE(stepper->ran.empty());
  // No state has been stored, which the runner treats as not found and not as an error, so a
  // component may run frames before its first ChangeState.
  EXPECT_FALSE(stepper->found);
  EXPECT_FALSE(stepper->HasState());
  EXPECT_EQ(log.count(plat::LogLevel::Error), 0);
}

// A table of void steps: one step a frame, whatever the step stores.
class VoidStepper : public MonoState {
 public:
  int starts = 0;
  bool found = false;

 protected:
  void Update() override {
    // The third argument makes the steps return nothing. With no GoOn to answer, a step cannot ask
    // for another pass, so the limit of 2 below has no effect.
    static constexpr statesteps::Row<VoidStepper, Phase, void> kSteps[] = {
        {Phase::Idle, nullptr},
        {Phase::Start, &VoidStepper::StepStart},
    };
    found = statesteps::RunFrame(*this, kSteps, 2);
  }

 private:
  // Stays in Start: each frame runs it once.
  void StepStart() { ++starts; }
};

TEST_F(StateStepsFrames, AVoidStepRunsOnceAFrame) {
  VoidStepper* stepper = add<VoidStepper>("VoidStepper");
  stepper->ChangeState(Phase::Start);
  step(3);
  EXPECT_EQ(stepper->starts, 3);
  EXPECT_TRUE(stepper->found);
  // Spin has a null row in the other table but none in this one, so here the frame reports not
  // found and the count stays at 3.
  stepper->ChangeState(Phase::Spin);
  step(1);
  EXPECT_EQ(stepper->starts, 3);
  EXPECT_FALSE(stepper->found);
}

}  // namespace
