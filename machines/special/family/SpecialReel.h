#pragma once
// The reel of the special-rule machines. It kicks up, scrolls its filler strip at rising speed,
// slows down onto the result window its reel machine wrote before the first reel moved, bounces
// below its rest and back, and the last reel to stand tells the reel machine
// (ReelMachine::OnAllReelsStopped, which each machine maps to its result state). The reel never
// evaluates anything.
//
// A spin: StartSpin moves the reel object up by the machine's spinUp (0.2 s, easing out) and then
// starts the routine "Spin". Each step counts spinDuration down; once the machine has its result
// (isReadyToStopReels), this reel holds the stop (isStopReady) and its time has run out, it leaves
// its loop and hands the stop to the next reel. The routine "Stop" then lands the window bottom
// row first and the cell above it; BounceDown moves the reel down by spinUp + bounce (0.07 s),
// puts the cells on their slots, BounceUp moves it back up by bounce (0.12 s) and EndSpin (the
// base reel's) runs the machine's CheckReelLineEffect for this reel and, when no reel spins any
// more, its OnAllReelsStopped.
//
// Machines change the reel through the hooks below: who gets the stop next and when, which strip
// a wrapping cell reads while spinning, what follows the loop (a snap stop in place of the
// stopping phase), the landing sound and which reel ends the loop sound.
#include <string>

#include "engine/reels/Reel.h"
#include "plat/routine.h"

class SpecialReel : public Reel {
 public:
  static constexpr float kKickSeconds = 0.2f;
  static constexpr float kBounceDownSeconds = 0.07f;
  static constexpr float kBounceUpSeconds = 0.12f;
  // Started by the last column of reel set 0 as its spin begins.
  static constexpr const char* kLoopSound = "se_reelspin";

  void StartSpin() override;
  plat::Routine Spin() override { return SpinFromRest(); }
  // Lands the window and bounces (the base reel's LandAndBounce).
  plat::Routine Stop() override { return LandAndBounce(); }
  void Spinning() override;
  void Stopping() override;
  void BounceDown() override;
  void BounceUp() override;

 protected:
  // ---- hooks ----
  // Besides the base reel's HandOver (the next reel gets the stop after the machine's
  // stopDuration, at once after a forced stop; the last column hands nothing on) and LeaveLoop
  // (the stopping phase, the routine "Stop", or straight to the landing when the reel was already
  // marked standing):
  // The symbol a cell takes as it wraps to the top while spinning: the strip cursor moves on
  // cyclically and the cell shows this reel's filler strip there.
  virtual int NextSpinCell();
  // The sound played as the reel lands.
  virtual std::string StopSound() const = 0;
  // Whether this reel's landing ends the loop sound.
  virtual bool StopsLoopSound() const = 0;

 private:
  void BeginSpinRoutine();
  void OnBounceDownEnd();
};
