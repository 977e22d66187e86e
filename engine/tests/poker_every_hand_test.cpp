// The hand evaluator against a plain reading of the rules: every hand the 54-card deck can deal,
// each in a seeded deal order, and a seeded sample of hands with blanks, repeated values and any
// number of jokers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/paytable/Card.h"
#include "engine/paytable/PokerTable.h"
#include "support/TestBudget.h"

namespace {

constexpr int kHandSize = PokerTable::kHandSize;

// A plain reading of the rules: the cards sorted, counted rank by rank and tested one class at a
// time; slow, and written apart from the evaluator so that the two can be held against each other.
// The list: the jokers, the cards of pairs, threes and fours, the highest card when jokers find no
// pair or three to join, then every real card of a straight or flush, by rank then deal order.
void PlainEvaluate(std::span<const int> deck, PokerTable::Hand& hand) {
  struct Dealt {
    int rank;
    int suit;
    int position;
  };
  std::vector<Dealt> real;
  std::vector<int> jokers;
  int blanks = 0;
  for (int k = 0; k < static_cast<int>(deck.size()); ++k) {
    const int rank = Card::RankOf(deck[static_cast<size_t>(k)]);
    if (rank == Card::kJokerRank)
      jokers.push_back(k);
    else if (rank == Card::kBlankRank)
      ++blanks;
    else
      real.push_back({rank, Card::SuitOf(deck[static_cast<size_t>(k)]), k});
  }
  std::stable_sort(real.begin(), real.end(), [](const Dealt& x, const Dealt& y) { return x.rank < y.rank; });
  std::array<int, 13> perRank{};
  for (const Dealt& c : real) ++perRank[static_cast<size_t>(c.rank)];
  const auto groupsOf = [&](int size) { return static_cast<int>(std::count(perRank.begin(), perRank.end(), size)); };
  const int pairs = groupsOf(2);
  const bool three = groupsOf(3) > 0;
  const bool four = groupsOf(4) > 0;
  const bool distinct = std::all_of(perRank.begin(), perRank.end(), [](int n) { return n <= 1; });

  // Straight: the real ranks, all different, fit in five consecutive ones with the ace low or high.
  std::vector<int> others;
  for (const Dealt& c : real)
    if (c.rank != 0) others.push_back(c.rank);
  bool fits = true;
  if (!others.empty()) {
    const int lowest = others.front();
    const int highest = others.back();
    fits = perRank[0] > 0 ? (highest <= 4 || lowest >= 9) : highest - lowest <= 4;
  }
  const bool straight = blanks == 0 && distinct && fits;
  const bool flush = blanks == 0 && !real.empty() &&
                     std::all_of(real.begin(), real.end(), [&](const Dealt& c) { return c.suit == real[0].suit; });
  const bool royal =
      straight && std::all_of(real.begin(), real.end(), [](const Dealt& c) { return c.rank == 0 || c.rank >= 9; });

  // Each joker lifts the largest group by one card, up to four (three from a single card); with
  // two pairs a joker makes a full house.
  const int joined = static_cast<int>(jokers.size());
  const int largest = four ? 4 : three ? 3 : pairs > 0 ? 2 : 1;
  const int lifted = std::min(largest + joined, largest == 1 ? 3 : 4);
  const bool fullHouse = (three && pairs == 1) || (pairs == 2 && joined > 0);
  const bool twoPair = pairs == 2 && joined == 0;

  int code = PokerTable::kNoHand;
  if (flush && royal)
    code = 8;
  else if (flush && straight)
    code = 7;
  else if (fullHouse)
    code = 6;
  else if (lifted == 4)
    code = 5;
  else if (flush)
    code = 4;
  else if (straight)
    code = 3;
  else if (twoPair)
    code = 2;
  else if (lifted == 3)
    code = 1;
  else if (lifted == 2)
    code = 0;

  std::vector<int> listed;
  if (code != PokerTable::kNoHand) {
    listed = jokers;
    for (const Dealt& c : real) {
      const int n = perRank[static_cast<size_t>(c.rank)];
      if (n >= 2 && n <= 4) listed.push_back(c.position);
    }
    if (joined > 0 && pairs == 0 && !three && !real.empty()) listed.push_back(real.back().position);
    if (straight || flush)
      for (const Dealt& c : real) listed.push_back(c.position);
  }
  hand.code = code;
  hand.count = static_cast<int>(listed.size());
  std::copy(listed.begin(), listed.end(), hand.positions.begin());
}

// The two records agree on the class and on every listed position.
::testing::AssertionResult SameHand(std::span<const int> deck) {
  PokerTable::Hand got;
  PokerTable::Hand want;
  PokerTable::Evaluate(deck, got);
  PlainEvaluate(deck, want);
  const std::vector<int> gotList = got.PositionList();
  const std::vector<int> wantList = want.PositionList();
  if (got.code == want.code && gotList == wantList) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "hand "
                                       << ::testing::PrintToString(std::vector<int>(deck.begin(), deck.end()))
                                       << ": code " << got.code << " positions " << ::testing::PrintToString(gotList)
                                       << ", expected code " << want.code << " positions "
                                       << ::testing::PrintToString(wantList);
}

TEST(PokerEveryHand, EveryDealOfTheDeckRanksAsTheRulesSay) {
  SLOT_STATISTICS_TEST();
  std::mt19937 order(53);
  std::array<int, 9> seen{};
  int hand[kHandSize];
  int failures = 0;
  for (int a = 0; a < 54; ++a)
    for (int b = a + 1; b < 54; ++b)
      for (int c = b + 1; c < 54; ++c)
        for (int d = c + 1; d < 54; ++d)
          for (int e = d + 1; e < 54; ++e) {
            hand[0] = a, hand[1] = b, hand[2] = c, hand[3] = d, hand[4] = e;
            std::shuffle(hand, hand + kHandSize, order);
            const auto same = SameHand(hand);
            if (!same && ++failures <= 5) ADD_FAILURE() << same.message();
            PokerTable::Hand h;
            PokerTable::Evaluate(hand, h);
            if (h.code >= 0) ++seen[static_cast<size_t>(h.code)];
          }
  EXPECT_EQ(failures, 0);
  // Every class is dealt (a class never produced would go untested).
  for (size_t code = 0; code < seen.size(); ++code) EXPECT_GT(seen[code], 0) << "hand " << code;
}

TEST(PokerEveryHand, HandsWithBlanksRepeatsAndManyJokersRankAsTheRulesSay) {
  SLOT_STATISTICS_TEST();
  std::mt19937 draw(7);
  // Values from a blank below zero, through the jokers, to blanks above them; a narrow range
  // repeats values and deals three or more jokers.
  std::array<std::uniform_int_distribution<int>, 3> values = {std::uniform_int_distribution<int>(-2, 58),
                                                              std::uniform_int_distribution<int>(48, 55),
                                                              std::uniform_int_distribution<int>(0, 3)};
  int hand[kHandSize];
  int failures = 0;
  for (int n = 0; n < 600'000; ++n) {
    auto& value = values[static_cast<size_t>(n % 3)];
    for (int& card : hand) card = value(draw);
    const auto same = SameHand(hand);
    if (!same && ++failures <= 5) ADD_FAILURE() << same.message();
  }
  EXPECT_EQ(failures, 0);
}

// A line read from a window's card tallies ranks as its five values do, the cells shared between
// lines and lines crossing the window in any order, over seeded windows of every kind of value.
TEST(PokerEveryHand, LinesReadFromAWindowsTalliesRankAsTheirCards) {
  std::mt19937 draw(11);
  std::uniform_int_distribution<int> value(-2, 58), cell(0, 14);
  std::array<int, 15> window{};
  std::array<PokerTable::CardTally, 15> tallies{};
  int failures = 0;
  for (int n = 0; n < 20'000; ++n) {
    for (size_t k = 0; k < window.size(); ++k) {
      window[k] = n % 2 ? value(draw) : static_cast<int>((n + k * 7) % 54);
      tallies[k] = PokerTable::TallyOf(window[k]);
    }
    for (int line = 0; line < 9; ++line) {
      int at[kHandSize];
      int hand[kHandSize];
      for (int k = 0; k < kHandSize; ++k) hand[k] = window[static_cast<size_t>(at[k] = cell(draw))];
      PokerTable::Hand got;
      PokerTable::Hand want;
      PokerTable::Evaluate(tallies.data(), at, got);
      PlainEvaluate(hand, want);
      if ((got.code != want.code || got.PositionList() != want.PositionList()) && ++failures <= 5)
        ADD_FAILURE() << "line " << ::testing::PrintToString(std::vector<int>(hand, hand + kHandSize)) << ": code "
                      << got.code << ", expected " << want.code;
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
