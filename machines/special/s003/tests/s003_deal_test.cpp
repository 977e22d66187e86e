// Machine 003's deal and payout: the shuffle reaches every order of a deck equally, the deal is one
// R(i, 54) per position with the window the deck's first fifteen cards, every five-card hand of the
// deck ranks as the pay table's maths expects, line pays and the jackpot settle as the machine pays
// them, and the hand labels compare pays exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "S003Deal.h"
#include "S003Views.h"
#include "engine/paytable/PayTable.h"
#include "engine/paytable/PokerTable.h"
#include "engine/tests/support/TestBudget.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "support/SlotFixture.h"

namespace {

using poker_deal::kCols;
using poker_deal::kDeck;
using poker_deal::kRows;

// Every tape a scripted source can give the shuffle of a deck of 4 (r from [i, 4)) yields each of
// the 24 orders exactly once.
TEST(S003Deal, ShuffleOfFourReachesEveryOrderOnce) {
  std::map<std::vector<int>, int> orders;
  for (int a = 0; a < 4; ++a)
    for (int b = 1; b < 4; ++b)
      for (int c = 2; c < 4; ++c) {
        plat::ScriptedSource tape;
        tape.PushInts({a, b, c, 3});
        std::vector<int> deck{0, 1, 2, 3};
        poker_deal::Shuffle(deck, tape);
        ASSERT_EQ(tape.remaining(), 0u);
        for (const auto& d : tape.tape()) EXPECT_TRUE(d.scripted);
        ++orders[deck];
      }
  EXPECT_EQ(orders.size(), 24u);
  for (const auto& [order, n] : orders) EXPECT_EQ(n, 1);
}

TEST(S003Deal, DealAsksOneDrawPerPositionAndWindowIsTheDecksHeadRowByRow) {
  plat::ScriptedSource tape;
  // Swap each position with the last one: the deck ends 53, 0, 1, 2, ...
  for (int i = 0; i < kDeck; ++i) tape.PushInt(kDeck - 1);
  const IntGrid window = poker_deal::Deal(tape);
  ASSERT_EQ(tape.tape().size(), static_cast<size_t>(kDeck));
  for (int i = 0; i < kDeck; ++i) {
    EXPECT_EQ(tape.tape()[static_cast<size_t>(i)].lo, i);
    EXPECT_EQ(tape.tape()[static_cast<size_t>(i)].hi, kDeck);
  }
  std::vector<int> deck(kDeck);
  for (int i = 0; i < kDeck; ++i) deck[static_cast<size_t>(i)] = i;
  for (int i = 0; i < kDeck; ++i) std::swap(deck[static_cast<size_t>(i)], deck[kDeck - 1]);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) EXPECT_EQ(window(r, c), deck[static_cast<size_t>(r * kCols + c)]) << r << "," << c;
}

TEST(S003Deal, WindowsHoldFifteenDistinctCards) {
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    plat::Mt19937Source source(seed);
    const IntGrid window = poker_deal::Deal(source);
    std::set<int> seen(window.cells().begin(), window.cells().end());
    ASSERT_EQ(seen.size(), 15u) << "seed " << seed;
    EXPECT_GE(*seen.begin(), 0);
    EXPECT_LT(*seen.rbegin(), kDeck);
  }
}

// The maths entry's deal, which places only the window's cards, makes the same draws and deals the
// same window as the controller's, from seeded sources and from a scripted one whose tape is read.
TEST(S003Deal, TheWindowAloneIsDealtFromTheSameDraws) {
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    plat::Mt19937Source whole(seed), windowOnly(seed);
    IntGrid wholeWindow, window;
    std::vector<int> wholeDeck, deck;
    for (int spin = 0; spin < 3; ++spin) {
      poker_deal::Deal(whole, wholeWindow, wholeDeck);
      poker_deal::DealWindow(windowOnly, window, deck);
      ASSERT_EQ(window.cells(), wholeWindow.cells()) << "seed " << seed << " spin " << spin;
    }
    ASSERT_EQ(windowOnly.State(), whole.State()) << "seed " << seed;
  }
  plat::ScriptedSource wholeTape, tape;
  for (int i = 0; i < kDeck; ++i) {
    wholeTape.PushInt(kDeck - 1);
    tape.PushInt(kDeck - 1);
  }
  IntGrid wholeWindow, window;
  std::vector<int> wholeDeck, deck;
  poker_deal::Deal(wholeTape, wholeWindow, wholeDeck);
  poker_deal::DealWindow(tape, window, deck);
  EXPECT_EQ(tape.tape(), wholeTape.tape());
  EXPECT_EQ(window.cells(), wholeWindow.cells());
}

