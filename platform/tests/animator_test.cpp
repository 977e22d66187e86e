// Animator: transitions, triggers, exit times, Play, clip events, re-enable, time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Records every event it receives as "<what>@<frame>" (prefixed by its tag when it has one).
class Recorder : public Component {
 public:
  // Borrowed from the fixture. Mark dereferences it unchecked, so an object whose state fires
  // events needs it set before the first step.
  std::vector<std::string>* out = nullptr;
  // Lets two recorders on one object share a trace and still be told apart: with the tag "second"
  // a line reads "second:show-start@1".
  std::string tag;

  void Mark(std::string what) {
    out->push_back(fmt::format("{}{}@{}", tag.empty() ? "" : tag + ":", what, Time::frameCount()));
  }
  PLAT_EVENTS(Recorder, PLAT_EV_STR(Mark))
};

// Defines the clips and the controller "T" that the scenarios run on. At 1/64 s a frame, Show,
// Spin and Vertical last 16 frames, Idle and Free 32. No from or exit transition leaves Vertical
// or Free, so those states last until an any-state transition or a Play.
void DefineClips(AnimLibrary& lib) {
  lib.clip("T/Idle", 0.5f).loop();
  lib.clip("T/Show", 0.25f)
      .event(0, "Mark", "show-start")
      .event(0.125f, "Mark", "show-mid")
      .event(0.25f, "Mark", "show-end");
  lib.clip("T/Spin", 0.25f).loop().event(0.125f, "Mark", "spin-mid");
  lib.clip("T/Vertical", 0.25f).event(0.25f, "Mark", "vert-end");
  lib.clip("T/Free", 0.5f).loop().event(0, "Mark", "free-start");
  // Leaving Show takes a full pass and no condition, whereas Spin to Show needs a full pass and
  // the IsShow trigger. Idle lists Show ahead of Spin, and the any-state transitions apply
  // whichever state is current.
  lib.controller("T")
      .trigger("IsShow")
      .trigger("IsVertical")
      .boolean("IsSpin")
      .boolean("IsFree")
      .state("Idle", "T/Idle")
      .state("Show", "T/Show")
      .state("Spin", "T/Spin")
      .state("Vertical", "T/Vertical")
      .state("Free", "T/Free")
      .any("Vertical", If("IsVertical"))
      .any("Free", If("IsFree"))
      .from("Idle", "Show", If("IsShow"))
      .exit("Show", "Idle", 1.0f)
      .from("Idle", "Spin", If("IsSpin"))
      .from("Spin", "Idle", IfNot("IsSpin"))
      .exit("Spin", "Show", 1.0f, If("IsShow"))
      .defaultState("Idle");
}

class AnimatorTest : public testing::SceneFixture {
 protected:
  AnimatorTest() { fresh(); }

  // A new engine with the test clips defined, and an empty trace and log.
  void fresh() {
    restart();
    // Fetched again after each restart, because the library comes from the engine.
    lib = &AnimLibrary::Of(engine());
    DefineClips(*lib);
    trace.clear();
    log.clear();
  }

  // An object holding a Recorder, then an Animator on controller `ctrl`.
  Animator* makeAnimator(const std::string& name, std::string_view ctrl = "T") {
    // Tests that pass no controller get "T". The Recorder is added first, so it also comes first
    // when an event goes to several components.
    GameObject* go = create(name);
    Recorder* r = go->AddComponent<Recorder>();
    r->out = &trace;
    Animator* a = go->AddComponent<Animator>();
    a->controller = lib->findController(ctrl);
    return a;
  }

  AnimLibrary* lib = nullptr;
  std::vector<std::string> trace;
};

struct Op {
  // One script step. The first four and Active, TimeScale and Keep act on the animator, its object
  // or time; State and Norm only write what they read into the trace.
  enum Kind { Trigger, ResetTrigger, Bool, Play, Step, State, Norm, Active, TimeScale, Keep } kind;
  std::string name;
  // Read according to kind: a bool or active flag as 0 or 1, a frame count for Step, the
  // normalized start time for Play, the scale for TimeScale.
  float value = 0;
};
Op trig(std::string n) { return {Op::Trigger, std::move(n), 0}; }
Op untrig(std::string n) { return {Op::ResetTrigger, std::move(n), 0}; }
Op setBool(std::string n, bool v) { return {Op::Bool, std::move(n), v ? 1.0f : 0.0f}; }
Op play(std::string n, float t = 0) { return {Op::Play, std::move(n), t}; }
Op frames(int n) { return {Op::Step, {}, static_cast<float>(n)}; }
Op state() { return {Op::State, {}, 0}; }
Op norm() { return {Op::Norm, {}, 0}; }
Op active(bool on) { return {Op::Active, {}, on ? 1.0f : 0.0f}; }
Op timeScale(float s) { return {Op::TimeScale, {}, s}; }
Op keepState() { return {Op::Keep, {}, 0}; }

