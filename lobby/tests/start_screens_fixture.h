#pragma once
// A small scene with the start screens over the real resources: the lobby (hidden under the
// logo), the title with a stand-in title machine, the logo and the popup panel, wired into the
// GUI manager; driven like a player through GameDriver with a scripted social network.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "core/CoreBoot.h"
#include "core/CustomPopup.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "lobby/GuiBoot.h"
#include "core/LocalData.h"
#include "core/MyInfo.h"
#include "core/PlayerPrefsSerializer.h"
#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "game_driver.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LogoScreen.h"
#include "lobby/StartScreens.h"
#include "lobby/UILobby.h"
#include "lobby/UILogo.h"
#include "lobby/UITitle.h"
#include "plat/builder.h"
#include "plat/eventsystem.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "sdk_fakes.h"

namespace start_test {

inline constexpr std::string_view kScene = "StartScreensTest";
inline constexpr std::string_view kLogo = "Canvas/Panel_Logo";
inline constexpr std::string_view kTitle = "Canvas/Panel_Title";
inline constexpr std::string_view kLobby = "Canvas/Panel_Lobby";
inline constexpr std::string_view kFacebook = "Canvas/Panel_Logo/facebook_button";
inline constexpr std::string_view kGuest = "Canvas/Panel_Logo/guest_button";

// The stored player record as the preference store holds it now.
inline std::optional<LocalData> StoredRecord() { return PlayerPrefsSerializer<LocalData>::Load(MyInfo::kLocalDataKey); }

// Records each Init and whether the stored record had left the first run at that moment.
class BonusPopup : public CustomPopup {
 public:
  void Init(const PopupParams& val) override {
    inits.push_back(val);
    const std::optional<LocalData> stored = StoredRecord();
    welcomeStoredAtInit = stored ? std::optional<bool>(stored->is_welcome) : std::nullopt;
  }
  std::vector<PopupParams> inits;
  std::optional<bool> welcomeStoredAtInit;
};

// A title machine whose one reel turns from its spin until the test stops it.
class StubTitleSlot : public Slot {
 public:
  void OnClickSpinButton() override {
    ++spins;
    if (Reel* r = reel.get()) r->isSpinning = true;
  }
  void StopReels() {
    if (Reel* r = reel.get()) r->isSpinning = false;
  }
  int spins = 0;
  plat::Ref<Reel> reel;
};

inline plat::GameObject* BuildStubTitleSlot(plat::Builder& b) {
  plat::GameObject* root = b.root("Title_Slot", {1200, 700});
  StubTitleSlot* slot = b.add<StubTitleSlot>(root);
  plat::GameObject* machineObj = b.child(root, "reel_machine");
  ReelMachine* machine = b.add<ReelMachine>(machineObj);
  Reel* reel = b.add<Reel>(b.child(machineObj, "reel0"));
  machine->reels.push_back(reel);
  slot->reel = reel;
  return root;
}

inline plat::GameObject* BuildBonusPopup(plat::Builder& b) {
  plat::GameObject* root = b.root("Facebook_Bonus_Popup", {800, 600});
  b.add<BonusPopup>(root);
  return root;
}

inline void BuildScene(plat::Scene&) {
  CreateCoreManagers();
  const plat::Vec2 screen{kScreenWidth, kScreenHeight};
  plat::Builder b;
  plat::GameObject* canvas = b.root("Canvas", screen);
  b.add<plat::Canvas>(canvas);
  b.add<plat::CanvasScaler>(canvas);
  UILobby* lobby = BuildLobbyScreen(b, canvas);
  lobby->gameObject().SetActive(false);  // the logo shows it
  UITitle* title = BuildTitleScreen(b, canvas);
  BuildLogoScreen(b, canvas);
  plat::GameObject* popupPanel = b.child(canvas, "Panel_Popup", {}, screen, false);
  plat::GameObject::Create("EventSystem")->AddComponent<plat::EventSystem>();
  GUIManager* gui = plat::GameObject::Create("GUIManager")->AddComponent<GUIManager>();
  gui->ui_lobby = lobby;
  gui->ui_title = title;
  gui->panel_popup_obj = popupPanel;
}

// Without the title machine's template.
inline void RegisterBare(plat::Registries& r) {
  RegisterGui(r);
  r.templates.add("Prefab/Facebook_Bonus_Popup", &BuildBonusPopup);
  r.scenes.add(std::string(kScene), &BuildScene);
}

inline void RegisterWithTitleSlot(plat::Registries& r) {
  r.templates.add(std::string(kTitleSlotTemplate), &BuildStubTitleSlot);
  RegisterBare(r);
}

class StartScreensTest : public ::testing::Test {
 protected:
  void Boot(plat::testing::GameDriver::RegisterFn reg = &RegisterWithTitleSlot) {
    driver.reset();  // one engine at a time
    driver = std::make_unique<plat::testing::GameDriver>(
        reg,
        [this] {
          plat::EngineConfig cfg = plat::testing::HeadlessDefaults();
          cfg.social = social;
          return cfg;
        },
        std::string(kScene));
    d().frames(1);
  }
  plat::testing::GameDriver& d() { return *driver; }
  GUIManager* gui() { return GUIManager::Instance(); }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  UITitle* title() { return d().component<UITitle>(kTitle); }
  StubTitleSlot* titleSlot() { return d().component<StubTitleSlot>("Canvas/Panel_Title/Title_Slot"); }
  bool Playing(std::string_view sound) {
    for (const std::string& s : d().playingSounds())
      if (s == sound) return true;
    return false;
  }
  // A click through the event system; false (with what took the ray) when it did not act.
  ::testing::AssertionResult Click(std::string_view path) {
    const plat::testing::ClickResult r = d().click(path);
    if (r.invoked) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the click at '" << path << "' hit '" << r.hitPath << "'";
  }
  // Runs the logo until its first-run choice is offered.
  void WaitForChoice() {
    ASSERT_TRUE(d().waitUntil([&] { return d().active(kGuest); }, 10.0f));
  }

  std::shared_ptr<plat::testing::FakeSocialSdk> social = std::make_shared<plat::testing::FakeSocialSdk>();
  std::unique_ptr<plat::testing::GameDriver> driver;
};

}  // namespace start_test
