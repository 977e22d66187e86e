#pragma once
// The lobby's tile of a machine, as the whole-game tests read it.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SlotList.h"
#include "game_driver.h"
#include "lobby/UISlot.h"

namespace game_test {

// The tile of machine `machine` (its first catalogue entry) in the lobby; nullptr without one.
inline const UISlot* LobbyTile(plat::testing::GameDriver& d, int machine) {
  const SlotList* list = DataManager::HasInstance() ? DataManager::Instance()->slotList.get() : nullptr;
  if (!list) return nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetSlotIndex(i) == machine) return d.component<UISlot>(fmt::format("Canvas/Panel_Lobby/**/slot_{}", i));
  return nullptr;
}

// The jackpot text of the tile of a machine that shows its own meter's pool ("(no tile)" without
// a tile or a text); a tile climbing a ticker of its own fails the test.
inline std::string OwnPoolTileText(plat::testing::GameDriver& d, int machine) {
  const UISlot* tile = LobbyTile(d, machine);
  if (!tile || !tile->jackpot_txt) return "(no tile)";
  EXPECT_FALSE(tile->is_jackpot_show) << "machine " << machine << ": a climbing ticker of its own";
  return tile->jackpot_txt->text;
}

}  // namespace game_test
