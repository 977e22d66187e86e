#pragma once
// The whole game past a guest's first run (welcome chips and daily wheel collected), in the
// lobby, with helpers to open the popups and to read the player record.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "game_fixture.h"
#include "lobby/UILobby.h"

namespace game_test {

class PopupGameTest : public GameTest {
 protected:
  void BootIntoLobby() {
    Boot("Lobby_tidecrown");
    d().frames(1);
    PlayFirstRunAsGuest();
  }

  GUIManager* gui() { return GUIManager::Instance(); }
  UILobby* lobby() { return gui()->ui_lobby.get(); }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  // The popup open now, as T (nullptr when another or none is open).
  template <class T>
  T* Open() {
    CustomPopup* p = gui()->popup_obj.get();
    return p && !gui()->popup_obj.isPendingDestroy() ? dynamic_cast<T*>(p) : nullptr;
  }
  // Opens a popup by name as the game's openers do (Init only with `params`).
  CustomPopup* OpenPopup(std::string_view name, std::optional<PopupParams> params = std::nullopt) {
    CustomPopup* p = gui()->CreatePopup(name);
    if (p && params) p->Init(*params);
    return p;
  }
  static PopupParams Amount(uint64_t chips) { return std::vector<std::any>{std::any(chips)}; }
  int64_t Now() { return Util::GetUnixEpochTime(); }
  // The chips the stored player record holds.
  uint64_t SavedChips() { return me().GetLocalData().LocalChip; }
  // "Canvas/Panel_Popup/<popup>/<child>".
  static std::string InPopup(std::string_view popup, std::string_view child) {
    return "Canvas/Panel_Popup/" + std::string(popup) + "/" + std::string(child);
  }
};

}  // namespace game_test
