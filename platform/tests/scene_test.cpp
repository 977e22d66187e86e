// Scenes: builders, async loading held at 0.9, survivors, lookups by name, path and type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Probes and the scene builder have no reference to the test, so they reach its journal through
// this pointer. It must be set whenever one of them can run.
std::vector<std::string>* g_journal = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag(std::move(tag)) {}
  std::string tag;

 protected:
  void Awake() override { g_journal->push_back(tag + ".Awake"); }
  void OnDestroy() override { g_journal->push_back(tag + ".OnDestroy"); }
};

class Other : public Component {};

class SceneTest : public testing::SceneFixture {
 protected:
  SceneTest() { g_journal = &journal; }
  // The engine has to go down here: the probes' OnDestroy writes to the journal, which is
  // destroyed before the base fixture's own destructor runs.
  ~SceneTest() override {
    shutdown();
    g_journal = nullptr;
  }
  // The builder writes its own entry, so the journal shows whether it ran before or after the old
  // scene's OnDestroy.
  void registerNext() {
    SceneManager::RegisterScene("Next", [](Scene& s) {
      g_journal->push_back("build " + s.name());
      GameObject* root = GameObject::Create("NextRoot");
      root->AddComponent<Probe>("next");
    });
  }
  std::vector<std::string> journal;
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  registerNext();
  int completed = 0;
  AsyncOperation* op = SceneManager::LoadSceneAsync("Next");
  ASSERT_NE(op, nullptr);
  // Must be set before the first step, as the load would otherwise activate in its sixth frame.
  op->allowSceneActivation = false;
  op->completed.AddListener([&] { ++completed; });

  // Progress over the six loading frames, then held.
  const float expected[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 0.9f, 0.9f};
  EXPECT_EQ(op->progress(), 0.0f);
  for (float want : expected) {
    step();
    EXPECT_FLOAT_EQ(op->progress(), want) << "frame " << Time::frameCount();
    EXPECT_FALSE(op->isDone());
  }
  step(50);
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  // An empty journal proves that the builder waits for activation: during the hold nothing of the
  // new scene exists.
  EXPECT_TRUE(journal.empty());

  op->allowSceneActivation = true;
  // Allowing activation does nothing by itself; the switch happens in the next frame.
  step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  EXPECT_EQ(journal, (std::vector<std::string>{"build Next", "next.Awake"}));

