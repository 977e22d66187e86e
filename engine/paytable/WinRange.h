#pragma once
// Win classes by dividend (the win divided by the bet): four thresholds, each the lowest
// dividend of its class, and the classifiers over them. All thresholds are 0 until Set.
#include "core/SlotTypes.h"

class WinRange {
 public:
  static inline int NoWin = 0;
  static inline int Win = 0;
  static inline int BigWin = 0;
  static inline int SuperBigWin = 0;

  // Thresholds out of order are refused (logged) and the old ones kept: a class could never be
  // reached.
  static bool Set(int noWin, int win, int bigWin, int superBigWin);
  // The highest class whose threshold the dividend reaches: None, Win, BigWin or SuperBigWin.
  static WinType CheckWin(int dividend);
  // The same class as a count-up time index: 0 none, 1 win, 2 big win, 3 super big win.
  static int CheckWinTimeType(int dividend);
  // The threshold of a class; -1 for a class that has none here (bonus, mega, jackpot).
  static int GetWinDividend(WinType type);
};
