#pragma once
// The win panel of the special-rule machines: one win figure in the short format of 19
// characters that either shows at once or counts up over a duration (the routine
// "UpdateSpinWin"), from 0 or from a figure already won, with an optional counting sound while
// it runs.
#include <cstdint>
#include <string>

#include "engine/ui/UIInformation.h"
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
  // Counts up from `from` (what the play had won before this game) to `win`.
  void SpinWinFrom(uint64_t from, uint64_t win, float duration, std::string countingSound);
  plat::Routine UpdateSpinWin() override;

 private:
  void Show(std::string text);
  uint64_t countFrom_ = 0;  // where the running count starts
};
