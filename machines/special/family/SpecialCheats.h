#pragma once
// The test panel's cheats as the special-rule machines take them: only an armed win tier forces
// anything (a win on the spin being drawn); the spin that reads it disarms every tier.
#include "engine/machine/Slot.h"

namespace special {

// Whether a win tier was armed for this spin; every armed cheat is disarmed.
inline bool TakeWinCheat(Slot& slot) {
  const bool armed = slot.is_win_cheat;
  slot.is_win_cheat = slot.is_free_cheat = slot.is_bonus_cheat = slot.is_jackpot_cheat = false;
  return armed;
}

}  // namespace special
