#pragma once
// The big reel of the stacked-reel machines' free games: one reel of three rows laid over reels 2
// to 4 of the three free machines. Row k shows the symbol free machine k + 1 drew for those reels.
#include "engine/machine/ReelMachine.h"
#include "engine/machine/StateSteps.h"
#include "plat/anim.h"
#include "plat/object.h"

class StackedSlot;

class StackedReelMachineBig : public ReelMachine {
 public:
  enum class States { Ready = 0, Start = 1, Spin = 2, End = 4, Result = 5 };

  plat::Ref<plat::Animator> ani;
  // The reel may stop this long after the press.
  float firstStop = 1.2f;

  void Init(Slot* owner, int index, int payLines) override;
  // Every strip cell a uniform symbol 1 .. 7.
  void RandomReelSymbols(int mode) override;
  void Spin() override;
  // Reads the three free machines' windows from the spin records.
  void OnResponseSuccess() override;
  void SetForcedStopReels() override;
  void OnAllReelsStopped() override { ChangeState(States::End); }
  void OnClickSpinButton();
  // Rows of free machines that did not win go back from Off to Base.
  void ResetFreeSpin();
  void FreeGameVideoPlay();

 protected:
  void Update() override;
  StackedSlot* Controller() const;

 private:
  // The per-frame steps of States (Update's table); Ready, Spin and End wait.
  void StepStart();
  // The rows of the free machines that did not win turn Off when one did.
  void StepResult();
};
