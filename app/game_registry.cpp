#include "game_registry.h"

#include "core/CoreBoot.h"
#include "engine/doubleup/DoubleUpJoinTemplates.h"
#include "engine/doubleup/DoubleUpPanel.h"
#include "engine/paylines/PayLineTemplates.h"
#include "engine/players/TablePlayerTemplates.h"
#include "engine/ui/UIInformationTemplates.h"
#include "lobby/GuiBoot.h"
#include "lobby/PopupTemplates.h"
#include "lobby/title/TitleSlotTemplate.h"
#include "plat/scene.h"

void RegisterGame(plat::Registries& registries) {
  // The shared layers first, in dependency order, then the machines that build on them.
  RegisterCore(registries);
  RegisterGui(registries);
  RegisterPayLinesPool(registries);
  RegisterTablePlayers(registries);
  RegisterDoubleUp(registries);
  RegisterDoubleUpJoin(registries);
  RegisterInformationPanels(registries);
  RegisterTitleSlot(registries);
  RegisterLobbyPopups(registries);
  for (const DeclaredMachine& machine : DeclaredMachines()) machine.registerIn(registries);
}

std::string FirstScene(const plat::SceneRegistry& scenes) {
  // The intro scene starts the game; before it exists, the lobby scene does.
  for (const char* name : {"Intro", "Lobby_tidecrown"})
    if (scenes.contains(name)) return name;
  auto names = scenes.names();
  return names.empty() ? std::string() : names.front();
}
