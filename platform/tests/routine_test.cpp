// Routines: first step inside StartRoutine, waits, nesting, stopping, owners that go away.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

using Journal = std::vector<std::string>;

// Notes when its coroutine frame is destroyed (it is a local of the routine).
struct FrameProbe {
  // The journal must outlive the coroutine frame, because the destructor writes to it.
  Journal* j;
  std::string tag;
  ~FrameProbe() { j->push_back("~" + tag); }
};

class Runner : public Component {
 public:
  // Has to be set before any routine starts, since note() uses it unchecked.
  Journal* j = nullptr;
  bool flag = false;

  // The frame number is part of the entry: "t@0" was written before the first frame ran.
  void note(const std::string& what) { j->push_back(fmt::format("{}@{}", what, Time::frameCount())); }

  // The tag is taken by value so that it lives in the coroutine frame. A reference to the
  // temporary made from a literal such as "t" would dangle once StartRoutine had returned. With
  // steps 2 the entries are t@0, t@1 and "t end@2".
  Routine Ticker(std::string tag, int steps) {
    FrameProbe probe{j, tag};
    for (int i = 0; i < steps; ++i) {
      note(tag);
      co_await NextFrame{};
    }
    note(tag + " end");
  }
  Routine Wait(std::string tag, float seconds) {
    note(tag + " wait");
    co_await Seconds{seconds};
    note(tag + " resumed");
  }
  Routine WaitFlag(std::string tag) {
    note(tag + " wait");
    co_await Until{[this] { return flag; }};
    note(tag + " resumed");
  }
  // Awaits one routine that suspends twice and one that never suspends, so both ways of coming
  // back to the parent are covered.
  Routine Parent(std::string tag) {
    FrameProbe probe{j, tag};
    note(tag + " p1");
    co_await Child(tag + ".c");
    note(tag + " p2");
    co_await Instant(tag + ".i");
    note(tag + " p3");
  }
  Routine Child(std::string tag) {
    FrameProbe probe{j, tag};
    note(tag + "1");
    co_await NextFrame{};
    note(tag + "2");
    co_await NextFrame{};
    note(tag + "3");
  }
  Routine Instant(std::string tag) {
    note(tag);
    co_return;
  }
  // Stops itself by name, which works only if it was started under its own tag. The current step
  // still runs on to the next co_await, so " b" is noted and " never" is not.
  Routine SelfStop(std::string tag) {
    FrameProbe probe{j, tag};
    note(tag + " a");
    co_await NextFrame{};
    StopRoutine(tag);
    note(tag + " b");
    co_await NextFrame{};
    note(tag + " never");
  }
  Routine Spawner(std::string tag) {
    co_await NextFrame{};
    StartRoutine(Ticker(tag + ".spawned", 2), tag + ".spawned");
    note(tag + " spawned");
  }
};

// Starts a routine from Update in frame 2.
class UpdateStarter : public Runner {
 protected:
  void Update() override {
    if (Time::frameCount() == 2) StartRoutine(Ticker("fromUpdate", 1), "fromUpdate");
  }
};

// The case list and the parameterised test meet here: run acts on the runner, and the journal is
// compared as a whole, so order matters as well as content.
struct Case {
  const char* name;
  // Acts on a runner made before the first frame; may step. Returns nothing; the journal is checked.
  std::function<void(testing::SceneFixture&, Runner&)> run;
  Journal expected;
};

class RoutineTable : public testing::SceneFixture, public ::testing::WithParamInterface<Case> {
 public:
  // Gives the case functions, which are not members of the fixture, a public way to step frames.
  void frames(int n) { step(n); }
};
// The cast is valid because the cases run only from the RoutineTable test, which passes itself in.
void Frames(testing::SceneFixture& f, int n) { static_cast<RoutineTable&>(f).frames(n); }
using Fx = testing::SceneFixture&;

