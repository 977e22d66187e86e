#pragma once
// The reel of machine 004: the special-rule reel whose stop moves on to the next reel later the
// further right it is (the machine's stopDuration plus the leaving reel's index: 0.4, 1.4 and 2.4 s
// with the default), so the player watches the live pay table between the stops. Only the last
// column ends the loop sound; every landing plays "se_reelstop". The machine has no stop button.
// After each landing the reel machine's CheckReelLineEffect may cut the next reel's wait to 0.
#include <string>

#include "SpecialReel.h"

class S004Reel : public SpecialReel {
 public:
  static constexpr const char* kStopSound = "se_reelstop";

 protected:
  void HandOver() override;
  std::string StopSound() const override { return kStopSound; }
  bool StopsLoopSound() const override;
};
