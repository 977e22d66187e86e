/*
 * Passes the stop rightwards through the reel machine; without a machine nothing is handed on and
 * no loop sound ends.
 */
#include "S004Reel.h"

#include "engine/machine/ReelMachine.h"

void S004Reel::HandOver() {
  ReelMachine* m = reelMachine.get();
  if (!m) return;
  if (Reel* next = m->GetReel(index + 1)) HandOverStopTo(*next, m->stopDuration + static_cast<float>(index), false);
}

bool S004Reel::StopsLoopSound() const {
  const ReelMachine* m = reelMachine.get();
  return m && m->IsLastReel(index);
}
