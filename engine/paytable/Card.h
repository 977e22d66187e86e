#pragma once
// One playing card of a poker hand: suit and rank taken from its card value, and its position in
// the hand. Values 0..51 are the four suits of thirteen ranks (suit = value / 13, rank =
// value % 13 with 0 the ace), 52 and 53 the jokers, anything else a blank.
class Card {
 public:
  // Declared suit and rank; the evaluator works on is_pattern and is_rank.
  enum class Pattern : int { Spade = 0, Club = 1, Heart = 2, Diamond = 3, None = 4 };
  enum class Rank : int {
    None = 0,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13,
    Ace = 14,
  };

  static constexpr int kJokerRank = 20;
  static constexpr int kBlankRank = 99;
  static constexpr int kNoSuit = 4;

  // Suit and rank of a card value. Negative values are blanks, like 54 and up.
  static constexpr int SuitOf(int index) { return index >= 0 && index < 52 ? index / 13 : kNoSuit; }
  static constexpr int RankOf(int index) {
    if (index >= 0 && index < 52) return index % 13;
    return index == 52 || index == 53 ? kJokerRank : kBlankRank;
  }

  Card() = default;
  // Fills is_pattern and is_rank from the card value.
  Card(int index, int arr_index) : is_pattern(SuitOf(index)), is_rank(RankOf(index)), arr_index(arr_index) {}

  Pattern pattern = Pattern::None;
  Rank rank = Rank::None;
  int is_pattern = kNoSuit;
  int is_rank = kBlankRank;
  int arr_index = 0;
};