struct Case {
  std::string name;
  std::vector<Op> ops;
  std::vector<std::string> expected;  // events and probes, in order
  std::string warning = {};           // logged exactly once when set; no warnings otherwise
};

TEST_F(AnimatorTest, ScriptedScenarios) {
  // Frame arithmetic: a transition taken in frame 1 starts the new state at time 0, and that state
  // first advances in frame 2. So Show fires at 2, 9 and 17 and is left at 17, while Play("Show")
  // before the first frame starts one frame earlier. Normalized time counts loops: Free entered at
  // frame 1 stands at 39/32 = 1.21875 after frame 40. A pending trigger is used in a later frame:
  // Spin to Idle at 5, Idle to Show at 6.
  const std::vector<Case> cases = {
      {"a trigger switches at once, is consumed, and the exit time returns",
       {trig("IsShow"), frames(1), state(), frames(15), state(), frames(1), state(), frames(4), state()},
       {"state=Show@1", "show-start@2", "show-mid@9", "state=Show@16", "show-end@17", "state=Idle@17",
        "state=Idle@21"}},
      {"a trigger no transition uses stays set until one does",
       {setBool("IsSpin", true), frames(1), trig("IsShow"), frames(3), state(), setBool("IsSpin", false), frames(1),
        state(), frames(1), state()},
       {"state=Spin@4", "state=Idle@5", "state=Show@6"}},
      {"ResetTrigger clears a pending trigger",
       {trig("IsShow"), untrig("IsShow"), frames(2), state()},
       {"state=Idle@2"}},
      {"any-state transitions come first; a Once clip fires its end once and holds",
       {trig("IsShow"), trig("IsVertical"), frames(1), state(), frames(16), state(), frames(20), state(), norm()},
       {"state=Vertical@1", "vert-end@17", "state=Vertical@17", "state=Vertical@37", "norm=1@37"}},
      {"an any-state bool does not restart the state it leads to; loop start events fire per pass",
       {setBool("IsFree", true), frames(40), state(), norm()},
       {"free-start@2", "free-start@34", "state=Free@40", "norm=1.21875@40"}},
      {"a loop fires its middle event on every pass",
       {setBool("IsSpin", true), frames(30)},
       {"spin-mid@9", "spin-mid@25"}},
      {"an exit time waits even when the conditions already hold",
       {setBool("IsSpin", true), frames(1), trig("IsShow"), frames(15), state(), frames(1), state()},
       {"spin-mid@9", "state=Spin@16", "state=Show@17"}},
      {"Play switches at once and starts at the normalized time given",
       {play("Show"), state(), frames(1), play("Show", 0.5f), frames(8), state()},
       {"state=Show@0", "show-start@1", "show-mid@2", "show-end@9", "state=Idle@9"}},
      {"Play of an unknown state changes nothing",
       {frames(3), play("Nope"), state(), norm()},
       {"state=Idle@3", "norm=0.09375@3"},
       "state 'Nope' not in 'T'"},
      {"re-enabling resets the state and the parameters",
       {setBool("IsSpin", true), frames(1), active(false), frames(2), active(true), state(), frames(1), state()},
       {"state=Idle@3", "state=Idle@4"}},
      {"keepStateOnDisable keeps state, time and parameters",
       {keepState(), setBool("IsSpin", true), frames(5), active(false), frames(3), active(true), state(), norm(),
        frames(1), norm()},
       {"state=Spin@8", "norm=0.25@8", "norm=0.3125@9"}},
      {"time scale 0 freezes time and events",
       {play("Show"), frames(4), timeScale(0), frames(10), state(), norm(), timeScale(1), frames(4)},
       {"show-start@1", "state=Show@14", "norm=0.25@14", "show-mid@18"}},
      {"time scale 0 holds transitions and start events too",
       {timeScale(0), trig("IsShow"), frames(10), state(), timeScale(1), frames(1), state(), frames(1)},
       {"state=Idle@10", "state=Show@11", "show-start@12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each script its own engine, so its frames count from 0 and no parameter or state
    // carries over from the case before.
    fresh();
    Animator* a = makeAnimator("obj");
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::Trigger:
          a->SetTrigger(op.name);
          break;
        case Op::ResetTrigger:
          a->ResetTrigger(op.name);
          break;
        case Op::Bool:
          a->SetBool(op.name, op.value != 0);
          break;
        case Op::Play:
          a->Play(op.name, op.value);
          // The start time is a fraction of the clip. Play("Show", 0.5f) at frame 1 begins at
          // 0.125 s, so show-mid fires in the very next frame and show-end 8 frames after the
          // call, at 9.
          break;
        case Op::Step:
          step(static_cast<int>(op.value));
          break;
        case Op::State:
          // Probes go into the same trace as the events, which fixes their order against each
          // other: at frame 17 show-end comes before state=Idle.
          trace.push_back(fmt::format("state={}@{}", a->CurrentState(), Time::frameCount()));
          break;
        case Op::Norm:
          trace.push_back(fmt::format("norm={}@{}", a->NormalizedTime(), Time::frameCount()));
          break;
        case Op::Active:
          // Switches the whole object, so the animator is disabled with it. Without
          // keepStateOnDisable the state and parameters are lost; the bool is gone too, or the
          // frame after would lead back to Spin.
          a->gameObject().SetActive(op.value != 0);
          break;
        case Op::TimeScale:
          Time::setTimeScale(op.value);
          break;
        case Op::Keep:
          // Has to come before the script deactivates the object. Spin then stays at 4/16 = 0.25
          // through the 3 inactive frames and moves on to 5/16 = 0.3125.
          a->keepStateOnDisable = true;
          break;
      }
    }
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(log.errors(), 0) << log.dump();
    // With no text given, even one warning of any kind fails the case.
    if (c.warning.empty()) {
      EXPECT_EQ(log.warnings(), 0) << log.dump();
    } else {
      EXPECT_EQ(log.count(LogLevel::Warning, c.warning), 1) << log.dump();
    }
  }
}

