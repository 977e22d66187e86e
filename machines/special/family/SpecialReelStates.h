#pragma once
// The frame step of the states every special-rule reel machine has: Start kicks every reel in one
// frame and goes back to None; Result runs the machine's result step each frame until that step
// moves on. States is the machine's own enumeration, which names None, Start and Result.
#include "engine/ReelMachine.h"

namespace special {

// Steps Start and Result and returns true; returns false in any other state (the machine's own),
// and while nothing is stored.
template <class States, class Result>
bool StepSpinStates(ReelMachine& reels, Result&& resultStep) {
  if (!reels.HasState()) return false;
  switch (reels.GetState<States>()) {
    case States::Start:
      reels.StartSpin();
      reels.ChangeState(States::None);
      return true;
    case States::Result:
      resultStep();
      return true;
    default:
      return false;
  }
}

}  // namespace special
