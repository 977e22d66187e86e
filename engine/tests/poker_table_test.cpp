// Poker hands: ranking one hand, and paying the played lines of a card window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/DataManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/paytable/PokerTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "pay_table_fixture.h"
#include "temp_dir.h"

namespace {

// Checks poker hands at two levels. The first test gives five-card decks straight to
// PokerTable::CheckPayout and compares the hand code and card positions. The fixture tests load a
// pay table, set the played lines and bet index on the slot record, and pass a card window to
// PayTable::PokerCheckPayout, which returns the total and fills a ReelSetInfo with the winning
// lines. The order matters there: PokerSetPayTable comes before any payout call, and the payout
// reads whatever the shared slot record holds at that moment.
constexpr int J1 = 52;  // jokers
constexpr int J2 = 53;
// The first value past the jokers. A blank fills a place but has no suit or rank, so it breaks a
// flush or straight while the other four cards can still pair. Negative values act the same way.
constexpr int Blank = 54;

// Card values: suit * 13 + rank, rank 0 the ace .. 12 the king.
constexpr int Spade(int rank) { return rank; }
// Suits follow each other in blocks of 13, so Club(4) is 17 and Diamond(King) is 39 + 12 = 51, the
// last value before the jokers.
constexpr int Club(int rank) { return 13 + rank; }
constexpr int Heart(int rank) { return 26 + rank; }
constexpr int Diamond(int rank) { return 39 + rank; }
// With rank 0 the ace is the lowest card when a joker looks for the highest one, yet it also
// completes ten to king as the top of a straight.
constexpr int A = 0, Ten = 9, Jack = 10, Queen = 11, King = 12;

// Codes run from -1 for no win to 8 for the royal. Positions are compared in exact order, because
// callers receive them as they are: jokers first, then cards by rising rank, not by place in the
// deck.
TEST(PokerHands, RanksEveryKindOfHand) {
  struct Case {
    const char* name;
    std::vector<int> deck;
    int code;
    // Left unset where only the code matters; the loop then skips the position check.
    std::optional<std::vector<int>> positions;
  };
  // A position can appear twice. In the royal with two jokers, 3 and 4 are the jokers, 2 is the
  // queen they join as the highest card, and 0, 1, 2 are then listed again as the straight's own
  // cards.
  const std::vector<Case> cases = {
      {"joker pairs with the highest card", {Spade(A), Spade(4), J2, Spade(2), Diamond(Queen)}, 0, {{2, 4}}},
      {"royal straight flush", {Spade(Ten), Spade(Jack), Spade(Queen), Spade(King), Spade(A)}, 8, {{4, 0, 1, 2, 3}}},
      {"royal with two jokers", {Heart(Ten), Heart(Jack), Heart(Queen), J1, J2}, 8, {{3, 4, 2, 0, 1, 2}}},
      {"straight flush", {Spade(1), Spade(2), Spade(3), Spade(4), Spade(5)}, 7, {{0, 1, 2, 3, 4}}},
      {"low straight with a joker", {Spade(A), Club(1), Heart(2), Diamond(3), J1}, 3, {{4, 3, 0, 1, 2, 3}}},
      {"straight of mixed suits", {Spade(4), Club(5), Heart(6), Diamond(7), Spade(8)}, 3, {{0, 1, 2, 3, 4}}},
      {"ace-high straight of mixed suits",
       {Spade(A), Club(Ten), Heart(Jack), Diamond(Queen), Spade(King)},
       3,
       std::nullopt},
      {"no straight round the corner", {Spade(Jack), Club(Queen), Heart(King), Spade(A), Club(1)}, -1, {{}}},
      {"pair and joker make three", {Spade(A), Club(Queen), Spade(King), Heart(King), J2}, 1, {{4, 2, 3}}},
      {"three and joker make four", {Spade(King), Club(King), Heart(King), Spade(Queen), J1}, 5, {{4, 0, 1, 2}}},
      {"two pairs and joker make a full house",
       {Spade(King), Club(King), Spade(Queen), Club(Queen), J1},
       6,
       {{4, 2, 3, 0, 1}}},
      {"two jokers make three of the highest card", {Spade(1), Club(6), Heart(Jack), J1, J2}, 1, {{3, 4, 2}}},
      {"joker does not count for the suit", {Spade(1), Spade(3), Spade(5), Spade(7), J1}, 4, std::nullopt},
      {"a blank stops flush and straight", {Spade(A), Spade(2), Spade(4), Spade(6), Blank}, -1, {{}}},
      {"a blank does not stop a pair", {Spade(A), Club(A), Blank, Spade(5), Spade(7)}, 0, {{0, 1}}},
      {"flush", {Spade(1), Spade(3), Spade(5), Spade(7), Spade(11)}, 4, {{0, 1, 2, 3, 4}}},
      {"four of a kind", {Spade(A), Club(A), Heart(A), Diamond(A), Spade(5)}, 5, {{0, 1, 2, 3}}},
      {"full house", {Spade(A), Club(A), Heart(A), Spade(1), Club(1)}, 6, {{0, 1, 2, 3, 4}}},
      {"two pair", {Spade(A), Club(A), Spade(1), Club(1), Spade(5)}, 2, {{0, 1, 2, 3}}},
      {"nothing", {Spade(A), Club(2), Heart(4), Diamond(6), Spade(Ten)}, -1, {{}}},
      {"a negative value is a blank", {-1, Club(2), Heart(3), Diamond(4), Spade(5)}, -1, {{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 99 is no hand code, so a call that fails to write its result cannot pass by accident.
    int code = 99;
    const std::vector<int> positions = PokerTable::CheckPayout(c.deck, code);
    EXPECT_EQ(code, c.code);
    if (c.positions) {
      EXPECT_EQ(positions, *c.positions);
    }
  }

  // A deck of the wrong size is refused before ranking: two aces would be a pair, yet the result
  // is -1, no positions and one logged error.
  plat::LogCapture log;
  int code = 99;
  EXPECT_TRUE(PokerTable::CheckPayout(std::vector<int>{Spade(A), Club(A)}, code).empty());
  EXPECT_EQ(code, -1);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "a hand has 2 cards, not 5"), 1);
}

class PokerLines : public pay_test::PayTableFixture {
 protected:
  // Hand pays of the fixture table: pair 0.5, two pair 2, three 3, straight 4, flush 5,
  // full house 8, four 20, straight flush 9999, royal 1000 (paid by bet index).
  void SetUp() override {
    PayTable::PokerSetPayTable(3, 3, 5, 9);
    // A fatal check, since every expected line number below depends on this nine-line layout.
    ASSERT_EQ(PayTable::payLines, &PayTable::poker_payLines9);
    slot = DataManager::Instance()->slotInfo.get();
    ASSERT_NE(slot, nullptr);
    slot->RealPaylines = 9;
    // Bet index 4 lies in the middle tier, where a royal pays 500.
    slot->BetIndex = 4;
  }

  // Line 0 (middle row): a pair of twos. Line 1 (1 0 0 0 0): a flush. Line 3 (top row): a royal.
  // Line 6 (bottom row): a straight. The other lines hold nothing.
  const IntGrid window = {
      {Spade(Ten), Spade(Jack), Spade(Queen), Spade(King), Spade(A)},
      {Spade(1), Club(1), Heart(4), Diamond(6), Spade(7)},
      {Club(2), Heart(3), Diamond(4), Club(5), Club(6)},
  };
  // Borrowed from the DataManager, which owns the record; do not delete it.
  SlotInfo* slot = nullptr;
};

TEST_F(PokerLines, PaysEveryPlayedLineWithItsPositions) {
  ReelSetInfo info;
  // Leftovers from an earlier spin. The call must replace both: otherwise the list would hold five
  // wins and dividend2 would reach 521.5.
  info.winPokerLineList.emplace_back(8, std::vector<int>{1}, 3.0f);
  info.dividend2 = 12;
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 0.5f + 5 + 500 + 4);
  EXPECT_FLOAT_EQ(info.dividend2, 509.5f);
  struct Expected {
    int line;
    std::vector<int> positions;
    float dividend;
  };
  const std::vector<Expected> expected = {
      {0, {0, 1}, 0.5f}, {1, {4, 0, 1, 2, 3}, 5}, {3, {4, 0, 1, 2, 3}, 500}, {6, {0, 1, 2, 3, 4}, 4}};
  ASSERT_EQ(info.winPokerLineList.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(info.winPokerLineList[i].Line, expected[i].line);
    EXPECT_EQ(info.winPokerLineList[i].IndexList, expected[i].positions);
    EXPECT_FLOAT_EQ(info.winPokerLineList[i].Dividend, expected[i].dividend);
  }

  // Only the lines played are paid.
  slot->RealPaylines = 3;
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 5.5f);
  EXPECT_EQ(info.winPokerLineList.size(), 2u);

