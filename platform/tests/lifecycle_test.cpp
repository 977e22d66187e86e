// Lifecycle hook sequences: creation, suspension, activation, enabling, destruction, quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

using Journal = std::vector<std::string>;
Journal* g_journal = nullptr;

void Note(std::string s) {
  if (g_journal) g_journal->push_back(std::move(s));
}

// Records each hook as "<tag>.<Hook>"; optional actions run inside hooks.
class Rec : public Component {
 public:
  explicit Rec(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  std::function<void(Rec&)> onAwake, onUpdate, onDestroy;
  bool logFrames = true;

 protected:
  void Awake() override {
    Note(tag + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start"); }
  void Update() override {
    if (logFrames) Note(tag + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (logFrames) Note(tag + ".LateUpdate");
  }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override {
    Note(tag + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationQuit() override { Note(tag + ".OnApplicationQuit"); }
};

struct Scenario {
  const char* name;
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

LifecycleTest& T(testing::SceneFixture& f) { return static_cast<LifecycleTest&>(f); }
using Fx = testing::SceneFixture&;

TEST_P(LifecycleTest, HookSequence) {
  Journal journal;
  g_journal = &journal;
  engine().addPhaseHook(Phase::Time, [] { Note("F" + std::to_string(Time::frameCount())); });
  GetParam().run(*this);
  shutdown();
  g_journal = nullptr;
  EXPECT_EQ(journal, GetParam().expected);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

const Scenario kScenarios[] = {
    {"AddToActiveObject",
     [](Fx f) {
       T(f).make("o")->AddComponent<Rec>("a");
       T(f).frames(2);
     },
     {"a.Awake", "a.OnEnable", "F1", "a.Start", "a.Update", "a.LateUpdate", "F2", "a.Update", "a.LateUpdate",
      "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}},

    {"SuspendedBuildWiresFirstThenAwakesInCreationOrder",
     [](Fx f) {
       {
         LifecycleSuspension building;
         GameObject* root = T(f).make("root");
         GameObject* child = T(f).make("child", root);
         child->AddComponent<Rec>("c");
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
       child->AddComponent<Rec>("c")->logFrames = false;
       parent->AddComponent<Rec>("p")->logFrames = false;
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
         LifecycleSuspension building;
         a = T(f).make("o")->AddComponent<Rec>("a");
         a->setEnabled(false);
       }
       T(f).frames(1);
       a->setEnabled(true);
       T(f).frames(1);
       a->setEnabled(false);
     },
     {"a.Awake", "F1", "a.OnEnable", "F2", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnApplicationQuit",
      "a.OnDestroy"}},

    {"ComponentCreatedInUpdateFirstUpdatesNextFrame",
     [](Fx f) {
       Rec* a = T(f).make("a")->AddComponent<Rec>("a");
       a->logFrames = false;
       a->onUpdate = [](Rec& self) {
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
       Destroy(a);
       T(f).frames(1);
       Note(std::to_string(o->components().size()));
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "F1", "a.Start", "b.Start", "a.OnDisable", "a.OnDestroy", "1",
      "b.OnApplicationQuit", "b.OnDisable", "b.OnDestroy"}},

    {"DeactivatingInAwakeStopsTheRestOfTheObject",
     [](Fx f) {
       LifecycleSuspension building;
       GameObject* o = T(f).make("o");
       o->AddComponent<Rec>("a")->onAwake = [](Rec& self) { self.gameObject().SetActive(false); };
       o->AddComponent<Rec>("b");
     },
     {"a.Awake", "a.OnApplicationQuit", "a.OnDestroy"}},

    {"ReparentingUnderAnInactiveParentDisables",
     [](Fx f) {
       GameObject* off = T(f).make("off", nullptr, false);
       GameObject* o = T(f).make("o");
       o->AddComponent<Rec>("a")->logFrames = false;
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
       Application::Quit();
       Note(Application::isPlaying() ? "playing" : "stopped");
       T(f).frames(1);  // nothing runs once quit
     },
     {"k.Awake", "k.OnEnable", "s.Awake", "s.OnEnable", "k.OnApplicationQuit", "s.OnApplicationQuit", "k.OnDisable",
      "s.OnDisable", "k.OnDestroy", "s.OnDestroy", "stopped"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

// ---- Ref, Bind ----

class Target : public Component {
 public:
  int calls = 0;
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
  Ref<Component> rbase = rc;

  Destroy(rg);
  struct Row {
    const char* what;
    bool alive, pending;
  };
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
  add.AddListener([addBound](int v) { addBound(v); });
  auto guarded = Bind(t, [t] { return t->calls * 10; });

  ping.Invoke();
  add.Invoke(5);
  EXPECT_EQ(t->calls, 6);
  EXPECT_EQ(guarded(), 60);

  Destroy(t);
  ping.Invoke();  // still alive until the flush
  EXPECT_EQ(t->calls, 7);
  step();
  ping.Invoke();
  EXPECT_EQ(addBound(1), 0);
  EXPECT_EQ(guarded(), 0);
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
  ev.Invoke(2);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RefTest, TypeNameIsUnqualified) {
  EXPECT_EQ(TypeName<Target>(), "Target");
  EXPECT_EQ(TypeName<GameObject>(), "GameObject");
  EXPECT_EQ(TypeName<std::vector<int>>(), "vector<int, std::allocator<int> >");
  Target* t = add<Target>("t");
  Component* base = t;
  EXPECT_EQ(TypeNameOf(*base), "Target");
}

bool g_addedDuringDestroy = true;

TEST_F(RefTest, NoComponentOnAnObjectBeingDestroyed) {
  struct Adder : Component {
    void OnDestroy() override { g_addedDuringDestroy = gameObject().AddComponent<Target>() != nullptr; }
  };
  add<Adder>("t");
  Destroy(GameObject::Find("t"));
  step();
  EXPECT_FALSE(g_addedDuringDestroy);
  EXPECT_EQ(log.count(LogLevel::Error, "AddComponent():: 't' is being destroyed"), 1);
  log.clear();
}

}  // namespace
}  // namespace plat
