// Clip and controller data checks, event receiver tables and the template lint.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "anim_lint.h"
#include "plat/anim.h"
#include "plat/asset.h"
#include "plat/builder.h"
#include "plat/core.h"
#include "plat/template.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Null outside ReceiverTest, so the same components can be used by the lint tests without
// recording anything.
std::vector<std::string>* g_calls = nullptr;  // what the receivers below were called with
void Note(std::string s) {
  if (g_calls) g_calls->push_back(std::move(s));
}

// Hide takes no argument and is private; the table is declared inside the class, which gives it
// access.
class Hider : public Component {
  void Hide() { Note("Hide"); }  // receivers may be private
  PLAT_EVENTS(Hider, PLAT_EV(Hide))
};

// Has one receiver with a string and one with an int, so both matching and mismatched event
// arguments can be tried on it.
class Sounder : public Component {
 public:
  void SoundPlay(std::string name) { Note("SoundPlay(" + name + ")"); }
  void Step(int n) { Note(fmt::format("Step({})", n)); }
  PLAT_EVENTS(Sounder, PLAT_EV_STR(SoundPlay), PLAT_EV_INT(Step))
};

class BaseWin : public Component {
 public:
  void End() { Note("BaseWin.End"); }
  void Show() { Note("BaseWin.Show"); }
  PLAT_EVENTS(BaseWin, PLAT_EV(End), PLAT_EV(Show))
};

// Show is not virtual, so which version runs is decided by the event table: the entry here must
// win over the one from BaseWin, while End is reached only through the base's table.
class FreeWin : public BaseWin {
 public:
  void Free(float f) { Note(fmt::format("FreeWin.Free({})", f)); }
  void Show() { Note("FreeWin.Show"); }  // replaces the base's receiver
  PLAT_EVENTS_EXTENDS(FreeWin, BaseWin, PLAT_EV_FLOAT(Free), PLAT_EV(Show))
};

// Declares no events, for the case where a component has no table at all.
class Plain : public Component {};

// ---- receivers ----

class ReceiverTest : public testing::SceneFixture {
 protected:
  // Members are built before this body runs, so calls already exists when the pointer is set.
  ReceiverTest() { g_calls = &calls; }
  // Clears the pointer before calls is destroyed and before the base class tears down the engine,
  // so a receiver running that late would not write into a dead vector.
  ~ReceiverTest() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

// Calls receivers by name on three components of one object and compares both the return value and
// what was recorded. It then checks that probing the tables finds the same names without running a
// receiver.
TEST_F(ReceiverTest, TablesDispatchByNameArgumentAndInheritance) {
  GameObject* go = create("obj");
  Component* sounder = go->AddComponent<Sounder>();
  Component* win = go->AddComponent<FreeWin>();
  Component* hider = go->AddComponent<Hider>();
  struct Row {
    Component* target;
    std::string fn;
    EventArg arg;
    bool handled;
    std::string call;  // empty: nothing called
  };
  // handled tells whether the component has a receiver of that name, not whether the argument
  // fitted: Sounder has no Hide and gives false, while SoundPlay with an int still gives true.
  // Passing a string to Hide, which takes nothing, is accepted as well.
  const std::vector<Row> rows = {
      {sounder, "SoundPlay", std::string("se_win"), true, "SoundPlay(se_win)"},
      {sounder, "Step", 3, true, "Step(3)"},
      {sounder, "Hide", {}, false, ""},
      {hider, "Hide", std::string("ignored"), true, "Hide"},
      {win, "End", {}, true, "BaseWin.End"},
      {win, "Show", {}, true, "FreeWin.Show"},
      {win, "Free", 2.5f, true, "FreeWin.Free(2.5)"},
      // The wrong argument type: the receiver runs with the default value, and a warning says so.
      {sounder, "SoundPlay", 7, true, "SoundPlay()"},
      {win, "Free", {}, true, "FreeWin.Free(0)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fn);
    calls.clear();
    EXPECT_EQ(r.target->InvokeAnimationEvent(r.fn, r.arg), r.handled);
    EXPECT_EQ(calls, r.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.call});
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "'SoundPlay' on 'obj' passes an int but the receiver takes a string"), 1)
      << log.dump();
  EXPECT_EQ(log.count(LogLevel::Warning, "'Free' on 'obj' passes no argument but the receiver takes a float"), 1)
      << log.dump();
  // Just the two mismatched rows may warn. The unknown name and the surplus argument to Hide must
  // stay silent, or this total would be higher.
  EXPECT_EQ(log.warnings(), 2);

