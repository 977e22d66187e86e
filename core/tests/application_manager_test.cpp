/*
 * Checks the start-up settings, the back key rule and the boot of the core managers on a test
 * engine. For the back key, a FakeScreens component both supplies the state the rule asks about
 * and records what the rule did. The boot tests compare the text of DescribePlayer, which shows
 * whether the player record is absent, at its defaults or reloaded from storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/BackKeyScreens.h"
#include "core/CoreBoot.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/TrackingManager.h"
#include "core_fixture.h"
#include "plat/application.h"
#include "plat/device.h"
#include "plat/eventsystem.h"
#include "plat/input.h"

namespace {

using core_test::CoreFixture;

// The screens as the back key sees them. A cash-out returns to the lobby at once, as leaving a
// machine does, so a rule that acted on every held frame would then open "GameClose".
class FakeScreens : public plat::Component, public IBackKeyScreens {
 public:
  bool popup = false;
  bool lobby = false;
  bool machine = false;
  std::vector<std::string> opened;
  int cashOuts = 0;

  bool BackKeyBlocked() override { return popup; }
  bool BackKeyInLobby() override { return lobby; }
  bool BackKeyInMachine() override { return machine; }
  void BackKeyOpenPopup(std::string_view name) override {
    opened.emplace_back(name);
    popup = true;  // the popup blocks the rule from now on
  }
  void BackKeyCashOut() override {
    ++cashOuts;
    machine = false;
    lobby = true;
  }
};

class ApplicationManagerTest : public CoreFixture {
 protected:
  ApplicationManagerTest() { restartApp(); }
  // Holds the key over several frames as one press. The step after the release lets the engine
  // process it, so the next call counts as a new press.
  void holdBack(int frames) {
    plat::InputQueue::Of(engine()).KeyDown(plat::KeyCode::Escape);
    step(frames);
    plat::InputQueue::Of(engine()).KeyUp(plat::KeyCode::Escape);
    step();
  }
};

TEST_F(ApplicationManagerTest, InitAppliesTheStartUpSettings) {
  // Added before the manager is first asked for, because the threshold is expected to have changed
  // as soon as Instance() returns.
  auto* events = add<plat::EventSystem>("EventSystem");
  events->pixelDragThreshold = 10;
  ApplicationManager* app = ApplicationManager::Instance();
  EXPECT_EQ(plat::Application::targetFrameRate, 60);
  EXPECT_EQ(plat::Screen::sleepTimeout, plat::SleepTimeout::NeverSleep);
  // 0.5 cm / 2.54 * 160 dpi = 31.5 pixels, cut to 31.
  EXPECT_EQ(events->pixelDragThreshold, 31);  // half a centimetre at 160 dpi
  EXPECT_TRUE(app->IsSpinReady);
  EXPECT_TRUE(log.contains("ApplicationManager.Init():: Initialize Application Manager..."));
  // The background setting is checked only after one frame has run, unlike the settings above.
  step();
  EXPECT_TRUE(plat::Application::runInBackground);
}

TEST_F(ApplicationManagerTest, BackKeyOncePerPress) {
  struct Case {
    const char* name;
    bool popup, lobby, machine, ready, interactable;
    std::vector<std::string> opened;
    int cashOuts;
  };
  // The second case sets lobby as well, so it proves that a popup takes precedence. In the two
  // blocked machine cases just one of the slot flags is off, which shows that each is enough to
  // stop the cash-out.
  const std::vector<Case> cases = {
      {"lobby: one GameClose while held", false, true, false, true, true, {"GameClose"}, 0},
      {"popup showing: nothing", true, true, false, true, true, {}, 0},
      {"machine not ready: nothing", false, false, true, false, true, {}, 0},
      {"machine mid-spin: nothing", false, false, true, true, false, {}, 0},
      {"ready machine: one cash-out and no GameClose", false, false, true, true, true, {}, 1},
      {"neither lobby nor machine: nothing", false, false, false, true, true, {}, 0},
  };
  ApplicationManager::Instance();
  SlotInfo& slot = *DataManager::Instance()->slotInfo;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* screens = add<FakeScreens>("Screens");
    screens->popup = c.popup;
    screens->lobby = c.lobby;
    screens->machine = c.machine;
    // The slot record is shared by all the cases, so both flags are written each time.
    slot.IsReadyPlay = c.ready;
    slot.IsInteractable = c.interactable;
    holdBack(5);
    EXPECT_EQ(screens->opened, c.opened);
    EXPECT_EQ(screens->cashOuts, c.cashOuts);
    // The step lets the destruction take effect, so the next case's screens are the only ones the
    // rule can find.
    plat::Destroy(&screens->gameObject());
    step();
  }
}

TEST_F(ApplicationManagerTest, ManagersBootWithoutWarningsAndDescribeThePlayer) {
  // Asked before CreateCoreManagers, so the description has to cope without a data manager.
  EXPECT_EQ(DescribePlayer(), "no player record: the data manager has not started");
  CreateCoreManagers();
  EXPECT_TRUE(ApplicationManager::HasInstance());
  EXPECT_TRUE(TrackingManager::HasInstance());
  EXPECT_TRUE(SoundManager::HasInstance());
  ASSERT_TRUE(DataManager::Instance()->IsReady());
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "MonoSingleton"), 0);
  EXPECT_EQ(DescribePlayer(), "player Guest: chips 1,000,000, level 1, experience 0 / 100");

  // One short of the 100 shown as the goal, so the level stays 1 while the value still differs
  // from a new record's 0.
  DataManager::Instance()->myInfo->Exp = 99;
  DataManager::Instance()->myInfo->LocalDataSave();
  // The restart drops the managers in memory, so the 99 below can only come from what
  // LocalDataSave stored.
  restartApp();
  CreateCoreManagers();
  EXPECT_EQ(DescribePlayer(), "player Guest: chips 1,000,000, level 1, experience 99 / 100");
}

TEST_F(ApplicationManagerTest, TheBootSceneHoldsTheManagers) {
  plat::EngineConfig cfg = config();
  // Registers the core's content with the engine before the scene is loaded by name.
  cfg.registerGame = &RegisterCore;
  restart(std::move(cfg));
  engine().LoadScene("Boot");
  // Tested before Instance() is called, so it is the scene that must have brought the manager.
  ASSERT_TRUE(DataManager::HasInstance());
  EXPECT_TRUE(DataManager::Instance()->IsReady());
  // The object's name shows that the instance is the one placed under "SoundManager".
  EXPECT_EQ(SoundManager::Instance()->gameObject().name, "SoundManager");
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "MonoSingleton"), 0);
  EXPECT_EQ(DescribePlayer(), "player Guest: chips 1,000,000, level 1, experience 0 / 100");
}

}  // namespace
