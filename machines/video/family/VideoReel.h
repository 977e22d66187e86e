#pragma once
// The reel of the five-reel video machines: the base reel's cell movement and speed ramps, started
// one after another from the left, landing on the machine's stop window (the result, or in free
// games the window under the wild overlay), with the landing sounds of the family.
#include <string>

#include "engine/reels/Reel.h"
#include "plat/routine.h"

class VideoReelMachine;

class VideoReel : public Reel {
 public:
  // Reel i starts 0.1 x i + holdSeconds after the press.
  float startStep = 0.1f;
  float holdSeconds = 0.2f;
  // The reel's x is put back at every start.
  bool keepX = true;
  // The last cells of the filler strip that passing symbols skip: the filler wraps at its length
  // less this (the builder keeps it below the filler length).
  int blank_count = 0;

  void StartSpin() override;
  plat::Routine Spin() override;
  void Stopping() override;
  int WrapLength() const override;
  // The sound the reel plays as it lands: "se_scatter{i}" when its result column holds a scatter
  // and the machine plays scatter sounds on this reel, else "se_reelstop"; on a forced stop only
  // the last reel sounds.
  virtual std::string LandingSound() const;
  // What the reel does with its sounds as it lands: the last one stops "se_reelspin", then the
  // landing sound plays.
  virtual void Landed();

 protected:
  VideoReelMachine* Machine() const;
  plat::Routine Delayed();
};