  // The lint reads the same tables without calling anything.
  calls.clear();
  const detail::AnimEventTable* table = detail::ProbeAnimationEvents(*win);
  ASSERT_NE(table, nullptr);
  std::vector<std::string> names;
  for (const auto& e : *table) names.emplace_back(e.name);
  // The derived class's own entries come first in declared order, then the inherited ones. Show
  // appears once, because FreeWin's entry hides the base's.
  EXPECT_EQ(names, (std::vector<std::string>{"Free", "Show", "End"}));
  EXPECT_NE(detail::ProbeAnimationEvents(*hider), table);
  EXPECT_EQ(detail::ProbeAnimationEvents(*go->AddComponent<Plain>()), nullptr);
  EXPECT_TRUE(calls.empty());
}

// ---- definitions ----

TEST(AnimLibraryTest, BadDefinitionsAreLoggedNamingTheClipOrController) {
  // Each row makes one definition in a fresh library and names part of the single error it must
  // log.
  struct Row {
    std::string what;
    std::function<void(AnimLibrary&)> define;
    std::string error;  // empty: no error
  };
  // Gives a row a valid controller with an int, a trigger and two states, so that the one call the
  // row adds is the only fault. The plain auto return type yields the builder by value, moved out
  // of the chain, and the row goes on chaining from it.
  auto base = [](AnimLibrary& L) {
    L.clip("X/A", 2.0f);
    return std::move(L.controller("C").integer("Count").trigger("Go").state("Idle", "X/A").state("Run", "X/A"));
  };
  const std::vector<Row> rows = {
      {"the design's example",
       [](AnimLibrary& L) {
         // Keys are pairs of time and value. The event lies exactly at the clip's length of 2 s,
         // which still counts as inside; a later row puts one at 3 s in a clip just as long and
         // expects an error.
         L.clip("UINormalWin/Show", 2.0f).alpha("", {{0, 0}, {0.2f, 1}, {1.8f, 1}, {2.0f, 0}}).event(2.0f, "Hide");
         L.clip("UIWin/Idle", 1.0f).loop();
         L.clip("UIWin/Vertical", 1.0f);
         L.controller("UIWin")
             .trigger("IsVertical")
             .boolean("IsShow")
             .state("Idle", "UIWin/Idle")
             .state("Vertical", "UIWin/Vertical")
             .any("Vertical", If("IsVertical"))
             .from("Idle", "Vertical", If("IsShow"))
             .exit("Vertical", "Idle", 1.0f)
             .defaultState("Idle");
       },
       ""},
      {"a clip defined twice",
       [](AnimLibrary& L) {
         L.clip("X/A", 1);
         L.clip("X/A", 3);
       },
       "clip 'X/A' is defined twice; the first definition stays"},
      {"a negative length", [](AnimLibrary& L) { L.clip("X/A", -1); }, "clip 'X/A': length -1 is not a finite number"},
      {"keys out of order",
       [](AnimLibrary& L) {
         // The first key is at 0.5 s and the second at 0 s, so time runs backwards.
         L.clip("X/A", 1).posX("Panel", {{0.5f, 1}, {0, 0}});
       },
       "clip 'X/A': track 'Panel' PosX: keys are not in time order"},
      {"a track without keys", [](AnimLibrary& L) { L.clip("X/A", 1).alpha("", {}); }, "track '' Alpha has no keys"},
      {"an event past the end", [](AnimLibrary& L) { L.clip("X/A", 2).event(3, "End"); },
       "clip 'X/A': event 'End' at 3s is outside 0..2s"},
      {"an event without a function", [](AnimLibrary& L) { L.clip("X/A", 2).event(1, ""); },
       "clip 'X/A': the event at 1s names no function"},
      {"a loop of length 0", [](AnimLibrary& L) { L.clip("X/A", 0).loop(); }, "clip 'X/A': a loop needs a length > 0"},
      {"Enabled without a class",
       [](AnimLibrary& L) {
         L.clip("X/A", 1).enabled("Btn", "", {{0, 1}});
       },
       "track 'Btn' Enabled names no component class"},
      {"a sprite index past the list",
       [](AnimLibrary& L) {
         // Static, so the pointer kept in the clip's sprite list does not dangle once the lambda
         // returns. With one sprite in the list index 0 is valid, and the key at 0.5 s asks for
         // index 1.
         static const Sprite one;
         L.clip("X/A", 1).sprites("", {&one}, {{0, 0}, {0.5f, 1}});
       },
       "index 1 at 0.5s is outside the clip's 1 sprites"},
      {"a state whose clip is not defined", [](AnimLibrary& L) { L.controller("C").state("Idle", "X/Missing"); },
       "controller 'C' state 'Idle': no clip 'X/Missing'"},
      {"a transition to an unknown state", [&](AnimLibrary& L) { base(L).from("Idle", "Nope", If("Go")); },
       "controller 'C': transition 'Idle' -> 'Nope' leads to an unknown state"},
      {"a transition from an unknown state", [&](AnimLibrary& L) { base(L).from("Nope", "Idle", If("Go")); },
       "transition 'Nope' -> 'Idle' starts from an unknown state"},
      {"an undeclared parameter", [&](AnimLibrary& L) { base(L).from("Idle", "Run", If("IsNope")); },
       "condition on undeclared parameter 'IsNope'"},
      {"If on an int", [&](AnimLibrary& L) { base(L).from("Idle", "Run", If("Count")); },
       "If cannot test the Int parameter 'Count'"},
      {"Greater on a trigger", [&](AnimLibrary& L) { base(L).from("Idle", "Run", Greater("Go", 1)); },
       "Greater cannot test the Trigger parameter 'Go'"},
      {"a transition that always fires", [&](AnimLibrary& L) { base(L).from("Idle", "Run"); },
       "transition 'Idle' -> 'Run' has neither conditions nor an exit time"},
      {"an unknown default state", [&](AnimLibrary& L) { base(L).defaultState("Zed"); },
       "controller 'C': default state 'Zed' is not one of its states"},
      {"a state declared twice", [&](AnimLibrary& L) { base(L).state("Idle", "X/A"); },
       "controller 'C': state 'Idle' is declared twice"},
      {"a controller defined twice",
       [](AnimLibrary& L) {
         // Uses states without a clip, so no missing clip adds a second error to the duplicate
         // name.
         L.controller("D").empty("A");
         L.controller("D").empty("B");
       },
       "controller 'D' is defined twice"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new capture and library for each row keep one row's messages and definitions from leaking
    // into the next.
    LogCapture cap;
    AnimLibrary lib;
    r.define(lib);
    if (r.error.empty()) {
      EXPECT_EQ(cap.errors(), 0) << cap.dump();
    } else {
      // The first check finds the expected text once; the second makes sure that the same fault
      // did not set off further errors.
      EXPECT_EQ(cap.count(LogLevel::Error, r.error), 1) << cap.dump();
      EXPECT_EQ(cap.errors(), 1) << cap.dump();
    }
  }
}

TEST(AnimLibraryTest, TheFirstDefinitionStaysAndLookupsNameWhatIsMissing) {
  LogCapture cap;
  AnimLibrary lib;
  // Added at 0.5, 0.25 and 0.5 s, so sorting must move A to the front and keep B before C. An
  // unstable sort could swap the two ties.
  lib.clip("X/A", 1).event(0.5f, "B").event(0.25f, "A").event(0.5f, "C");
  lib.clip("X/A", 5);
  const AnimClip* a = lib.findClip("X/A");
  ASSERT_NE(a, nullptr);
  // The length is still 1 and not 5, so the second definition of the clip changed nothing.
  EXPECT_FLOAT_EQ(a->length, 1);
  std::vector<std::string> order;
  for (const AnimEvent& e : a->events) order.push_back(e.function);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));  // time order, ties as written
  EXPECT_EQ(lib.clips().size(), 1u);
  // Drops the error about the repeated clip, so the checks below see only messages from the failed
  // lookups.
  cap.clear();
  EXPECT_EQ(lib.findClip("X/B"), nullptr);
  EXPECT_EQ(lib.findController("Y"), nullptr);
  EXPECT_TRUE(cap.contains("no clip 'X/B'"));
  EXPECT_TRUE(cap.contains("no controller 'Y'"));
}

