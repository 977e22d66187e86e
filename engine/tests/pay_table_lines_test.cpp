// The line evaluators over result windows: runs, wilds, extra symbols, all ways, special symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/random.h"
#include "pay_table_fixture.h"

namespace {

using pay_test::W;

// A 3 x 5 window whose middle row holds `line` and whose other rows are blank.
IntGrid MiddleRow(const std::array<int, 5>& line) {
  IntGrid g(3, 5, -1);
  for (int i = 0; i < 5; ++i) g(1, i) = line[static_cast<size_t>(i)];
  return g;
}

class PayTableLines : public pay_test::PayTableFixture {};

struct LineCase {
  const char* name;
  std::array<int, 5> cells;
  int listPay;     // CheckPayout into a list: wild runs pay as the wild
  int listRun;     // the run it records (0: no win line)
  int reelSetPay;  // CheckPayout into a reel set: wild runs pay nothing
  int dividedPay;  // CheckDivided: wild runs pay only over five reels
  int etcPay;      // CheckEtcPayout with extra symbols {7, 8, 9} paying runs of two
};

TEST_F(PayTableLines, EveryEvaluatorOnOneLine) {
  const std::vector<LineCase> cases = {
      {"leading wilds take the first symbol", {W, W, 4, 4, 7}, 44, 4, 44, 44, 44},
      {"a wild inside the run", {W, 4, W, 5, 5}, 43, 3, 43, 43, 43},
      {"wilds between equal symbols", {4, W, 4, W, 4}, 45, 5, 45, 45, 45},
      {"two wilds then a symbol", {W, W, 2, 3, 3}, 23, 3, 23, 23, 23},
      {"five wilds", {W, W, W, W, W}, 205, 5, 0, 205, 205},
      {"three wilds stopped by a scatter", {W, W, W, 21, 3}, 203, 3, 0, 0, 203},
      {"scatter on the first reel", {21, 4, 4, 4, 4}, 0, 0, 0, 0, 0},
      {"blank on the first reel", {-1, 4, 4, 4, 4}, 0, 0, 0, 0, 0},
      {"runs start on reel 0 only", {3, 7, 7, 7, 7}, 0, 0, 0, 0, 0},
      {"a blank ends the run", {4, 4, 4, -1, 4}, 43, 3, 43, 43, 43},
      {"a symbol above the wild ends the run", {6, 6, 6, 22, 6}, 63, 3, 63, 63, 63},
      {"full line", {5, 5, 5, 5, 5}, 55, 5, 55, 55, 55},
      {"extra symbol pays two", {7, 7, 2, 3, 4}, 0, 0, 0, 0, 72},
      {"extra symbol alone pays nothing", {7, 2, 3, 4, 5}, 0, 0, 0, 0, 0},
      {"ordinary symbol pays no two", {2, 2, 5, 6, 1}, 0, 0, 0, 0, 0},
      {"wild then extra symbol counts as two of it", {W, 7, 2, 3, 4}, 0, 0, 0, 0, 72},
      {"two wilds are not an extra symbol", {W, W, 21, 3, 4}, 0, 0, 0, 0, 0},
  };
  PayTable::SetPayTable(900, 3, 5, 1);
  ASSERT_EQ(PayTable::payLines, &PayTable::payLines1s);
  const std::vector<int> extras = {7, 8, 9};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IntGrid window = MiddleRow(c.cells);
    log.clear();

    std::vector<WinLine> list = {WinLine(9, 9, 9, 9)};  // left over from an earlier spin
    EXPECT_EQ(PayTable::CheckPayout(list, window), c.listPay);
    if (c.listRun == 0) {
      EXPECT_TRUE(list.empty());
    } else {
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(list[0].Line, 0);
      EXPECT_EQ(list[0].SameCount, c.listRun);
      EXPECT_EQ(list[0].Dividend, c.listPay);
      EXPECT_EQ(list[0].StartIndex, 0);
      EXPECT_EQ(
          log.count(plat::LogLevel::Info, "PayLines.CheckPayout():: winLine=1, count=" + std::to_string(c.listRun)), 1);
    }

    ReelSetInfo reelSet;
    reelSet.winLineList = {WinLine(9, 9, 9, 9)};
    reelSet.divided = 77;
    EXPECT_EQ(PayTable::CheckPayout(reelSet, window), c.reelSetPay);
    EXPECT_EQ(reelSet.divided, c.reelSetPay);
    EXPECT_EQ(reelSet.winLineList.size(), c.reelSetPay > 0 ? 1u : 0u);

    std::vector<int> paylist = {99};
    EXPECT_EQ(PayTable::CheckDivided(window, &paylist), c.dividedPay);
    EXPECT_EQ(PayTable::CheckDivided(window, nullptr), c.dividedPay);
    EXPECT_EQ(paylist.size(), c.dividedPay > 0 ? 1u : 0u);

    ReelSetInfo etc;
    etc.divided = 77;
    EXPECT_EQ(PayTable::CheckEtcPayout(etc, window, extras, 2), c.etcPay);
    EXPECT_EQ(etc.divided, 77);  // left to the caller
    std::vector<WinLine> etcList;
    EXPECT_EQ(PayTable::CheckEtcPayout(etcList, window, 7, 2), c.etcPay);

    EXPECT_EQ(log.errors(), 0) << log.dump();
  }
}

