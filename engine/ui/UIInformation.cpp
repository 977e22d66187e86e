/*
 * Runs the win line and the free-game counter as count-ups that redraw once per frame. SpinWin,
 * FreeWin and CountFreeGames store the target, raise a running flag and pass a routine to Restart;
 * the routine eases from the old figure to the target and settles on the exact value. SkipWin and
 * SkipFreeWin stop the routine and do that settling themselves. The three counts share one timer,
 * and the two win counts also share winChip, duration and countingSound.
 */
#include "engine/ui/UIInformation.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "core/Util.h"
#include "plat/time.h"

namespace {

constexpr const char* kSpinWinRoutine = "UpdateSpinWin";
constexpr const char* kFreeCountRoutine = "UpdateFreeCount";
constexpr const char* kFreeWinRoutine = "UpdateFreeWin";

void PlaySound(const std::string& sound, bool loop) {
  if (sound.empty()) return;
  if (SoundManager* s = SoundManager::Instance()) s->Play(sound, loop);
}

void StopSound(const std::string& sound) {
  if (sound.empty()) return;
  if (SoundManager* s = SoundManager::Instance()) s->Stop(sound);
}

// from + the share of the way to `to` reached after t of d seconds, in single precision, truncated.
// Counts down as well as up (a new target below the shown amount), and never passes `to`.
uint64_t Between(float t, uint64_t from, uint64_t to, float d) {
  // The amounts are unsigned, so each direction subtracts the smaller from the larger. Going from
  // 100 down to 40, half the time gives down = 30 and shows 70.
  if (to >= from) return std::min(Util::EaseLinear(t, from, to - from, d), to);
  const uint64_t down = Util::EaseLinear(t, uint64_t{0}, from - to, d);
  return down >= from - to ? to : from - down;
}

}  // namespace

void UIInformation::SetWinText(std::string text) {
  if (plat::Text* t = spin_win_text.get()) t->text = std::move(text);
}

void UIInformation::Restart(plat::Routine routine, const char* name) {
  StopRoutine(std::string_view(name));
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(std::move(routine), name);
}

void UIInformation::PlayCountingSound(bool loop) const { PlaySound(countingSound, loop); }

void UIInformation::StopCountingSound() const { StopSound(countingSound); }

void UIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
}

// A call without a count leaves duration and countingSound as the last counted win set them, and
// FreeWin then runs on those.
void UIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  winChip = win;
  if (!isNumberCount) {
    SetWinText(fmt::format("YOU WON! {}", Util::ShortFormatNumber(win, kShortLength, true, true, true)));
    return;
  }
  // A count still running ends here, with the sound it started.
  if (isSpinWin) {
    StopRoutine(std::string_view(kSpinWinRoutine));
    // Has to come before countingSound is replaced below, because the stop goes by the stored
    // name.
    StopCountingSound();
  }
  timer = 0;
  duration = countDuration;
  countingSound = std::move(sound);
  isSpinWin = true;
  Restart(UpdateSpinWin(), kSpinWinRoutine);
}

plat::Routine UIInformation::UpdateSpinWin() {
  timer = 0;
  PlayCountingSound(true);
  while (isSpinWin && timer < duration) {
    // Clamped, so a 0.3 second frame at 1.9 of 2 seconds gives 2.0 and not 2.2.
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    SetWinText(Util::Long_ShortFormatNumber(Between(timer, 0, winChip, duration), kCountLength, true, true, true));
    co_await plat::NextFrame{};
  }
  isSpinWin = false;
  timer = 0;
  SetWinText(Util::Long_ShortFormatNumber(winChip, kCountLength, true, true, true));
  StopCountingSound();
}

// A stopped routine never reaches its own ending, so flag, timer, text and sound are settled here.
// oldWinChip moves too, so a following FreeWin counts on from this amount.
void UIInformation::SkipWin() {
  StopRoutine(std::string_view(kSpinWinRoutine));
  isSpinWin = false;
  timer = 0;
  oldWinChip = winChip;
  SetWinText(Util::Long_ShortFormatNumber(winChip, kSkipLength, false, true, true));
  StopCountingSound();
}