// ---- the template lint ----

GameObject* BuildGood(Builder& b) {
  // Expected to give no problems: Hider sits on the same object as the Animator whose clip calls
  // Hide, and Sounder sits beside the Animation whose clip calls SoundPlay with a string and Step
  // with an int.
  GameObject* root = b.root("Banner");
  b.add<Hider>(root);
  b.add<Animator>(root)->controller = b.anims().findController("Banner");
  GameObject* fx = b.child(root, "Fx", {}, {}, false);  // inactive parts are checked too
  b.add<Sounder>(fx);
  Animation* a = b.add<Animation>(fx);
  a->clips = {b.anims().findClip("Fx/Play")};
  return root;
}

// Uses the same controller as BuildGood, but the Animator is on the child. The event is looked up
// on the animator's own object, so a receiver on the parent does not count.
GameObject* BuildMissingReceiver(Builder& b) {
  GameObject* root = b.root("Popup");
  GameObject* panel = b.child(root, "Panel");
  b.add<Hider>(root);  // on the parent, not on the animator's object
  b.add<Animator>(panel)->controller = b.anims().findController("Banner");
  return root;
}

// Sets the Animation's single clip field, where BuildGood fills the clips list, so the lint has to
// look at both. The receivers exist here; only their arguments are wrong.
GameObject* BuildWrongArgument(Builder& b) {
  GameObject* root = b.root("Wheel");
  b.add<Sounder>(root);
  b.add<Animation>(root)->clip = b.anims().findClip("Fx/BadArg");
  return root;
}

