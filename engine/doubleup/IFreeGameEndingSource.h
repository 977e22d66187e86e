#pragma once
// What the quiz double-up needs of the machine that sent a free-game win into it: the routine
// that finishes that machine's free games. A machine controller that ends its free games through a
// double-up implements it; the engine finds it on the open machine's object and never names the
// machine itself.
#include "plat/event.h"

class IFreeGameEndingSource {
 public:
  virtual ~IFreeGameEndingSource() = default;
  // The action that finishes the free games; empty when the machine has none set yet.
  virtual plat::Action FreeGameEndingFunc() const = 0;
};
