/*
 * Shows a win at once or as a count-up, where a routine redraws the figure frame by frame until
 * the duration is over. isSpinWin marks a running count, and winChip holds the final amount from
 * the start, not the figure on show.
 */
#include "SpecialViews.h"

#include <algorithm>
#include <utility>

#include "core/Util.h"
#include "plat/time.h"

namespace {
constexpr const char* kCountRoutine = "UpdateSpinWin";
}

void SpecialUIInformation::Show(std::string text) {
  if (plat::Text* t = win_text.get()) t->text = std::move(text);
}

void SpecialUIInformation::SetWin(uint64_t win) {
  if (isSpinWin) StopRoutine(std::string_view(kCountRoutine));
  isSpinWin = false;
  timer = 0;
  winChip = win;
  Show(Util::ShortFormatNumber(win, kNumberLength, false, false, false));
}

void SpecialUIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  if (!isNumberCount) {
    winChip = win;
    Show(Util::ShortFormatNumber(win, kNumberLength, false, false, false));
    return;
  }
  SpinWinFrom(0, win, countDuration, std::move(sound));
}

void SpecialUIInformation::SpinWinFrom(uint64_t from, uint64_t win, float countDuration, std::string sound) {
  winChip = win;
  // Capped at the win because the routine subtracts unsigned values: from 500 to 300 would wrap,
  // but now starts at 300 and adds 0.
  countFrom_ = std::min(from, win);
  if (isSpinWin) {
    StopRoutine(std::string_view(kCountRoutine));
    StopCountingSound();
  }
  timer = 0;
  duration = countDuration;
  countingSound = std::move(sound);
  isSpinWin = true;
  // The routine reads the fields set above, so they come first.
  Restart(UpdateSpinWin(), kCountRoutine);
}

plat::Routine SpecialUIInformation::UpdateSpinWin() {
  timer = 0;
  PlayCountingSound(true);
  // With a duration of 0 the loop is skipped and the final figure shows straight away.
  while (isSpinWin && timer < duration) {
    // Clamped so a long frame cannot carry the figure past the win.
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    Show(Util::ShortFormatNumberZero(Util::EaseLinear(timer, countFrom_, winChip - countFrom_, duration), kNumberLength,
                                     false, false, false));
    co_await plat::NextFrame{};
  }
  isSpinWin = false;
  timer = 0;
  Show(Util::ShortFormatNumber(winChip, kNumberLength, false, false, false));
  StopCountingSound();
}
