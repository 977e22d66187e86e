/*
 * Moves a slot machine's reels through one spin, switches the clips of the light strips and symbol
 * cells, and counts up the win text. A reel winds up in StartSpin, takes strip values while
 * Spinning, takes the drawn column in Stopping, then falls and springs back through two chained
 * tweens to EndSpin. stopIndexCount carries the strip place from Spinning into StopsHere and
 * Stopping. The win display keeps its count in fields that SpinWin fills before the counting
 * routine reads them.
 */
#include "CabinetViews.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "CabinetDraw.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "plat/time.h"

namespace {

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
// SpinWin starts the count under this name, and SetWin and SkipWin stop it by the same name.
constexpr const char* kCountRoutine = "UpdateSpinWin";

}  // namespace

// ---- reel ----

void CabinetReel::StartSpin() {
  // The reel starts from zero because the later moves, +spinUp, -(spinUp + bounce) and +bounce,
  // cancel out.
  transform().localPosition = {0, 0, 0};
  isSpinning = true;
  looping = true;
  StopRoutine("Spin");
  StopRoutine("Stop");
  const ReelMachine* m = reelMachine.get();
  const float up = m ? static_cast<float>(m->spinUp) : 0.0f;
  auto delay = std::make_unique<TweenDelay>(kStartStagger * static_cast<float>(index));
  auto rise = std::make_unique<TweenMoveTo>(0, up, 0, kWindUpSeconds, &Tween::easeOutCubic);
  // Turning begins when the rise ends, so reel 2 waits 0.2 s, rises for 0.2 s and turns from 0.4
  // s, though isSpinning is set from the start.
  rise->EndEvent([this] { StartRoutine(Spin(), "Spin"); });
  delay->Next(std::move(rise));
  AddTween(&gameObject(), std::move(delay));
}

bool CabinetReel::StopsHere(ReelMachine& machine) {
  const int len = WrapLength();
  // Spinning has already stepped past the strip place it used last, so this goes one back. Adding
  // len keeps the value from going negative: with len 12, place 0 gives 11.
  const int before = len > 0 ? (stopIndexCount - 1 + len) % len : 0;
  return machine.CheckReelStripsOrder(index, before);
}

void CabinetReel::Spinning() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SpeedUp(*m);
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  MoveCells([&](Symbol& cell, int) {
    cell.SetSymbol(StripValue(stopIndexCount), cell.stopIndex);
    cell.ChangeState(Symbol::States::Spin);
    if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  });
}

void CabinetReel::Stopping() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SlowDownUnlessForced(*m);
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  const IntGrid* win = window();
  const int rowCount = rows();
  const int cells = GetSymbolCount();
  MoveCells([&](Symbol& cell, int listPos) {
    // The count runs on across calls, since the cells of one landing may come round in different
    // frames.
    const int k = stopSymbolCount++;
    if (k < rowCount) {
      // The bottom row lands first; the cell below it is back to rest.
      if (k == 0)
        if (Symbol* below = GetSymbol(listPos == 0 ? cells - 1 : listPos - 1)) below->ChangeState(Symbol::States::Base);
      // Rows fill from the bottom up: with 3 rows, k 0, 1, 2 give rows 2, 1, 0.
      const int row = rowCount - 1 - k;
      const int value = win && win->Contains(row, index) ? (*win)(row, index) : cabinet::kBlank;
      cell.SetSymbol(value, k + 1);
      cell.ChangeState(Symbol::States::Base);
      SetStopSymbolIndex(k, listPos);
    } else {
      // This cell goes above the window. With 3 rows it stands three places after the bottom row,
      // and stopIndexCount + 1 has the same parity as stopIndexCount + 3, so blanks and symbols
      // still alternate on an alternating strip.
      cell.SetSymbol(StripValue(stopIndexCount + 1), rowCount + 1);
      cell.ChangeState(Symbol::States::Base);
      if (k == rowCount) {
        if (len > 0) stopIndexCount = (stopIndexCount + 2) % len;
        // The window and the cell above it are now filled, so the reel can leave its loop.
        looping = false;
      }
    }
  });
}