TEST_P(RoutineTable, Journal) {
  Journal j;
  Runner* r = add<Runner>("runner");
  r->j = &j;
  GetParam().run(*this, *r);
  // Shutting down before the comparison puts the frames destroyed at quit into the journal, and it
  // ends the routines while the local journal still exists.
  shutdown();
  EXPECT_EQ(j, GetParam().expected);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

const Case kCases[] = {
    {"FirstStepRunsInsideStartThenOncePerFrame",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Ticker("t", 2), "t");
       // Its place after "t@0" shows that the first step ran before StartRoutine returned.
       r.note("returned");
       Frames(f, 3);
     },
     {"t@0", "returned@0", "t@1", "t end@2", "~t"}},

    {"CreatingWithoutStartingRunsNothing",
     [](Fx, Runner& r) {
       // The body never begins, so its probe is never constructed and the journal stays empty even
       // when the frame is destroyed.
       Routine unused = r.Ticker("t", 2);
       (void)unused;
     },
     {}},

    {"SecondsHalfAt64HzResumesOnFrame32",
     [](Fx f, Runner& r) {
       // At 64 frames a second, 0.5 seconds is 32 frames, counted from the start before frame 1.
       r.StartRoutine(r.Wait("w", 0.5f), "w");
       Frames(f, 40);
     },
     {"w wait@0", "w resumed@32"}},

    {"SecondsZeroResumesNextFrame",
     [](Fx f, Runner& r) {
       Frames(f, 3);
       r.StartRoutine(r.Wait("w", 0), "w");
       Frames(f, 2);
     },
     {"w wait@3", "w resumed@4"}},

    {"TimeScaleZeroNeverResumesASecondsWait",
     [](Fx f, Runner& r) {
       Time::setTimeScale(0);
       r.StartRoutine(r.Wait("w", 0.1f), "w");
       r.StartRoutine(r.Ticker("t", 1), "t");  // frame waits are not scaled
       Frames(f, 200);
     },
     {"w wait@0", "t@0", "t end@1", "~t"}},

    {"UntilResumesInTheFirstFrameItHolds",
     [](Fx f, Runner& r) {
       r.flag = true;  // already true: still checked from the next frame on
       r.StartRoutine(r.WaitFlag("a"), "a");
       // Routine a began waiting while the flag was true, but the first check comes in frame 1,
       // after this reset. Both therefore wait until frame 4, the first one to run with the flag
       // set again.
       r.flag = false;
       r.StartRoutine(r.WaitFlag("b"), "b");
       Frames(f, 3);
       r.flag = true;
       Frames(f, 2);
     },
     {"a wait@0", "b wait@0", "a resumed@4", "b resumed@4"}},

    {"ResumeOrderIsStartOrder",
     [](Fx f, Runner& r) {
       // b is started before a, so the expected order cannot come from sorting by name.
       r.StartRoutine(r.Ticker("b", 2), "b");
       r.StartRoutine(r.Ticker("a", 2), "a");
       Frames(f, 1);
     },
     {"b@0", "a@0", "b@1", "a@1", "~b", "~a"}},

    {"StopByNameEndsOnlyThatName",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Ticker("x", 5), "x");
       r.StartRoutine(r.Ticker("y", 2), "y");
       r.StopRoutine("x");
       Frames(f, 3);
     },
     {"x@0", "y@0", "~x", "y@1", "y end@2", "~y"}},

    {"StopByHandleAndStopAll",
     [](Fx f, Runner& r) {
       // Both routines share one name, so only the handle can single out x.
       RoutineHandle h = r.StartRoutine(r.Ticker("x", 5), "same");
       r.StartRoutine(r.Ticker("y", 5), "same");
       r.StopRoutine(h);
       Frames(f, 1);
       r.StopAllRoutines();
       Frames(f, 1);
     },
     {"x@0", "y@0", "~x", "y@1", "~y"}},

    {"NestedRoutineRunsAtOnceAndParentResumesTheFrameItEnds",
     [](Fx f, Runner& r) {
       // The child's third step and its end fall in frame 2. Its frame is destroyed before the
       // parent goes on, and since Instant never suspends, p2, p.i and p3 all land in that same
       // frame.
       r.StartRoutine(r.Parent("p"), "p");
       Frames(f, 3);
     },
     {"p p1@0", "p.c1@0", "p.c2@1", "p.c3@2", "~p.c", "p p2@2", "p.i@2", "p p3@2", "~p"}},

    {"StoppingANestedChainDestroysEveryFrame",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Parent("p"), "p");
       Frames(f, 1);
       // Stopping the outer routine takes the awaited one with it, the inner frame first.
       r.StopRoutine("p");
       Frames(f, 2);
     },
     {"p p1@0", "p.c1@0", "p.c2@1", "~p.c", "~p"}},

    {"ARoutineStoppingItselfEndsAtItsNextSuspension",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.SelfStop("s"), "s");
       Frames(f, 3);
     },
     {"s a@0", "s b@1", "~s"}},

    {"StartedDuringTheRoutinePhaseStepsAtOnceThenNextFrame",
     [](Fx f, Runner& r) {
       // The spawner resumes in frame 1 and starts a Ticker there. The new routine takes its first
       // step inside the call and must not be stepped again in that frame, so its next entry is
       // from frame 2.
       r.StartRoutine(r.Spawner("sp"), "sp");
       Frames(f, 3);
     },
     {"sp.spawned@1", "sp spawned@1", "sp.spawned@2", "sp.spawned end@3", "~sp.spawned"}},

    {"DestroyedOwnerEndsItsRoutinesAtTheFlush",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Ticker("t", 10), "t");
       Destroy(&r.gameObject());
       Journal* j = r.j;
       Frames(f, 1);  // the routine still steps in this frame; the flush ends it
       j->push_back("after");
       Frames(f, 2);
     },
     {"t@0", "t@1", "~t", "after"}},

    {"DeactivationEndsRoutinesAndReactivationDoesNotRevive",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Ticker("t", 10), "t");
       Frames(f, 1);
       // Deactivation ends the routine inside the call: "~t" comes before "off@1".
       r.gameObject().SetActive(false);
       r.note("off");
       r.gameObject().SetActive(true);
       Frames(f, 2);
     },
     {"t@0", "t@1", "~t", "off@1"}},

    {"DisablingTheComponentKeepsRoutinesRunning",
     [](Fx f, Runner& r) {
       r.StartRoutine(r.Ticker("t", 2), "t");
       r.setEnabled(false);
       Frames(f, 2);
     },
     {"t@0", "t@1", "t end@2", "~t"}},

    {"InactiveObjectRefusesToStartAndRunsNothing",
     [](Fx, Runner& r) {
       r.gameObject().SetActive(false);
       // A refused start gives back an empty handle, and the missing "~t" shows that the body was
       // never entered.
       RoutineHandle h = r.StartRoutine(r.Ticker("t", 2), "Spin");
       r.note(h ? "handle" : "empty");
     },
     {"empty@0"}},

    {"QuitEndsSuspendedRoutines",
     [](Fx, Runner& r) {
       r.StartRoutine(r.Parent("p"), "p");
       r.note("quit");
     },
     {"p p1@0", "p.c1@0", "quit@0", "~p.c", "~p"}},
};

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