  int late = 0;
  op->OnCompleted([&] { ++late; });  // already done: runs at once
  EXPECT_EQ(late, 1);
  // Further frames must not raise completed a second time.
  step(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, SceneChangeFlushesTheOldSceneBeforeTheNewAwakeAndKeepsSurvivors) {
  registerNext();
  GameObject* manager = create("Manager");
  manager->AddComponent<Probe>("manager");
  DontDestroyOnLoad(manager);
  GameObject* old = create("Old");
  old->AddComponent<Probe>("old");
  GameObject* oldChild = create("OldChild", old);
  // The old objects are gone after the switch and their raw pointers may no longer be
  // dereferenced. A Ref reads as null instead, which is how the test can ask.
  Ref<GameObject> rManager = manager, rOld = old, rChild = oldChild;

  AsyncOperation* op = SceneManager::LoadSceneAsync("Next");
  // With activation allowed from the start, the sixth frame both finishes the load and switches
  // the scene.
  step(6);
  EXPECT_TRUE(op->isDone());
  // No "manager.OnDestroy" appears, and the old scene is fully destroyed before the builder of the
  // new one runs.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"manager.Awake", "old.Awake", "old.OnDestroy", "build Next", "next.Awake"}));
  EXPECT_NE(rManager.get(), nullptr);
  EXPECT_EQ(rOld.get(), nullptr);
  EXPECT_EQ(rChild.get(), nullptr);
  EXPECT_EQ(manager->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(GameObject::Find("Manager"), manager);
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  ASSERT_NE(GameObject::Find("NextRoot"), nullptr);
  // Objects made inside a builder belong to the scene being built, which by now is the active one.
  EXPECT_EQ(&GameObject::Find("NextRoot")->scene(), &SceneManager::GetActiveScene());
}

TEST_F(SceneTest, LoadSceneBetweenFramesIsImmediateAndDuringAFrameWaitsForTheDestroyPhase) {
  registerNext();
  create("Old");
  // No frame is running here, so the scene has changed by the time the call returns.
  SceneManager::LoadScene("Next");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  EXPECT_EQ(GameObject::Find("Old"), nullptr);

  SceneManager::RegisterScene("Third", [](Scene&) { GameObject::Create("ThirdRoot"); });
  struct Loader : Component {
    void Update() override {
      // The caller itself lives in the scene being replaced, so switching inside Update would
      // destroy a component in the middle of its own method. The change waits until later in the
      // same frame, and one step is enough to see it.
      if (Time::frameCount() == 1) SceneManager::LoadScene("Third");
    }
  };
  Loader* loader = add<Loader>("loader");
  Ref<Loader> rLoader = loader;
  step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Third");
  EXPECT_EQ(rLoader.get(), nullptr);  // it lived in the replaced scene
  EXPECT_NE(GameObject::Find("ThirdRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneNamesAreErrorsThatChangeNothing) {
  create("Stay");
  // An unknown name still gives an operation, already done, so a caller that waits for it does not
  // hang.
  AsyncOperation* op = SceneManager::LoadSceneAsync("Nowhere");
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->isDone());
  SceneManager::LoadScene("Nowhere");
  step(8);
  EXPECT_NE(GameObject::Find("Stay"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "scene 'Nowhere' is not registered"), 2);
  SceneManager::RegisterScene("Dup", [](Scene&) {});
  // The second registration is refused with an error, and the name is listed once.
  SceneManager::RegisterScene("Dup", [](Scene&) {});
  EXPECT_EQ(log.count(LogLevel::Error, "scene 'Dup' is already registered"), 1);
  EXPECT_EQ(engine().scenes().names(), (std::vector<std::string>{"Dup"}));
  log.clear();
}

TEST_F(SceneTest, DontDestroyOnLoadNeedsARoot) {
  GameObject* parent = create("parent");
  GameObject* child = create("child", parent);
  // Only a root can be moved out of its scene; for a child the call warns and leaves it where it
  // was.
  DontDestroyOnLoad(child);
  EXPECT_EQ(log.count(LogLevel::Warning, "'child' is not a root object"), 1);
  EXPECT_EQ(child->scene().name(), "Untitled");
}

// ---- finding ----

class FindTest : public testing::SceneFixture {
 public:
  // canvas
  //   panel            (Other)
  //     btn            (Other)
  //       label
  //     hidden [off]   (Other)
  //       label
  //   panel            (second panel of the same name)
  //     deep
  //     label          (shallower than panel/btn/label, created after it)
  // lonely [off]       (Other)
  void SetUp() override {
    // The creation order is part of the test: btn's label comes before the hidden one and before
    // shallowLabel, and lookups by name answer with the first match.
    canvas = create("canvas");
    panel = create("panel", canvas);
    panel->AddComponent<Other>();
    btn = create("btn", panel);
    btn->AddComponent<Other>();
    label = create("label", btn);
    // The third argument creates the object inactive, which also hides its active child from
    // lookups by name.
    hidden = create("hidden", panel, false);
    hidden->AddComponent<Other>();
    hiddenLabel = create("label", hidden);
    panel2 = create("panel", canvas);
    deep = create("deep", panel2);
    shallowLabel = create("label", panel2);
    lonely = create("lonely", nullptr, false);
    lonely->AddComponent<Other>();
  }
  GameObject *canvas, *panel, *btn, *label, *hidden, *hiddenLabel, *panel2, *deep, *shallowLabel, *lonely;
};

TEST_F(FindTest, ByNameAndPath) {
  struct Row {
    const char* query;
    // A pointer to member lets the table name objects that SetUp creates later; null stands for
    // "not found".
    GameObject* FindTest::*expected;
    bool path;  // Transform::Find from canvas, else GameObject::Find
  };
  const Row rows[] = {
      {"panel", &FindTest::panel, false},  // first in creation order
      {"label", &FindTest::label, false},  // the inactive one is skipped
      {"hidden", nullptr, false},          // inactive
      {"lonely", nullptr, false},
      {"panel/btn/label", &FindTest::label, true},
      {"panel/hidden/label", &FindTest::hiddenLabel, true},  // paths include inactive
      {"panel/deep", &FindTest::deep, true},                 // the second "panel" matches
      {"panel/nope", nullptr, true},
      {"", &FindTest::canvas, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.query);
    // Turns the member pointer into this fixture's object.
    GameObject* want = row.expected ? this->*row.expected : nullptr;
    GameObject* got = nullptr;
    if (row.path) {
      Transform* t = canvas->transform().Find(row.query);
      got = t ? &t->gameObject() : nullptr;
    } else {
      got = GameObject::Find(row.query);
    }
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(&canvas->transform().FindDeep("deep")->gameObject(), deep);
  // shallowLabel is two levels below canvas and btn's label three, so searching level by level
  // finds the shallower one although it was created later.
  EXPECT_EQ(&canvas->transform().FindDeep("label")->gameObject(), shallowLabel);  // breadth-first
  EXPECT_EQ(canvas->transform().FindDeep("canvas"), nullptr);                     // not itself
}

TEST_F(FindTest, ByType) {
  EXPECT_EQ(FindObjectOfType<Other>(), panel->GetComponent<Other>());
  // hidden and lonely carry the component too, but inactive objects are left out.
  EXPECT_EQ(FindObjectsOfType<Other>(),
            (std::vector<Other*>{panel->GetComponent<Other>(), btn->GetComponent<Other>()}));
  EXPECT_EQ(canvas->GetComponentsInChildren<Other>().size(), 2u);
  EXPECT_EQ(
      canvas->GetComponentsInChildren<Other>(true),
      (std::vector<Other*>{panel->GetComponent<Other>(), btn->GetComponent<Other>(), hidden->GetComponent<Other>()}));
  // The object asked is subject to the same rule: hidden is inactive, so its own component is
  // found only when inactive ones are included.
  EXPECT_EQ(hidden->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Other>(true), hidden->GetComponent<Other>());
  EXPECT_EQ(canvas->GetComponent<Transform>(), &canvas->transform());
  // SetUp makes ten objects; all but lonely are under canvas, and canvas itself counts, which
  // gives 9.
  EXPECT_EQ(canvas->GetComponentsInChildren<Transform>(true).size(), 9u);
  EXPECT_EQ(canvas->GetComponent<Other>(), nullptr);
  // Roots are listed in creation order, inactive ones included.
  EXPECT_EQ(SceneManager::GetActiveScene().roots(), (std::vector<GameObject*>{canvas, lonely}));
}

}  // namespace
}  // namespace plat