  // A straight flush pays its table value, the machine's jackpot signal.
  slot->RealPaylines = 1;
  // Only the middle row is read with one line played; the ones above and below are filler.
  const IntGrid flush = {{1, 1, 1, 1, 1}, {Club(1), Club(2), Club(3), Club(4), Club(5)}, {1, 1, 1, 1, 1}};
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, flush), 9999.0f);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The royal pays 100 for bet indexes 0 to 2, 500 for 3 to 5 and 1000 from 6 up. Index 21 shows
// that the top tier has no upper end.
TEST_F(PokerLines, TopHandPaysByBetIndex) {
  const std::vector<std::pair<int, float>> cases = {{0, 100}, {1, 100},  {2, 100},  {3, 500},  {4, 500},
                                                    {5, 500}, {6, 1000}, {7, 1000}, {8, 1000}, {21, 1000}};
  slot->RealPaylines = 4;  // lines 0, 1 and 3 pay: 0.5 + 5 + the royal
  for (const auto& [betIndex, royal] : cases) {
    SCOPED_TRACE(betIndex);
    slot->BetIndex = betIndex;
    ReelSetInfo info;
    EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 5.5f + royal);
    ASSERT_EQ(info.winPokerLineList.size(), 3u);
    EXPECT_EQ(info.winPokerLineList[2].Line, 3);
    EXPECT_FLOAT_EQ(info.winPokerLineList[2].Dividend, royal);
  }
}

