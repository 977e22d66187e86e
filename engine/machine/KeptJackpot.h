#pragma once
// A jackpot a machine keeps for the whole run (DataManager::keptJackpots, by machine number):
// drawn the first time the run needs it (the machine's lobby tile or its first entry, whichever
// comes first), then carried from visit to visit; the slot record holds it only while the
// machine is open. The machine copies it in as it is entered and back after each change, and
// registers what its lobby tile shows of it (UISlot::RegisterJackpotMeter).
#include <cstdint>
#include <functional>

#include "core/DataManager.h"

class SlotInfo;

namespace kept_jackpot {

// How a machine draws its jackpot's lists the first time.
using Draw = std::function<DataManager::KeptJackpot()>;

// The machine's kept jackpot, drawn now when the run has none yet; nullptr without the data manager.
const DataManager::KeptJackpot* Find(int machine, const Draw& draw);
// The kept lists into the slot record (drawn straight into it without the data manager).
void Enter(int machine, const Draw& draw, SlotInfo& info);
// The slot record's lists back into the kept ones.
void Keep(int machine, const SlotInfo& info);
// What a meter shows of jackpot 0 at `bet` (base x bet + pool, as SlotInfo::GetTotalJackpot); 0
// without one.
uint64_t Shown(int machine, const Draw& draw, uint64_t bet);

}  // namespace kept_jackpot
