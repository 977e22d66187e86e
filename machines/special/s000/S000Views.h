#pragma once
// The symbol cell and the win panel of machine 000.
#include <cstdint>
#include <string>

#include "engine/reels/Symbol.h"
#include "SpecialViews.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

// Plays "SymbolBase", "SymbolOn", "SymbolOff" or "SymbolWin" on the shown picture's animation;
// a picture without "SymbolWin" plays "SymbolWin_lowrank" for a win.
class S000Symbol : public Symbol {
 public:
  void ChangeState(States newState) override;
};

// The family's win panel.
class S000UIInformation : public SpecialUIInformation {};
