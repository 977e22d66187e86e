/*
 * Names the screens that are showing and joins them with " + " in the order of the checks below.
 * An object counts as shown when it exists and is active in the hierarchy, so one under a hidden
 * parent is left out. Before there is a GUIManager, the active scene's name is the answer.
 */
#include "screens.h"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "lobby/UILobby.h"
#include "lobby/UILogo.h"
#include "lobby/UITitle.h"
#include "plat/engine.h"
#include "plat/object.h"
#include "plat/scene.h"

namespace {

bool Shown(const plat::GameObject* go) { return go && go->activeInHierarchy(); }
bool Shown(const plat::Component* c) { return c && c->gameObject().activeInHierarchy(); }

}  // namespace

std::string DescribeScreens() {
  if (!GUIManager::HasInstance()) return std::string(plat::Engine::current().activeScene().name());
  const GUIManager* gui = GUIManager::Instance();
  std::vector<std::string> parts;
  if (Shown(gui->ui_lobby.get())) parts.emplace_back("lobby");
  if (gui->IsInGame()) {
    const MyInfo* me = DataManager::Player();
    // The number is padded to three digits, so 7 reads "machine 007"; without a player record the
    // word stands alone.
    parts.push_back(me ? fmt::format("machine {:03}", me->SlotIndex) : std::string("machine"));
  }
  if (const UITitle* title = gui->ui_title.get(); Shown(title))
    parts.emplace_back(title->is_play ? "title video" : "title");
  if (const UILogo* logo = plat::FindObjectOfType<UILogo>(); Shown(logo))
    parts.emplace_back(Shown(logo->guest_btn.get()) ? "logo (login or guest)" : "logo");
  if (Shown(gui->doubleUp_obj.get())) parts.emplace_back("double-up");
  if (const CustomPopup* popup = gui->popup_obj.get(); Shown(popup))
    parts.push_back("popup " + popup->gameObject().name);
  for (const auto& overlay : gui->arr_ui_win_popup)
    if (Shown(overlay.get())) parts.push_back("popup " + overlay->gameObject().name);
  if (const UILoading* loading = gui->ui_loading.get()) {
    // The two parts are tested separately, so both can be listed at once.
    if (Shown(loading->swap_ui_obj.get())) parts.emplace_back("pager");
    if (Shown(loading->etc_obj.get())) parts.emplace_back("loading");
  }
  if (parts.empty()) return "nothing";
  // The return above guarantees a first entry.
  std::string out = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) out += " + " + parts[i];
  return out;
}