void UIInformation::CountFreeGame(int count) { (void)count; }

void UIInformation::CountFreeGames(int count, std::string sound, bool isLooping, float countDuration, float startTime,
                                   bool isOnlyCountSound) {
  if (isFreeCount) {
    // A count still running ends here; the new one goes on from the figure it reached.
    StopRoutine(std::string_view(kFreeCountRoutine));
    StopSound(freeCountSound_);
    // If a count from 0 to 10 stands at 6 when 15 is asked for, the next one runs from 6 to 15.
    oldFreeCount = oldCount;
  }
  freeCount = count;
  oldCount = oldFreeCount;
  isFreeCount = true;
  // Copied because the string is moved into the routine below, while a later call still needs the
  // name to stop it.
  freeCountSound_ = sound;
  Restart(UpdateFreeCount(std::move(sound), isLooping, countDuration, startTime, isOnlyCountSound), kFreeCountRoutine);
}

// With isOnlyCountSound the sound plays once per new figure; otherwise it starts once, when
// startTime is reached and the count rises, and is stopped at the end.
plat::Routine UIInformation::UpdateFreeCount(std::string sound, bool isLooping, float countDuration, float startTime,
                                             bool isOnlyCountSound) {
  timer = 0;
  isOneTimeSoundPlay = true;
  while (isFreeCount && timer < countDuration) {
    timer = std::min(timer + plat::Time::deltaTime(), countDuration);
    if (isOneTimeSoundPlay && timer >= startTime && !isOnlyCountSound) {
      isOneTimeSoundPlay = false;
      if (oldFreeCount < freeCount) PlaySound(sound, isLooping);
    }
    // Many frames land on the same whole figure: from 2 to 5 over 1.5 seconds, 0.6 gives 3.2, so 3
    // is reported once and not on each frame.
    const int c = Util::EaseLinear(timer, oldFreeCount, freeCount - oldFreeCount, countDuration);
    if (c != oldCount) {
      oldCount = c;
      if (isOnlyCountSound) PlaySound(sound, false);
      CountFreeGame(c);
    }
    co_await plat::NextFrame{};
  }
  isFreeCount = false;
  timer = 0;
  oldFreeCount = freeCount;
  // The count ends on the exact figure, whatever the single-precision steps reached.
  if (oldCount != freeCount) {
    oldCount = freeCount;
    CountFreeGame(freeCount);
  }
  if (!isOnlyCountSound) StopSound(sound);
}

void UIInformation::SkipFreeWin() {
  StopRoutine(std::string_view(kFreeWinRoutine));
  isFreeWin = false;
  timer = 0;
  oldWinChip = winChip;
  SetWinText(Util::Long_ShortFormatNumber(winChip, kSkipLength, true, true, true));
  StopCountingSound();
}

// win is the new total, not the gain: with oldWinChip at 300 and win at 500 the line runs from 300
// to 500. Zero leaves the line as it is.
void UIInformation::FreeWin(uint64_t win, std::string sound) {
  (void)sound;  // the count uses the sound and duration last given to SpinWin
  if (win == 0) return;
  if (isFreeWin) {
    StopRoutine(std::string_view(kFreeWinRoutine));
    StopCountingSound();
  }
  winChip = win;
  isFreeWin = true;
  Restart(UpdateFreeWin(), kFreeWinRoutine);
}

plat::Routine UIInformation::UpdateFreeWin() {
  timer = 0;
  PlayCountingSound(true);
  while (isFreeWin && timer < duration) {
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    SetWinText(
        Util::ShortFormatNumberZero(Between(timer, oldWinChip, winChip, duration), kSkipLength, true, true, true));
    co_await plat::NextFrame{};
  }
  isFreeWin = false;
  timer = 0;
  // Moved only now, because each frame of the loop eases from it.
  oldWinChip = winChip;
  SetWinText(Util::ShortFormatNumber(winChip, kSkipLength, true, true, true));
  StopCountingSound();
}
