#pragma once
// Controller of the title screen's reel machine: registers the three title symbols and sets its
// reel machine up when its object starts; the spin button starts the one spin.
#include "engine/machine/Slot.h"
#include "plat/object.h"

class TitleReelMachine;

class TitleSlot : public Slot {
 public:
  static constexpr int kNormalSymbols = 3;
  static constexpr int kReelSetIndex = 1;
  static constexpr int kPayLines = 30;

  plat::Ref<TitleReelMachine> reelMachine;

  void OnClickSpinButton() override;
  void Init() override;

 protected:
  void Start() override;

 private:
  bool isInit = false;
};
