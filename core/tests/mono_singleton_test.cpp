/*
 * Checks how a manager type gets, keeps and loses its single registered instance, and how
 * MonoState compares stored enumeration values. Two small managers append to one shared list from
 * their Init and Dispose hooks, and the tests compare that list to prove both the order and the
 * number of calls. An instance can come from a scene object waking, from an explicit registration,
 * or from the first use of Instance, which creates one and warns. The list is cleared as each
 * manager test is set up, while registrations end with the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/MonoState.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace {

// What the test managers' Init and Dispose saw, in order ("Init:A", "Dispose:B").
std::vector<std::string> g_calls;

class Radio : public MonoSingleton<Radio> {
 public:
  void Init() override { g_calls.push_back("Init:" + gameObject().name); }
  void Dispose() override { g_calls.push_back("Dispose:" + gameObject().name); }
};

// A second manager type, there to show that each type has a registration of its own.
class Beacon : public MonoSingleton<Beacon> {
 public:
  void Init() override { g_calls.push_back("Init:" + gameObject().name); }
  void Dispose() override { g_calls.push_back("Dispose:" + gameObject().name); }
};

class MonoSingletonTest : public plat::testing::SceneFixture {
 protected:
  MonoSingletonTest() { g_calls.clear(); }
  int warnings() const { return log.count(plat::LogLevel::Warning, "MonoSingleton::No instance of Radio"); }
};

TEST_F(MonoSingletonTest, FirstUseCreatesOneWithOneWarning) {
  Radio* first = Radio::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name, "Radio");
  EXPECT_EQ(Radio::Instance(), first);
  step(2);
  EXPECT_EQ(Radio::Instance(), first);
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(log.contains("MonoSingleton::No instance of Radio, a temporary one is created."), true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:Radio"}));
}

TEST_F(MonoSingletonTest, ASceneInstanceIsFoundOrRegistersWhenItWakes) {
  // Waking registers the object and runs Init, so Instance afterwards just returns it.
  Radio* placed = add<Radio>("SceneRadio");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:SceneRadio"}));
  EXPECT_EQ(Radio::Instance(), placed);

  // One built with its hooks held back is found by Instance, initialised once, and its wake
  // does not run Init again.
  Beacon* held = nullptr;
  {
    // Hooks wait until this object goes out of scope, so Instance meets a component that has not
    // woken yet and has to run Init itself.
    plat::LifecycleSuspension hold;
    held = add<Beacon>("HeldBeacon");
    EXPECT_EQ(Beacon::Instance(), held);
  }
  // Compared after the scope has ended and the held wake has run, so a second Init would show
  // here.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:SceneRadio", "Init:HeldBeacon"}));
  EXPECT_EQ(log.warnings(), 0);
}

TEST_F(MonoSingletonTest, OneUnderAHiddenScreenRegisteredBeforeWakingIsTheInstance) {
  plat::GameObject* screen = plat::GameObject::Create("HiddenScreen");
  screen->SetActive(false);
  // A child of an inactive object does not wake, so it cannot register itself and a plain Instance
  // call would make a temporary one.
  Radio* bar = plat::GameObject::Create("Bar", screen)->AddComponent<Radio>();
  Radio::RegisterBeforeWaking(bar);
  EXPECT_EQ(Radio::Instance(), bar);  // not a temporary one
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:Bar"}));
  screen->SetActive(true);  // its wake is not taken for a duplicate's, nor runs Init again
  step();
  EXPECT_EQ(Radio::Instance(), bar);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:Bar"}));
  Radio* other = add<Radio>("Other");
  Radio::RegisterBeforeWaking(other);  // the registered one stays
  EXPECT_EQ(Radio::Instance(), bar);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(MonoSingletonTest, DuplicateStaysUnregisteredAndItsDestructionTearsDownTheInstance) {
  Radio* registered = add<Radio>("A");
  Radio* duplicate = add<Radio>("B");
  EXPECT_EQ(Radio::Instance(), registered);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:A"}));

  // A Ref reads as null once its object is destroyed, whereas the raw pointer would be left
  // dangling.
  plat::Ref<Radio> keptA(registered);
  plat::Destroy(&duplicate->gameObject());
  step();
  // Destroying B disposes A: the teardown goes to the registered instance, whichever object of the
  // type was destroyed. B never ran Init and gets no Dispose.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:A", "Dispose:A"}));
  EXPECT_EQ(keptA.get(), nullptr);  // the registered instance's object went too
  EXPECT_FALSE(Radio::HasInstance());

  Radio* next = Radio::Instance();
  ASSERT_NE(next, nullptr);
  // With the registration gone, the next use creates a new instance and gives the test's first
  // warning.
  EXPECT_EQ(g_calls.back(), "Init:Radio");
  EXPECT_EQ(warnings(), 1);
}

TEST_F(MonoSingletonTest, QuitDisposesEveryManagerOnce) {
  add<Radio>("A");
  add<Radio>("A2");  // a duplicate also hears the quit
  Beacon::Instance();
  shutdown();
  // A2 adds no second \"Dispose:A\", since the first teardown already ended the registration.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:A", "Init:Beacon", "Dispose:A", "Dispose:Beacon"}));
}

TEST_F(MonoSingletonTest, EachEngineStartsWithoutRegistrations) {
  Radio* first = Radio::Instance();
  (void)first;
  restart();
  EXPECT_FALSE(Radio::HasInstance());
  Radio::Instance();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init:Radio", "Dispose:Radio", "Init:Radio"}));
}

enum class Door { Closed, Open };
enum class Lamp { Off, On };

class MonoStateTest : public plat::testing::SceneFixture {};

TEST_F(MonoStateTest, StatesCompareByTypeAndValue) {
  auto* s = add<MonoState>("state");
  EXPECT_FALSE(s->EqualsState(Door::Closed));  // nothing stored yet
  s->ChangeState(Door::Open);
  s->ChangeState(Door::Open);
  EXPECT_TRUE(s->EqualsState(Door::Open));
  EXPECT_FALSE(s->EqualsState(Door::Closed));
  // Lamp::On and Door::Open are both 1, so a comparison by number alone would wrongly match.
  EXPECT_FALSE(s->EqualsState(Lamp::On));  // same number, other enumeration
  EXPECT_EQ(s->GetState<Door>(), Door::Open);
  EXPECT_EQ(log.errors(), 0);
  // Asking for the wrong enumeration gives its zero value and logs one error; it does not convert
  // the stored 1 to Lamp::On.
  EXPECT_EQ(s->GetState<Lamp>(), Lamp::Off);
  EXPECT_EQ(log.errors(), 1);
}

}  // namespace
