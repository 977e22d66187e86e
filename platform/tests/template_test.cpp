/*
 * Exercises templates, which are builder functions registered under a path and run afresh for each
 * instance. The fixture registers a fixed set of builders, the tests instantiate them directly, by
 * cloning or by path, and Probe components record what was wired when Awake ran. Builders are
 * plain functions without captures, so the nested templates and the build counter are reached
 * through globals that RegisterAll fills in. A restart of the engine must therefore be followed by
 * RegisterAll before anything is instantiated.
 */
#include "plat/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/builder.h"
#include "plat/core.h"
#include "plat/resources.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Records what a component saw when its hooks ran.
class Probe : public Component {
 public:
  int value = 0;
  Ref<Probe> partner;
  // Starts at -1 so that an Awake that never ran can be told from one that saw the default value
  // 0.
  int seenInAwake = -1;
  bool partnerInAwake = false;
  int awakeCount = 0;

 protected:
  void Awake() override {
    ++awakeCount;
    seenInAwake = value;
    partnerInAwake = partner.get() != nullptr;
  }
};

class Other : public Component {};

// Counts runs of BuildPanel only; RegisterAll sets it back to zero for each test.
int g_builds = 0;

GameObject* BuildPanel(Builder& b) {
  ++g_builds;
  GameObject* root = b.root("Panel", {300, 200});
  GameObject* label = b.child(root, "Label", {0, 40, 0}, {200, 40});
  b.child(root, "Hidden", {}, {}, false);
  Probe* p = b.add<Probe>(root);
  Probe* q = b.add<Probe>(label);
  // The fields are set after add() has returned the components, so Awake must be held back until
  // the builder is done. Otherwise Probe would record 0 and no partner.
  p->value = 7;
  p->partner = q;
  q->value = 8;
  return root;
}

GameObject* BuildSymbol(Builder& b) {
  GameObject* root = b.root("Symbol", {100, 100});
  b.add<Other>(root);
  b.add<Probe>(root)->value = 21;
  return root;
}

// BuildReel dereferences this when it runs, not when it is registered, so it has to be set before
// the first reel is instantiated.
const Template* g_symbol = nullptr;

// A reel holding symbols nested from their own template, as reels hold symbolClone.
GameObject* BuildReel(Builder& b) {
  GameObject* root = b.root("Reel");
  // The symbols end up at y = 0, 100 and 200; the clone test relies on the last of these.
  for (int i = 0; i < 3; ++i) b.nest(*g_symbol, root)->transform().localPosition = {0, 100.0f * i, 0};
  return root;
}

GameObject* BuildNothing(Builder& b) {
  // The root is created but not returned, which leaves an object that the failed instantiation has
  // to get rid of.
  b.root("Orphan");
  return nullptr;
}

GameObject* BuildLoop(Builder& b);
const Template* g_loop = nullptr;
GameObject* BuildLoop(Builder& b) {
  GameObject* root = b.root("Loop");
  // Each run would ask for another run of the same builder, so nest() has to stop the recursion.
  // The outer root is still returned, and the instantiation gives an object as well as an error.
  b.nest(*g_loop, root);  // contains itself
  return root;
}

// The root name differs from the one BuildPanel gives, so a lookup test can tell which of the two
// Shop templates it got.
GameObject* BuildKr(Builder& b) { return b.root("KrPanel"); }

class TemplateTest : public testing::SceneFixture {
 protected:
  // The base fixture is constructed first, and RegisterAll depends on that because it needs a
  // current ResourceStore.
  TemplateTest() { RegisterAll(); }
  // Templates belong to one engine run: register them again after a restart.
  void RegisterAll() {
    g_builds = 0;
    TemplateRegistry& reg = ResourceStore::Current()->templates();
    panel = reg.add("Prefab/Panel", &BuildPanel);
    g_symbol = reg.add("Prefab/Symbol", &BuildSymbol);
    reel = reg.add("Prefab/Reel", &BuildReel);
    nothing = reg.add("Prefab/Nothing", &BuildNothing);
    g_loop = reg.add("Prefab/Loop", &BuildLoop);
    kr = reg.add("Prefab/kr/Shop", &BuildKr);
    // Shares its builder with Prefab/Panel, so an instance of the plain Shop is named "Panel". The
    // order of these add() calls is checked by the registry test.
    reg.add("Prefab/Shop", &BuildPanel);
  }
  const Template* panel = nullptr;
  const Template* reel = nullptr;
  const Template* nothing = nullptr;
  const Template* kr = nullptr;
};

