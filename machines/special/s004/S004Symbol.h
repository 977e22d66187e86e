#pragma once
// A symbol of machine 004: the picture of the symbol's number plays "SymbolBase" for Base, Spin
// and On, "SymbolOff" for Off and "symbol_<n>_win_ani" for Win; the other states play nothing.
#include <string>

#include "engine/reels/Symbol.h"

class S004Symbol : public Symbol {
 public:
  // The clip a change to `s` plays on the picture of `symbol` ("" for none).
  static std::string ClipFor(States s, int symbol);
  void ChangeState(States newState) override;
};