TEST_F(PayTableLines, LinesAreRecordedInOrderAndListsEmptiedFirst) {
  PayTable::SetPayTable(900, 3, 5, 3);  // 11111 00000 22222
  const IntGrid window = {
      {4, 4, 4, 4, 1},
      {1, 1, 1, 2, 2},
      {W, W, W, W, W},
  };
  std::vector<WinLine> list = {WinLine(5, 5, 5, 5), WinLine(6, 6, 6, 6)};
  EXPECT_EQ(PayTable::CheckPayout(list, window), 13 + 44 + 205);
  ASSERT_EQ(list.size(), 3u);
  const int expected[3][3] = {{0, 3, 13}, {1, 4, 44}, {2, 5, 205}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].Line, expected[i][0]);
    EXPECT_EQ(list[i].SameCount, expected[i][1]);
    EXPECT_EQ(list[i].Dividend, expected[i][2]);
  }
  // One information line per win line, in line order.
  std::vector<std::string> infos;
  for (const auto& e : log.entries())
    if (e.text.find("PayLines.CheckPayout()::") != std::string::npos) infos.push_back(e.text);
  EXPECT_EQ(infos, (std::vector<std::string>{"PayLines.CheckPayout():: winLine=1, count=3",
                                             "PayLines.CheckPayout():: winLine=2, count=4",
                                             "PayLines.CheckPayout():: winLine=3, count=5"}));

  ReelSetInfo reelSet;
  EXPECT_EQ(PayTable::CheckPayout(reelSet, window), 57);
  EXPECT_EQ(reelSet.divided, 57);
  EXPECT_EQ(reelSet.winLineList.size(), 2u);

  std::vector<int> paylist;
  EXPECT_EQ(PayTable::CheckDivided(window, &paylist), 262);
  EXPECT_EQ(paylist, (std::vector<int>{1, 4, W}));

  // The dummy count reads no table: a symbol missing from it still counts.
  const IntGrid unknown = {{15, 15, 15, 0, 0}, {1, 1, 1, 2, 2}, {0, 1, 2, 3, 4}};
  EXPECT_EQ(PayTable::DummyCheckPayout(list, window), 3);
  EXPECT_EQ(PayTable::DummyCheckPayout(list, unknown), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Dividend, 1);
  EXPECT_EQ(list[1].Line, 1);
}

// The divided sum over many seeded windows and several shape tables: the list walk's pays, less
// its runs of wilds shorter than five reels, with each paying line's symbol in line order.
// CheckDivided's sum by its rule from the list walk: each listed line's pay, less runs of wilds
// shorter than five; the paying lines' symbols into `symbols`.
int DividedByTheListWalk(const IntGrid& window, const IntGrid& shapes, std::vector<int>& symbols) {
  std::vector<WinLine> list;
  PayTable::CheckPayout(list, window);
  int expected = 0;
  symbols.clear();
  for (const WinLine& line : list) {
    int symbol = W;
    for (int c = 0; c < line.SameCount && symbol == W; ++c) symbol = window(shapes(line.Line, c), c);
    if (symbol == W && line.SameCount < 5) continue;
    expected += line.Dividend;
    symbols.push_back(symbol);
  }
  return expected;
}

