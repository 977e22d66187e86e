#pragma once
// The win panel of the special-rule machines: one win figure in the short format of 19
// characters that either shows at once or counts up from 0 over a duration (the routine
// "UpdateSpinWin"), with an optional counting sound while it runs.
#include <cstdint>
#include <string>

#include "engine/UIInformation.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class SpecialUIInformation : public UIInformation {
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
