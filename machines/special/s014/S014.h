#pragma once
// Machine 014: machine 000 with three differences. Play opens 10 seconds after set-up; the first
// spin button also reports pointer down and up (to the engine's empty hooks); the symbol pictures
// are driven by the animator flags "IsWin" and "IsOff" instead of named clips.
#include "S000.h"
#include "S000ReelMachine.h"
#include "S000Views.h"
#include "S014Number.h"

class S014 : public S000 {
 public:
  static constexpr float kOpeningBlock = 10.0f;

  void Init() override;

 protected:
  // The spin button's pointer down and up also go to the controller (SpinButtonHold::Wire).
  void WireButtons() override;

 private:
  void Open();
  // The controls the opening refuses (spin, profile, options, lobby, shop, bet up and down) are
  // drawn greyed until the machine opens; the inbox and the test panel take presses throughout.
  void SetOpeningControls(bool open);
};

class S014ReelMachine : public S000ReelMachine {};

class S014Reel : public S000Reel {};

// Sets the flags of the shown picture's animator: Base clears both; On and Win clear "IsOff" and
// set "IsWin"; Off sets "IsOff" and clears "IsWin"; the other states leave them.
class S014Symbol : public S000Symbol {
 public:
  void ChangeState(States newState) override;
};

class S014UIInformation : public S000UIInformation {};

// Registers "Prefab/014" with its reel and symbol templates, the symbol animator and the maths entry.
void RegisterS014(plat::Registries& registries);
