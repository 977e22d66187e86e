#pragma once
// The lobby scene with the lobby screen's clips, over a three-machine catalogue
// (5 open from level 1, 7 from level 10, 9 locked) and a level-5 player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tests/gui_fixture.h"
#include "engine/doubleup/DoubleUpPanel.h"
#include "lobby/LobbyScreenAnims.h"
#include "lobby/UILobby.h"
#include "lobby/UISlot.h"
#include "plat/engine.h"
#include "sdk_fakes.h"

namespace lobby_test {

inline constexpr const char* kCatalogue =
    R"([{"SI":5,"J":0,"L":0,"LL":1},{"SI":7,"J":1,"L":0,"LL":10},{"SI":9,"J":0,"L":1,"LL":1}])";

inline plat::GameObject* BuildAdBonus(plat::Builder& b) { return gui_test::BuildRecordingPopup(b, "AD_Bonus_Popup"); }
inline plat::GameObject* BuildWheel(plat::Builder& b) { return gui_test::BuildRecordingPopup(b, "BonusWheel"); }
inline plat::GameObject* BuildDummy(plat::Builder& b) { return gui_test::BuildRecordingPopup(b, "Dummy_Popup"); }
inline plat::GameObject* BuildLogIn(plat::Builder& b) {
  return gui_test::BuildRecordingPopup(b, "Facebook_LogIn_Popup");
}

inline void RegisterLobbyForTests(plat::Registries& r) {
  RegisterDoubleUp(r);
  gui_test::RegisterForTests(r);
  r.templates.add("Prefab/AD_Bonus_Popup", &BuildAdBonus);
  r.templates.add("Prefab/BonusWheel", &BuildWheel);
  r.templates.add("Prefab/Dummy_Popup", &BuildDummy);
  r.templates.add("Prefab/Facebook_LogIn_Popup", &BuildLogIn);
}

class LobbyFixture : public core_test::CoreFixture {
 protected:
  // `developer`: the developer setting (the developer buttons show and work); `catalogue`: the
  // machine catalogue's text.
  explicit LobbyFixture(bool developer = false, const std::string& catalogue = kCatalogue) {
    writeResource("Json/SlotList.json", catalogue);
    writeResource("Json/Cheat_Info.json", "[]");
    writeResource("Sounds/local/clips.json", R"([{"name":"se_lobbybutton","length":0.3,"kind":"blip"},)"
                                             R"({"name":"bgm_lobby","length":12,"kind":"loop"}])");
    plat::EngineConfig cfg = config();
    cfg.registerGame = &RegisterLobbyForTests;
    cfg.ads = ads;
    cfg.developer = developer;
    restart(std::move(cfg));
    engine().LoadScene(kLobbyScene);
    step();
    gui = GUIManager::Instance();
    lobby = gui->ui_lobby.get();
    EXPECT_EQ(UILobby::Instance(), lobby) << "registered when built, before it is first shown";
    me().Level = 5;
    lobby->gameObject().SetActive(true);
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  // Hides and shows the lobby again: the refresh of every show.
  void Reshow() {
    lobby->gameObject().SetActive(false);
    lobby->gameObject().SetActive(true);
  }
  // The popup open now, or nullptr.
  gui_test::RecordingPopup* Popup() {
    CustomPopup* p = gui->popup_obj.get();
    return p ? dynamic_cast<gui_test::RecordingPopup*>(p) : nullptr;
  }
  UISlot* Tile(int i) { return lobby->tfContent->GetChild(i)->gameObject().GetComponent<UISlot>(); }
  void Run(float seconds) { engine().RunSeconds(seconds); }

  std::shared_ptr<plat::testing::FakeAds> ads = std::make_shared<plat::testing::FakeAds>();
  GUIManager* gui = nullptr;
  UILobby* lobby = nullptr;
};

// The lobby with the developer setting.
class DeveloperLobbyFixture : public LobbyFixture {
 protected:
  DeveloperLobbyFixture() : LobbyFixture(true) {}
};

}  // namespace lobby_test
