#pragma once
// One reel set's scroll bounds and evaluation results. Each reel machine owns one and shares it
// with its reels and with the pay-table evaluators.
#include <cstdint>
#include <vector>

#include "core/SlotTypes.h"
#include "engine/paytable/WinLine.h"
#include "plat/math.h"

class ReelSetInfo {
 public:
  float BeginPos = 0;  // where a symbol that scrolled past EndPos re-enters
  float EndPos = 0;    // at or below this a moving symbol wraps to BeginPos
  std::vector<WinLine> winLineList;
  std::vector<WinPokerLine> winPokerLineList;
  int WinLineCount = 0;  // cursor of the win line shown when cycling through winLineList
  uint64_t WinPayout = 0;
  std::vector<bool> arrSpecialSymbol;  // per reel: a special symbol landed on it
  bool IsDoneSpin = false;
  bool IsWinJackpot = false;
  bool IsWinFreeGame = false;
  bool HasFreeGameSymbol = false;
  bool HasBonusGameSymbol = false;
  bool HasJackpotSymbol = false;
  int PreSpecialSymbolCount = 0;
  int SpecialSymbolCount = 0;
  bool HasSpecialReel = false;
  int divided = 0;      // total win in multiples of the bet per line; 0 = no win
  float dividend2 = 0;  // the poker evaluator's sum of hand pays

  // Row count and spacing are not used: the bounds follow from the start position and symbol size.
  void Init(int row, int col, plat::Vec3 startPosition, plat::Vec2 symbolSize, plat::Vec2 spacing);
  void SetPosition(int row, plat::Vec3 startPosition, plat::Vec2 symbolSize, plat::Vec2 spacing,
                   ReelDirection direction);
  void InitSpin() {}
};
