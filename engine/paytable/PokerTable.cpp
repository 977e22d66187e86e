#include "engine/paytable/PokerTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "plat/log.h"

namespace {

constexpr int kRanks = 13;
// The nibbles of a hand's tallies that count the jokers and the blanks, after the ranks'.
constexpr uint32_t kJokerCode = kRanks;
constexpr uint32_t kBlankCode = kRanks + 1;

// Index 54 stands for every blank.
constexpr auto kCards = [] {
  std::array<PokerTable::CardTally, 55> cards{};
  for (int v = 0; v < 55; ++v) {
    const int rank = Card::RankOf(v);
    const bool real = rank < kRanks;
    const uint32_t code = real ? static_cast<uint32_t>(rank) : rank == Card::kJokerRank ? kJokerCode : kBlankCode;
    cards[static_cast<size_t>(v)] = {uint64_t{1} << (4 * code),
                                     real ? (1u << rank) | (1u << (16 + Card::SuitOf(v))) : 0, rank};
  }
  return cards;
}();
constexpr uint32_t kRankBits = (1u << kRanks) - 1;
// One bit per rank in the low bit of its nibble (rank r at bit 4r).
constexpr uint64_t kNibbleLows = 0x1111111111111ull;

// The class a hand's groups make, by pairs (0..2), three (0/1), four (0/1) and jokers (0..2, two
// standing for more): the jokers raise the best group (or, with none, the highest card).
constexpr int GroupCode(int pairs, bool three, bool four, int jokers) {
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
    } else if (jokers == 1) {
      pairs = 1;
    } else {
      three = true;
    }
  }
  if (three && pairs == 1) return 6;
  if (four) return 5;
  if (pairs == 2) return 2;
  if (three) return 1;
  if (pairs == 1) return 0;
  return PokerTable::kNoHand;
}
constexpr auto kGroupCodes = [] {
  std::array<int8_t, 3 * 2 * 2 * 3> codes{};
  for (int pairs = 0; pairs < 3; ++pairs)
    for (int three = 0; three < 2; ++three)
      for (int four = 0; four < 2; ++four)
        for (int jokers = 0; jokers < 3; ++jokers)
          codes[static_cast<size_t>(((pairs * 2 + three) * 2 + four) * 3 + jokers)] =
              static_cast<int8_t>(GroupCode(pairs, three != 0, four != 0, jokers));
  return codes;
}();

// By the 13-bit set of ranks held: kFits when they lie within five consecutive ranks, the ace
// (bit 0) counting below the two or above the king; kRoyal when they are among the ace and the ten
// to the king.
constexpr uint8_t kFits = 1;
constexpr uint8_t kRoyal = 2;
constexpr auto kRuns = [] {
  std::array<uint8_t, 1u << kRanks> runs{};
  for (unsigned ranks = 0; ranks < runs.size(); ++ranks) {
    const unsigned others = ranks & ~1u;
    bool fits = true;
    if (others != 0) {
      const int low = std::countr_zero(others);
      const int high = std::bit_width(others) - 1;
      fits = (ranks & 1u) ? (high <= 4 || low >= 9) : high - low <= 4;
    }
    runs[ranks] = static_cast<uint8_t>((fits ? kFits : 0) | ((ranks & ~0x1E01u) == 0 ? kRoyal : 0));
  }
  return runs;
}();
// The class a straight or flush makes, by flush, straight and royal.
constexpr int8_t kRunCodes[2][2][2] = {{{PokerTable::kNoHand, PokerTable::kNoHand}, {3, 3}}, {{4, 4}, {7, 8}}};

}  // namespace

int PokerTable::RankSort(const Card& x, const Card& y) {
  if (x.is_rank == y.is_rank) return 0;
  return x.is_rank > y.is_rank ? 1 : -1;
}

const PokerTable::CardTally& PokerTable::TallyOf(int value) {
  return kCards[std::min(static_cast<unsigned>(value), 54u)];
}

void PokerTable::Tally(std::span<const int> values, std::span<CardTally> out) {
  const size_t n = std::min(values.size(), out.size());
  for (size_t k = 0; k < n; ++k) out[k] = TallyOf(values[k]);
}

std::vector<int> PokerTable::CheckPayout(std::span<const int> deck, int& pay) {
  Hand hand;
  Evaluate(deck, hand);
  pay = hand.code;
  return hand.PositionList();
}

