/*
 * Moves the reel object with tweens and its cells frame by frame. The end of the kick's tween
 * starts the spin routine; Spinning then fills wrapping cells from the strip, and Stopping fills
 * them from the window, counting them in stopSymbolCount until the cell above the window clears
 * looping. From there BounceDown, OnBounceDownEnd and BounceUp follow one another through tween
 * ends up to EndSpin.
 */
#include "SpecialReel.h"

#include <memory>
#include <utility>

#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"

namespace {

// A move of the reel object by dy after a zero delay, calling `done` at its end.
void MoveReel(plat::GameObject& reel, float dy, float seconds, Tween::EasingFunction ease, plat::Action done) {
  auto move = std::make_unique<TweenMoveTo>(0.0f, dy, 0.0f, seconds, ease);
  move->EndEvent(std::move(done));
  auto delay = std::make_unique<TweenDelay>(0.0f);
  delay->Next(std::move(move));
  AddTween(&reel, std::move(delay));
}

}  // namespace

void SpecialReel::StartSpin() {
  // The moves of a spin are relative and sum to zero: with spinUp 30 and bounce 10 they are +30,
  // -40 and +10. Starting from zero keeps leftover offset out of the rest position.
  transform().localPosition = {0, 0, 0};
  const float kick = reelMachine ? static_cast<float>(reelMachine->spinUp) : 0.0f;
  MoveReel(gameObject(), kick, kKickSeconds, &Tween::easeOutCubic, plat::Bind(this, &SpecialReel::BeginSpinRoutine));
}

void SpecialReel::BeginSpinRoutine() {
  // A "Spin" routine still running would otherwise step the same cells beside the new one.
  StopRoutine("Spin");
  StartRoutine(Spin(), "Spin");
}

int SpecialReel::NextSpinCell() {
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  // Wraps at the strip's end: on a strip of 5, cursor 4 goes to 0. Without a strip the cursor
  // stays put.
  if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  return StripValue(stopIndexCount);
}

void SpecialReel::Spinning() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SpeedUp(*m);
  MoveCells([&](Symbol& cell, int) {
    cell.SetSymbol(NextSpinCell(), 0);
    cell.ChangeState(Symbol::States::Spin);
  });
}

void SpecialReel::Stopping() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SlowDown(*m);
  const IntGrid* win = window();
  const int rowCount = rows();
  MoveCells([&](Symbol& cell, int listPos) {
    // With 3 rows, k = 0, 1, 2 take window rows 2, 1, 0; k = 3 takes strip entry stopIndex + 4 and
    // ends the loop.
    const int k = stopSymbolCount++;
    // The window arrives bottom row first, then the hidden cell above it takes the filler after
    // the stop index; a cell wrapping later in the same frame shows filler and keeps its slot.
    const int windowRow = rowCount - 1 - k;
    const bool landsRow = k < rowCount;
    const int symbol =
        landsRow && win && win->Contains(windowRow, index) ? (*win)(windowRow, index) : StripValue(stopIndex + k + 1);
    if (k > rowCount) {
      cell.SetSymbol(symbol, cell.stopIndex);
      return;
    }
    cell.SetSymbol(symbol, k + 1);
    cell.ChangeState(Symbol::States::Base);
    if (landsRow)
      SetStopSymbolIndex(k, listPos);
    else
      looping = false;
  });
}

void SpecialReel::BounceDown() {
  if (SoundManager* sound = SoundManager::Instance()) {
    if (StopsLoopSound()) sound->Stop(kLoopSound);
    sound->Play(StopSound(), false);
  }
  const ReelMachine* m = reelMachine.get();
  const float depth = m ? static_cast<float>(m->spinUp + m->bounce) : 0.0f;
  MoveReel(gameObject(), -depth, kBounceDownSeconds, &Tween::linear, plat::Bind(this, &SpecialReel::OnBounceDownEnd));
}

void SpecialReel::OnBounceDownEnd() {
  AdjustStopPosition();
  BounceUp();
}

void SpecialReel::BounceUp() {
  const float bounce = reelMachine ? static_cast<float>(reelMachine->bounce) : 0.0f;
  MoveReel(gameObject(), bounce, kBounceUpSeconds, &Tween::linear, plat::Bind(this, &SpecialReel::EndSpin));
}
