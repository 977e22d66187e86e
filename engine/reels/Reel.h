#pragma once
// One reel column of a reel machine. It owns reelRows + 2 symbol cells (a hidden slot below the
// window, the visible rows, a hidden slot above); while spinning the cells slide down and wrap,
// taking the next strip symbol; while stopping the re-entering cells take the result window,
// bottom row first, and a row table records which cell shows which window row.
//
// A family's reel derives from this one and fills in its steps; StartSpin starts Spin. The base
// Spin (the video family's reels) turns every frame until the reel machine's result is in place,
// this reel may stop and its spinDuration has run out; it hands the stop on (HandOver) and runs
// Stop: cells land on the window bottom row first, the reel overshoots by the machine's bounce,
// comes back, snaps onto its slots and ends (EndSpin). The other reels turn in SpinLoop (through
// SpinFromRest or SpinUntilOwnStop) with its hooks StopsHere, HandOver and LeaveLoop, and land
// with LandAndBounce, ending through their own BounceDown. Every reel's cells move in Spinning and
// Stopping, which a family replaces to land on its own window.
#include <vector>

#include "core/MonoState.h"
#include "engine/reels/ReelSetInfo.h"
#include "core/SlotTypes.h"
#include "engine/reels/Symbol.h"
#include "plat/object.h"
#include "plat/routine.h"

class IntGrid;
class ReelMachine;
class ReelSetInfo;
class SlotInfo;

class Reel : public MonoState {
 public:
  int index = 0;
  int stopIndex = 0;       // the strip position the reel stops at
  int stopIndexCount = 0;  // next strip position shown by a re-entering cell
  float speed = 0;
  float spinDuration = 0;
  bool isStopReady = false;
  bool isSpinDelay = false;
  bool isSpinning = false;
  std::vector<int> stopSymbolIndexes;  // window row (0 = top) -> position in symbolList
  plat::Ref<ReelMachine> reelMachine;
  SlotInfo* slotInfo = nullptr;
  ReelSetInfo* reelSetInfo = nullptr;
  float fixedSpeed = 0;
  bool looping = false;
  int stopSymbolCount = 0;
  float bounceDepth = 0;  // how far below their landing slots the cells sit while bouncing
  std::vector<plat::Ref<Symbol>> symbolList;

  virtual void Init(int reelIndex, int row);
  virtual void Init(ReelMachine* owner, int reelIndex, int row, int stopIndexValue, plat::Transform* parent);
  // Every cell at once on its final slot with the result, in `state`.
  virtual void SetForcedStopReel(Symbol::States state);
  virtual void Spinning();
  virtual void Stopping();
  // The strip positions passing cells cycle through: the strip's whole length (0 without one).
  virtual int WrapLength() const;
  // Starts the Spin routine.
  virtual void StartSpin();
  virtual plat::Routine Spin();
  virtual plat::Routine Stop();
  // One frame of the overshoot below the landing slots, and one frame back up.
  virtual void BounceDown();
  virtual void BounceUp();
  // A hook a reel may fill to place and skew a symbol; the base does nothing.
  virtual void setSymbolPosAndSkew(Symbol* symbol) { (void)symbol; }
  // The reel stands: isSpinning cleared, the machine's line effect for this reel, and when every
  // reel stands the machine's forced-stop hook (after a forced stop) and OnAllReelsStopped.
  virtual void EndSpin();

  void AddSymbol(Symbol* symbol) { symbolList.emplace_back(symbol); }
  Symbol* GetSymbol(int position) const;
  int GetSymbolCount() const { return static_cast<int>(symbolList.size()); }
  // Row table from the bottom row up: list positions index + 1, index + 2, ... modulo the cells.
  void SetStopSymbolIndex(int position);
  // The landedCount-th cell to land (from 0) shows row reelRows - 1 - landedCount.
  void SetStopSymbolIndex(int landedCount, int position);
  // The cell showing window row `row` (0 = top); nullptr outside the window.
  Symbol* GetStopSymbol(int row) const;
  void ChangeAllSymbolState(Symbol::States state);
  void InitAllSymbolStopIndex();
  // This frame's movement: min(time scale x frame time x speed x 50, 2 x speed).
  static float GetSpeed(float currentSpeed);
  float SetStopPosition(int slot, ReelDirection direction) const;
  void AdjustStopPosition();
  void CleanUp();