TEST_F(TemplateTest, BuilderWiringIsInPlaceBeforeAwake) {
  struct Case {
    const char* name;
    bool parentActive;
  };
  for (const Case& c : {Case{"under an active parent", true}, Case{"under an inactive parent", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* parent = create(std::string("Parent ") + c.name, nullptr, c.parentActive);
    GameObject* go = Instantiate(*panel, &parent->transform());
    ASSERT_NE(go, nullptr);
    Probe* p = go->GetComponent<Probe>();
    Probe* q = go->transform().Find("Label")->gameObject().GetComponent<Probe>();
    // Under an inactive parent the object is built and wired but its Awake has not run yet.
    EXPECT_EQ(p->awakeCount, c.parentActive ? 1 : 0);
    parent->SetActive(true);  // a deferred Awake runs on first activation
    // One call in both cases: activating a parent that was active already must not run Awake a
    // second time.
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_EQ(p->seenInAwake, 7);
    EXPECT_TRUE(p->partnerInAwake);
    EXPECT_EQ(q->seenInAwake, 8);
    EXPECT_EQ(go->origin(), panel);
    EXPECT_EQ(go->transform().parent(), &parent->transform());
    EXPECT_EQ(go->transform().sizeDelta.x, 300);
    EXPECT_FALSE(go->transform().Find("Hidden")->gameObject().activeSelf());
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(TemplateTest, CloneRerunsTheOriginAndCopiesPlacement) {
  GameObject* parent = create("Holder");
  GameObject* original = Instantiate(*panel, &parent->transform());
  original->transform().localPosition = {10, 20, 0};
  original->transform().localScale = {2, 2, 1};
  original->transform().sizeDelta = {50, 60};
  original->GetComponent<Probe>()->value = 99;  // run-time state is not copied: the builder's is

  GameObject* clone = Instantiate(original, &parent->transform());
  ASSERT_NE(clone, nullptr);
  // One build for the original and one for the clone, which shows that cloning runs the builder
  // again instead of copying the object.
  EXPECT_EQ(g_builds, 2);
  EXPECT_EQ(clone->name, "Panel(Clone)");
  EXPECT_EQ(clone->origin(), panel);
  EXPECT_EQ(clone->transform().localPosition, (Vec3{10, 20, 0}));
  EXPECT_EQ(clone->transform().localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(clone->transform().sizeDelta, (Vec2{50, 60}));
  // The builder's 7 and not the 99 set on the original, since components come from the new build
  // and only placement is carried over.
  EXPECT_EQ(clone->GetComponent<Probe>()->seenInAwake, 7);
  EXPECT_EQ(clone->transform().parent(), &parent->transform());

  // A clone keeps its origin and can itself be cloned. The suffix is added to the current name, so
  // it piles up.
  GameObject* again = Instantiate(clone);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name, "Panel(Clone)(Clone)");

  // An inactive original gives an inactive copy whose Awake waits for activation.
  original->SetActive(false);
  // The parent is active here, so the copy can only be inactive because it took over the
  // original's own active flag.
  GameObject* sleeping = Instantiate(original, &parent->transform());
  ASSERT_NE(sleeping, nullptr);
  EXPECT_FALSE(sleeping->activeSelf());
  EXPECT_EQ(sleeping->GetComponent<Probe>()->awakeCount, 0);
  sleeping->SetActive(true);
  EXPECT_EQ(sleeping->GetComponent<Probe>()->awakeCount, 1);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(TemplateTest, NestedTemplatesCanBeClonedFromTheirInstances) {
  GameObject* r = Instantiate(*reel);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->transform().childCount(), 3);
  GameObject* symbol = &r->transform().GetChild(2)->gameObject();
  // The origin is the symbol's own template, not the reel's, so cloning one symbol does not build
  // a whole reel.
  EXPECT_EQ(symbol->origin(), g_symbol);

  GameObject* copy = Instantiate(symbol, &r->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Symbol(Clone)");
  // The nested builder gives no position; 200 is what BuildReel set on the third symbol (100 * 2),
  // and it was copied as placement.
  EXPECT_EQ(copy->transform().localPosition.y, 200.0f);

  // Copying through a component returns the same component of the copy.
  Probe* p = Instantiate(symbol->GetComponent<Probe>(), &r->transform());
  ASSERT_NE(p, nullptr);
  EXPECT_NE(&p->gameObject(), symbol);
  EXPECT_EQ(p->value, 21);
  EXPECT_EQ(p->gameObject().name, "Symbol(Clone)");

  // A typed prefab gives the component on the new root directly. Awake has already run by then,
  // with the builder's 21.
  Probe* typed = Instantiate(Prefab<Probe>{g_symbol});
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->seenInAwake, 21);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// Every case expects null except the template that contains itself, which still gives its outer
// object. All of them must log their message exactly once.
TEST_F(TemplateTest, FailuresGiveNullAndAnError) {
  struct Case {
    const char* name;
    std::function<bool()> instantiate;  // true when the result is the expected one
    const char* message;
  };
  GameObject* plain = create("Plain");
  const std::vector<Case> cases = {
      {"object without origin", [&] { return Instantiate(plain) == nullptr; }, "'Plain' was not built by a template"},
      {"null object", [] { return Instantiate(static_cast<GameObject*>(nullptr)) == nullptr; }, "null or destroyed"},
      {"builder returns nothing", [&] { return Instantiate(*nothing) == nullptr; }, "'Prefab/Nothing' built no root"},
      {"template contains itself", [] { return Instantiate(*g_loop) != nullptr; }, "'Prefab/Loop' contains itself"},
      {"prefab root lacks the type", [&] { return Instantiate(Prefab<Other>{panel}) == nullptr; },
       "Prefab/Panel has no Other"},
      {"empty prefab", [] { return Instantiate(Prefab<Probe>{}) == nullptr; }, "an empty Prefab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, errors from earlier cases would stay in the log and blur the count for the
    // current one.
    log.clear();
    EXPECT_TRUE(c.instantiate());
    EXPECT_EQ(log.count(LogLevel::Error, c.message), 1) << log.dump();
  }
  step();  // the objects of failed builds are destroyed at the end of the frame
  EXPECT_EQ(GameObject::Find("Orphan"), nullptr);
}

TEST_F(TemplateTest, LookupByPathWithTheLocalizedFallback) {
  struct Case {
    const char* path;
    const char* root;
  };
  const Case cases[] = {
      {"Prefab/Panel", "Panel"},        {"Prefab/kr/Panel", "Panel"},  // no localized variant: the plain one
      {"Prefab/kr/Shop", "KrPanel"},                                   // a localized variant wins over "Prefab/Shop"
      {"Prefab/Shop", "Panel"},         {"Prefab/Missing", nullptr},
      {"Prefab/kr/Missing", nullptr},   {"prefab/Panel", nullptr},  // case-sensitive
      {"Prefab/Panel.prefab", nullptr}, {"Prefab/../Prefab/Panel", nullptr},
  };
  // A path with "kr/" is tried as it stands and then without that part: "Prefab/kr/Panel" ends at
  // "Prefab/Panel", while "Prefab/kr/Missing" fails both ways.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Template* t = Resources::Load<Template>(c.path);
    if (!c.root) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Instantiate(*t)->name, c.root);
  }
}

TEST_F(TemplateTest, RegistryKeepsTheFirstRegistrationAndItsOrder) {
  TemplateRegistry& reg = ResourceStore::Current()->templates();
  EXPECT_EQ(reg.add("Prefab/Panel", &BuildKr), nullptr);
  EXPECT_EQ(reg.add("Prefab/Null", nullptr), nullptr);
  EXPECT_EQ(reg.add("Prefab//Bad", &BuildKr), nullptr);
  // One error for each refused call: a path already taken, a null builder and a path with an empty
  // segment.
  EXPECT_EQ(log.errors(), 3) << log.dump();
  EXPECT_EQ(reg.find("Prefab/Panel"), panel);
  // Paths come back in order of registration, not sorted, and the refused ones leave no entry.
  const std::vector<std::string> expected = {"Prefab/Panel", "Prefab/Symbol",  "Prefab/Reel", "Prefab/Nothing",
                                             "Prefab/Loop",  "Prefab/kr/Shop", "Prefab/Shop"};
  EXPECT_EQ(reg.paths(), expected);
}

// Polls a request from Update, as the machine loader does.
class Poller : public Component {
 public:
  ResourceRequest request;
  std::vector<bool> doneInUpdate;

 protected:
  void Update() override { doneInUpdate.push_back(request.isDone()); }
};

TEST_F(TemplateTest, AsyncLoadProgressesOverTheConfiguredFrames) {
  struct Case {
    int frames;
    const char* path;
    bool found;
  };
  // The cases cover a direct hit, a hit through the localized fallback and a miss. A miss takes
  // its full number of frames too and then completes with a null asset.
  for (const Case& c :
       {Case{6, "Prefab/Reel", true}, Case{3, "Prefab/kr/Panel", true}, Case{2, "Prefab/None", false}}) {
    SCOPED_TRACE(c.frames);
    EngineConfig cfg = DefaultConfig();
    cfg.asyncLoadFrames = c.frames;
    // The frame count is part of the engine's configuration, so it takes a restart to change it.
    // That drops the registered templates, hence the call below.
    restart(std::move(cfg));
    RegisterAll();

    Poller* poller = add<Poller>("poller");
    step();  // the poller's first Update is behind us; the request starts between frames
    poller->request = Resources::LoadAsync(c.path);
    // Drops the entry from the first Update, which polled a default request; what remains is one
    // entry per frame of the load.
    poller->doneInUpdate.clear();
    EXPECT_EQ(poller->request.progress(), 0.0f);
    for (int k = 1; k <= c.frames; ++k) {
      EXPECT_FALSE(poller->request.isDone());
      EXPECT_EQ(poller->request.asset(), nullptr);
      step();
      // Progress moves in equal steps: with 3 frames it reads 1/3, 2/3 and 1 after successive
      // steps.
      EXPECT_FLOAT_EQ(poller->request.progress(), static_cast<float>(k) / static_cast<float>(c.frames));
    }
    EXPECT_TRUE(poller->request.isDone());
    EXPECT_EQ(poller->request.asset<Template>() != nullptr, c.found);
    // Completion happens in the async phase, so the Update of the last frame already saw it.
    std::vector<bool> expected(static_cast<std::size_t>(c.frames), false);
    // For 3 frames the poller must have seen false, false, true.
    expected.back() = true;
    EXPECT_EQ(poller->doneInUpdate, expected);
  }
}

TEST_F(TemplateTest, AsyncLoadWithNoFramesIsDoneAtOnce) {
  EngineConfig cfg = DefaultConfig();
  cfg.asyncLoadFrames = 0;
  restart(std::move(cfg));
  RegisterAll();
  ResourceRequest r = Resources::LoadAsync("Prefab/Panel");
  // No step() has run: with zero frames the request is complete when LoadAsync returns, and its
  // progress is 1 rather than 0 divided by 0.
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.progress(), 1.0f);
  ASSERT_NE(r.asset<Template>(), nullptr);
  EXPECT_EQ(r.asset<Template>()->path, "Prefab/Panel");
}

}  // namespace
}  // namespace plat