void PokerTable::Evaluate(std::span<const int> deck, Hand& hand) {
  if (deck.size() != static_cast<size_t>(kHandSize)) {
    hand.code = kNoHand;
    hand.count = 0;
    plat::Log::Error(fmt::format("PokerTable.CheckPayout():: a hand has {} cards, not {}; it ranks as nothing",
                                 deck.size(), kHandSize));
    return;
  }
  CardTally cards[kHandSize];
  for (int k = 0; k < kHandSize; ++k) cards[k] = TallyOf(deck[static_cast<size_t>(k)]);
  static constexpr int kInOrder[kHandSize] = {0, 1, 2, 3, 4};
  Evaluate(cards, kInOrder, hand);
}

// The hand is read from per-rank card counts kept in the nibbles of one integer, and its class
// from small tables rather than from a ladder of tests. The order the positions list needs (rank
// ascending, equal ranks in deal order) comes from walking the ranks held and, for each, the cards
// in deal order; only a hand that ranks looks at its cards again.
void PokerTable::Evaluate(const CardTally* cells, const int* at, Hand& hand) {
  const CardTally& c0 = cells[at[0]];
  const CardTally& c1 = cells[at[1]];
  const CardTally& c2 = cells[at[2]];
  const CardTally& c3 = cells[at[3]];
  const CardTally& c4 = cells[at[4]];
  const uint64_t counts = c0.counts + c1.counts + c2.counts + c3.counts + c4.counts;
  const uint32_t bits = c0.held | c1.held | c2.held | c3.held | c4.held;
  const unsigned ranks = bits & kRankBits;  // bit per rank held
  const unsigned suits = bits >> 16;        // bit per suit held
  const int jokers = static_cast<int>((counts >> (4 * kJokerCode)) & 0xF);
  const int blanks = static_cast<int>((counts >> (4 * kBlankCode)) & 0xF);
  const int real = kHandSize - jokers - blanks;

  // Counts are at most 5, so three bits of each nibble hold them: 2 is 010, 3 is 011, 4 is 100
  // and 5 is 101 (no group); bits 1 and 2 are never both set.
  const uint64_t bit0 = counts & kNibbleLows;
  const uint64_t bit1 = (counts >> 1) & kNibbleLows;
  const uint64_t bit2 = (counts >> 2) & kNibbleLows;
  const uint64_t twos = bit1 & ~bit0;
  const uint64_t threes = bit1 & bit0;
  const uint64_t fours = bit2 & ~bit0;
  const int pairs = (twos != 0) + ((twos & (twos - 1)) != 0);
  const bool three = threes != 0;
  const bool four = fours != 0;

  // With no blank: different ranks within five consecutive ones make a straight (the jokers fill
  // the gaps), one suit among the real cards a flush.
  const bool open = blanks == 0;
  const unsigned run = kRuns[ranks];
  const bool straight = open & ((counts & kNibbleLows * 6) == 0) & ((run & kFits) != 0);
  const bool flush = open & (suits != 0) & ((suits & (suits - 1)) == 0);
  const bool royal = straight & ((run & kRoyal) != 0);
  // The classes are numbered in the order they are tested: the best one found is the greatest.
  const int code =
      std::max<int>(kGroupCodes[static_cast<size_t>(((pairs * 2 + three) * 2 + four) * 3 + std::min(jokers, 2))],
                    kRunCodes[flush][straight][royal]);
  hand.code = code;
  hand.count = 0;
  if (code == kNoHand) return;  // nothing is listed

  const int rankOf[kHandSize] = {c0.rank, c1.rank, c2.rank, c3.rank, c4.rank};
  int* const positions = hand.positions.data();  // entries past the count are not read
  int count = 0;
  // Adds the positions of the cards of `rank`, in deal order.
  auto addRank = [&](int rank) {
    for (int k = 0; k < kHandSize; ++k) {
      positions[count] = k;
      count += rankOf[k] == rank;
    }
  };
  if (jokers > 0) addRank(Card::kJokerRank);
  // Pairs, threes and fours, lowest rank first.
  for (uint64_t groups = twos | threes | fours; groups != 0; groups &= groups - 1)
    addRank(std::countr_zero(groups) / 4);
  // Jokers without a group join the real card that sorts last: the highest rank, the latest dealt.
  if (jokers > 0 && pairs == 0 && !three && real > 0) {
    const int high = std::bit_width(ranks) - 1;
    int last = 0;
    for (int k = 0; k < kHandSize; ++k) last = rankOf[k] == high ? k : last;
    positions[count++] = last;
  }
  if (straight || flush)
    for (unsigned held = ranks; held != 0; held &= held - 1) addRank(std::countr_zero(held));
  hand.count = count;
}