TEST_F(PayTableLines, DividedSumIsTheListWalkLessShortRunsOfWilds) {
  PayTable::SetPayTable(900, 3, 5, 1);
  const struct Shapes {
    const char* name;
    int rows;
    int reels;
    int lines;  // 0: every way through the window
    int windows;
  } tables[] = {
      {"30 lines on 3 x 5", 3, 5, 30, 3'000}, {"50 lines on 4 x 5", 4, 5, 50, 3'000},
      {"9 lines on 3 x 3", 3, 3, 9, 3'000},   {"3 lines on 3 x 4", 3, 4, 3, 3'000},
      {"every way on 3 x 5", 3, 5, 0, 200},
  };
  // Few symbols, so that runs are common; wilds, a symbol above the wild and blanks among them.
  const int alphabet[] = {1, 4, 7, W, W, 21, -1};
  plat::Mt19937Source draws(17);
  for (const Shapes& t : tables) {
    SCOPED_TRACE(t.name);
    if (t.lines == 0)
      PayTable::SetAllLinePayLines(t.rows, t.reels);
    else
      PayTable::payLines = PayTable::GetPayLines(t.rows, t.reels, t.lines, false);
    ASSERT_NE(PayTable::payLines, nullptr);
    const IntGrid& shapes = *PayTable::payLines;
    int paid = 0;
    int wildsPaid = 0;
    for (int k = 0; k < t.windows; ++k) {
      IntGrid window(t.rows, t.reels);
      const int kinds = 3 + k % 5;
      for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.reels; ++c) window(r, c) = alphabet[draws.RangeInt(0, kinds)];
      if (k % 40 == 0)
        for (int c = 0; c < t.reels; ++c) window(0, c) = W;
      std::vector<int> symbols;
      const int expected = DividedByTheListWalk(window, shapes, symbols);
      wildsPaid += static_cast<int>(std::count(symbols.begin(), symbols.end(), W));
      std::vector<int> paylist = {99};
      ASSERT_EQ(PayTable::CheckDivided(window, &paylist), expected) << "window " << k;
      ASSERT_EQ(paylist, symbols) << "window " << k;
      ASSERT_EQ(PayTable::CheckDivided(window, nullptr), expected) << "window " << k;
      paid += expected > 0;
      ASSERT_EQ(log.errors(), 0) << log.dump();
      log.clear();
    }
    EXPECT_GT(paid, t.windows / 10);
    if (t.reels == 5) {
      EXPECT_GT(wildsPaid, 0);
    }
  }
}