// Every five-card hand of the 54-card deck through the evaluator.
TEST(S003Deal, CensusOfEveryHandMatchesTheTable) {
  SLOT_STATISTICS_TEST();
  std::map<int, long> counts;
  PokerTable::Hand hand;
  std::array<int, 5> cards{};
  for (int a = 0; a < kDeck; ++a)
    for (int b = a + 1; b < kDeck; ++b)
      for (int c = b + 1; c < kDeck; ++c)
        for (int d = c + 1; d < kDeck; ++d)
          for (int e = d + 1; e < kDeck; ++e) {
            cards = {a, b, c, d, e};
            PokerTable::Evaluate(cards, hand);
            ++counts[hand.code];
          }
  const std::map<int, long> expected{{-1, 1302540}, {0, 1437936}, {1, 232968}, {2, 123552}, {3, 34704},
                                     {4, 11388},    {5, 9438},    {6, 9360},   {7, 540},    {8, 84}};
  EXPECT_EQ(counts, expected);
}

TEST(S003Labels, EveryPayHasItsLabelComparedExactly) {
  const struct {
    float pay;
    const char* label;
  } cases[] = {{0.5f, "One Pair"},
               {3, "Triple"},
               {5, "Two Pair"},
               {10, "Straight"},
               {15, "Flush"},
               {20, "Poker"},
               {30, "Full House"},
               {50, "Straight\nFlush"},
               {100, "Royal\nStraight\nFlush"},
               {1000, "Royal\nStraight\nFlush"},
               {0, "Royal\nStraight\nFlush"},
               {9999, "Royal\nStraight\nFlush"},
               {0.50001f, "Royal\nStraight\nFlush"}};
  for (const auto& c : cases) EXPECT_EQ(S003UIInformation::CheckPay(c.pay), c.label) << c.pay;
}

// ---- with the pay table loaded ----

class S003Payout : public slot_test::SlotFixture {
 protected:
  void Load(const std::string& rows) {
    plat::ResourceStore::Current()->AddText("Json/Poker_SymbolWin_Info", rows);
    PayTable::currentSlotIndex = -1;
    PayTable::PokerSetPayTable(3, kRows, kCols, poker_deal::kLines);
  }
  static std::string Table(const char* top) {
    return std::string(R"([{"SI":0,"WP":"0.5"},{"SI":1,"WP":"3"},{"SI":2,"WP":"5"},{"SI":3,"WP":"10"},)") +
           R"({"SI":4,"WP":"15"},{"SI":5,"WP":"20"},{"SI":6,"WP":"30"},{"SI":7,"WP":"50"},{"SI":8,"WP":")" + top +
           "\"}]";
  }
  // A window whose middle row is `middle` and whose other rows make no hand on any line.
  static IntGrid Window(std::array<int, 5> middle) {
    IntGrid w(kRows, kCols);
    const int top[] = {15, 30, 45, 8, 22};     // 3c 5h 7d 9s 10c
    const int bottom[] = {28, 43, 6, 21, 37};  // 3h 5d 7s 9c Qh
    for (int c = 0; c < kCols; ++c) {
      w(0, c) = top[c];
      w(1, c) = middle[static_cast<size_t>(c)];
      w(2, c) = bottom[c];
    }
    return w;
  }
};

