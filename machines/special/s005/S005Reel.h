#pragma once
// The reel of machine 005: the special-rule reel that spins until its own stop button readies it
// and then snaps where the reel control says (S005ReelMachine::SnapStop) in place of a stopping
// phase. No reel readies another. While spinning, a cell wrapping to the top shows the strip cell
// under the cursor and the cursor moves on: the cursor is the cell an unsteered snap reads.
#include <string>

#include "SpecialReel.h"

class S005Reel : public SpecialReel {
 public:
  static constexpr const char* kStopSound = "patchi_reelstop";

  // The snap stop with reel control: the stop position chosen, the five cells placed on it in
  // `state`, then the bounce.
  void SetForcedStopReel(Symbol::States state) override;

 protected:
  void HandOver() override {}
  int NextSpinCell() override;
  void LeaveLoop() override;
  std::string StopSound() const override { return kStopSound; }
  bool StopsLoopSound() const override { return true; }
};
