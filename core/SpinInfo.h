#pragma once
// One spin's result as a machine records it: the result window and the spin's dividend.
#include <array>
#include <cstdint>
#include <vector>

#include "core/SlotTypes.h"

class SpinInfo {
 public:
  uint64_t Dividend = 0;
  std::vector<int> arrDividend2;
  // The result window row by row from the top, left to right: entry k is row k / columns,
  // column k mod columns, in server symbol indexes.
  std::vector<int> symbolList;
  std::vector<int> winLineList;
  int Multiplier = 0;
  int WinFreeGame = 0;
  int FreeGameCount = 0;
  int BonusGameNo = 0;
  int LineEffect = 0;

  static int BigWinType;
  static int WinBoosterType;
  // WinType values indexed by BigWinType + 1.
  static constexpr std::array<int, 5> BigWin{0, 1, 3, 4, 5};

  WinType GetSpinWinType() const;
};
