// Machine 004's outcome draw on scripted and seeded result streams: what every category value
// gives, its boundaries, the row order, the ranges it asks, what the rows show, the jackpot and
// bonus rules, and the pay table's checks.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "S004Draw.h"
#include "S004Game.h"
#include "plat/random.h"

namespace {

using s004::DrawResult;
using s004::RowOutcome;
using s004::SpinRecord;

std::string TableText() {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Json/Slot_Win_Info/SymbolWin_Info4.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const s004::PayInfos& Pays() {
  static const s004::PayInfos pays = [] {
    s004::PayInfos p;
    std::string why;
    EXPECT_TRUE(s004::ParsePayInfo(TableText(), p, why)) << why;
    return p;
  }();
  return pays;
}

// Each drawn row's share of 10,000 winning rows, times 420 so that rows 6 to 12 (500/7 each) are
// whole numbers.
int Share420(int row) {
  if (row == 0) return 4'500 * 420;
  if (row == 1) return 2'500 * 420;
  if (row <= 5) return 250 * 420;
  if (row <= 12) return 500 * 60;
  if (row == 13) return 450 * 420;
  if (row == 14) return 400 * 420;
  if (row <= 18) return 75 * 420;
  return 50 * 420;
}

// 420 x W, W the share-weighted pay of rows 0 to 20.
int64_t W420() {
  int64_t w = 0;
  for (int k = 0; k < s004::kDrawnRows; ++k)
    w += static_cast<int64_t>(Share420(k)) * Pays()[static_cast<size_t>(k)].dividend;
  return w;
}

// The row choices drawn right after the category roll f, each with its weight in 420ths: the
// even chance of 9-9-9-9 and 9-6-5-0, the pattern or pay row draw and the pattern, and the pay row
// within its category.
std::vector<std::pair<std::vector<int>, int>> Choices(int f, bool bonusOpen) {
  if (f == 0 && bonusOpen) return {{{}, 420}};
  if (f <= 4 && bonusOpen) return {{{}, 420}};
  if (f <= 19) return {{{0}, 210}, {{1}, 210}};
  if (f <= 149) return {{{}, 420}};
  if (f <= 349) {
    std::vector<std::pair<std::vector<int>, int>> c;
    for (int x = 0; x < 10; ++x) {
      if (x < 5)
        for (int g = 0; g < 3; ++g) c.push_back({{x, g}, 14});
      else
        for (int k = 0; k < 2; ++k) c.push_back({{x, k}, 21});
    }
    return c;
  }
  const auto even = [](int n) {
    std::vector<std::pair<std::vector<int>, int>> c;
    for (int k = 0; k < n; ++k) c.push_back({{k}, 420 / n});
    return c;
  };
  if (f <= 649) return even(4);
  if (f <= 1'499) return {{{}, 420}};
  if (f <= 1'999) return even(7);
  if (f <= 2'999) return even(4);
  return {{{}, 420}};
}

// A scripted source that answers the given draws first and the seeded fallback after them.
plat::ScriptedSource Script(std::initializer_list<int> first, uint32_t seed = 7) {
  plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, seed);
  s.PushInts(first);
  return s;
}

bool InAnyTop(int c) { return c >= 7 && c <= 9; }

// The row shows exactly the pay row's combination from `start` and nothing longer from reel 0.
::testing::AssertionResult ShowsExactly(const std::array<int, 4>& cells, const s004::PayInfo& pay, int start) {
  const auto fail = [&](const char* why) {
    return ::testing::AssertionFailure() << why << ": " << cells[0] << cells[1] << cells[2] << cells[3] << " for "
                                         << pay.index << "_" << pay.sameCount << " from reel " << start;
  };
  if (pay.index == 0) {
    int zeros = 0;
    for (int c : cells) zeros += c == 0;
    if (zeros != pay.sameCount) return fail("the 0s are not the count");
    return start == s004::kReels ? ::testing::AssertionSuccess() : fail("scattered 0s start at reel 4");
  }
  for (int c : cells)
    if (c == 0) return fail("a 0 in a row that pays another symbol");
  const auto in = [&](int reel) {
    const int c = cells[static_cast<size_t>(reel)];
    return pay.index == s004::kAnyTop ? InAnyTop(c) && (reel != 2 || c == 9) : c == pay.index;
  };
  if (start == 1) {
    if (pay.sameCount != 3) return fail("only three of a kind start at reel 1");
    if (in(0)) return fail("reel 0 continues the combination");
    if (!in(1) || !in(2) || !in(3)) return fail("reels 1 to 3 are not the combination");
    return ::testing::AssertionSuccess();
  }
  if (start != 0) return fail("a start reel other than 0, 1 or 4");
  for (int reel = 0; reel < pay.sameCount; ++reel)
    if (!in(reel)) return fail("the combination is broken");
  if (pay.sameCount < 4 && in(pay.sameCount)) return fail("a longer run than the count");
  // 10 shows 7s and 8s around a 9 on reel 2: it never also shows three of one symbol.
  if (pay.index == s004::kAnyTop && cells[0] == cells[1] && cells[1] == cells[2]) return fail("three of one symbol");
  return ::testing::AssertionSuccess();
}

// A losing played row: no 0, and reels 0 and 1, like 2 and 3, of different groups.
bool Loses(const std::array<int, 4>& cells) {
  for (int c : cells)
    if (c < 1 || c > 9) return false;
  return (cells[0] <= 3) != (cells[1] <= 3) && (cells[2] <= 3) != (cells[3] <= 3);
}

TEST(S004PayTable, TheShippedRowsHoldTheStatedPaysAndKeepTheReturnInItsBand) {
  ASSERT_EQ(Pays().size(), 24u);
  const int64_t w420 = W420();
  EXPECT_EQ(w420, 59'700 * 420);  // the resources README states W = 59,700
  EXPECT_GE(w420, 56'545 * 420);
  EXPECT_LE(w420, 60'351 * 420);
  // Row 0, the most frequent, pays least.
  for (int k = 1; k < s004::kDrawnRows; ++k) EXPECT_LT(Pays()[0].dividend, Pays()[static_cast<size_t>(k)].dividend);
  // What the live pay table shows for four 7s, 8s and 9s is what the fixed outcomes pay.
  EXPECT_EQ(Pays()[21], (s004::PayInfo{7, 4, s004::kSevensDividend}));
  EXPECT_EQ(Pays()[22], (s004::PayInfo{8, 4, s004::kEightsDividend}));
  EXPECT_EQ(Pays()[23], (s004::PayInfo{9, 4, s004::kHundredDividend}));
}

// Every category value with each of its row choices, on one played row: the dividend sums add up
// to 34,900 + W of 10,000 outside bonus games and 15,400 + W inside, and 37 1/3 (outside) or
// 33 1/3 (inside, 0-9-9-0 only) of them win a bonus.
TEST(S004Draw, EveryCategoryValueAddsUpToTheStatedDividendsAndBonuses) {
  for (const bool inBonus : {false, true}) {
    int64_t sum420 = 0;
    int64_t bonus420 = 0;
    for (int f = 0; f < 10'000; ++f)
      for (const auto& [choice, weight] : Choices(f, !inBonus)) {
        plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, static_cast<uint32_t>(f + 1));
        s.PushInts({0, f});
        for (int c : choice) s.PushInt(c);
        const DrawResult d =
            s004::Draw(SpinRecord{.lines = 1, .bonusGamesRunning = inBonus, .multiBonus = inBonus ? 1 : 0}, Pays(), s);
        ASSERT_EQ(s.remaining(), 0u) << "f " << f;
        for (size_t k = 0; k < 2 + choice.size(); ++k) ASSERT_TRUE(s.tape()[k].scripted) << "f " << f << " draw " << k;
        sum420 += static_cast<int64_t>(weight) * d.sum;
        bonus420 += d.bonusWon ? weight : 0;
      }
    const int64_t fixed = inBonus ? 15'400 : 34'900;
    EXPECT_EQ(sum420, fixed * 420 + W420()) << (inBonus ? "in bonus games" : "outside");
    EXPECT_EQ(bonus420, inBonus ? 14'000 : 15'680) << (inBonus ? "in bonus games" : "outside");
  }
}

TEST(S004Draw, CategoryBoundariesGiveTheirOutcomes) {
  const struct Case {
    int roll;
    int f;
    std::vector<int> choice;  // drawn after f
    RowOutcome outcome;
    int payRow;                // -1: a fixed outcome
    std::array<int, 4> cells;  // a fixed outcome's symbols
    int dividend;
  } cases[] = {
      {0, 0, {}, RowOutcome::Jackpot, -1, {9, 6, 5, 4}, 20'000},
      {0, 1, {8}, RowOutcome::BonusRow, -1, {0, 7, 8, 0}, 0},
      {0, 4, {9}, RowOutcome::BonusRow, -1, {0, 7, 9, 0}, 0},
      {0, 5, {0}, RowOutcome::Hundred, -1, {9, 9, 9, 9}, 100},
      {0, 19, {1}, RowOutcome::Hundred, -1, {9, 6, 5, 0}, 100},
      {0, 20, {}, RowOutcome::Eights, -1, {8, 8, 8, 8}, 80},
      {0, 49, {}, RowOutcome::Eights, -1, {8, 8, 8, 8}, 80},
      {0, 50, {}, RowOutcome::Sevens, -1, {7, 7, 7, 7}, 60},
      {0, 149, {}, RowOutcome::Sevens, -1, {7, 7, 7, 7}, 60},
      {0, 150, {0, 0}, RowOutcome::Pattern, -1, {0, 9, 9, 0}, 50},
      {0, 150, {4, 1}, RowOutcome::Pattern, -1, {9, 6, 6, 9}, 50},
      {0, 349, {4, 2}, RowOutcome::Pattern, -1, {0, 4, 4, 0}, 50},
      {0, 150, {5, 0}, RowOutcome::PayRow19, 19, {}, 0},
      {0, 349, {9, 1}, RowOutcome::PayRow19, 20, {}, 0},
      {0, 350, {0}, RowOutcome::PayRow15, 15, {}, 0},
      {0, 649, {3}, RowOutcome::PayRow15, 18, {}, 0},
      {0, 650, {}, RowOutcome::PayRow14, 14, {}, 0},
      {0, 1'049, {}, RowOutcome::PayRow14, 14, {}, 0},
      {0, 1'050, {}, RowOutcome::PayRow13, 13, {}, 0},
      {0, 1'499, {}, RowOutcome::PayRow13, 13, {}, 0},
      {0, 1'500, {0}, RowOutcome::PayRow6, 6, {}, 0},
      {0, 1'999, {6}, RowOutcome::PayRow6, 12, {}, 0},
      {0, 2'000, {0}, RowOutcome::PayRow2, 2, {}, 0},
      {0, 2'999, {3}, RowOutcome::PayRow2, 5, {}, 0},
      {0, 3'000, {}, RowOutcome::PayRow1, 1, {}, 0},
      {0, 5'499, {}, RowOutcome::PayRow1, 1, {}, 0},
      {0, 5'500, {}, RowOutcome::PayRow0, 0, {}, 0},
      {0, 9'999, {}, RowOutcome::PayRow0, 0, {}, 0},
      {99, 9'999, {}, RowOutcome::PayRow0, 0, {}, 0},
      {100, -1, {}, RowOutcome::Lose, -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "roll " << c.roll << " f " << c.f);
    plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, 11);
    s.PushInt(c.roll);
    if (c.f >= 0) s.PushInt(c.f);
    for (int v : c.choice) s.PushInt(v);
    const DrawResult d = s004::Draw(SpinRecord{.lines = 1}, Pays(), s);
    const std::array<int, 4>& middle = d.window[1];
    EXPECT_EQ(d.outcomes[0], c.outcome);
    if (c.outcome == RowOutcome::Lose) {
      EXPECT_TRUE(Loses(middle));
      EXPECT_EQ(d.winLineCount, 0);
      EXPECT_EQ(d.sum, 0);
      continue;
    }
    const bool appends = c.outcome != RowOutcome::Jackpot && c.outcome != RowOutcome::BonusRow;
    ASSERT_EQ(d.winLineCount, appends ? 1 : 0);
    if (c.payRow < 0) {
      EXPECT_EQ(middle, c.cells);
      EXPECT_EQ(d.sum, c.dividend);
      if (appends) {
        EXPECT_EQ(d.winLines[0].Line, 0);
        EXPECT_EQ(d.winLines[0].SameCount, 4);
        EXPECT_EQ(d.winLines[0].Dividend, c.dividend);
        EXPECT_EQ(d.winLines[0].StartIndex, 0);
      }
      continue;
    }
    const s004::PayInfo& pay = Pays()[static_cast<size_t>(c.payRow)];
    EXPECT_EQ(d.winLines[0].Line, 0);
    EXPECT_EQ(d.winLines[0].SameCount, pay.sameCount);
    EXPECT_EQ(d.winLines[0].Dividend, pay.dividend);
    EXPECT_EQ(d.sum, pay.dividend);
    EXPECT_TRUE(ShowsExactly(middle, pay, d.winLines[0].StartIndex));
  }
}

TEST(S004Draw, RowsAreDrawnInTheOrderTheLinesGive) {
  // Each played row wins something different: 8-8-8-8, 7-7-7-7, 9-9-9-9 in draw order.
  const std::vector<int> wins[] = {{}, {0, 20}, {0, 20, 0, 50}, {0, 20, 0, 50, 0, 5, 0}};
  const struct Case {
    int lines;
    std::vector<int> orderDraws;
    std::array<int, 3> rows;
    // clang-format off
  } cases[] = {
      {1, {}, {1, 0, 2}},
      {2, {0}, {0, 1, 2}},
      {2, {1}, {1, 0, 2}},
      {3, {0, 1, 2}, {0, 1, 2}},
      {3, {2, 0, 1}, {1, 0, 2}},  // 012 -> 210 -> 120 -> 102
      {3, {1, 2, 0}, {0, 2, 1}},  // 012 -> 102 -> 120 -> 021
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines");
    plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, 3);
    for (int v : c.orderDraws) s.PushInt(v);
    for (int v : wins[c.lines]) s.PushInt(v);
    const DrawResult d = s004::Draw(SpinRecord{.lines = c.lines}, Pays(), s);
    EXPECT_EQ(d.order, c.rows);
    const int dividends[3] = {80, 60, 100};
    ASSERT_EQ(d.winLineCount, c.lines);
    for (int i = 0; i < c.lines; ++i) {
      EXPECT_EQ(d.winLines[static_cast<size_t>(i)].Line, s004::LineOfRow(c.rows[static_cast<size_t>(i)]));
      EXPECT_EQ(d.winLines[static_cast<size_t>(i)].Dividend, dividends[i]);
    }
  }
}

TEST(S004Draw, TheTapeAsksEveryRangeWithBothEndsIncluded) {
  using Range = std::pair<double, double>;  // lo, hi exclusive as the source is asked
  const struct Case {
    const char* name;
    int lines;
    std::vector<int> draws;
    std::vector<Range> asked;
  } cases[] = {
      {"a losing row and two rows not played",
       1,
       {500, 2, 5, 7, 1, 0, 0, 0, 0, 0, 999, 9, 9, 9, 9},
       {{0, 1000},
        {1, 9},
        {4, 9},
        {1, 10},
        {1, 4},
        {0, 1000},
        {0, 10},
        {0, 10},
        {0, 10},
        {0, 10},
        {0, 1000},
        {0, 10},
        {0, 10},
        {0, 10},
        {0, 10}}},
      {"two lines", 2, {1}, {{0, 2}}},
      {"three lines", 3, {0, 0, 0}, {{0, 3}, {0, 3}, {0, 3}}},
      {"the bonus row and its multiplier", 1, {0, 3, 9, 29}, {{0, 1000}, {0, 10000}, {8, 10}, {0, 1000}}},
      {"the pattern or a pay row, then the pattern",
       1,
       {0, 200, 4, 0, 999},
       {{0, 1000}, {0, 10000}, {0, 10}, {0, 3}, {0, 1000}}},
      // Pay row 1 (three 1s): the reel order, the start reel, reel 0 of the other group and reels 1
      // to 3 the symbol.
      {"three of a kind from reel 1",
       1,
       {0, 4000, 0, 0, 0, 0, 1, 4},
       {{0, 1000}, {0, 10000}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 2}, {4, 9}}},
      // Pay row 0 (one 0): the 0 in the shuffled reel, then one of 1 to 3 and two of 4 to 8.
      {"one scattered 0",
       1,
       {0, 9000, 0, 0, 0, 0, 2, 5, 6},
       {{0, 1000}, {0, 10000}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {1, 4}, {4, 9}, {4, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, 5);
    for (int v : c.draws) s.PushInt(v);
    const DrawResult d = s004::Draw(SpinRecord{.lines = c.lines}, Pays(), s);
    (void)d;
    ASSERT_GE(s.tape().size(), c.asked.size());
    for (size_t k = 0; k < c.asked.size(); ++k) {
      EXPECT_EQ(Range(s.tape()[k].lo, s.tape()[k].hi), c.asked[k]) << "draw " << k;
      EXPECT_TRUE(s.tape()[k].scripted) << "draw " << k;
    }
  }
}

TEST(S004Draw, ScriptedRowsShowTheirDrawnSymbols) {
  // One 0 (pay row 0): the reel order 0123 -> 2103 -> 1203 -> 0213 -> 3210 puts the 0 on reel 3,
  // the one of 1 to 3 on reel 2 and the two of 4 to 8 on reels 1 and 0. The rows not played show
  // what was drawn for them, 0s and runs included.
  plat::ScriptedSource s = Script({0, 9000, 2, 0, 0, 0, 3, 5, 6,  //
                                   0, 0, 0, 0, 0, 5, 7, 7, 7, 7});
  const DrawResult d = s004::Draw(SpinRecord{.lines = 1}, Pays(), s);
  EXPECT_EQ(d.window[1], (std::array<int, 4>{6, 5, 3, 0}));
  EXPECT_EQ(d.window[0], (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(d.window[2], (std::array<int, 4>{7, 7, 7, 7}));
  ASSERT_EQ(d.winLineCount, 1);
  EXPECT_EQ(d.winLines[0].StartIndex, s004::kReels);
  EXPECT_EQ(d.sum, Pays()[0].dividend);
}

TEST(S004Draw, RowsShowExactlyTheirOutcomeOverManySeeds) {
  int checkedPays = 0, checkedLosses = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    plat::Mt19937Source results(seed);
    for (int spin = 0; spin < 5'000; ++spin) {
      const int lines = 1 + spin % 3;
      const DrawResult d = s004::Draw(SpinRecord{.lines = lines}, Pays(), results);
      int sum = d.jackpot ? s004::kJackpotDividend : 0;
      for (int i = 0; i < d.winLineCount; ++i) sum += d.winLines[static_cast<size_t>(i)].Dividend;
      ASSERT_EQ(d.sum, sum);
      ASSERT_EQ(d.divided, d.sum);
      for (int i = 0; i < s004::kRows; ++i) {
        const int row = d.order[static_cast<size_t>(i)];
        const auto& cells = d.window[static_cast<size_t>(row)];
        const RowOutcome o = d.outcomes[static_cast<size_t>(s004::LineOfRow(row))];
        for (int c : cells) ASSERT_TRUE(c >= 0 && c <= 9);
        if (i >= lines) {
          ASSERT_EQ(o, RowOutcome::Lose);
          continue;
        }
        if (o == RowOutcome::Lose) {
          ASSERT_TRUE(Loses(cells)) << cells[0] << cells[1] << cells[2] << cells[3];
          ++checkedLosses;
        }
        if (o >= RowOutcome::PayRow19) {
          const WinLine* w = nullptr;
          for (int k = 0; k < d.winLineCount; ++k)
            if (d.winLines[static_cast<size_t>(k)].Line == s004::LineOfRow(row))
              w = &d.winLines[static_cast<size_t>(k)];
          ASSERT_NE(w, nullptr);
          const s004::PayInfo* pay = nullptr;
          for (int k = 0; k < s004::kDrawnRows; ++k) {
            const s004::PayInfo& p = Pays()[static_cast<size_t>(k)];
            if (p.sameCount == w->SameCount && p.dividend == w->Dividend && (p.index == 0) == (w->StartIndex == 4))
              if (ShowsExactly(cells, p, w->StartIndex)) pay = &p;
          }
          ASSERT_NE(pay, nullptr) << cells[0] << cells[1] << cells[2] << cells[3] << " pays " << w->Dividend;
          ++checkedPays;
        }
      }
    }
  }
  EXPECT_GT(checkedPays, 30'000);
  EXPECT_GT(checkedLosses, 300'000);
}

// The jackpot and bonus rules, each a spin on a scripted stream.
TEST(S004Draw, JackpotAndBonusRules) {
  const struct Case {
    const char* name;
    SpinRecord spin;
    std::vector<int> draws;
    std::array<RowOutcome, 3> outcomes;  // by line
    int sum;
    int divided;
    bool jackpot;
    bool bonusWon;
  } cases[] = {
      // Three lines in order 0, 1, 2 (lines 1, 0, 2), every row f = 0.
      {"the jackpot comes once; f = 0 after it gives the bonus row, then 100",
       {.lines = 3},
       {0, 1, 2, 0, 0, 0, 0, 8, 999, 0, 0, 0},
       {RowOutcome::BonusRow, RowOutcome::Jackpot, RowOutcome::Hundred},
       20'100,
       20'100,
       true,
       true},
      {"a bonus row, then f = 1 gives 100",
       {.lines = 2},
       {1, 0, 3, 9, 0, 0, 1, 0},
       {RowOutcome::BonusRow, RowOutcome::Hundred, RowOutcome::Lose},
       100,
       100,
       false,
       true},
      {"in bonus games f = 0 gives 100",
       {.lines = 1, .bonusGamesRunning = true, .multiBonus = 2},
       {0, 0, 0},
       {RowOutcome::Hundred, RowOutcome::Lose, RowOutcome::Lose},
       100,
       200,
       false,
       false},
      {"in bonus games f = 4 gives 100",
       {.lines = 1, .bonusGamesRunning = true, .multiBonus = 2},
       {0, 4, 1},
       {RowOutcome::Hundred, RowOutcome::Lose, RowOutcome::Lose},
       100,
       200,
       false,
       false},
      {"a bonus game pays its sum times the multiplier: 130 x 7",
       {.lines = 3, .bonusGamesRunning = true, .multiBonus = 7},
       {1, 1, 2, 0, 20, 0, 150, 0, 2, 500},
       {RowOutcome::Eights, RowOutcome::Pattern, RowOutcome::Lose},
       130,
       910,
       false,
       false},
      {"0-9-9-0 in bonus games draws the multiplier afresh and multiplies its own spin",
       {.lines = 1, .bonusGamesRunning = true, .multiBonus = 2},
       {0, 150, 0, 0, 0},
       {RowOutcome::Pattern, RowOutcome::Lose, RowOutcome::Lose},
       50,
       500,
       false,
       true},
      {"0-9-9-0 after a bonus row redraws the multiplier",
       {.lines = 2},
       {0, 0, 2, 8, 29, 0, 150, 0, 0, 549},
       {RowOutcome::Pattern, RowOutcome::BonusRow, RowOutcome::Lose},
       50,
       50,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, 9);
    for (int v : c.draws) s.PushInt(v);
    const DrawResult d = s004::Draw(c.spin, Pays(), s);
    for (size_t k = 0; k < c.draws.size(); ++k) ASSERT_TRUE(s.tape()[k].scripted) << "draw " << k;
    EXPECT_EQ(d.outcomes, c.outcomes);
    EXPECT_EQ(d.sum, c.sum);
    EXPECT_EQ(d.divided, c.divided);
    EXPECT_EQ(d.jackpot, c.jackpot);
    EXPECT_EQ(d.bonusWon, c.bonusWon);
  }
}

TEST(S004Draw, TheMultiplierAndTheLinesOfTheJackpotAndBonusRows) {
  // Rows 0, 1 in order: the jackpot on row 0 (line 1), the bonus row on row 1 (line 0), m = 249 (5).
  plat::ScriptedSource s = Script({0, 0, 0, 0, 3, 9, 249});
  const DrawResult d = s004::Draw(SpinRecord{.lines = 2, .multiBonus = 1}, Pays(), s);
  EXPECT_EQ(d.jackpotLine, 1);
  EXPECT_EQ(d.bonusLine, 0);
  EXPECT_EQ(d.multiBonus, 5);
  EXPECT_EQ(d.winLineCount, 0);
  EXPECT_EQ(d.window[0], (std::array<int, 4>{9, 6, 5, 4}));
  EXPECT_EQ(d.window[1], (std::array<int, 4>{0, 7, 9, 0}));
  // Multiplier draws at the edges of their chances.
  const std::pair<int, int> multis[] = {{0, 10},  {29, 10}, {30, 7},  {99, 7},  {100, 5},
                                        {249, 5}, {250, 3}, {549, 3}, {550, 2}, {999, 2}};
  for (const auto& [m, multi] : multis) {
    plat::ScriptedSource one = Script({m});
    EXPECT_EQ(s004::DrawMultiBonus(one), multi) << m;
  }
  // A spin without a jackpot or bonus row leaves the lines unwritten and the multiplier as it was.
  plat::ScriptedSource lose = Script({500});
  const DrawResult l = s004::Draw(SpinRecord{.lines = 1, .multiBonus = 3}, Pays(), lose);
  EXPECT_EQ(l.jackpotLine, -1);
  EXPECT_EQ(l.bonusLine, -1);
  EXPECT_EQ(l.multiBonus, 3);
}

TEST(S004PayTable, BadTablesAreRefusedNamingTheTableAndTheRowOrKey) {
  // The shipped rows, then one changed or removed.
  const auto rows = [](const std::function<void(std::vector<std::string>&)>& change) {
    std::vector<std::string> r;
    for (const s004::PayInfo& p : Pays())
      r.push_back("{\"SI\": " + std::to_string(p.index) + ", \"WL\": " + std::to_string(p.sameCount) +
                  ", \"WP\": " + std::to_string(p.dividend) + "}");
    change(r);
    std::string text = "[";
    for (size_t i = 0; i < r.size(); ++i) text += (i ? ", " : "") + r[i];
    return text + "]";
  };
  const struct Case {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"23 rows", rows([](auto& r) { r.pop_back(); }),
       "Json/Slot_Win_Info/SymbolWin_Info4 holds 23 pay rows; the machine needs at least 24"},
      {"a key listed twice", rows([](auto& r) { r[23] = R"({"SI": 1, "WL": 3, "WP": 9})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 row 23: key 1_3 is listed again"},
      {"a key missing", rows([](auto& r) { r[23] = R"({"SI": 9, "WL": 5, "WP": 100})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 has no row for key 9_4"},
      {"a drawn row of two 5s", rows([](auto& r) { r[6] = R"({"SI": 5, "WL": 2, "WP": 10})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 row 6: key 5_2 cannot be drawn"},
      {"a drawn row of symbol 11", rows([](auto& r) { r[6] = R"({"SI": 11, "WL": 3, "WP": 10})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 row 6: key 11_3 cannot be drawn"},
      {"a pay that is text", rows([](auto& r) { r[2] = R"({"SI": 2, "WL": 3, "WP": "5"})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 row 2: field 'WP' is \"5\""},
      {"a row without a count", rows([](auto& r) { r[2] = R"({"SI": 2, "WP": 5})"; }),
       "Json/Slot_Win_Info/SymbolWin_Info4 row 2: field 'WL' is missing"},
      {"not an array", R"({"SI": 1})", "Json/Slot_Win_Info/SymbolWin_Info4: expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s004::PayInfos pays = {{1, 3, 4}};
    std::string why;
    EXPECT_FALSE(s004::ParsePayInfo(c.text, pays, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(pays.size(), 1u) << "a refused table changes nothing";
  }
  s004::PayInfos pays;
  std::string why;
  EXPECT_TRUE(s004::ParsePayInfo(rows([](auto&) {}), pays, why)) << why;
  EXPECT_EQ(pays, Pays());
}

TEST(S004Draw, AnArmedWinMakesTheFirstPlayedRowPayWithTheSameDraws) {
  const struct Case {
    std::initializer_list<int> draws;
    RowOutcome outcome;
  } cases[] = {
      {{500, 20}, RowOutcome::Eights},     // a losing roll wins
      {{500, 3, 0}, RowOutcome::Hundred},  // the bonus row, which pays nothing, gives 9-9-9-9
      {{0, 0}, RowOutcome::Jackpot},
  };
  for (const Case& c : cases) {
    plat::ScriptedSource s = Script(c.draws);
    const DrawResult d = s004::Draw(SpinRecord{.lines = 1, .multiBonus = 1, .forceWin = true}, Pays(), s);
    EXPECT_EQ(d.outcomes[0], c.outcome) << *c.draws.begin();
    EXPECT_GT(d.sum, 0);
    EXPECT_FALSE(d.bonusWon);
    for (size_t k = 0; k < c.draws.size(); ++k) EXPECT_TRUE(s.tape()[k].scripted);
  }
  // Unarmed, the same losing roll loses.
  plat::ScriptedSource lose = Script({500});
  EXPECT_EQ(s004::Draw(SpinRecord{.lines = 1, .multiBonus = 1}, Pays(), lose).sum, 0);
}

// The full pay table's picture says what the draw pays: every pay written as "x" and its multiple
// of the line bet (never a count beside a pay), the fixed rows at the draw's dividends, each
// symbol's three and four of a kind and the pearls' one to four at the pay table's rows, and the
// jackpot row at its fixed dividend.
TEST(S004PayTablePicture, WritesEveryPayAsTheDrawPaysIt) {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Art/004/paytable.svg");
  std::ostringstream read;
  read << in.rdbuf();
  const std::string svg = read.str();
  std::vector<std::string> texts;
  const std::regex text("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1].str());
  ASSERT_FALSE(texts.empty());
  std::map<std::pair<int, int>, int> pay;
  for (const s004::PayInfo& p : Pays()) pay[{p.index, p.sameCount}] = p.dividend;
  // The texts that are a pay alone, in the order drawn: the fixed rows, then symbols 1 to 10.
  std::vector<std::string> expected;
  for (int d : {s004::kHundredDividend, s004::kEightsDividend, s004::kSevensDividend, s004::kPatternDividend})
    expected.push_back(fmt::format("x{}", d));
  for (int symbol = 1; symbol <= s004::kAnyTop; ++symbol)
    for (int count : {3, 4}) {
      ASSERT_TRUE(pay.count({symbol, count})) << symbol << " x " << count;
      expected.push_back(fmt::format("x{}", pay[{symbol, count}]));
    }
  std::vector<std::string> pays, pearls;
  const std::regex alone("x[0-9]+");
  const std::regex pearl("(ONE|TWO|THREE|FOUR) x[0-9]+");
  for (const std::string& t : texts) {
    if (std::regex_match(t, alone)) pays.push_back(t);
    if (std::regex_match(t, pearl)) pearls.push_back(t);
    EXPECT_FALSE(std::regex_match(t, std::regex("x[0-9]+ [0-9]+"))) << "a count beside a pay: " << t;
  }
  EXPECT_EQ(pays, expected);
  const char* words[] = {"ONE", "TWO", "THREE", "FOUR"};
  std::vector<std::string> expectedPearls;
  for (int n = 1; n <= 4; ++n) expectedPearls.push_back(fmt::format("{} x{}", words[n - 1], pay[{0, n}]));
  EXPECT_EQ(pearls, expectedPearls);
  std::string jackpot = std::to_string(s004::kJackpotDividend);
  for (size_t k = jackpot.size(); k > 3; k -= 3) jackpot.insert(k - 3, ",");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "JACKPOT x" + jackpot), texts.end())
      << "the jackpot row does not say it pays " << s004::kJackpotDividend << " line bets";
}

}  // namespace
