#include "engine/PokerTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "plat/log.h"

namespace {

constexpr int kRanks = 13;

// What each card value adds to a hand's tallies; index 54 stands for every blank.
struct CardBits {
  uint64_t count;    // 1 in the nibble of its rank, for a real card
  uint32_t rankBit;  // its rank's bit, for a real card
  uint32_t suitBit;  // its suit's bit, for a real card
  int rank;          // 0..12, 20 for a joker, 99 for a blank
  int joker;
  int blank;
};
constexpr auto kCards = [] {
  std::array<CardBits, 55> cards{};
  for (int v = 0; v < 55; ++v) {
    const int rank = Card::RankOf(v);
    const bool real = rank < kRanks;
    cards[static_cast<size_t>(v)] = {real ? uint64_t{1} << (4 * rank) : 0,
                                     real ? 1u << rank : 0,
                                     real ? 1u << Card::SuitOf(v) : 0,
                                     rank,
                                     rank == Card::kJokerRank,
                                     rank == Card::kBlankRank};
  }
  return cards;
}();
// One bit per rank in the low bit of its nibble (rank r at bit 4r).
constexpr uint64_t kNibbleLows = 0x1111111111111ull;

}  // namespace

int PokerTable::RankSort(const Card& x, const Card& y) {
  if (x.is_rank == y.is_rank) return 0;
  return x.is_rank > y.is_rank ? 1 : -1;
}

std::vector<int> PokerTable::CheckPayout(std::span<const int> deck, int& pay) {
  Hand hand;
  Evaluate(deck, hand);
  pay = hand.code;
  return hand.PositionList();
}

// The hand is read from per-rank card counts kept in the nibbles of one integer rather than from
// sorted cards: the order the positions list needs (rank ascending, equal ranks in deal order)
// comes from walking the ranks held and, for each, the cards in deal order.
void PokerTable::Evaluate(std::span<const int> deck, Hand& hand) {
  hand.code = kNoHand;
  hand.count = 0;
  if (deck.size() != static_cast<size_t>(kHandSize)) {
    plat::Log::Error(fmt::format("PokerTable.CheckPayout():: a hand has {} cards, not {}; it ranks as nothing",
                                 deck.size(), kHandSize));
    return;
  }
  // Built in locals and copied out at the end, so that the work stays in registers.
  std::array<int, 16> positions{};
  int count = 0;
  int rankOf[kHandSize];  // 0..12, or 20 (joker) / 99 (blank): never equal to a real rank
  uint64_t counts = 0;    // nibble r: the number of real cards of rank r
  unsigned ranks = 0;     // bit per rank held
  unsigned suits = 0;     // bit per suit held
  int jokers = 0;
  int blanks = 0;
  for (int k = 0; k < kHandSize; ++k) {
    const CardBits& card = kCards[std::min(static_cast<unsigned>(deck[static_cast<size_t>(k)]), 54u)];
    rankOf[k] = card.rank;
    counts += card.count;
    ranks |= card.rankBit;
    suits |= card.suitBit;
    jokers += card.joker;
    blanks += card.blank;
    positions[static_cast<size_t>(count)] = k;  // kept only for a joker
    count += card.joker;
  }
  const int real = kHandSize - jokers - blanks;
  // Adds the positions of the cards of `rank`, in deal order.
  auto addRank = [&](int rank) {
    for (int k = 0; k < kHandSize; ++k) {
      positions[static_cast<size_t>(count)] = k;
      count += rankOf[k] == rank;
    }
  };

  // Counts are at most 5, so three bits of each nibble hold them: 2 is 010, 3 is 011, 4 is 100.
  const uint64_t bit0 = counts & kNibbleLows;
  const uint64_t bit1 = (counts >> 1) & kNibbleLows;
  const uint64_t bit2 = (counts >> 2) & kNibbleLows;
  const uint64_t twos = bit1 & ~bit0 & ~bit2;
  const uint64_t threes = bit1 & bit0 & ~bit2;
  const uint64_t fours = bit2 & ~bit1 & ~bit0;
  int pairs = (twos != 0) + ((twos & (twos - 1)) != 0);
  bool three = threes != 0;
  bool four = fours != 0;

  bool straight = false;
  bool royal = false;
  bool flush = false;
  if (blanks == 0) {
    // Different ranks within five consecutive ones, the ace (bit 0) counting below the two or
    // above the king; the jokers fill the gaps.
    const bool distinct = (bit1 | bit2) == 0;
    const unsigned others = ranks & ~1u;
    bool fits = true;
    if (others != 0) {
      const int low = std::countr_zero(others);
      const int high = std::bit_width(others) - 1;
      fits = (ranks & 1u) ? (high <= 4 || low >= 9) : high - low <= 4;
    }
    straight = distinct && fits;
    royal = straight && (ranks & ~0x1E01u) == 0;  // ace, ten, jack, queen, king only
    flush = real > 0 && (suits & (suits - 1)) == 0;
  }

  // Pairs, threes and fours, lowest rank first.
  for (uint64_t groups = twos | threes | fours; groups != 0; groups &= groups - 1)
    addRank(std::countr_zero(groups) / 4);

  if (jokers > 0) {
    if (pairs == 2) {
      pairs = 1;
      three = true;  // full house
    } else if (pairs == 1) {
      if (jokers == 1)
        three = true;
      else
        four = true;
      pairs = 0;
    } else if (three) {
      four = true;
    } else {
      if (jokers == 1)
        pairs = 1;
      else
        three = true;
      // The joker joins the real card that sorts last: the highest rank, the latest dealt.
      if (real > 0) {
        const int high = std::bit_width(ranks) - 1;
        int last = 0;
        for (int k = 0; k < kHandSize; ++k) last = rankOf[k] == high ? k : last;
        positions[static_cast<size_t>(count++)] = last;
      }
    }
  }

  if (straight || flush)
    for (unsigned held = ranks; held != 0; held &= held - 1) addRank(std::countr_zero(held));

  int code = kNoHand;
  if (flush && royal)
    code = 8;
  else if (flush && straight)
    code = 7;
  else if (three && pairs == 1)
    code = 6;
  else if (four)
    code = 5;
  else if (flush)
    code = 4;
  else if (straight)
    code = 3;
  else if (pairs == 2)
    code = 2;
  else if (three)
    code = 1;
  else if (pairs == 1)
    code = 0;
  hand.code = code;
  hand.count = count;
  hand.positions = positions;  // entries past count are not read
}
