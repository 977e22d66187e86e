#pragma once
// The reel of machine 003: the special-rule reel with every reel kicking and starting together
// (the reel machine starts them in one frame), the loop sound ended by whichever reel lands first
// and "se_reelstop" at every landing. The reel machine's result state follows the last landing.
#include <string>

#include "SpecialReel.h"

class S003Reel : public SpecialReel {
 public:
  static constexpr const char* kStopSound = "se_reelstop";

 protected:
  std::string StopSound() const override { return kStopSound; }
  bool StopsLoopSound() const override { return true; }
};