TEST_F(PokerLines, BadSetUpsPayWhatTheyCanAndSaySo) {
  ReelSetInfo info;
  slot->RealPaylines = 12;
  // The count is cut to the nine existing lines, so the total equals that of a full nine-line
  // game.
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 509.5f);
  EXPECT_TRUE(log.contains("12 lines are played but only 9 exist")) << log.dump();

  log.clear();
  const IntGrid fourReels = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, fourReels), 0.0f);
  // The four wins of the previous call are gone too, so a refused window leaves no old result
  // behind.
  EXPECT_TRUE(info.winPokerLineList.empty());
  EXPECT_TRUE(log.contains("a hand needs a window and pay lines of 5 reels, not 4 and 5")) << log.dump();

  log.clear();
  const IntGrid twoRows = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, twoRows), 0.0f);
  EXPECT_TRUE(log.contains("pay line 2 reads row 2 on reel 1 of a window with 2 rows")) << log.dump();
}

TEST_F(PokerLines, TableRowsAreCheckedAndAMissingTableSaidSo) {
  plat::testing::TempDir res("poker-res");
  res.write("Json/level_Info.json", R"([{"EXP": 100, "BC": 10}])");
  res.write("Json/SlotList.json", "[]");
  // WP must be text holding a plain non-negative decimal: a bare number, a sign or an exponent is
  // rejected. A bad row loses only its own hand, and a repeated SI keeps the first pay.
  res.write("Json/Poker_SymbolWin_Info.json", R"([
    {"SI": 0, "WP": "abc"},
    {"SI": 1, "WP": 3},
    {"SI": 2, "WP": "-1"},
    {"SI": 3, "WP": "1e3"},
    {"SI": 4, "WP": "2.5"},
    {"SI": 4, "WP": "7"}
  ])");
  useResources(res.path());
  PayTable::PokerSetPayTable(3, 3, 5, 9);
  slot = DataManager::Instance()->slotInfo.get();
  slot->RealPaylines = 2;
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Poker_SymbolWin_Info row 0: field 'WP' (\"abc\")"), 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Poker_SymbolWin_Info row 1: field 'WP'"), 1);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "row 2: field 'WP' (\"-1\")"), 1);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "row 3: field 'WP' (\"1e3\")"), 1);
  // Rows count from 0, so row 5 is the sixth entry, while 4 is the hand it names.
  EXPECT_EQ(log.count(plat::LogLevel::Error, "row 5: hand 4 is listed again"), 1);

  // The pair's row was bad: it pays nothing (said once); the flush keeps its first pay.
  ReelSetInfo info;
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 2.5f);
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 2.5f);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Poker_SymbolWin_Info has no pay for hand 0"), 1) << log.dump();

  // Without the resource: an error, and nothing pays.
  plat::testing::TempDir empty("poker-empty");
  empty.write("Json/level_Info.json", R"([{"EXP": 100, "BC": 10}])");
  empty.write("Json/SlotList.json", "[]");
  useResources(empty.path());
  PayTable::PokerSetPayTable(3, 3, 5, 9);
  EXPECT_EQ(log.count(plat::LogLevel::Error,
                      "PayTable.PokerSetPayTable():: Not loaded or Not found the json. assetName=Poker_SymbolWin_Info"),
            1);
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 0.0f);
}

// Has no SetUp of its own, so nothing here asks for DataManager::Instance() and the slot record
// stays absent.
class PokerWithoutData : public pay_test::PayTableFixture {};

TEST_F(PokerWithoutData, NoSlotRecordPaysNothing) {
  PayTable::PokerSetPayTable(3, 3, 5, 9);
  // Loading the pay table must not create the manager as a side effect.
  ASSERT_FALSE(DataManager::HasInstance());
  ReelSetInfo info;
  info.dividend2 = 4;
  // Three rows of five reels filled with 1: the shape is valid, so the absent record is what stops
  // the payout.
  const IntGrid window(3, 5, 1);
  EXPECT_FLOAT_EQ(PayTable::PokerCheckPayout(info, window), 0.0f);
  // The old value 4 is cleared even when the call gives up early.
  EXPECT_FLOAT_EQ(info.dividend2, 0.0f);
  EXPECT_TRUE(log.contains("PayTable.PokerCheckPayout():: there is no slot record")) << log.dump();
}

}  // namespace