// Each row sets one parameter and expects a single transition to be taken or not. Greater and Less
// are strict: an integer 2 passes neither against 2. The last row sets nothing and shows that a
// bool starts out false.
TEST_F(AnimatorTest, ConditionsCompareTheirParameter) {
  struct Row {
    AnimCondition when;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*set)(Animator&);
    bool switches;
  };
  const std::vector<Row> rows = {
      {Greater("Count", 2), [](Animator& a) { a.SetInteger("Count", 3); }, true},
      {Greater("Count", 2), [](Animator& a) { a.SetInteger("Count", 2); }, false},
      {Less("Count", 2), [](Animator& a) { a.SetInteger("Count", 1); }, true},
      {Less("Count", 2), [](Animator& a) { a.SetInteger("Count", 2); }, false},
      {Equals("Count", 3), [](Animator& a) { a.SetInteger("Count", 3); }, true},
      {Equals("Count", 3), [](Animator& a) { a.SetInteger("Count", 4); }, false},
      {Greater("Power", 0.5f), [](Animator& a) { a.SetFloat("Power", 0.75f); }, true},
      {Greater("Power", 0.5f), [](Animator& a) { a.SetFloat("Power", 0.5f); }, false},
      {If("Flag"), [](Animator& a) { a.SetBool("Flag", true); }, true},
      {IfNot("Flag"), [](Animator& a) { a.SetBool("Flag", true); }, false},
      {IfNot("Flag"), [](Animator&) {}, true},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(fmt::format("row {}", i));
    // The rows share one engine, so each gets a controller of its own name, "C0", "C1" and so on.
    const std::string name = fmt::format("C{}", i);
    // No default state is given, so the rows that don't switch rely on the first state declared,
    // "Off", being the one the animator starts in. The transition has no exit time, which makes a
    // single frame enough to decide it.
    lib->controller(name).integer("Count").real("Power").boolean("Flag").empty("Off").empty("On").from("Off", "On",
                                                                                                       rows[i].when);
    Animator* a = makeAnimator(name, name);
    rows[i].set(*a);
    step(1);
    EXPECT_EQ(a->CurrentState(), rows[i].switches ? "On" : "Off");
  }
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

