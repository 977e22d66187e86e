/*
 * Feeds a turning reel from the machine's strips and lays out its stop. The cursor stopIndexCount
 * names the next strip cell to show; on leaving the loop it goes to SnapStop, whose answer fixes
 * the cells placed.
 */
#include "S005Reel.h"

#include "S005ReelMachine.h"
#include "S005Rules.h"

int S005Reel::NextSpinCell() {
  const auto* m = dynamic_cast<const S005ReelMachine*>(reelMachine.get());
  if (!m || index < 0 || index >= s005::kReels) return SpecialReel::NextSpinCell();
  const int cell = m->Strips()[static_cast<size_t>(index)][static_cast<size_t>(s005::Wrap(stopIndexCount))];
  stopIndexCount = s005::Wrap(stopIndexCount + 1);
  return cell;
}

void S005Reel::LeaveLoop() {
  // Cleared before the snap, because SnapStop counts the standing reels and this one must be among
  // them.
  isSpinning = false;
  SetForcedStopReel(Symbol::States::Base);
}

void S005Reel::SetForcedStopReel(Symbol::States state) {
  speed = 0;
  auto* m = dynamic_cast<S005ReelMachine*>(reelMachine.get());
  if (!m || index < 0 || index >= s005::kReels) return;
  const int at = m->SnapStop(index, stopIndexCount);
  SetStopSymbolIndex(0);
  const auto& strip = m->Strips()[static_cast<size_t>(index)];
  for (int k = 0; k < GetSymbolCount(); ++k) {
    Symbol* cell = GetSymbol(k);
    if (!cell) continue;
    plat::Vec3 p = cell->transform().localPosition;
    p.y = (m->symbolSize.y + m->spacing.y) * static_cast<float>(k) - m->startPosition.y;
    cell->transform().localPosition = p;
    // With `at` 7, k from 0 to 4 shows strip cells 2 to 6; Wrap brings a negative index back onto
    // the strip.
    cell->SetSymbol(strip[static_cast<size_t>(s005::Wrap(at - 5 + k))], k);
    cell->ChangeState(state);
  }
  BounceDown();
}
