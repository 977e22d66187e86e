// Lifecycle hook sequences: creation, suspension, activation, enabling, destruction, quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/core.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace plat {
namespace {

using Journal = std::vector<std::string>;
// Points at the running test's local journal and is null otherwise. The test bodies must reset it
// before that journal goes out of scope, or a later hook would write into a dead vector.
Journal* g_journal = nullptr;

// Drops the entry when no journal is set, so hooks that run outside the recorded part of a test
// are harmless.
void Note(std::string s) {
  if (g_journal) g_journal->push_back(std::move(s));
}

// Records each hook as "<tag>.<Hook>"; optional actions run inside hooks.
class Rec : public Component {
 public:
  explicit Rec(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  // Each action runs after its hook has been journaled, so whatever it causes appears behind that
  // entry. An onAwake action has to be set while a LifecycleSuspension is open: on an active
  // object, AddComponent otherwise runs Awake before the caller has the pointer.
  std::function<void(Rec&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
  // False drops the Update and LateUpdate entries to keep a journal short; onUpdate and
  // onLateUpdate still run.
  bool logFrames = true;

 protected:
  void Awake() override {
    Note(tag + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override {
    Note(tag + ".Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (logFrames) Note(tag + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (logFrames) Note(tag + ".LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override {
    Note(tag + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationQuit() override { Note(tag + ".OnApplicationQuit"); }
};

// Records only its Update: the frame has nothing else to call on it.
class Ticker : public Component {
 protected:
  void Update() override { Note("t.Update"); }
};

// One test case: run drives the scene, and the journal it leaves must equal expected, entry by
// entry and in order.
struct Scenario {
  const char* name;
  // Takes the base fixture, as LifecycleTest is declared further down with this struct as its
  // parameter type; T() casts back to reach make() and frames().
  std::function<void(testing::SceneFixture&)> run;  // may call step()
  Journal expected;
};

class LifecycleTest : public testing::SceneFixture, public ::testing::WithParamInterface<Scenario> {
 public:
  // The fixture's helpers, reachable from the scenario functions.
  GameObject* make(std::string name, GameObject* parent = nullptr, bool active = true) {
    return create(std::move(name), parent, active);
  }
  void frames(int n) { step(n); }
};

// The downcast holds because the scenarios are run with *this from LifecycleTest or from
// FrameChangeTest, which derives from it.
LifecycleTest& T(testing::SceneFixture& f) { return static_cast<LifecycleTest&>(f); }
using Fx = testing::SceneFixture&;

TEST_P(LifecycleTest, HookSequence) {
  Journal journal;
  g_journal = &journal;
  // Writes a frame mark such as "F1" at the Time phase. In the expected journals it stands ahead
  // of the frame's Start, Update and LateUpdate, so an entry before "F1" ran while the scene was
  // being set up.
  engine().addPhaseHook(Phase::Time, [] { Note("F" + std::to_string(Time::frameCount())); });
  GetParam().run(*this);
  // Shut down while the journal is still attached, so the quit, disable and destroy hooks are part
  // of each expected list.
  shutdown();
  g_journal = nullptr;
  EXPECT_EQ(journal, GetParam().expected);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

const Scenario kScenarios[] = {
    {"AddToActiveObject",
     [](Fx f) {
       // Awake and OnEnable run inside AddComponent, before the first frame; Start waits for that
       // frame and runs once, ahead of the first Update.
       T(f).make("o")->AddComponent<Rec>("a");
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.Update", "a.LateUpdate", "F2", "a.Update", "a.LateUpdate",
      "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}},

    {"SuspendedBuildWiresFirstThenAwakesInCreationOrder",
     [](Fx f) {
       {
         // While this is alive, added components get no hooks. They awake when the scope closes,
         // which is why "built" comes first and "closed" last.
         LifecycleSuspension building;
         GameObject* root = T(f).make("root");
         GameObject* child = T(f).make("child", root);
         child->AddComponent<Rec>("c");
         // Disabled before it awakes, r gets Awake without OnEnable, and so no OnDisable at the
         // end either. It is awakened after c, because c was added first, although r sits on the
         // parent; the final OnDestroy goes parent first.
         root->AddComponent<Rec>("r")->setEnabled(false);
         Note("built");
       }
       Note("closed");
     },
     {"built", "c.Awake", "c.OnEnable", "r.Awake", "closed", "c.OnApplicationQuit", "r.OnApplicationQuit",
      "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}},

    {"InactiveParentDefersAwakeUntilActivationInHierarchyOrder",
     [](Fx f) {
       GameObject* parent = T(f).make("p", nullptr, false);
       GameObject* child = T(f).make("c", parent);
       // The child's component is added first on purpose. Activation follows the hierarchy and
       // awakes p before c, while Start and OnApplicationQuit follow the order of adding and reach
       // c before p.
       child->AddComponent<Rec>("c")->logFrames = false;
       parent->AddComponent<Rec>("p")->logFrames = false;
       // Nothing but "F1" is journaled: under an inactive parent neither component has been
       // awakened.
       T(f).frames(1);
       parent->SetActive(true);
       T(f).frames(1);
     },
     {"F1", "p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "F2", "c.Start", "p.Start", "c.OnApplicationQuit",
      "p.OnApplicationQuit", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},

    {"DeactivateStopsCallsAndReactivateSkipsAwakeAndStart",
     [](Fx f) {
       GameObject* o = T(f).make("o");
       o->AddComponent<Rec>("a");
       T(f).frames(1);
       // OnDisable comes at once, not at the next frame, and frame 2 then leaves just its mark.
       // Reactivating gives OnEnable alone, since Awake and Start have already run.
       o->SetActive(false);
       T(f).frames(1);
       o->SetActive(true);
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "F2", "a.OnEnable", "F3",
      "a.Update", "a.LateUpdate", "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}},

    {"DisabledComponentAwakesButStartsOnlyOnceEnabled",
     [](Fx f) {
       Rec* a = nullptr;
       {
         // Without the suspension AddComponent would run OnEnable before setEnabled(false) could
         // be called.
         LifecycleSuspension building;
         a = T(f).make("o")->AddComponent<Rec>("a");
         a->setEnabled(false);
       }
       T(f).frames(1);
       // OnEnable runs right here, before "F2", and the Start still owed to the component comes in
       // that frame.
       a->setEnabled(true);
       T(f).frames(1);
       // Already disabled when the shutdown comes, it gets OnDisable here and no second one after
       // OnApplicationQuit.
       a->setEnabled(false);
     },
     {"a.Awake", "F1", "a.OnEnable", "F2", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnApplicationQuit",
      "a.OnDestroy"}},

    {"ComponentCreatedInUpdateFirstUpdatesNextFrame",
     [](Fx f) {
       Rec* a = T(f).make("a")->AddComponent<Rec>("a");
       a->logFrames = false;
       a->onUpdate = [](Rec& self) {
         // The frame check keeps this to one new component; without it frame 2 would add another.
         // The new b awakes and is enabled inside a's Update, but gets neither Start nor
         // LateUpdate in frame 1.
         if (Time::frameCount() == 1) self.gameObject().AddComponent<Rec>("b");
       };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "b.Awake", "b.OnEnable", "F2", "b.Start", "b.Update", "b.LateUpdate",
      "a.OnApplicationQuit", "b.OnApplicationQuit", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},

    {"DestroyMidFrameLetsTheFrameFinishThenFlushes",
     [](Fx f) {
       Rec* a = T(f).make("a")->AddComponent<Rec>("a");
       Rec* b = T(f).make("b")->AddComponent<Rec>("b");
       T(f).frames(1);
       // The action runs in frames 2 and 3, and by frame 3 the object is gone. A Ref then reads
       // null and Destroy does nothing, where a raw pointer would dangle. In frame 2 b still gets
       // its Update and LateUpdate, as the object is removed at the flush that ends the frame.
       a->onUpdate = [rb = Ref<GameObject>(&b->gameObject())](Rec&) { Destroy(rb); };
       T(f).frames(2);
     },
     {"a.Awake",  "a.OnEnable", "b.Awake",      "b.OnEnable",          "F1",           "a.Start",
      "b.Start",  "a.Update",   "b.Update",     "a.LateUpdate",        "b.LateUpdate", "F2",
      "a.Update", "b.Update",   "a.LateUpdate", "b.LateUpdate",        "b.OnDisable",  "b.OnDestroy",
      "F3",       "a.Update",   "a.LateUpdate", "a.OnApplicationQuit", "a.OnDisable",  "a.OnDestroy"}},

    {"DestroyingAParentDisablesTheSubtreeThenDestroysIt",
     [](Fx f) {
       GameObject* p = T(f).make("p");
       p->AddComponent<Rec>("p")->logFrames = false;
       GameObject* c = T(f).make("c", p);
       c->AddComponent<Rec>("c")->logFrames = false;
       GameObject* off = T(f).make("off", p, false);
       off->AddComponent<Rec>("off");  // never awakened: gets no hooks at all
       // Destroyed before any frame has run, the subtree still gets its Start in frame 1. At the
       // flush the whole subtree is disabled first and then destroyed, parent before child in both
       // passes. Nothing is left for the quit sequence to call.
       Destroy(p);
       T(f).frames(1);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "F1", "p.Start", "c.Start", "p.OnDisable", "c.OnDisable",
      "p.OnDestroy", "c.OnDestroy"}},

    {"DestroyInsideOnDestroyIsFlushedInTheSameFrame",
     [](Fx f) {
       Rec* a = T(f).make("a")->AddComponent<Rec>("a");
       Rec* x = T(f).make("x")->AddComponent<Rec>("x");
       a->logFrames = x->logFrames = false;
       // The raw pointer holds because x is alive until this very call. The flush that is
       // destroying a goes on to take x as well, so x's last entries come before "after", not in a
       // second frame.
       a->onDestroy = [x](Rec&) { Destroy(&x->gameObject()); };
       Destroy(&a->gameObject());
       T(f).frames(1);
       Note("after");
     },
     {"a.Awake", "a.OnEnable", "x.Awake", "x.OnEnable", "F1", "a.Start", "x.Start", "a.OnDisable", "a.OnDestroy",
      "x.OnDisable", "x.OnDestroy", "after"}},

    {"DestroyOneComponentKeepsTheObject",
     [](Fx f) {
       GameObject* o = T(f).make("o");
       Rec* a = o->AddComponent<Rec>("a");
       Rec* b = o->AddComponent<Rec>("b");
       a->logFrames = b->logFrames = false;
       // Destroys the component and not its object: one component is left to count after the
       // flush, and b goes on to the quit sequence by itself.
       Destroy(a);
       T(f).frames(1);
       Note(std::to_string(o->components().size()));
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.OnDisable", "a.OnDestroy", "1",
      "b.OnApplicationQuit", "b.OnDisable", "b.OnDestroy"}},

    {"DeactivatingInAwakeStopsTheRestOfTheObject",
     [](Fx f) {
       // Stays open to the end of the function, so both components are in place, and the action is
       // set, before a awakes.
       LifecycleSuspension building;
       GameObject* o = T(f).make("o");
       // Inside a's Awake the object goes inactive, so a gets no OnEnable and b no Awake. At
       // shutdown a still gets OnApplicationQuit and OnDestroy because it was awakened; b gets
       // nothing.
       o->AddComponent<Rec>("a")->onAwake = [](Rec& self) { self.gameObject().SetActive(false); };
       o->AddComponent<Rec>("b");
     },
     {"a.Awake", "a.OnApplicationQuit", "a.OnDestroy"}},

    {"ReparentingUnderAnInactiveParentDisables",
     [](Fx f) {
       GameObject* off = T(f).make("off", nullptr, false);
       GameObject* o = T(f).make("o");
       o->AddComponent<Rec>("a")->logFrames = false;
       // The move under an inactive parent disables the component at once, and the move back to
       // the root enables it again. No frame runs, so no Start appears.
       o->transform().SetParent(&off->transform());
       o->transform().SetParent(nullptr);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}},

    {"QuitReachesKeptObjectsAndSkipsNeverAwakened",
     [](Fx f) {
       GameObject* kept = T(f).make("kept");
       kept->AddComponent<Rec>("k")->logFrames = false;
       DontDestroyOnLoad(kept);
       T(f).make("off", nullptr, false)->AddComponent<Rec>("off");
       T(f).make("s")->AddComponent<Rec>("s")->logFrames = false;
       // Runs the entire quit sequence before it returns: the journal has both OnDestroy entries
       // ahead of "stopped". The shutdown in the test body then adds nothing more.
       Application::Quit();
       Note(Application::isPlaying() ? "playing" : "stopped");
       T(f).frames(1);  // nothing runs once quit
     },
     {"k.Awake", "k.OnEnable", "s.Awake", "s.OnEnable", "k.OnApplicationQuit", "s.OnApplicationQuit", "k.OnDisable",
      "s.OnDisable", "k.OnDestroy", "s.OnDestroy", "stopped"}},
};

// The scenario's name becomes part of the test's name, so it has to be unique within its table and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

// ---- the frame under change: components added, enabled, disabled and destroyed by hooks ----

// The same journal, without the quit sequence: these cases are about the frames.
class FrameChangeTest : public LifecycleTest {};

TEST_P(FrameChangeTest, HookSequence) {
  Journal journal;
  g_journal = &journal;
  engine().addPhaseHook(Phase::Time, [] { Note("F" + std::to_string(Time::frameCount())); });
  GetParam().run(*this);
  // Detached without a shutdown, so hooks that run later for objects still alive are dropped and
  // the expected lists end with the last frame.
  g_journal = nullptr;
  EXPECT_EQ(journal, GetParam().expected);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// A root object holding Rec(tag).
Rec* NewRec(const std::string& tag) { return GameObject::Create(tag)->AddComponent<Rec>(tag); }
// Awakened and disabled: journals only "<tag>.Awake".
Rec* NewOffRec(const std::string& tag) {
  // The suspension ends as the function returns, after setEnabled(false), so Awake runs then and
  // OnEnable does not. An onAwake action set on the returned pointer would be too late.
  LifecycleSuspension building;
  Rec* r = NewRec(tag);
  r->setEnabled(false);
  return r;
}
bool Frame(int n) { return Time::frameCount() == n; }

const Scenario kFrameScenarios[] = {
    {"AddedInAwakeStartsInTheFirstFrame",
     [](Fx f) {
       {
         LifecycleSuspension building;
         // Set while a is suspended. When the scope closes, b is made inside a's Awake and gets
         // Awake and OnEnable there, ahead of a's own OnEnable. Both wait for the same first Start
         // pass, where a still comes first.
         NewRec("a")->onAwake = [](Rec&) { NewRec("b"); };
       }
       T(f).frames(1);
     },
     {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},

    {"AddedInStartStartsNextFrame",
     [](Fx f) {
       // b is made while the Start pass is running and does not join it. It sits out frame 1
       // entirely, as Update and LateUpdate are held back until Start has run.
       NewRec("a")->onStart = [](Rec&) { NewRec("b"); };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "b.Awake", "b.OnEnable", "a.Update", "a.LateUpdate", "F2", "b.Start",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"AddedInLateUpdateStartsNextFrame",
     [](Fx f) {
       NewRec("a")->onLateUpdate = [](Rec&) {
         // Limits the action to frame 1; otherwise frame 2 would make a second b.
         if (Frame(1)) NewRec("b");
       };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.Update", "a.LateUpdate", "b.Awake", "b.OnEnable", "F2", "b.Start",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"AddedInOnDestroyStartsNextFrame",
     [](Fx f) {
       Rec* a = NewRec("a");
       // Runs during the flush at the end of frame 1, after that frame's passes are over, so b
       // gets its Awake and OnEnable there and its Start in frame 2.
       a->onDestroy = [](Rec&) { NewRec("b"); };
       Destroy(a);
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Awake",
      "b.OnEnable", "F2", "b.Start", "b.Update", "b.LateUpdate"}},

    {"EnabledInStartAheadStartsInThatPass",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewOffRec("b");
       // b was made after a, so the Start pass has yet to reach its place: it is started in the
       // same pass and takes part in all of frame 1.
       a->onStart = [b](Rec&) { b->setEnabled(true); };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "F1", "a.Start", "b.OnEnable", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},

    {"EnabledInStartBehindStartsNextFrame",
     [](Fx f) {
       // Made before a, b has its place behind the one the Start pass is at when a enables it. Its
       // Start waits for frame 2, and with it the first Update. From then on b runs ahead of a, by
       // order of creation.
       Rec* b = NewOffRec("b");
       NewRec("a")->onStart = [b](Rec&) { b->setEnabled(true); };
       T(f).frames(2);
     },
     {"b.Awake", "a.Awake", "a.OnEnable", "F1", "a.Start", "b.OnEnable", "a.Update", "a.LateUpdate", "F2", "b.Start",
      "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}},

    {"ReenabledInUpdateBehindGetsOnlyTheLateUpdate",
     [](Fx f) {
       Rec* b = NewRec("b");
       Rec* a = NewRec("a");
       T(f).frames(1);
       b->setEnabled(false);
       // Set after frame 1 so that b first starts normally. In frame 2 the Update pass is already
       // past b when a enables it, so b misses that Update but not the LateUpdate pass, which has
       // yet to begin.
       a->onUpdate = [b](Rec&) { b->setEnabled(true); };
       T(f).frames(1);
     },
     {"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable", "F1", "b.Start", "a.Start", "b.Update", "a.Update",
      "b.LateUpdate", "a.LateUpdate", "b.OnDisable", "F2", "a.Update", "b.OnEnable", "b.LateUpdate", "a.LateUpdate"}},

    {"ReenabledInUpdateAheadGetsBoth",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       T(f).frames(1);
       b->setEnabled(false);
       // The same steps as the case before with the order of creation turned around: b's turn is
       // still to come, so it gets Update as well as LateUpdate in frame 2.
       a->onUpdate = [b](Rec&) { b->setEnabled(true); };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "F2", "a.Update", "b.OnEnable", "b.Update", "a.LateUpdate",
      "b.LateUpdate"}},

    {"DisabledInUpdateAheadGetsNeither",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // A pass in progress must check that a component is still enabled when its turn comes: b
       // was enabled as frame 1 began and yet gets no Update.
       a->onUpdate = [b](Rec&) { b->setEnabled(false); };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.OnDisable",
      "a.LateUpdate"}},

    {"DisabledAndReenabledInOneUpdateKeepsItsTurn",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // Both hooks run inside a's Update, and b then gets one Update in its usual place. Going
       // off and on again neither loses the turn nor doubles it, and brings no second Start.
       a->onUpdate = [b](Rec&) {
         b->setEnabled(false);
         b->setEnabled(true);
       };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.OnDisable",
      "b.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"DisabledInLateUpdateAheadMissesItsLateUpdate",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // b has had its Update and is switched off before its turn in the LateUpdate pass, so that
       // call is left out.
       a->onLateUpdate = [b](Rec&) { b->setEnabled(false); };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.OnDisable"}},

    {"DeactivatedInUpdateAheadGetsNeither",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // Switching the object off has the same effect on the running pass as disabling the
       // component.
       a->onUpdate = [b](Rec&) { b->gameObject().SetActive(false); };
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.OnDisable",
      "a.LateUpdate"}},

    {"DisabledInStartAheadStartsOnceReenabled",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // b is disabled before its turn to start. The Start is put off, not lost: it comes in frame
       // 2, once b has been enabled again, and ahead of b's first Update.
       a->onStart = [b](Rec&) { b->setEnabled(false); };
       T(f).frames(1);
       b->setEnabled(true);
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.OnDisable", "a.Update", "a.LateUpdate",
      "b.OnEnable", "F2", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"DisabledByItselfInStartUpdatesOnceReenabledWithoutAnotherStart",
     [](Fx f) {
       Rec* a = NewRec("a");
       // Start counts as done although the component switched itself off within it. Frame 1 has no
       // Update, and after the enabling frame 2 goes straight to Update.
       a->onStart = [](Rec& self) { self.setEnabled(false); };
       T(f).frames(1);
       a->setEnabled(true);
       T(f).frames(1);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.OnDisable", "a.OnEnable", "F2", "a.Update", "a.LateUpdate"}},

    {"EnabledInOnDestroyStartsNextFrame",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewOffRec("b");
       // Enabled during the flush of frame 1, b gets OnEnable there but has no pass left in that
       // frame, so Start comes in frame 2.
       a->onDestroy = [b](Rec&) { b->setEnabled(true); };
       Destroy(a);
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "F1", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
      "b.OnEnable", "F2", "b.Start", "b.Update", "b.LateUpdate"}},

    {"DisabledInOnDestroyGetsNoMoreFrames",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       T(f).frames(1);
       // In frame 2 b has had both its calls before the flush destroys a and this disables b.
       // Frame 3 then leaves nothing but its mark.
       a->onDestroy = [b](Rec&) { b->setEnabled(false); };
       Destroy(a);
       T(f).frames(2);
     },
     {"a.Awake",      "a.OnEnable",   "b.Awake",      "b.OnEnable",   "F1",          "a.Start",  "b.Start",
      "a.Update",     "b.Update",     "a.LateUpdate", "b.LateUpdate", "F2",          "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "a.OnDisable",  "a.OnDestroy",  "b.OnDisable", "F3"}},

    {"DestroyedInAwakeStillStartsAndUpdatesUntilTheFlush",
     [](Fx f) {
       {
         LifecycleSuspension building;
         Rec* a = NewRec("a");
         Rec* b = NewRec("b");
         // Destroy merely marks b, which has not even awakened yet. It still gets Awake, OnEnable,
         // Start and both frame calls before the flush at the end of frame 1.
         a->onAwake = [b](Rec&) { Destroy(b); };
       }
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy", "F2", "a.Update", "a.LateUpdate"}},

    {"DestroyedInStartStillUpdatesUntilTheFlush",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // A raw pointer will do here, since Start runs once and b is alive at that time.
       a->onStart = [b](Rec&) { Destroy(&b->gameObject()); };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy", "F2", "a.Update", "a.LateUpdate"}},

    {"DestroyedInLateUpdateGoesAtTheFlush",
     [](Fx f) {
       Rec* a = NewRec("a");
       Rec* b = NewRec("b");
       // This runs again in frame 2, after b has gone, so it holds a Ref; the second Destroy then
       // finds null and does nothing.
       a->onLateUpdate = [rb = Ref<Rec>(b)](Rec&) { Destroy(rb); };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy", "F2", "a.Update", "a.LateUpdate"}},

    {"UpdateOnlyComponentsUpdateInCreationOrder",
     [](Fx f) {
       Rec* a = NewRec("a");
       // Placed between a and b to show that a component with no other hook keeps its place by
       // creation: a, t, b in frame 1.
       GameObject::Create("t")->AddComponent<Ticker>();
       Rec* b = NewRec("b");
       a->onUpdate = [b](Rec&) {
         // In frame 2 b is switched off from a's Update while t is still to come; t must keep its
         // turn and b lose its own.
         if (Frame(2)) b->setEnabled(false);
       };
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.Update", "t.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "F2", "a.Update", "b.OnDisable", "t.Update", "a.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(FrameChanges, FrameChangeTest, ::testing::ValuesIn(kFrameScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

// ---- what a frame visits ----

class UpdatesOnly : public Component {
 protected:
  void Update() override {}
};
class LateOnly : public Component {
 protected:
  void LateUpdate() override {}
};
class StartsOnly : public Component {
 protected:
  void Start() override {}
};
class Inert : public Component {};
class InheritsUpdate : public UpdatesOnly {};
class SealedInert final : public Component {};
class PrivateUpdate : public Component {
  void Update() override {}
};

// The checks are static_asserts, so a wrong answer stops the build instead of failing at run time.
// The result is a set of bits, one per frame hook, and an inherited override counts as the class's
// own.
TEST(FrameHooks, AddComponentSeesWhichHooksTheClassDeclares) {
  using namespace detail;
  static_assert(FrameHooksOf<Inert>() == 0);
  static_assert(FrameHooksOf<UpdatesOnly>() == kUpdateHook);
  static_assert(FrameHooksOf<LateOnly>() == kLateUpdateHook);
  static_assert(FrameHooksOf<StartsOnly>() == kStartHook);
  static_assert(FrameHooksOf<InheritsUpdate>() == kUpdateHook);
  static_assert(FrameHooksOf<Rec>() == kAllFrameHooks);
  static_assert(FrameHooksOf<Image>() == 0);
  static_assert(FrameHooksOf<ScrollRect>() == kLateUpdateHook);
  // Tests one bit and leaves the others open: a private Update must not be missed, whatever else
  // the answer holds.
  static_assert((FrameHooksOf<PrivateUpdate>() & kUpdateHook) != 0);
  // A final class cannot be looked into: visited as if it declared all three.
  static_assert(FrameHooksOf<SealedInert>() == kAllFrameHooks);
}

// Component look-ups by class: a base, an interface reached across from another base (at an
// offset inside the object), and a class the component is not, asked in turn on objects of
// different classes and asked again, so a remembered answer for one class never leaks to another.
struct Scored {
  virtual ~Scored() = default;
  int score = 7;
};
class Plain : public Component {};
class PlainScored : public Plain, public Scored {};
class Padded : public Component {
 public:
  // Takes up room ahead of the Scored base in PaddedScored, so a pointer to that base differs from
  // one to the whole object.
  double padding[3] = {};
};
class PaddedScored final : public Padded, public Scored {};

class ComponentLookupTest : public testing::SceneFixture {};

TEST_F(ComponentLookupTest, EachClassIsFoundAsWhatItIsAndNothingElse) {
  GameObject* plain = create("plain");
  GameObject* scored = create("scored");
  GameObject* padded = create("padded");
  Plain* p = plain->AddComponent<Plain>();
  PlainScored* ps = scored->AddComponent<PlainScored>();
  PaddedScored* pds = padded->AddComponent<PaddedScored>();
  // Later rounds repeat the same questions, so an answer remembered from the first round is put to
  // the test too.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Moves from class to class between lookups, so an answer kept from the previous object would
    // show up as wrong here.
    for (GameObject* go : {padded, plain, scored}) {
      SCOPED_TRACE(go->name);
      Component* c = go->GetComponent<Component>();
      ASSERT_NE(c, nullptr);
      // dynamic_cast gives the reference answer, null for a class the component is not; for
      // example, the plain object has no Scored.
      EXPECT_EQ(go->GetComponent<Scored>(), dynamic_cast<Scored*>(c));
      EXPECT_EQ(go->GetComponent<Plain>(), dynamic_cast<Plain*>(c));
      EXPECT_EQ(go->GetComponent<Padded>(), dynamic_cast<Padded*>(c));
      EXPECT_EQ(go->GetComponent<PaddedScored>(), dynamic_cast<PaddedScored*>(c));
      EXPECT_EQ(go->GetComponent<Image>(), nullptr);
    }
  }
  EXPECT_EQ(plain->GetComponent<Plain>(), p);
  EXPECT_EQ(scored->GetComponent<Scored>(), static_cast<Scored*>(ps));
  EXPECT_EQ(padded->GetComponent<Scored>()->score, 7);
  EXPECT_EQ(padded->GetComponent<Scored>(), static_cast<Scored*>(pds));
  // Compared as void pointers, since the typed comparison above would adjust the address and hide
  // the offset.
  EXPECT_NE(static_cast<void*>(padded->GetComponent<Scored>()), static_cast<void*>(pds));
  EXPECT_EQ(FindObjectsOfType<Scored>(), (std::vector<Scored*>{ps, pds}));
  EXPECT_EQ(FindObjectOfType<Padded>(), static_cast<Padded*>(pds));
}

class FrameVisitTest : public testing::SceneFixture {};

TEST_F(FrameVisitTest, OnlyEnabledComponentsWithTheHookAreVisited) {
  using detail::FrameVisits;
  GameObject* o = create("o");
  o->AddComponent<UpdatesOnly>();
  o->AddComponent<LateOnly>();
  o->AddComponent<StartsOnly>();
  for (int i = 0; i < 50; ++i) create("idle")->AddComponent<Inert>();
  GameObject* off = create("off", nullptr, false);
  off->AddComponent<UpdatesOnly>();  // never enabled
  // Enabled when added and then disabled, so it must be taken off the list of components waiting
  // to start.
  add<UpdatesOnly>("disabled")->setEnabled(false);
  // The counts are components waiting for their first frame, then those visited for Update, then
  // for LateUpdate. All three on o wait to start, even the two with no Start of their own; the 50
  // inert ones add nothing.
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{3, 0, 0}));
  step();
  // After the first frame UpdatesOnly and LateOnly move to their own counts, and StartsOnly drops
  // out, having nothing more to be called for.
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{0, 1, 1}));
  o->SetActive(false);
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{0, 0, 0}));
  o->SetActive(true);
  off->SetActive(true);
  // The components of o return straight to the Update and LateUpdate counts, as they have started
  // before. The one waiting is on off, enabled here for the first time.
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{1, 1, 1}));
  step();
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{0, 2, 1}));
  Destroy(o);
  step();
  EXPECT_EQ(FrameVisits(), (detail::FrameVisitCounts{0, 1, 0}));
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// ---- Ref, Bind ----

class Target : public Component {
 public:
  int calls = 0;
  // Returns the running total, which lets the Bind test tell a real call from a skipped one that
  // gives 0.
  int Add(int v) {
    calls += v;
    return calls;
  }
  void Ping() { ++calls; }
};

class RefTest : public testing::SceneFixture {};

TEST_F(RefTest, ReadsNullOnlyAfterTheFlushWithPendingInBetween) {
  Target* t = add<Target>("t");
  GameObject* child = create("child", &t->gameObject());
  Ref<Target> rc = t;
  Ref<GameObject> rg = &t->gameObject();
  Ref<Transform> rt = &child->transform();
  // Made from another Ref and typed by a base class, it must still follow the same component.
  Ref<Component> rbase = rc;

  Destroy(rg);
  struct Row {
    const char* what;
    bool alive, pending;
  };
  // The four Refs must change together: component, object, child's transform and base view go in
  // the same flush. Pending is asked of the component and of the child, neither of which was
  // passed to Destroy itself.
  auto check = [&](const Row& row) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(rc.get() != nullptr, row.alive);
    EXPECT_EQ(rg.get() != nullptr, row.alive);
    EXPECT_EQ(rt.get() != nullptr, row.alive);  // the child goes with its parent
    EXPECT_EQ(rbase.get() != nullptr, row.alive);
    EXPECT_EQ(rc.isPendingDestroy(), row.pending);
    EXPECT_EQ(rt.isPendingDestroy(), row.pending);
  };
  check({"after Destroy, before the flush", true, true});
  step();
  check({"after the flush", false, false});
  EXPECT_TRUE(rc == nullptr);
  Destroy(rg);  // a dead Ref: no-op
  Destroy(static_cast<Object*>(nullptr));
  step();
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(RefTest, MovingOutOfADestroyedParentBeforeTheFlushSurvives) {
  GameObject* parent = create("parent");
  GameObject* child = create("child", parent);
  Ref<GameObject> rc = child;
  Destroy(parent);
  EXPECT_TRUE(rc.isPendingDestroy());
  // The child was pending just through its parent. Once it is a root again the flush has no claim
  // on it, so the mark must not have been fixed on the child by Destroy.
  child->transform().SetParent(nullptr);
  EXPECT_FALSE(rc.isPendingDestroy());
  step();
  EXPECT_NE(rc.get(), nullptr);
}

TEST_F(RefTest, BindCallsWhileAliveAndSkipsWithAWarningAfter) {
  Target* t = add<Target>("t");
  Event<> ping;
  Event<int> add;
  ping.AddListener(Bind(t, &Target::Ping));
  auto addBound = Bind(t, &Target::Add);
  // The wrapper takes the int and drops the total that Add returns.
  add.AddListener([addBound](int v) { addBound(v); });
  // The lambda keeps a raw pointer to t, so it must not run once t is gone; Bind's check before
  // the call is what prevents that.
  auto guarded = Bind(t, [t] { return t->calls * 10; });

  ping.Invoke();
  add.Invoke(5);
  // One Ping and Add(5) make 6, and the guarded call gives 6 * 10 = 60.
  EXPECT_EQ(t->calls, 6);
  EXPECT_EQ(guarded(), 60);

  Destroy(t);
  ping.Invoke();  // still alive until the flush
  EXPECT_EQ(t->calls, 7);
  step();
  ping.Invoke();
  // A skipped call still has to return something, here 0 for an int result, and neither skipped
  // function is run.
  EXPECT_EQ(addBound(1), 0);
  EXPECT_EQ(guarded(), 0);
  // Three skips, one warning for each: the last ping.Invoke, addBound and guarded.
  EXPECT_EQ(log.count(LogLevel::Warning, "Bind():: skipped a call to destroyed Target"), 3);
}

TEST_F(RefTest, EventInvokesOverACopyInAddOrder) {
  Event<int> ev;
  std::vector<int> seen;
  ev.AddListener([&](int v) { seen.push_back(v); });
  ev.AddListener([&](int v) {
    seen.push_back(v * 10);
    ev.AddListener([&](int w) { seen.push_back(w * 100); });  // joins from the next Invoke
  });
  ev.AddListener([&](int v) {
    seen.push_back(v * 1000);
    ev.RemoveAllListeners();  // the running Invoke still reaches everyone it started with
  });
  ev.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 1000}));
  // RemoveAllListeners also took the listener added during the first Invoke, so this one reaches
  // nobody and seen stays at three entries.
  ev.Invoke(2);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RefTest, TypeNameIsUnqualified) {
  EXPECT_EQ(TypeName<Target>(), "Target");
  EXPECT_EQ(TypeName<GameObject>(), "GameObject");
  // Just the outer name loses its qualification; std:: inside the template arguments stays.
  EXPECT_EQ(TypeName<std::vector<int>>(), "vector<int, std::allocator<int> >");
  Target* t = add<Target>("t");
  Component* base = t;
  // Names the class of the object itself, though it is seen through a Component reference.
  EXPECT_EQ(TypeNameOf(*base), "Target");
}

// Starts as true so that the test fails if OnDestroy is not run at all.
bool g_addedDuringDestroy = true;

TEST_F(RefTest, NoComponentOnAnObjectBeingDestroyed) {
  struct Adder : Component {
    // By the time this hook runs the object is being taken down; AddComponent must refuse with
    // null and an error, and not attach something the flush could miss.
    void OnDestroy() override { g_addedDuringDestroy = gameObject().AddComponent<Target>() != nullptr; }
  };
  add<Adder>("t");
  Destroy(GameObject::Find("t"));
  step();
  EXPECT_FALSE(g_addedDuringDestroy);
  EXPECT_EQ(log.count(LogLevel::Error, "AddComponent():: 't' is being destroyed"), 1);
  // The one error was expected, so it is not left in the captured log.
  log.clear();
}

}  // namespace
}  // namespace plat
