#include "game_registry.h"

#include "core/CoreBoot.h"
#include "lobby/GuiBoot.h"
#include "engine/DoubleUpJoinTemplates.h"
#include "engine/DoubleUpPanel.h"
#include "engine/PayLineTemplates.h"
#include "engine/TablePlayerTemplates.h"
#include "engine/UIInformationTemplates.h"
#include "lobby/PopupTemplates.h"
#include "lobby/title/TitleSlotTemplate.h"
#include "S000Template.h"
#include "S001.h"
#include "S003Template.h"
#include "S004.h"
#include "S005.h"
#include "S006.h"
#include "S007.h"
#include "S008.h"
#include "S009.h"
#include "S010.h"
#include "S011.h"
#include "S013.h"
#include "S014.h"
#include "S017.h"
#include "S020.h"
#include "S021.h"
#include "S012.h"
#include "S015.h"
#include "S002.h"
#include "S016.h"
#include "S022.h"
#include "plat/scene.h"

void RegisterGame(plat::Registries& registries) {
  // Each module registers its own content here, in dependency order.
  RegisterCore(registries);
  RegisterGui(registries);
  RegisterPayLinesPool(registries);
  RegisterTablePlayers(registries);
  RegisterDoubleUp(registries);
  RegisterDoubleUpJoin(registries);
  RegisterInformationPanels(registries);
  RegisterTitleSlot(registries);
  RegisterLobbyPopups(registries);
  RegisterS000(registries);
  RegisterS003(registries);
  RegisterS004(registries);
  RegisterS005(registries);
  RegisterS006(registries);
  RegisterS007(registries);
  RegisterS008(registries);
  RegisterS009(registries);
  RegisterS010(registries);
  RegisterS014(registries);
  RegisterS011(registries);
  RegisterS013(registries);
  RegisterS017(registries);
  RegisterS020(registries);
  RegisterS021(registries);
  RegisterS012(registries);
  RegisterS001(registries);
  RegisterS015(registries);
  RegisterS002(registries);
  RegisterS016(registries);
  RegisterS022(registries);
}

std::string FirstScene(const plat::SceneRegistry& scenes) {
  // The intro scene starts the game; before it exists, the lobby scene does.
  for (const char* name : {"Intro", "Lobby_tidecrown"})
    if (scenes.contains(name)) return name;
  auto names = scenes.names();
  return names.empty() ? std::string() : names.front();
}
