#pragma once
// The symbol cell and the win panel of machine 000.
#include <cstdint>
#include <string>

#include "engine/Symbol.h"
#include "engine/UIInformation.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

// Plays "SymbolBase", "SymbolOn", "SymbolOff" or "SymbolWin" on the shown picture's animation;
// a picture without "SymbolWin" plays "SymbolWin_lowrank" for a win.
class S000Symbol : public Symbol {
 public:
  void ChangeState(States newState) override;
};

class S000UIInformation : public UIInformation {
 public:
  static constexpr int kNumberLength = 19;

  plat::Ref<plat::Text> win_text;

  // Stops a running count-up and shows `win` at once.
  virtual void SetWin(uint64_t win);
  void SpinWin(uint64_t win, bool isNumberCount, float duration, std::string countingSound) override;
  plat::Routine UpdateSpinWin() override;

 private:
  void Show(std::string text);
};
