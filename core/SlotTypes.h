#pragma once
// Enumerations shared by the slot engine and every machine.

// How a spin's win is classed (the win tiers and the special outcomes).
enum class WinType : int {
  None = 0,
  Win = 1,
  BonusWin = 2,
  BigWin = 3,
  MegaBigWin = 4,
  SuperBigWin = 5,
  Jackpot = 6,
};

// Server symbol indexes of the special symbols; normal symbols are numbered from 0.
enum class SymbolType : int {
  Blank = -1,
  Wild = 20,
  Free = 21,
  Bonus = 22,
  Jackpot = 23,
  Free1 = 24,
  Free2 = 25,
  Free3 = 26,
  Paddle = 27,
};

enum class ReelDirection : int {
  Vertical = 0,
  Horizontal = 1,
};