void CabinetReel::BounceDown() {
  ReelMachine* m = reelMachine.get();
  if (!m) return;
  const bool last = m->IsLastReel(index);
  if (SoundManager* s = Sound()) {
    if (last) s->Stop(kSpinSound);
    // A forced stop sounds once, on the last reel.
    if (stopSound && (!m->isForcedStopReels || last)) s->Play(kStopSound, false);
  }
  auto down = std::make_unique<TweenMoveTo>(0, -static_cast<float>(m->spinUp + m->bounce), 0, kBounceDownSeconds,
                                            &Tween::linear);
  down->EndEvent([this] {
    AdjustStopPosition();
    BounceUp();
  });
  AddTween(&gameObject(), std::move(down));
}

void CabinetReel::BounceUp() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  auto up = std::make_unique<TweenMoveTo>(0, static_cast<float>(m->bounce), 0, kBounceUpSeconds, &Tween::linear);
  up->EndEvent([this] {
    // Drops any remainder the tweens left, so the reel rests exactly at zero before EndSpin.
    transform().localPosition = {0, 0, 0};
    EndSpin();
  });
  AddTween(&gameObject(), std::move(up));
}

// ---- light strip ----

void CabinetReelLineEffect::Awake() {
  if (!ani) ani = GetComponent<plat::Animator>();
}

void CabinetReelLineEffect::Play(const char* state) {
  if (plat::Animator* a = ani.get()) a->Play(state);
}

void CabinetReelLineEffect::Hide() { Play("reel_Win_default"); }
void CabinetReelLineEffect::Show() { Play("RWE_on"); }
void CabinetReelLineEffect::ShowFree() { Play("Respin_Only"); }
void CabinetReelLineEffect::SpecialShow() { Play("reel_Win_LED_special"); }

void CabinetReelLineEffect::Show(WinType winType) {
  switch (winType) {
    case WinType::Win:
      Play("reel_Win_LED1");
      break;
    case WinType::BigWin:
      Play("reel_Win_LED2");
      break;
    case WinType::MegaBigWin:
      Play("reel_Win_LED3");
      break;
    case WinType::SuperBigWin:
      Play("reel_Win_LED4");
      break;
    // Other win types leave the strip's current clip running.
    default:
      break;
  }
}

// ---- symbol ----

std::string CabinetSymbol::WinClip() const {
  return fmt::format("symbol{}_win_ani", Slot::GetClientSymbolIndex(Index));
}

void CabinetSymbol::ChangeState(States newState) {
  // The test reads the symbol held now, which is why Spinning and Stopping set the symbol before
  // the state.
  if (Index == cabinet::kBlank) return;
  ClipSymbol::ChangeState(newState);
}

// ---- win display ----

void CabinetUIInformation::Show(std::string text) {
  if (plat::Text* t = win_text.get()) t->text = std::move(text);
}

void CabinetUIInformation::SetWin(uint64_t win) {
  // A count still running would write over this text on its next frame.
  StopRoutine(std::string_view(kCountRoutine));
  Show(Util::ShortFormatNumber(win, kNumberLength, false, true, true));
}

void CabinetUIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
}

void CabinetUIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  winChip = win;
  if (!isNumberCount) {
    Show(Util::ShortFormatNumber(win, kNumberLength, false, true, true));
    return;
  }
  // The old count's sound is stopped before countingSound takes the new name.
  if (isSpinWin) StopCountingSound();
  timer = 0;
  duration = countDuration;
  isSpinWin = true;
  countingSound = std::move(sound);
  Restart(UpdateSpinWin(), kCountRoutine);
}

plat::Routine CabinetUIInformation::UpdateSpinWin() {
  timer = 0;
  if (!countingSound.empty()) PlayCountingSound(true);
  while (isSpinWin && timer < duration) {
    // Capping at duration makes the last step show the full win: a win of 1000 over 2 s shows 250
    // at 0.5 s. With a duration of 0 the loop is skipped and the final text appears at once.
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    Show(Util::ShortFormatNumberZero(Util::EaseLinear(timer, uint64_t{0}, winChip, duration), kNumberLength, false,
                                     true, true));
    co_await plat::NextFrame{};
  }
  isSpinWin = false;
  timer = 0;
  Show(Util::ShortFormatNumber(winChip, kNumberLength, false, true, true));
  StopCountingSound();
}

void CabinetUIInformation::SkipWin() {
  // Stopping the routine also skips its closing lines, so the flag, timer, final text and sound
  // are settled here.
  StopRoutine(std::string_view(kCountRoutine));
  isSpinWin = false;
  timer = 0;
  oldWinChip = winChip;
  Show(Util::Long_ShortFormatNumber(winChip, kSkipLength, false, true, true));
  if (!countingSound.empty()) StopCountingSound();
}
