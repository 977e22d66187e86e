/*
 * Boots a tiny game through GameDriver and checks finding objects by path, restarting, and
 * stepping time. RegisterTiny hands the driver two scene builders; BuildTiny lays out active and
 * inactive namesakes for the path search, while BuildOther makes a single root for the test that
 * boots by name. A restart is observed from two sides: g_boots counts the builds in this process,
 * and LaunchCounter carries its number through the preferences.
 */
#include "game_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/resources.h"
#include "plat/core.h"

namespace plat {
namespace {

using testing::GameDriver;

// Counts runs of BuildTiny; BuildOther leaves it alone.
int g_boots = 0;

// Saves a counter of launches in the preferences, as the game keeps its player record there.
class LaunchCounter : public Component {
 public:
  int launches = 0;

 protected:
  void Awake() override {
    // With no stored value the default "0" makes the first launch 1; a later start reads "1" and
    // gets 2. The text must be a number, since std::stoi throws on anything else.
    launches = std::stoi(PlayerPrefs::GetString("launches", "0")) + 1;
    PlayerPrefs::SetString("launches", std::to_string(launches));
  }
};

// Holds nothing; it gives the lookups by component type something to find.
class Marker : public Component {};

void BuildTiny(Scene&) {
  ++g_boots;
  Builder b;
  GameObject* canvas = b.root("Canvas", {1920, 1080});
  GameObject* panel = b.child(canvas, "Panel");
  b.add<Marker>(b.child(panel, "btn"));
  // The last argument creates Popup inactive, which makes btn_yes and dup below it count as
  // inactive too.
  GameObject* popup = b.child(canvas, "Popup", {}, {}, false);
  b.child(popup, "btn_yes");
  b.child(popup, "dup");  // inactive, first in creation order
  b.child(panel, "dup");  // active
  b.add<LaunchCounter>(b.child(canvas, "Launch"));

  GameObject* managers = GameObject::Create("Managers");
  DontDestroyOnLoad(managers);
  // A second Marker besides the one on btn, so a lookup by type alone has two candidates.
  b.add<Marker>(managers);
}

void BuildOther(Scene&) { GameObject::Create("OtherRoot"); }

void RegisterTiny(Registries& r) {
  r.anims.clip("Tiny/Blink", 1.0f);
  r.sprites.add("Tiny/button", {200, 80}, std::nullopt, "OK");
  // Order matters: a driver given no scene name boots the scene added first, which the tests below
  // rely on.
  r.scenes.add("Tiny", &BuildTiny);
  r.scenes.add("Other", &BuildOther);
}

class GameDriverTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the count starts at 0 whatever ran before.
  GameDriverTest() { g_boots = 0; }
};

TEST_F(GameDriverTest, BootsTheFirstSceneAndFindsByPath) {
  GameDriver d(&RegisterTiny);
  EXPECT_EQ(g_boots, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Tiny");
  EXPECT_TRUE(AnimLibrary::Current()->hasClip("Tiny/Blink")) << "registered into this engine's library";
  EXPECT_NE(Resources::Load<Sprite>("Tiny/button"), nullptr);
  d.frames(2);

  // `parent` names the parent of the object that should be found, which tells namesakes apart. It
  // is nullptr for a root and for a path that finds nothing.
  struct Case {
    const char* path;
    const char* parent;
    bool found;
    bool active;
  };
  const Case cases[] = {
      {"Canvas", nullptr, true, true},
      {"Canvas/Panel/btn", "Panel", true, true},
      {"**/btn", "Panel", true, true},
      {"Canvas/**/btn", "Panel", true, true},
      {"**/Panel/btn", "Panel", true, true},
      {"Canvas/Popup/btn_yes", "Popup", true, false},  // inactive objects are found when named
      {"**/btn_yes", "Popup", true, false},
      {"**/dup", "Panel", true, true},  // the active one of two namesakes
      {"Canvas/Popup/dup", "Popup", true, false},
      {"Managers", nullptr, true, true},  // kept across loads, in its own scene
      {"Canvas/btn", nullptr, false, false},
      {"btn", nullptr, false, false},
      {"**/nope", nullptr, false, false},
      {"Canvas//Panel", nullptr, false, false},
      {"Canvas/**", nullptr, false, false},
      {"", nullptr, false, false},
      {"OtherRoot", nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* go = d.find(c.path);
    ASSERT_EQ(go != nullptr, c.found);
    // The remaining checks need an object.
    if (!go) continue;
    EXPECT_EQ(d.active(c.path), c.active);
    Transform* parent = go->transform().parent();
    EXPECT_EQ(parent ? parent->gameObject().name : std::string(), c.parent ? c.parent : "")
        << "found the wrong namesake";
  }
  EXPECT_NE(d.component<Marker>("Canvas/Panel/btn"), nullptr);
  EXPECT_EQ(d.component<Marker>("Canvas/Panel"), nullptr);
  // Without a path the lookup returns the Marker on btn, not the one on Managers.
  EXPECT_EQ(d.component<Marker>(), d.find("Canvas/Panel/btn")->GetComponent<Marker>());
  EXPECT_EQ(d.log().errors(), 0) << d.log().dump();
}

TEST_F(GameDriverTest, RestartRebuildsTheGameAndKeepsPrefsClockAndScript) {
  GameDriver d(&RegisterTiny);
  d.frames(1);  // the end of a frame with a change saves the preferences
  EXPECT_EQ(d.component<LaunchCounter>("Canvas/Launch")->launches, 1);
  EXPECT_EQ(d.prefs().saved().at("launches"), "1");

  // Moves the clock off its starting value, so a restart that reset it would show.
  d.clock().Advance(3600);
  const DateTimeUtc before = Clock::Now();
  // One scripted number is used before the restart and the 2 is left over, which shows whether the
  // queue outlives the old engine.
  d.random().PushInts({4, 2});
  EXPECT_EQ(Random::Range(0, 10), 4);

  d.restart();
  EXPECT_EQ(g_boots, 2);
  EXPECT_EQ(d.component<LaunchCounter>("Canvas/Launch")->launches, 2) << "the record survived the restart";
  EXPECT_EQ(Clock::Now(), before);
  EXPECT_EQ(Random::Range(0, 10), 2) << "the script carries over";
  // The new count is in the preferences already, but the saved copy is checked after the end of a
  // frame has written it.
  d.frames(1);
  EXPECT_EQ(d.prefs().saved().at("launches"), "2");
}

TEST_F(GameDriverTest, StepsTimeAndWaits) {
  // 1/64 is exact in binary, so times add up without rounding: 0.5 s is 32 frames. The third
  // argument boots "Other" although "Tiny" was registered first.
  GameDriver d(
      &RegisterTiny,
      [] {
        EngineConfig cfg = testing::HeadlessDefaults();
        cfg.fixedDelta = 1.0f / 64;
        return cfg;
      },
      "Other");
  EXPECT_NE(d.find("OtherRoot"), nullptr);
  EXPECT_EQ(d.find("Canvas"), nullptr);
  d.seconds(0.5f);
  EXPECT_EQ(Time::frameCount(), 32);
  // The wait ends with the frame that meets the condition: 8 more frames, 0.125 s, well inside the
  // limit of 1 s.
  EXPECT_TRUE(d.waitUntil([] { return Time::frameCount() >= 40; }, 1.0f));
  EXPECT_EQ(Time::frameCount(), 40);
  // A condition that never holds gives false once the time is used up, instead of looping forever.
  EXPECT_FALSE(d.waitUntil([] { return false; }, 0.25f));
  EXPECT_FALSE(d.dataDir().empty());
  EXPECT_EQ(Application::persistentDataPath(), d.dataDir()) << "each driver writes into its own temp folder";
}

}  // namespace
}  // namespace plat