// Windows of seven symbols drawn at random, as a generator draws its losing windows: most show
// no symbol on each of the first three reels, and no line can reach a run of three; the rest
// (some with a wild or a symbol above it) pay as the list walk says.
TEST_F(PayTableLines, DividedOfRandomWindowsIsTheListWalks) {
  PayTable::SetPayTable(900, 3, 5, 1);
  const struct Shapes {
    const char* name;
    int rows;
    int lines;
  } tables[] = {{"30 lines on 3 x 5", 3, 30}, {"50 lines on 4 x 5", 4, 50}};
  plat::Mt19937Source draws(23);
  for (const Shapes& t : tables) {
    SCOPED_TRACE(t.name);
    PayTable::payLines = PayTable::GetPayLines(t.rows, 5, t.lines, false);
    ASSERT_NE(PayTable::payLines, nullptr);
    int paid = 0;
    for (int k = 0; k < 5'000; ++k) {
      IntGrid window(t.rows, 5);
      for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < 5; ++c) window(r, c) = draws.RangeInt(0, 7);
      if (k % 10 == 0) window(draws.RangeInt(0, t.rows), draws.RangeInt(0, 5)) = k % 20 == 0 ? W : 21;
      std::vector<int> symbols;
      const int expected = DividedByTheListWalk(window, *PayTable::payLines, symbols);
      std::vector<int> paylist = {99};
      ASSERT_EQ(PayTable::CheckDivided(window, &paylist), expected) << "window " << k;
      ASSERT_EQ(paylist, symbols) << "window " << k;
      ASSERT_EQ(PayTable::CheckDivided(window, nullptr), expected) << "window " << k;
      paid += expected > 0;
    }
    EXPECT_GT(paid, 500);
    EXPECT_LT(paid, 4'500);
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(PayTableLines, AllWaysAsLinesPayARunOnEveryLineThroughIt) {
  PayTable::SetPayTable(900, 3, 5, 25);
  PayTable::SetAllLinePayLines(3, 5);
  struct Case {
    const char* name;
    IntGrid window;
    int pay;
    std::vector<int> lines;  // recorded line numbers, in order
  };
  // Only one cell per reel continues the 4 on reels 0 to 2 (rows 0, 1, 2: lines 45 .. 53).
  const std::vector<Case> cases = {
      {"run of three found on nine lines",
       {{4, 2, 5, 7, 1}, {0, 4, 6, 8, 2}, {1, 3, 4, 9, 3}},
       9 * 43,
       {45, 46, 47, 48, 49, 50, 51, 52, 53}},
      {"a wild on reel 3 makes three of them runs of four",
       {{4, 2, 5, W, 1}, {0, 4, 6, 8, 2}, {1, 3, 4, 9, 3}},
       3 * 44 + 6 * 43,
       {45, 46, 47, 48, 49, 50, 51, 52, 53}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReelSetInfo reelSet;
    EXPECT_EQ(PayTable::CheckPayout(reelSet, c.window), c.pay);
    std::vector<int> lines;
    for (const auto& w : reelSet.winLineList) lines.push_back(w.Line);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(PayTableLines, WaysEvaluatorFollowsEveryPath) {
  PayTable::SetPayTable(900, 3, 5, 25);
  struct Case {
    const char* name;
    IntGrid window;
    int pay;
    std::vector<std::array<int, 3>> records;  // symbol, count, pay
  };
  const std::vector<Case> cases = {
      // The path stops on reel 2 without pay where 5 and 6 meet it, and pays three 4s on each
      // cell of reel 3 that does not continue it.
      {"three of a kind",
       {{4, 2, 5, 7, 1}, {0, 4, 6, 8, 2}, {1, 3, 4, 9, 3}},
       3 * 43,
       {{4, 3, 43}, {4, 3, 43}, {4, 3, 43}}},
      {"a wild on reel 3 carries one path to four",
       {{4, 2, 5, W, 1}, {0, 4, 6, 8, 2}, {1, 3, 4, 9, 3}},
       3 * 44 + 2 * 43,
       {{4, 4, 44}, {4, 4, 44}, {4, 4, 44}, {4, 3, 43}, {4, 3, 43}}},
      {"a blank ends a path without pay", {{4, 4, 4, -1, 1}, {0, 0, 0, -1, 2}, {1, 2, 3, -1, 3}}, 0, {}},
      {"leading wild takes the symbol of reel 1",
       {{W, 6, 6, 6, 6}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}},
       65,
       {{6, 5, 65}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReelSetInfo reelSet;
    reelSet.divided = 5;
    EXPECT_EQ(PayTable::CheckAllLinePayout(reelSet, c.window), c.pay);
    EXPECT_EQ(reelSet.divided, 0);
    std::vector<std::array<int, 3>> records;
    for (const auto& w : reelSet.winLineList) records.push_back({w.Line, w.SameCount, w.Dividend});
    EXPECT_EQ(records, c.records);
  }
}

TEST_F(PayTableLines, SpecialSymbolScan) {
  struct Case {
    const char* name;
    IntGrid window;
    int freeSymbol, bonusSymbol, jackpotSymbol;
    int count;
    bool hasFree, hasBonus, hasJackpot;
    std::vector<bool> reels;
    std::array<int, 3> counters;  // added to 10, 20, 30
  };
  const std::vector<Case> cases = {
      {"free and jackpot, no bonus kind",
       {{21, 1, 23, 2, 1}, {3, 21, 4, 5, 6}, {7, 8, 9, 23, 0}},
       21,
       -1,
       23,
       4,
       true,
       false,
       true,
       {true, true, true, true, false},
       {12, 20, 32}},
      {"a blank counts as the kind passed as -1",
       {{21, -1, 2, 2, 1}, {3, 4, 4, 5, 6}, {7, 8, 9, 3, 0}},
       21,
       -1,
       23,
       2,
       true,
       true,
       false,
       {true, true, false, false, false},
       {11, 21, 30}},
      {"a cell of two kinds sets only the first",
       {{21, 1, 2, 2, 1}, {3, 4, 4, 5, 6}, {7, 8, 9, 3, 0}},
       21,
       22,
       21,
       1,
       true,
       false,
       false,
       {true, false, false, false, false},
       {11, 20, 30}},
      {"nothing special",
       {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
       21,
       22,
       23,
       0,
       false,
       false,
       false,
       {false, false, false, false, false},
       {10, 20, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReelSetInfo info;
    info.arrSpecialSymbol.assign(3, true);  // shorter than the window, left from an earlier spin
    info.HasFreeGameSymbol = info.HasBonusGameSymbol = info.HasJackpotSymbol = true;
    EXPECT_EQ(PayTable::CheckAllSpecialSymbol(c.window, info, c.freeSymbol, c.bonusSymbol, c.jackpotSymbol), c.count);
    EXPECT_EQ(info.HasFreeGameSymbol, c.hasFree);
    EXPECT_EQ(info.HasBonusGameSymbol, c.hasBonus);
    EXPECT_EQ(info.HasJackpotSymbol, c.hasJackpot);
    EXPECT_EQ(info.arrSpecialSymbol, c.reels);

    std::array<int, 3> counters = {10, 20, 30};
    EXPECT_EQ(PayTable::CheckAllSpecialSymbol(c.window, info, c.freeSymbol, c.bonusSymbol, c.jackpotSymbol, counters[0],
                                              counters[1], counters[2]),
              c.count);
    EXPECT_EQ(counters, c.counters);
  }

  const IntGrid window = {{1, 21}, {2, 3}};
  EXPECT_TRUE(PayTable::CheckReelSpecialSymbol(window, 21, 1));
  EXPECT_FALSE(PayTable::CheckReelSpecialSymbol(window, 21, 0));
  EXPECT_FALSE(PayTable::CheckReelSpecialSymbol(window, 21, 2));  // outside the window
}

TEST_F(PayTableLines, BadShapesMissingPaysAndNoShapesPayNothing) {
  PayTable::SetPayTable(900, 3, 5, 25);
  const IntGrid window = MiddleRow({4, 4, 4, 4, 4});
  std::vector<WinLine> list;
  ReelSetInfo reelSet;

  // Four-row shapes over a three-row window.
  PayTable::payLines = &PayTable::payLines40;
  log.clear();
  EXPECT_EQ(PayTable::CheckPayout(list, window), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(PayTable::CheckPayout(reelSet, window), 0);
  EXPECT_EQ(PayTable::CheckEtcPayout(reelSet, window, {7}, 2), 0);
  EXPECT_EQ(PayTable::CheckDivided(window, nullptr), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "reads row 3 on reel 0 of a window with 3 rows"), 4) << log.dump();

  // A window wider than the shapes.
  PayTable::payLines = &PayTable::payLines3;
  log.clear();
  EXPECT_EQ(PayTable::CheckPayout(reelSet, window), 0);
  EXPECT_TRUE(log.contains("the pay lines cover 3 reels but the window has 5")) << log.dump();

  // A symbol the table lacks: logged once per key, and the line is not recorded.
  PayTable::payLines = &PayTable::payLines1s;
  log.clear();
  const IntGrid unknown = MiddleRow({15, 15, 15, 15, 0});
  EXPECT_EQ(PayTable::CheckPayout(list, unknown), 0);
  EXPECT_EQ(PayTable::CheckPayout(reelSet, unknown), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Slot_Win_Info/SymbolWin_Info900 has no pay for key 15_4"), 1)
      << log.dump();

  // No shapes selected.
  PayTable::payLines = nullptr;
  EXPECT_EQ(PayTable::CheckPayout(list, window), 0);
  EXPECT_EQ(PayTable::CheckAllLinePayout(reelSet, window), 45);  // ways need no lines
}

}  // namespace
