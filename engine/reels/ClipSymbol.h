#pragma once
// A symbol cell whose display states play named clips on the Animation of the picture shown:
// "SymbolBase" for Base and On, "SymbolSpin" for Spin, "SymbolOff" for Off and the machine's own
// win clip (WinClip) for Win; the other states play nothing. Base and Spin play again each time
// they are asked for; a higher state asked for twice in a row plays once.
//
// A machine gives its win clip's name by overriding WinClip.
#include <string>

#include "engine/reels/Symbol.h"

class ClipSymbol : public Symbol {
 public:
  void ChangeState(States newState) override;
  // The clip state `s` plays with the symbol shown now ("" for a state that plays none).
  std::string ClipFor(States s) const;

 protected:
  // The clip of the Win state for the symbol shown now (Index).
  virtual std::string WinClip() const = 0;
};