TEST_F(S003Payout, LinePaysAndTheJackpotSettleAsTheMachinePays) {
  const std::array<int, 5> royal{0, 9, 10, 11, 12};  // spade A 10 J Q K
  const std::array<int, 5> pair{0, 13, 29, 44, 23};  // As Ac 4h 6d Jc
  const struct {
    const char* name;
    const char* top;
    std::array<int, 5> middle;
    int lines;
    int betIndex;
    uint64_t bet;
    double payout;
    bool jackpot;
  } cases[] = {
      {"one pair at a bet of 1000", "1000", pair, 1, 0, 1000, 500, false},
      {"top hand at index 0", "1000", royal, 1, 0, 1000, 100 * 1000.0, false},
      {"top hand at index 3", "1000", royal, 1, 3, 10000, 500 * 10000.0, false},
      {"top hand at index 6", "1000", royal, 1, 6, 25000, 1000 * 25000.0, false},
      {"top hand at index 7", "1000", royal, 1, 7, 35000, 1000 * 35000.0, false},
      {"top hand at index 21", "1000", royal, 1, 21, 15000000, 1000 * 15000000.0, false},
      {"a total of 9999 is the jackpot", "9999", royal, 1, 0, 1000, 777777, true},
      {"9999 with another line pays the lines", "9999", royal, 5, 0, 1000, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Table(c.top));
    ReelSetInfo lines;
    IntGrid window = Window(c.middle);
    double expected = c.payout;
    if (c.lines == 5) {
      // Line 4 reads the top card of reel 1 and the middle of reels 2 to 5: ace of spades there
      // again would repeat a card, so the pair comes from the ace of clubs.
      window(0, 0) = 13;
      const poker_deal::Settlement s = poker_deal::Settle(lines, window, c.lines, c.betIndex, c.bet, 777777);
      ASSERT_GE(lines.winPokerLineList.size(), 2u);
      EXPECT_FALSE(s.jackpot);
      EXPECT_NE(s.sum, 9999.0f);
      expected = static_cast<double>(s.sum) * static_cast<double>(c.bet);
      EXPECT_DOUBLE_EQ(s.payout, expected);
      continue;
    }
    const poker_deal::Settlement s = poker_deal::Settle(lines, window, c.lines, c.betIndex, c.bet, 777777);
    EXPECT_EQ(s.jackpot, c.jackpot);
    EXPECT_DOUBLE_EQ(s.payout, expected);
  }
}

// The shipped pays of the hands 0 to 8, as table text.
constexpr const char* kShippedPays[] = {"0.5", "3", "5", "10", "15", "20", "30", "50", "1000"};

std::string Rows(int missing, int changed = -1, const char* pay = "") {
  std::string rows = "[";
  for (int code = 0; code < poker_deal::kHands; ++code)
    if (code != missing)
      rows += fmt::format(R"({}{{"SI":{},"WP":"{}"}})", rows.size() > 1 ? "," : "", code,
                          code == changed ? pay : kShippedPays[code]);
  return rows + "]";
}

TEST_F(S003Payout, TableCheckNamesTheMissingCode) {
  for (int missing = 0; missing < poker_deal::kHands; ++missing) {
    Load(Rows(missing));
    std::string why;
    EXPECT_FALSE(poker_deal::CheckPayTable(why)) << missing;
    EXPECT_NE(why.find("Json/Poker_SymbolWin_Info"), std::string::npos) << why;
    EXPECT_NE(why.find("hand " + std::to_string(missing)), std::string::npos) << why;
  }
  Load(Table("1000"));
  std::string why;
  EXPECT_TRUE(poker_deal::CheckPayTable(why)) << why;
}

// A hand's pay names the hand and, summed, the jackpot: only the top hand may pay the jackpot's
// sum, and no hand any pay the labels do not know.
TEST_F(S003Payout, TableCheckRefusesEveryPayButTheHandsOwn) {
  const struct {
    int hand;
    const char* pay;
    bool accepted;
  } cases[] = {
      {8, "1000", true}, {8, "9999", true},  {8, "100", false}, {8, "2000", false}, {8, "0", false},
      {0, "1", false},   {0, "9999", false}, {1, "0.5", false}, {7, "1000", false}, {7, "9999", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("hand {} pays {}", c.hand, c.pay));
    Load(Rows(-1, c.hand, c.pay));
    std::string why;
    EXPECT_EQ(poker_deal::CheckPayTable(why), c.accepted) << why;
    if (!c.accepted) {
      EXPECT_NE(why.find("Json/Poker_SymbolWin_Info hand " + std::to_string(c.hand)), std::string::npos) << why;
      EXPECT_NE(why.find("'WP'"), std::string::npos) << why;
    }
  }
}

// 200,000 deals at 9 lines and bet index 6 land within the 99 % interval of 99.10 %.
TEST_F(S003Payout, ReturnAtBetSixIsTheUniformDealsReturn) {
  SLOT_STATISTICS_TEST();
  Load(Table("1000"));
  plat::Mt19937Source source(39);
  ReelSetInfo lines;
  IntGrid window;
  std::vector<int> deck;
  double won = 0;
  const int deals = 200000;
  for (int k = 0; k < deals; ++k) {
    poker_deal::Deal(source, window, deck);
    won += poker_deal::Settle(lines, window, 9, 6, 1, 0).payout;
  }
  const double rtp = won / (9.0 * deals);
  // Standard deviation about 2.11 of the stake per spin at 9 lines.
  const double halfWidth = 2.576 * 2.11 / std::sqrt(static_cast<double>(deals));
  EXPECT_NEAR(rtp, 0.9910, halfWidth);
}

}  // namespace