TEST_F(AnimatorTest, EventsReachEveryComponentInOrderAndAMissingReceiverIsAnError) {
  Animator* a = makeAnimator("obj");
  // Added after the Animator, yet it gets the event as well. Receivers are called in the order
  // they were added, so its line comes second.
  Recorder* second = a->gameObject().AddComponent<Recorder>();
  second->out = &trace;
  second->tag = "second";
  a->Play("Show");
  step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"show-start@1", "second:show-start@1"}));

  // Holds nothing but an Animator, so the start event of Show finds no Mark handler on it.
  GameObject* bare = create("bare");
  Animator* lone = bare->AddComponent<Animator>();
  lone->controller = lib->findController("T");
  lone->Play("Show");
  step(1);
  EXPECT_EQ(log.count(LogLevel::Error, "AnimationEvent 'Mark' on 'bare' has no receiver"), 1) << log.dump();
  // The first object is still playing in this frame, but has no event due, so the one error is the
  // bare object's.
  EXPECT_EQ(log.errors(), 1);
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParametersWarnAndChangeNothing) {
  Animator* a = makeAnimator("obj");
  a->SetBool("IsMissing", true);
  a->SetBool("IsShow", true);  // a trigger
  a->SetTrigger("IsSpin");     // a bool
  // Reading an undeclared parameter gives false and warns just as setting it does, which is why
  // two warnings are expected for 'IsMissing' below.
  EXPECT_FALSE(a->GetBool("IsMissing"));
  EXPECT_FALSE(a->GetBool("IsSpin"));
  step(2);
  // Had either mistyped call taken effect, the animator would have gone to Show or Spin by now.
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(log.count(LogLevel::Warning, "parameter 'IsMissing' not in 'T'"), 2) << log.dump();
  EXPECT_EQ(log.count(LogLevel::Warning, "parameter 'IsShow' of 'T' is a Trigger"), 1) << log.dump();
  EXPECT_EQ(log.count(LogLevel::Warning, "parameter 'IsSpin' of 'T' is a Bool"), 1) << log.dump();
}

// Plays another state from an event handler: the rest of the old state's evaluation is dropped.
class Chainer : public Component {
 public:
  int ends = 0;
  void Mark(std::string what) {
    // Show also sends its start and middle through Mark; reacting to those would leave the state
    // long before its exit time is due.
    if (what != "show-end") return;
    ++ends;
    // Called while Show is still being evaluated. The exit to Idle is due in this same frame and
    // must not override the state chosen here.
    GetComponent<Animator>()->Play("Vertical");
  }
  PLAT_EVENTS(Chainer, PLAT_EV_STR(Mark))
};

TEST_F(AnimatorTest, AStateEnteredByAHandlerWinsOverTheOldStatesTransitions) {
  GameObject* go = create("obj");
  Chainer* chain = go->AddComponent<Chainer>();
  Animator* a = go->AddComponent<Animator>();
  a->controller = lib->findController("T");
  a->Play("Show");
  // Show lasts 16 frames, so its end event and its exit time both fall on this last frame.
  step(16);
  EXPECT_EQ(chain->ends, 1);
  EXPECT_EQ(a->CurrentState(), "Vertical");  // not Idle, where the exit time would have led
  // The state entered by the handler isn't advanced in the frame that entered it. The next frame
  // brings it to 1/16 of its 16-frame clip.
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
  step(1);
  EXPECT_EQ(a->CurrentState(), "Vertical");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f / 16);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The transitions out of a state follow the controller in use: another controller put in its
// place, or one more transition given to it, is what the next frames go by.
TEST_F(AnimatorTest, TransitionsFollowTheControllerInUse) {
  // Shares the state name Idle and the trigger name IsShow with "T" but leads elsewhere, so the
  // state reached tells which controller's transitions were used.
  lib->controller("U")
      .trigger("IsShow")
      .state("Idle", "T/Idle")
      .state("Spin", "T/Spin")
      .from("Idle", "Spin", If("IsShow"))
      .defaultState("Idle");
  Animator* a = makeAnimator("a");
  step(2);
  ASSERT_EQ(a->CurrentState(), "Idle");
  // Two frames have already run on "T", so anything the animator worked out from that controller
  // has to give way to the new one.
  a->controller = lib->findController("U");
  // Set after the swap, so it is the IsShow of "U" that is raised.
  a->SetTrigger("IsShow");
  step(1);
  EXPECT_EQ(a->CurrentState(), "Spin");  // on "T" the trigger leads to Show

  // A copy, so the transition added below doesn't change the library's "U". The animator is given
  // its address, so it must stay alive for as long as frames are stepped.
  AnimatorController grown = *lib->findController("U");
  a->controller = &grown;
  step(1);
  // "U" has no transition out of Spin, so being in Idle comes from the change of controller, which
  // starts again at the default state.
  ASSERT_EQ(a->CurrentState(), "Idle");
  // Leaves Idle at half its length without a condition: 0.5 of 32 frames is 16. The controller's
  // address stays the same, so the animator has to notice the longer list itself.
  grown.transitions.push_back({"Idle", "Spin", {}, 0.5f});
  step(16);
  EXPECT_EQ(a->CurrentState(), "Spin");
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

}  // namespace
}  // namespace plat
