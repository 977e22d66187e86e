#pragma once
// The scene "Lobby_tidecrown" over test resources, with a few recording popups and a bare
// machine template ("Prefab/900") registered beside the game's GUI content.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <vector>

#include "core/CustomPopup.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "lobby/GuiBoot.h"
#include "core/tests/core_fixture.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "lobby/UILobby.h"
#include "lobby/UILogo.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace gui_test {

inline constexpr int kTestMachine = 900;

// Records every Init it gets.
class RecordingPopup : public CustomPopup {
 public:
  void Init(const PopupParams& val) override { inits.push_back(val); }
  std::vector<PopupParams> inits;
};

// A machine controller with nothing of its own but the win tiers its draw lands (big, mega,
// super), which a test sets.
class BareMachine : public Slot {
 public:
  static inline std::array<bool, 3> tiers{true, true, true};
  bool ProducesTestWin(WinType tier) const override {
    const int k = static_cast<int>(tier) - static_cast<int>(WinType::BigWin);
    return k >= 0 && k < 3 && tiers[static_cast<size_t>(k)];
  }
};

inline plat::GameObject* BuildRecordingPopup(plat::Builder& b, const char* name) {
  plat::GameObject* root = b.root(name, {800, 600});
  b.add<RecordingPopup>(root);
  return root;
}
inline plat::GameObject* BuildOptions(plat::Builder& b) { return BuildRecordingPopup(b, "GameOption"); }
inline plat::GameObject* BuildSupport(plat::Builder& b) { return BuildRecordingPopup(b, "CustomerSupport_Popup"); }
inline plat::GameObject* BuildFbBonus(plat::Builder& b) { return BuildRecordingPopup(b, "Facebook_Bonus_Popup"); }
inline plat::GameObject* BuildShop(plat::Builder& b) { return BuildRecordingPopup(b, "Shop_popup"); }
inline plat::GameObject* BuildMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("S900", {1920, 1080});
  b.add<BareMachine>(root);
  return root;
}

inline void RegisterForTests(plat::Registries& r) {
  RegisterGui(r);
  r.templates.add("Prefab/GameOption", &BuildOptions);
  r.templates.add("Prefab/CustomerSupport_Popup", &BuildSupport);
  r.templates.add("Prefab/Facebook_Bonus_Popup", &BuildFbBonus);
  r.templates.add("Prefab/Shop_popup", &BuildShop);
  r.templates.add("Prefab/900", &BuildMachine);
}

class GuiFixture : public core_test::CoreFixture {
 protected:
  GuiFixture() {
    writeResource("Json/Cheat_Info.json", R"([{"SI":11,"F":1,"B":0,"J":0},{"SI":900,"F":0,"B":1,"J":1}])");
    plat::EngineConfig cfg = config();
    cfg.registerGame = &RegisterForTests;
    restart(std::move(cfg));
    engine().LoadScene(kLobbyScene);
    step();
    gui = GUIManager::Instance();
    PassStartScreens();
  }

  // Where a player is once past the start screens: the logo gone, the lobby shown.
  void PassStartScreens() {
    if (UILogo* logo = plat::FindObjectOfType<UILogo>()) logo->gameObject().SetActive(false);
    if (UILobby* lobby = gui->ui_lobby.get()) lobby->gameObject().SetActive(true);
    step();
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& slotInfo() { return *DataManager::Instance()->slotInfo; }

  // Enters the test machine and waits out the loading screen.
  void EnterMachine() {
    gui->CreateSlot(kTestMachine);
    ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame(); }, 10.0f));
  }

  GUIManager* gui = nullptr;
};

}  // namespace gui_test