// The clip calls Show, Free and End, and End is declared only in BaseWin, so the lint must follow
// inherited tables to report nothing.
GameObject* BuildInherited(Builder& b) {
  GameObject* root = b.root("Win");
  b.add<FreeWin>(root);
  b.add<Animator>(root)->controller = b.anims().findController("Win");
  return root;
}

GameObject* BuildNoController(Builder& b) {
  GameObject* root = b.root("Bare");
  b.add<Animator>(root);
  return root;
}

// Supplies the clips, controllers and templates for the lint tests. The builders look up clips and
// controllers by name, so the names here must match theirs, and the order of the templates is
// checked by a test below.
void RegisterLintFixtures(Registries& r) {
  AnimLibrary& L = r.anims;
  L.clip("Banner/Show", 1.0f).event(1.0f, "Hide");
  L.clip("Banner/Idle", 1.0f).loop();
  L.controller("Banner")
      .trigger("IsShow")
      .state("Idle", "Banner/Idle")
      .state("Show", "Banner/Show")
      .any("Show", If("IsShow"))
      .exit("Show", "Idle", 1.0f);
  L.clip("Fx/Play", 0.5f).event(0, "SoundPlay", "se_fx").event(0.5f, "Step", 2);
  // One clip with two faults: SoundPlay wants a string and gets 3, and Step wants an int and gets
  // nothing. That makes two lines for a single template.
  L.clip("Fx/BadArg", 0.5f).event(0, "SoundPlay", 3).event(0.25f, "Step");
  L.clip("Win/End", 1.0f).event(0, "Show").event(0.5f, "Free", 1.5f).event(1.0f, "End");
  L.controller("Win").state("End", "Win/End");
  r.templates.add("Prefab/Good", &BuildGood);
  r.templates.add("Prefab/MissingReceiver", &BuildMissingReceiver);
  r.templates.add("Prefab/WrongArgument", &BuildWrongArgument);
  r.templates.add("Prefab/Inherited", &BuildInherited);
  r.templates.add("Prefab/NoController", &BuildNoController);
}