  int rows() const { return static_cast<int>(stopSymbolIndexes.size()); }

 protected:
  // The stop of reels whose bounce is a step of their own (a tween, a timed move) rather than the
  // base's frame-by-frame overshoot: every cell's stop index cleared, then Stopping() once a frame
  // while the reel loops and spins, then BounceDown(). Stopping() ends the loop (looping = false)
  // once the window has landed; a reel that stops spinning meanwhile (a forced stop) goes straight
  // to BounceDown(), and BounceDown() ends the spin through whatever bounce it plays (the family's
  // EndSpin, or its own landing). The routine ends without a bounce once the reel machine is gone.
  // A family reel returns it from its Stop override.
  plat::Routine LandAndBounce();
  // The turning loop of the machines' reels. Each frame: this frame's time off spinDuration
  // (CountDownSpin), one move (Spinning), and once the reel may stop the loop ends and HandOver
  // passes the stop on; in the next frame LeaveLoop follows. The reel may stop once it holds the
  // stop (isStopReady), its time is over and StopsHere agrees, and with `forResult` only once the
  // reel machine has its result (isReadyToStopReels). A reel marked standing meanwhile (a forced
  // stop) leaves the loop too; the routine ends at once when the reel machine is gone.
  plat::Routine SpinLoop(bool forResult);
  // The family reels' spin: from rest (speed 0), the reel-spin loop sound started by the last
  // reel of reel set 0, and the loop until the machine's result lets the reel stop.
  plat::Routine SpinFromRest();
  // The spin of a reel that stops on its own count, without waiting for the machine's result.
  plat::Routine SpinUntilOwnStop() { return SpinLoop(false); }
  // Hooks of the loop. StopsHere: this frame's strip position lets the reel stop (the base: any).
  virtual bool StopsHere(ReelMachine& machine) {
    (void)machine;
    return true;
  }
  // The stop passed on as the reel leaves its loop (the base: HandOverStop).
  virtual void HandOver() { HandOverStop(); }
  // What follows the loop: the routine "Stop" while the reel still spins, else the landing
  // (BounceDown) at once.
  virtual void LeaveLoop();
  // One frame of moving every cell down by fixedSpeed; a cell at or past the strip's end
  // re-enters at its beginning and gets `enter(cell, position in symbolList)`.
  template <class Enter>
  void MoveCells(Enter enter) {
    if (!reelSetInfo) return;
    const float begin = reelSetInfo->BeginPos;
    const float end = reelSetInfo->EndPos;
    int position = 0;
    for (const auto& ref : symbolList) {
      const int listPos = position++;
      Symbol* s = ref.get();
      if (!s) continue;
      plat::Vec3 p = s->transform().localPosition;
      p.y -= fixedSpeed;
      if (p.y <= end) {
        p.y = begin + (p.y - end);
        enter(*s, listPos);
      }
      s->transform().localPosition = p;
    }
  }
  // This frame's speed while spinning up (by the machine's step, up to maxSpeed) and while
  // stopping (down to minSpeed); both set fixedSpeed.
  void SpeedUp(const ReelMachine& machine);
  void SlowDown(const ReelMachine& machine);
  // The stopping speed of reels that land at full speed after a forced stop: maxSpeed then,
  // else SlowDown.
  void SlowDownUnlessForced(const ReelMachine& machine);
  const IntGrid* strips() const;
  const IntGrid* window() const;
  int StripValue(int position) const;
  // The right neighbour may stop: after spinDelay when the machine asks for suspense, else
  // stopDuration, at once after a forced stop. A reel that hands its stop to another overrides it
  // or HandOver.
  virtual void HandOverStop();
  // Makes `next` the reel that may stop, after `seconds`, keeping the same-frame rule of
  // CountDownSpin (reels that hand the stop to another than their right neighbour use it).
  void HandOverStopTo(Reel& next, float seconds, bool suspense);
  // This frame's time off spinDuration, except in the frame a stop was handed over to this reel
  // (that frame's time passed before the hand-over).
  void CountDownSpin();
  // Every cell at its landing slot less bounceDepth.
  void PlaceBelowSlots();

 private:
  int stopHandedFrame_ = -1;  // frame in which the left neighbour handed the stop over
};