class RoutineTest : public testing::SceneFixture {};

TEST_F(RoutineTest, InactiveStartLogsTheWarning) {
  Journal j;
  Runner* r = add<Runner>("reel");
  r->j = &j;
  r->gameObject().SetActive(false);
  EXPECT_FALSE(r->StartRoutine(r->Ticker("t", 1), "Spin"));
  EXPECT_EQ(log.count(LogLevel::Warning, "Routine 'Spin' could not be started because 'reel' is inactive"), 1);
}

TEST_F(RoutineTest, StartedFromUpdateResumesTheNextFrame) {
  Journal j;
  UpdateStarter* r = add<UpdateStarter>("u");
  r->j = &j;
  step(4);
  EXPECT_EQ(j, (Journal{"fromUpdate@2", "fromUpdate end@3", "~fromUpdate"}));
}

TEST_F(RoutineTest, StopFromAnotherComponentOnlyByItsOwner) {
  Journal j;
  Runner* a = add<Runner>("a");
  Runner* b = add<Runner>("b");
  a->j = b->j = &j;
  RoutineHandle h = a->StartRoutine(a->Ticker("t", 3), "t");
  // Handles and names count only for the component that started the routine. The entry t@1 proves
  // that both calls by b had no effect.
  b->StopRoutine(h);    // not b's routine
  b->StopRoutine("t");  // nor by name
  step(1);
  a->StopRoutine(h);
  step(1);
  EXPECT_EQ(j, (Journal{"t@0", "t@1", "~t"}));
}

}  // namespace
}  // namespace plat