TEST(AnimLintTest, EachTemplateReportsItsOwnFaults) {
  struct Row {
    std::string path;
    std::vector<std::string> problems;  // substrings, one per expected line
  };
  // An empty list means that the template must give no line at all. Prefab/Absent is never
  // registered, and asking for it must come back as a problem line.
  const std::vector<Row> rows = {
      {"Prefab/Good", {}},
      {"Prefab/Inherited", {}},
      {"Prefab/MissingReceiver",
       {"'Prefab/MissingReceiver' object 'Popup/Panel' Animator 'Banner': clip 'Banner/Show' event 'Hide' at 1s has no "
        "receiver"}},
      {"Prefab/WrongArgument",
       {"clip 'Fx/BadArg' event 'SoundPlay' at 0s passes an int but Sounder.SoundPlay takes a string",
        "clip 'Fx/BadArg' event 'Step' at 0.25s passes no argument but Sounder.Step takes an int"}},
      {"Prefab/NoController", {"'Prefab/NoController' object 'Bare': Animator has no controller"}},
      {"Prefab/Absent", {"no template 'Prefab/Absent'"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    const std::vector<std::string> got = testing::LintTemplateAt(&RegisterLintFixtures, r.path);
    // This has to be an ASSERT: the loop below indexes problems with got's size, which is in
    // bounds only when the two sizes agree.
    ASSERT_EQ(got.size(), r.problems.size()) << fmt::format("{}", fmt::join(got, "\n"));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(r.problems[i]), std::string::npos) << got[i];
  }
}

TEST(AnimLintTest, AllTemplatesInRegistrationOrder) {
  EXPECT_EQ(testing::TemplatePaths(&RegisterLintFixtures),
            (std::vector<std::string>{"Prefab/Good", "Prefab/MissingReceiver", "Prefab/WrongArgument",
                                      "Prefab/Inherited", "Prefab/NoController"}));
  const std::vector<std::string> all = testing::LintAllTemplates(&RegisterLintFixtures);
  // One line from MissingReceiver, two from WrongArgument and one from NoController make 4; Good
  // and Inherited add none. The first and last lines therefore show that the registration order
  // was kept.
  ASSERT_EQ(all.size(), 4u) << fmt::format("{}", fmt::join(all, "\n"));
  EXPECT_NE(all[0].find("Prefab/MissingReceiver"), std::string::npos);
  EXPECT_NE(all[3].find("Prefab/NoController"), std::string::npos);
}

TEST(AnimLintTest, StatesTheGamePlaysMustExist) {
  Engine engine;
  // LintStates is given only a controller name, so the definitions go into the library of the
  // running engine, where it can find them.
  AnimLibrary& lib = AnimLibrary::Of(engine);
  lib.clip("Door/Open", 1);
  lib.controller("Door").state("Open", "Door/Open").empty("Closed");
  // Starts after the definitions, so the error count at the end covers the LintStates calls alone.
  LogCapture cap;
  // Closed has no clip, yet it counts as an existing state.
  EXPECT_TRUE(LintStates("Door", {"Open", "Closed"}).empty());
  EXPECT_EQ(
      LintStates("Door", {"Open", "Shut", "Ajar"}),
      (std::vector<std::string>{"controller 'Door' has no state 'Shut'", "controller 'Door' has no state 'Ajar'"}));
  EXPECT_EQ(LintStates("Window", {"Open"}), (std::vector<std::string>{"no controller 'Window'"}));
  // Shut, Ajar and the missing Window controller: each returned problem is also logged as an
  // error.
  EXPECT_EQ(cap.errors(), 3);
}

}  // namespace
}  // namespace plat
