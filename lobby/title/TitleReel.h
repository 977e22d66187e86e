#pragma once
// One reel of the title machine. Reel k starts 0.7 s after reel k - 1, spins until it holds stop
// readiness and its spin time has run out, hands readiness to the next reel, then slows down and
// lands the machine's one symbol on every visible row, bounces and reports its end.
#include "engine/reels/Reel.h"
#include "plat/routine.h"

class TitleReelMachine;

class TitleReel : public Reel {
 public:
  static constexpr float kStartDelay = 0.7f;  // between the starts of neighbouring reels
  static constexpr float kBounceDownTime = 0.1f;
  static constexpr float kBounceUpTime = 0.15f;

  void Stopping() override;
  void StartSpin() override;
  plat::Routine Spin() override;
  plat::Routine Stop() override;
  void BounceDown() override;
  void BounceUp() override;
  void EndSpin() override;

  // Before its first spin the reel rests moved down by `offset`. Cells that pass the strip's end
  // come round at its beginning with the strip's next symbols, as they do while spinning, so the
  // window is full from the first frame.
  void RestShiftedDown(float offset);

 protected:
  // Readiness to the next reel after the machine's stopDuration.
  void HandOver() override;

 private:
  TitleReelMachine* Machine() const;
  // End of the downward bounce: the cells snap to their slots and the reel's effect goes out.
  void OnBounceDownEnd();
  // The reel's effect object, shown while the reel turns.
  void ShowEffect(bool on) const;
};
