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
#include <cstdint>
#include <span>
#include <vector>

#include "engine/paytable/Card.h"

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

  // What one card value adds to a hand's tallies. A window's cards are looked up once, however
  // many lines read them.
  struct CardTally {
    uint64_t counts = 0;  // 1 in the nibble of its rank (0..12), of the jokers (13) or of the blanks (14)
    uint32_t held = 0;    // a real card's rank bit (0..12) and suit bit (16..19)
    int32_t rank = 0;     // 0..12, Card::kJokerRank or Card::kBlankRank
  };
  static const CardTally& TallyOf(int value);
  // TallyOf of each value into `out` (of the same size).
  static void Tally(std::span<const int> values, std::span<CardTally> out);

  // Ranks one hand of five card values; `pay` receives the hand code. A hand of another size is
  // logged and ranks as nothing.
  static std::vector<int> CheckPayout(std::span<const int> deck, int& pay);
  // The same into a caller's record, for the line evaluator.
  static void Evaluate(std::span<const int> deck, Hand& hand);
  // The hand whose card k is cells[at[k]], k = 0..4 (a line read from a window's tallies).
  static void Evaluate(const CardTally* cells, const int* at, Hand& hand);
  // 0 when the ranks are equal, 1 when x's is greater, -1 when smaller.
  static int RankSort(const Card& x, const Card& y);
};
