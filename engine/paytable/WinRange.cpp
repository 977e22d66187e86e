/*
 * Sorts a win's dividend into one of four classes against four static thresholds that the whole
 * program shares. Set replaces all four or none, and CheckWin goes through CheckWinTimeType, so
 * the two classifiers cannot disagree.
 */
#include "engine/paytable/WinRange.h"

#include <fmt/format.h>

#include "plat/log.h"

bool WinRange::Set(int noWin, int win, int bigWin, int superBigWin) {
  if (!(noWin <= win && win <= bigWin && bigWin <= superBigWin)) {
    plat::Log::Error(
        fmt::format("WinRange.Set():: thresholds {}, {}, {}, {} are not in rising order; kept {}, {}, {}, {}", noWin,
                    win, bigWin, superBigWin, NoWin, Win, BigWin, SuperBigWin));
    return false;
  }
  NoWin = noWin;
  Win = win;
  BigWin = bigWin;
  SuperBigWin = superBigWin;
  return true;
}

// Tested from the top down, so equal thresholds give the higher class: after Set(0, 1, 10, 10) a
// dividend of 10 returns 3. NoWin is not consulted; whatever lies below Win returns 0.
int WinRange::CheckWinTimeType(int dividend) {
  if (dividend >= SuperBigWin) return 3;
  if (dividend >= BigWin) return 2;
  if (dividend >= Win) return 1;
  return 0;
}

WinType WinRange::CheckWin(int dividend) {
  // Indexed by the 0..3 result, so the order must match CheckWinTimeType.
  static constexpr WinType kByTime[] = {WinType::None, WinType::Win, WinType::BigWin, WinType::SuperBigWin};
  return kByTime[CheckWinTimeType(dividend)];
}

int WinRange::GetWinDividend(WinType type) {
  switch (type) {
    case WinType::None:
      return NoWin;
    case WinType::Win:
      return Win;
    case WinType::BigWin:
      return BigWin;
    case WinType::SuperBigWin:
      return SuperBigWin;
    default:
      return -1;
  }
}
