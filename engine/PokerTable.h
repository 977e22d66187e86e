#pragma once
// Ranks five-card poker hands with up to two jokers (wild) and blank cells.
//
// Hand codes: 8 royal straight flush, 7 straight flush, 6 full house, 5 four of a kind, 4 flush,
// 3 straight, 2 two pair, 1 three of a kind, 0 one pair, -1 nothing.
//
// The positions returned are the hand positions that make the hand: first the jokers in deal
// order, then the cards of pairs, threes and fours by rank, then (when the hand has jokers but no
// pair or three) the highest card, which the jokers join, then every real card of a straight or
// flush by rank (a position may then appear twice). Cards of equal rank keep their deal order.
#include <array>
#include <span>
#include <vector>

#include "engine/Card.h"

class PokerTable {
 public:
  static constexpr int kHandSize = 5;
  static constexpr int kNoHand = -1;

  // A ranked hand without allocation: the code and the first `count` entries of `positions`.
  struct Hand {
    int code = kNoHand;
    int count = 0;
    std::array<int, 16> positions{};
    std::vector<int> PositionList() const { return {positions.begin(), positions.begin() + count}; }
  };

  // Ranks one hand of five card values; `pay` receives the hand code. A hand of another size is
  // logged and ranks as nothing.
  static std::vector<int> CheckPayout(std::span<const int> deck, int& pay);
  // The same into a caller's record, for the line evaluator.
  static void Evaluate(std::span<const int> deck, Hand& hand);
  // 0 when the ranks are equal, 1 when x's is greater, -1 when smaller.
  static int RankSort(const Card& x, const Card& y);
};
