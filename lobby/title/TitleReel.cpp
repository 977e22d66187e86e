/*
 * Takes one reel from its start to its landing. StartSpin launches the Spin routine, which waits
 * its turn, lights the effect and enters the SpinLoop of the base class. Stop then calls Stopping
 * once a frame until looping drops, and two chained tweens, down and up, lead to EndSpin.
 * stopSymbolCount is the state that tells Stopping which slot the next landing cell fills. The
 * reel that finishes last moves the machine to its Result state.
 */
#include "lobby/title/TitleReel.h"

#include <algorithm>
#include <memory>

#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "lobby/title/TitleReelMachine.h"
#include "plat/time.h"

// Null when there is no machine or it is of another type, so callers test the result before use.
TitleReelMachine* TitleReel::Machine() const { return dynamic_cast<TitleReelMachine*>(reelMachine.get()); }

void TitleReel::ShowEffect(bool on) const {
  if (const TitleReelMachine* m = Machine())
    if (plat::GameObject* effect = m->ReelLineEffect(index)) effect->SetActive(on);
}

void TitleReel::StartSpin() {
  // Stopping picks its row by this count, so a leftover value would skip rows in the next landing.
  stopSymbolCount = 0;
  isSpinning = true;
  looping = true;
  // Every cell lands again; one that does not land this time rests on the hidden slot below.
  InitAllSymbolStopIndex();
  StartRoutine(Spin(), "Spin");
}

plat::Routine TitleReel::Spin() {
  // Reel 0 starts at once; reel 3 waits 0.7 * 3 = 2.1 s.
  if (index > 0) co_await plat::Seconds{kStartDelay * static_cast<float>(index)};
  ShowEffect(true);
  // One reel starts the loop for the whole machine, and BounceDown of the RollingSoundStopReel
  // ends it.
  if (index == 0) SoundManager::Instance()->Play(TitleReelMachine::kRollingSound, true);
  co_await SpinLoop(false);
}

void TitleReel::HandOver() {
  const TitleReelMachine* m = Machine();
  if (!m || m->IsLastReel(index)) return;
  if (Reel* next = m->GetReel(index + 1)) {
    next->spinDuration = m->stopDuration;
    next->isStopReady = true;
  }
}

void TitleReel::RestShiftedDown(float offset) {
  const TitleReelMachine* m = Machine();
  if (!m || !reelSetInfo) return;
  const IntGrid& strips = m->GetReelStrips();
  const int length = strips.cols();
  // One move of up to the strip's wrap distance wraps a cell at most once.
  const float wrap = reelSetInfo->BeginPos - reelSetInfo->EndPos;
  // fixedSpeed is borrowed as the step of MoveCells and put back after the loop.
  const float saved = fixedSpeed;
  float left = offset;
  while (left > 0) {
    // With a wrap of 200 and an offset of 450 the moves are 200, 200 and 50. Without a positive
    // wrap the whole offset goes in one move, otherwise left would never reach zero.
    fixedSpeed = wrap > 0 ? std::min(left, wrap) : left;
    left -= fixedSpeed;
    MoveCells([&](Symbol& cell, int) {
      if (length <= 0 || !strips.Contains(index, stopIndexCount)) return;
      cell.SetSymbol(strips(index, stopIndexCount), 0);
      cell.ChangeState(Symbol::States::Base);
      stopIndexCount = (stopIndexCount + 1) % length;
    });
  }
  fixedSpeed = saved;
}

plat::Routine TitleReel::Stop() {
  looping = true;
  for (;;) {
    Stopping();
    // Tested before the wait, so the bounce begins in the frame in which the hidden slot is
    // filled.
    if (!looping) break;
    co_await plat::NextFrame{};
  }
  BounceDown();
}

void TitleReel::Stopping() {
  const TitleReelMachine* m = Machine();
  if (!m || !reelSetInfo) return;
  SlowDown(*m);
  const IntGrid& strips = m->GetReelStrips();
  const int length = strips.cols();
  const int rowCount = rows();
  MoveCells([&](Symbol& cell, int listPos) {
    // With three rows, counts 0 to 2 fill the rows and 3 the hidden slot; later cells are only
    // counted.
    const int k = stopSymbolCount;
    if (k < rowCount) {
      // The rows land bottom first, every one on the machine's symbol.
      cell.SetSymbol(m->SymbolIndex, k + 1);
      cell.ChangeState(Symbol::States::Base);
      SetStopSymbolIndex(k, listPos);
    } else if (k == rowCount) {
      // The hidden slot above the window takes the strip's next symbol and ends the stop.
      if (length > 0) cell.SetSymbol(strips(index, (stopIndex + k + 1) % length), k + 1);
      cell.ChangeState(Symbol::States::Base);
      looping = false;
    }
    ++stopSymbolCount;
  });
}

void TitleReel::BounceDown() {
  if (const TitleReelMachine* m = Machine(); m && index == m->RollingSoundStopReel())
    SoundManager::Instance()->Stop(TitleReelMachine::kRollingSound);
  SoundManager::Instance()->Play(TitleReelMachine::kReelStopSound, false);
  const float bounce = reelMachine ? static_cast<float>(reelMachine->bounce) : 0.0f;
  auto down = std::make_unique<TweenMoveTo>(0.0f, -bounce, 0.0f, kBounceDownTime, &Tween::linear);
  down->EndEvent(plat::Bind(this, &TitleReel::OnBounceDownEnd));
  AddTween(&gameObject(), std::move(down));
}

void TitleReel::OnBounceDownEnd() {
  AdjustStopPosition();
  ShowEffect(false);
  BounceUp();
}

void TitleReel::BounceUp() {
  const float bounce = reelMachine ? static_cast<float>(reelMachine->bounce) : 0.0f;
  auto up = std::make_unique<TweenMoveTo>(0.0f, bounce, 0.0f, kBounceUpTime, &Tween::linear);
  up->EndEvent(plat::Bind(this, &TitleReel::EndSpin));
  AddTween(&gameObject(), std::move(up));
}

void TitleReel::EndSpin() {
  // Cleared before the machine is asked whether all reels have stopped, so this reel no longer
  // counts as turning.
  isSpinning = false;
  TitleReelMachine* m = Machine();
  if (m && m->IsStoppedAllReels()) m->ChangeState(TitleReelMachine::State::Result);
}
