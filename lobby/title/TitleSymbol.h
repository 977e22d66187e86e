#pragma once
// A cell of the title machine's reels. Title symbols have no state clips: a state change does nothing.
#include "engine/reels/Symbol.h"

class TitleSymbol : public Symbol {
 public:
  void ChangeState(States newState) override;
};
