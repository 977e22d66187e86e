/*
 * Draws a machine's jackpot lists on the first lookup and serves the stored ones after that.
 * Changes made in the slot record last only if Keep runs before the next Enter, which overwrites
 * the record.
 */
#include "engine/machine/KeptJackpot.h"

#include "core/SlotInfo.h"

namespace kept_jackpot {

const DataManager::KeptJackpot* Find(int machine, const Draw& draw) {
  DataManager* data = DataManager::Existing();
  if (!data) return nullptr;
  auto it = data->keptJackpots.find(machine);
  if (it == data->keptJackpots.end()) it = data->keptJackpots.emplace(machine, draw()).first;
  return &it->second;
}

void Enter(int machine, const Draw& draw, SlotInfo& info) {
  const DataManager::KeptJackpot* kept = Find(machine, draw);
  // `drawn` must outlive the copies below, as `kept` may point at it; it stays empty when the
  // lists were found.
  const DataManager::KeptJackpot drawn = kept ? DataManager::KeptJackpot{} : draw();
  if (!kept) kept = &drawn;
  info.baseJackpotList = kept->baseJackpotList;
  info.jackpotList = kept->jackpotList;
}

void Keep(int machine, const SlotInfo& info) {
  if (DataManager* data = DataManager::Existing())
    data->keptJackpots.insert_or_assign(machine, DataManager::KeptJackpot{info.baseJackpotList, info.jackpotList});
}

uint64_t Shown(int machine, const Draw& draw, uint64_t bet) {
  const DataManager::KeptJackpot* kept = Find(machine, draw);
  // Both lists are indexed at 0 below, so either being empty ends here.
  if (!kept || kept->baseJackpotList.empty() || kept->jackpotList.empty()) return 0;
  return SlotInfo::JackpotAt(kept->baseJackpotList[0], kept->jackpotList[0], bet);
}

}  // namespace kept_jackpot
