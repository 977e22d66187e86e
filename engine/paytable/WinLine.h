#pragma once
// One winning pay line, and one winning poker hand on a line. Made by the evaluators, read by the
// reel machines; not changed after construction.
#include <vector>

class WinLine {
 public:
  WinLine(int line, int sameCount, int dividend, int startIndex)
      : Line(line), SameCount(sameCount), Dividend(dividend), StartIndex(startIndex) {}

  int Line;        // pay-line index from 0
  int SameCount;   // reels matched from the start of the line
  int Dividend;    // the line's pay multiplier from the pay table
  int StartIndex;  // first reel of the win
};

class WinPokerLine {
 public:
  WinPokerLine(int line, std::vector<int> indexs, float dividend)
      : Line(line), IndexList(std::move(indexs)), Dividend(dividend) {}

  int Line;                    // pay-line number from 0
  std::vector<int> IndexList;  // positions of the cards that make the hand
  float Dividend;              // the line's pay
};
