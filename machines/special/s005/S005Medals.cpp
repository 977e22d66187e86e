/*
 * Exchanges medals and chips at `bet` chips a medal, so that the total Holdings reports is the
 * same before and after a top-up, a cap or a cash-out. Purses go in and out by value and no state
 * is kept.
 */
#include "S005Medals.h"

#include "S005Rules.h"

namespace s005 {

namespace {
constexpr uint64_t kFull = static_cast<uint64_t>(kTrayMedals);
}  // namespace

uint64_t Holdings(const Purse& p, uint64_t bet) { return p.chips + p.tray * bet; }

Purse FillTray(uint64_t chips, uint64_t bet) { return TopUp({chips, 0}, bet); }

Purse TopUp(Purse p, uint64_t bet) {
  if (p.tray >= kFull) return p;
  const uint64_t need = kFull - p.tray;
  // 95 chips at 10 a medal with 20 in the tray buy 9 medals and leave 5 chips; a zero bet buys
  // none, which also avoids dividing by it.
  const uint64_t bought = bet == 0 ? 0 : (p.chips / bet < need ? p.chips / bet : need);
  p.chips -= bought * bet;
  p.tray += bought;
  return p;
}

Purse CapTray(Purse p, uint64_t bet) {
  if (p.tray <= kFull) return p;
  p.chips += bet * (p.tray - kFull);
  p.tray = kFull;
  return p;
}

Purse CashOut(Purse p, uint64_t bet) {
  p.chips += bet * p.tray;
  p.tray = 0;
  return p;
}

Purse PayoutShown(uint64_t chipsBefore, uint64_t shown, uint64_t bet) {
  if (shown <= kFull) return {chipsBefore, shown};
  // 100 chips and 53 medals shown at a bet of 10 give 130 chips and 50 medals.
  return {chipsBefore + bet * (shown - kFull), kFull};
}

int MaxBetIndex(uint64_t tray) { return tray >= 3 ? 2 : (tray == 2 ? 1 : 0); }

int NextBetIndex(int betIndex) { return betIndex >= 2 || betIndex < 0 ? 0 : betIndex + 1; }

}  // namespace s005
