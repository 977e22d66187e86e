// Loading a machine's pay table, choosing its shapes, the built-in shape tables and all ways.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "pay_table_fixture.h"
#include "temp_dir.h"

namespace {

// Drives the static PayTable state through its loaders and checks what each call leaves behind:
// the pay map keyed by symbol and run length, the pointer to the chosen line shapes, the loaded
// machine number and the log. Each load reads JSON under the resource root set last with
// useResources, so a test that needs its own table writes it to a temporary directory first and
// then loads. The unchecked loads report faults in the log, while the checked load returns the
// fault as text and leaves the log to its caller. Further tests compare the built-in shape tables
// with their expected sizes and work the all-ways table out by example.
class PayTableLoad : public pay_test::PayTableFixture {
 protected:
  static constexpr int kLines = 25;
  // The checked load of machine 950's table over resources holding only `text` (none: nullopt),
  // with the log cleared first.
  std::string LoadChecked(const std::optional<std::string>& text, const PayTableRules& rules) {
    // Replacing the directory on each call starts a case from an empty resource root, so a table
    // written by the case before cannot be found in place of a missing one.
    dir_.emplace("pay-res");
    if (text) dir_->write("Json/Slot_Win_Info/SymbolWin_Info950.json", *text);
    // With no text nothing has been written, so this makes the Json folder exist and leaves the
    // table itself as the one thing missing. When the folder is already there the call does
    // nothing.
    std::filesystem::create_directories(dir_->path() / "Json");
    useResources(dir_->path());
    // Cleared after the resources are switched, so that the log counts made later cover the load
    // alone.
    log.clear();
    return PayTable::LoadCheckedPayTable(950, 3, 5, kLines, rules);
  }

 private:
  // Held by the fixture, not by LoadChecked, because the resources must outlive that call: a test
  // loads machine 950 again after it returns. It is optional so that each call can build a new
  // one.
  std::optional<plat::testing::TempDir> dir_;
};

// Writes one line as a digit per reel, leftmost reel first, so a line on row 1 of all five reels
// reads "11111". One character per reel holds only for row indexes 0 to 9.
std::string Row(const IntGrid& lines, int l) {
  std::string s;
  for (int i = 0; i < lines.cols(); ++i) s += static_cast<char>('0' + lines(l, i));
  return s;
}

// The machine number decides whether the table is read again, while the shapes follow the sizes of
// each call. The steps build on each other, so their order matters.
TEST_F(PayTableLoad, LoadsOncePerMachineAndFollowsTheShapeAskedFor) {
  PayTable::SetPayTable(900, 3, 5, 9);
  EXPECT_EQ(PayTable::currentSlotIndex, 900);
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines9);
  const auto& table = PayTable::GetDicPayTable();
  EXPECT_EQ(table.size(), 36u);
  // Keys are symbol, underscore, run length. The pays looked up here are ten times the symbol plus
  // the length, as in 4 * 10 + 4 = 44 and 20 * 10 + 5 = 205, so a swapped key or a misread row
  // shows up as a wrong number.
  EXPECT_EQ(table.at("4_4"), 44);
  EXPECT_EQ(table.at("20_5"), 205);
  EXPECT_EQ(table.at("7_2"), 72);

  // The same machine with another shape: the table stays, the shapes are those asked for.
  log.clear();
  PayTable::SetPayTable(900, 3, 5, 25);
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines25);
  EXPECT_EQ(PayTable::GetDicPayTable().size(), 36u);
  // A shape no table fits with the loaded number (a one-reel big reel) changes nothing.
  PayTable::SetPayTable(900, 3, 1, 25);
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines25);
  EXPECT_EQ(PayTable::currentSlotIndex, 900);
  // The log was last cleared before the 25-line load, so this covers both calls since then:
  // neither the reuse of the table nor the shape that fits nothing may warn.
  EXPECT_EQ(log.warnings(), 0) << log.dump();

  // Another machine with no line count keeps the shapes and replaces the table.
  PayTable::SetPayTable(901, 3, 5, 0);
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines25);
  // Comparing the whole map shows that none of machine 900's 36 entries remain beside the two of
  // machine 901.
  EXPECT_EQ(PayTable::GetDicPayTable(), (std::map<std::string, int>{{"1_3", 5}, {"1_4", 25}}));
  EXPECT_EQ(log.errors(), 0) << log.dump();

  // The table and shapes survive SetAllLinePayLines replacing the shapes.
  PayTable::SetAllLinePayLines(3, 5);
  EXPECT_EQ(PayTable::currentSlotIndex, 901);
  EXPECT_EQ(PayTable::GetDicPayTable().size(), 2u);
}

TEST_F(PayTableLoad, MissingTableIsLeftEmptyAndTriedAgainAtEachLoad) {
  PayTable::SetPayTable(900, 3, 5, 9);
  PayTable::SetPayTable(977, 3, 5, 25);
  EXPECT_EQ(
      log.count(plat::LogLevel::Warning, "PayTable.SetPayTable():: Not loaded or Not found the json. assetName=977"),
      1);
  // The 36 pays of machine 900 must go even though nothing replaces them, or machine 977 would be
  // paid from another machine's table. The shapes are still chosen, as the next check shows.
  EXPECT_TRUE(PayTable::GetDicPayTable().empty());
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines25);

  // Index -1 instead of 977 is what makes the next call try the file again; had the number been
  // recorded, the call would count as a repeat and be skipped.
  EXPECT_EQ(PayTable::currentSlotIndex, -1) << "nothing is loaded";
  PayTable::SetPayTable(977, 3, 5, 25);  // tried again, warned again
  // The log is not cleared between the two attempts, so the count of 2 is one warning from each.
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "Not loaded or Not found"), 2);

  // A shape no table fits leaves the machine without lines, and says so.
  PayTable::SetPayTable(900, 3, 5, 10);
  // Here 900 is not the loaded number, since the failed load left -1, so an unfit shape clears the
  // pointer. When 900 is already loaded, an unfit shape keeps the old lines, as the test above
  // checks.
  EXPECT_EQ(PayTable::payLines, nullptr);
  EXPECT_TRUE(log.contains("no pay lines fit reelRows=3, reelCols=5, payLines=10")) << log.dump();
  std::vector<WinLine> list;
  // With no lines set, the payout must come back as 0 without the null shape pointer being
  // followed.
  EXPECT_EQ(PayTable::CheckPayout(list, IntGrid(3, 5, 4)), 0);
}

TEST_F(PayTableLoad, MachinesSharingANumberKeepTheirOwnShapes) {
  plat::testing::TempDir res("pay-res");
  std::filesystem::copy(pay_test::FixtureDir(), res.path(), std::filesystem::copy_options::recursive);
  // Written after the fixtures are copied, so number 0 has exactly this one-row line table, while
  // the rest of the fixture resources stay available to the poker loader.
  res.write("Json/Slot_Win_Info/SymbolWin_Info0.json", R"([{"SI": 1, "WL": 3, "WP": 5}])");
  useResources(res.path());
  enum class Loader { Lines, Poker };
  struct Step {
    const char* name;
    Loader loader;
    int rows, reels, lines;
    const IntGrid* expected;
  };
  // Each step starts from the state the one before left, so the order is part of the test. The
  // one-reel step expects payLines9 because no shape fits and the number is already loaded. The
  // poker step must switch shapes although the number has not changed, and the last step must
  // switch back.
  const Step steps[] = {
      {"a nine-line machine", Loader::Lines, 3, 5, 9, &PayTable::payLines9},
      {"a thirty-line machine with the same number", Loader::Lines, 3, 5, 30, &PayTable::payLines30},
      {"the nine-line machine again", Loader::Lines, 3, 5, 9, &PayTable::payLines9},
      {"a one-reel big reel", Loader::Lines, 3, 1, 30, &PayTable::payLines9},
      {"the poker loader with the same number", Loader::Poker, 3, 5, 9, &PayTable::poker_payLines9},
      {"the thirty-line machine after it", Loader::Lines, 3, 5, 30, &PayTable::payLines30},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.loader == Loader::Lines)
      PayTable::SetPayTable(0, step.rows, step.reels, step.lines);
    else
      PayTable::PokerSetPayTable(0, step.rows, step.reels, step.lines);
    EXPECT_EQ(PayTable::payLines, step.expected);
    EXPECT_EQ(PayTable::currentSlotIndex, 0);
  }
  // The poker load came between two line loads of number 0, so an equal number alone must not
  // count as loaded: the line table has to be back with its single entry.
  EXPECT_EQ(PayTable::GetDicPayTable(), (std::map<std::string, int>{{"1_3", 5}})) << "the line table read again";
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

// The unchecked load keeps the good rows of a damaged table and logs an error for each bad one.
// Rows are counted from 0, so of two rows with key 1_3 the second is reported as row 1, and the
// first pay, 5, stays.
TEST_F(PayTableLoad, BadRowsAreNamedAndSkipped) {
  struct Case {
    const char* name;
    const char* text;
    std::map<std::string, int> table;
    std::vector<std::string> errors;  // each logged once
  };
  const std::vector<Case> cases = {
      {"a missing field",
       R"([{"SI": 1, "WL": 3, "WP": 5}, {"SI": 2, "WP": 7}])",
       {{"1_3", 5}},
       {"Json/Slot_Win_Info/SymbolWin_Info950 row 1: field 'WL' is missing"}},
      {"a pay written as text",
       R"([{"SI": 1, "WL": 3, "WP": "5"}, {"SI": 2, "WL": 3, "WP": 7}])",
       {{"2_3", 7}},
       {"SymbolWin_Info950 row 0: field 'WP'"}},
      {"a negative pay",
       R"([{"SI": 1, "WL": 3, "WP": -5}])",
       {},
       {"SymbolWin_Info950 row 0: field 'WP' is negative (-5)"}},
      {"a key listed twice keeps its first pay",
       R"([{"SI": 1, "WL": 3, "WP": 5}, {"SI": 1, "WL": 3, "WP": 9}])",
       {{"1_3", 5}},
       {"SymbolWin_Info950 row 1: key 1_3 is listed again; the first pay is kept"}},
      {"a row that is not an object", R"([7, {"SI": 1, "WL": 3, "WP": 5}])", {{"1_3", 5}}, {"SymbolWin_Info950 row 0"}},
      {"not an array", R"({"SI": 1})", {}, {"SymbolWin_Info950: expected an array of pay rows"}},
      {"not JSON", R"([{"SI": 1,)", {}, {"Json/Slot_Win_Info/SymbolWin_Info950"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::TempDir res("pay-res");
    res.write("Json/Slot_Win_Info/SymbolWin_Info950.json", c.text);
    useResources(res.path());
    log.clear();
    PayTable::SetPayTable(950, 3, 5, 9);
    EXPECT_EQ(PayTable::GetDicPayTable(), c.table);
    for (const auto& e : c.errors) EXPECT_EQ(log.count(plat::LogLevel::Error, e), 1) << e << "\n" << log.dump();
    // The loop above finds each expected error once; the equal total proves that nothing else was
    // logged as an error.
    EXPECT_EQ(log.errors(), static_cast<int>(c.errors.size())) << log.dump();
  }
}

// GetPayLines only looks a shape up. The poker flag overrides the sizes, even 0x0 with 0 lines,
// and a pairing without a table gives null: 3x4 has 3 lines but not 9. For 50 lines, three rows
// give payLines50_3, and four rows give payLines50_v2 unless the player's machine is 31.
TEST_F(PayTableLoad, ShapeSelection) {
  struct Case {
    int rows, reels, lines;
    bool poker;
    int machine;  // the player's current machine number
    const IntGrid* expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, true, 0, &PayTable::poker_payLines9},
      {3, 5, 25, true, 0, &PayTable::poker_payLines9},
      {3, 5, 1, false, 0, &PayTable::payLines1s},
      {3, 5, 3, false, 0, &PayTable::payLines3s},
      {3, 5, 9, false, 0, &PayTable::payLines9},
      {3, 5, 15, false, 0, &PayTable::payLines15},
      {3, 5, 20, false, 0, &PayTable::payLines20},
      {3, 5, 25, false, 0, &PayTable::payLines25},
      {3, 5, 30, false, 0, &PayTable::payLines30},
      {4, 5, 40, false, 0, &PayTable::payLines40},
      {3, 5, 50, false, 31, &PayTable::payLines50_3},
      {4, 5, 50, false, 0, &PayTable::payLines50_v2},
      {4, 5, 50, false, 31, &PayTable::payLines50},
      {3, 4, 3, false, 0, &PayTable::payLines3_3x4},
      {3, 3, 1, false, 0, &PayTable::payLines1},
      {3, 3, 3, false, 0, &PayTable::payLines3},
      {3, 3, 5, false, 0, &PayTable::payLines5},
      {3, 3, 9, false, 0, &PayTable::payLines9s},
      {3, 3, 25, false, 0, &PayTable::payLines25s},
      {3, 4, 9, false, 0, nullptr},
      {3, 5, 10, false, 0, nullptr},
      {3, 3, 15, false, 0, nullptr},
      {3, 6, 25, false, 0, nullptr},
  };
  MyInfo* me = DataManager::Instance()->myInfo.get();
  ASSERT_NE(me, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.reels << " " << c.lines << (c.poker ? " poker" : "")
                                    << " machine " << c.machine);
    // Set for each case because the 4x5 choice at 50 lines reads it; without this a case would
    // inherit the machine number of the one before.
    me->SlotIndex = c.machine;
    const IntGrid* before = PayTable::payLines;
    EXPECT_EQ(PayTable::GetPayLines(c.rows, c.reels, c.lines, c.poker), c.expected);
    EXPECT_EQ(PayTable::payLines, before);
  }
}

TEST(PayTableShapes, BuiltInTablesHaveTheirSizeRowsAndDistinctLines) {
  struct Case {
    const char* name;
    const IntGrid* table;
    // The field maxRow is the highest zero-based row a line touches, so 2 means a three-row window
    // and 3 a four-row one. The field distinct falls below lines when a shape occurs twice.
    int lines, reels, maxRow, distinct;
  };
  const std::vector<Case> cases = {
      {"payLines1", &PayTable::payLines1, 1, 3, 1, 1},
      {"payLines3", &PayTable::payLines3, 3, 3, 2, 3},
      {"payLines5", &PayTable::payLines5, 5, 3, 2, 5},
      {"payLines9s", &PayTable::payLines9s, 9, 3, 2, 9},
      {"payLines25s", &PayTable::payLines25s, 25, 3, 2, 25},
      {"payLines3_3x4", &PayTable::payLines3_3x4, 3, 4, 2, 3},
      {"payLines1s", &PayTable::payLines1s, 1, 5, 1, 1},
      {"payLines3s", &PayTable::payLines3s, 3, 5, 2, 3},
      {"payLines9", &PayTable::payLines9, 9, 5, 2, 9},
      {"poker_payLines9", &PayTable::poker_payLines9, 9, 5, 2, 9},
      {"payLines15", &PayTable::payLines15, 15, 5, 2, 15},
      {"payLines20", &PayTable::payLines20, 20, 5, 2, 20},
      {"payLines25", &PayTable::payLines25, 25, 5, 2, 25},
      {"payLines30", &PayTable::payLines30, 30, 5, 2, 30},
      {"payLines50_3", &PayTable::payLines50_3, 50, 5, 2, 50},
      {"payLines40", &PayTable::payLines40, 40, 5, 3, 40},
      {"payLines50", &PayTable::payLines50, 50, 5, 3, 50},
      {"payLines50_v2", &PayTable::payLines50_v2, 50, 5, 3, 49},  // lines 40 and 44 are the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IntGrid& t = *c.table;
    EXPECT_EQ(t.GetLength(0), c.lines);
    EXPECT_EQ(t.GetLength(1), c.reels);
    std::set<std::string> shapes;
    int maxRow = 0;
    for (int l = 0; l < t.rows(); ++l) {
      for (int i = 0; i < t.cols(); ++i) {
        // Needed beside the maximum, which starts at 0 and would not notice a negative row.
        EXPECT_GE(t(l, i), 0);
        maxRow = std::max(maxRow, t(l, i));
      }
      shapes.insert(Row(t, l));
    }
    // Equality checks two things: no line leaves its window, and at least one line reaches the
    // highest expected row.
    EXPECT_EQ(maxRow, c.maxRow);
    EXPECT_EQ(static_cast<int>(shapes.size()), c.distinct);
  }
  // The count of 49 only says that some shape repeats; this names the pair, as zero-based line
  // numbers.
  EXPECT_EQ(Row(PayTable::payLines50_v2, 40), Row(PayTable::payLines50_v2, 44));
}

TEST_F(PayTableLoad, AllWaysAsLines) {
  PayTable::SetPayTable(900, 3, 5, 25);
  PayTable::SetAllLinePayLines(3, 5);
  const IntGrid& ways = *PayTable::payLines;
  // Three rows on five reels give 3^5 = 243 ways. A line's number written in base 3 is its row on
  // each reel, leftmost reel first: 3 is 00010, and 121 = 81 + 27 + 9 + 3 + 1 is 11111.
  ASSERT_EQ(ways.GetLength(0), 243);
  ASSERT_EQ(ways.GetLength(1), 5);
  const std::vector<std::pair<int, std::string>> spots = {{0, "00000"}, {1, "00001"},   {2, "00002"},
                                                          {3, "00010"}, {121, "11111"}, {242, "22222"}};
  for (const auto& [line, rows] : spots) EXPECT_EQ(Row(ways, line), rows) << "line " << line;
  std::set<std::string> distinct;
  for (int l = 0; l < ways.rows(); ++l) distinct.insert(Row(ways, l));
  EXPECT_EQ(distinct.size(), 243u);
  EXPECT_EQ(PayTable::currentSlotIndex, 900);
  EXPECT_EQ(PayTable::GetDicPayTable().size(), 36u);

  PayTable::SetAllLinePayLines(2, 3);
  EXPECT_EQ(PayTable::payLines->GetLength(0), 8);
  EXPECT_EQ(Row(*PayTable::payLines, 5), "101");

  // Sizes that make no ways table leave the shapes alone.
  const IntGrid* before = PayTable::payLines;
  // Two reels, zero rows and negative rows are refused, and so is 10x10, whose 10^10 lines exceed
  // a 32-bit int. Each refusal logs one error.
  for (const auto& [rows, reels] : std::vector<std::pair<int, int>>{{3, 2}, {0, 5}, {-1, 5}, {10, 10}}) {
    log.clear();
    PayTable::SetAllLinePayLines(rows, reels);
    EXPECT_EQ(PayTable::payLines, before);
    EXPECT_EQ(log.count(plat::LogLevel::Error, "PayTable.SetAllLinePayLines()::"), 1) << rows << "x" << reels;
  }
}

// The checked load a machine opens by: one fault, naming the resource, the row and the field, for
// a table over the pay bound, a missing or empty one, a row lacking a field or holding a bad one,
// and a run the lines can reach but the table does not pay.
TEST_F(PayTableLoad, CheckedLoadRefusesATableAMachineCannotPlay) {
  // Hides the fixture's constant of the same name, which LoadChecked passes on. The two must stay
  // equal, or the bound worked out here would differ from the one the load applies.
  constexpr int kLines = 25;
  constexpr uint64_t kBet = 3400;
  const int bound = PayTable::MaxLinePay(kLines, kBet);
  // That is 2147483647 / 25 = 85899345. All 25 lines at this pay add up to 2147483625, and one
  // more per line would pass the int limit.
  EXPECT_EQ(bound, std::numeric_limits<int>::max() / kLines) << "the evaluators' int sum binds at this bet";
  // At a bet this high the chips type binds: 25 lines x 737 x 10^15 stays below 2^64, 738 would not.
  EXPECT_EQ(PayTable::MaxLinePay(kLines, 1'000'000'000'000'000), 737);

  // Symbols 0 and 1 pay runs of 3 to 5; the last row's pay is the case's.
  const PayTableRules rules{2, {}, 3, kBet};
  // Five sound rows come first, so the case's row has index 5, which is why the faults below say
  // "row 5". The text before it ends in a comma, so an empty last row would break the JSON.
  const auto table = [](const std::string& lastRow) {
    return R"([{"SI": 0, "WL": 3, "WP": 1}, {"SI": 0, "WL": 4, "WP": 2}, {"SI": 0, "WL": 5, "WP": 3},
               {"SI": 1, "WL": 3, "WP": 4}, {"SI": 1, "WL": 4, "WP": 5}, )" +
           lastRow + "]";
  };
  // Takes 64 bits so that values around the int limits can be passed without wrapping. The 2^64
  // case does not fit even here, so it splices its digits into the text of pay(0).
  const auto pay = [&](int64_t wp) { return table(fmt::format(R"({{"SI": 1, "WL": 5, "WP": {}}})", wp)); };
  const std::string res = "Json/Slot_Win_Info/SymbolWin_Info950";
  struct Case {
    std::string name;
    std::optional<std::string> text;  // nullopt: no resource
    std::vector<std::string> fault;   // empty: sound
  };
  // Most cases change one thing in the last row. The unpaid run uses symbol 7 there, which is
  // itself accepted, and so leaves 1_5 without a pay. A pay of 0 is sound: what counts is that the
  // key is listed.
  const std::vector<Case> cases = {
      {"WP 0", pay(0), {}},
      {"WP 1", pay(1), {}},
      {"WP at the bound", pay(bound), {}},
      {"WP one over the bound",
       pay(int64_t{bound} + 1),
       {res + " row 5: field 'WP' is " + std::to_string(bound + 1), fmt::format("outside 0 .. {}", bound)}},
      {"WP 2^31 - 1", pay(std::numeric_limits<int>::max()), {res + " row 5: field 'WP' is 2147483647"}},
      {"WP 2^64",
       pay(0).replace(pay(0).rfind("\"WP\": 0"), 7, "\"WP\": 18446744073709551616"),
       {res + " row 5: field 'WP'"}},
      {"WP negative", pay(-1), {res + " row 5: field 'WP' is -1"}},
      {"WP as text", table(R"({"SI": 1, "WL": 5, "WP": "7"})"), {res + " row 5: field 'WP' is \"7\", not an integer"}},
      {"WP fractional", table(R"({"SI": 1, "WL": 5, "WP": 7.5})"), {res + " row 5: field 'WP' is 7.5, not an integer"}},
      {"SI removed", table(R"({"WL": 5, "WP": 7})"), {res + " row 5: field 'SI' is missing"}},
      {"WL removed", table(R"({"SI": 1, "WP": 7})"), {res + " row 5: field 'WL' is missing"}},
      {"WP removed", table(R"({"SI": 1, "WL": 5})"), {res + " row 5: field 'WP' is missing"}},
      {"SI above the wild",
       table(R"({"SI": 21, "WL": 5, "WP": 7})"),
       {res + " row 5: field 'SI' is 21, outside 0 .. 20"}},
      {"WL 0", table(R"({"SI": 1, "WL": 0, "WP": 7})"), {res + " row 5: field 'WL' is 0"}},
      {"a row not an object", table("7"), {res + " row 5 is number, not an object"}},
      {"a key twice",
       table(R"({"SI": 1, "WL": 4, "WP": 7})"),
       {res + " row 5: fields 'SI' 1 and 'WL' 4 are listed again"}},
      {"a run the lines reach without a pay",
       table(R"({"SI": 7, "WL": 5, "WP": 7})"),
       {res + " has no pay for key 1_5 (fields 'SI' 1, 'WL' 5)"}},
      {"the table missing", std::nullopt, {"the pay table " + res + " is missing"}},
      {"an empty table", "[]", {res + " holds no pay rows"}},
      {"not an array", R"({"SI": 1})", {res + ": expected an array of pay rows, found object"}},
      {"not JSON", R"([{"SI": 1,)", {res + " is not JSON"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = LoadChecked(c.text, rules);
    EXPECT_EQ(log.errors() + log.warnings(), 0) << "the caller reports the fault\n" << log.dump();
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
      // Five fixed rows plus the case's own, which is kept even when it pays 0.
      EXPECT_EQ(PayTable::GetDicPayTable().size(), 6u);
      EXPECT_EQ(PayTable::currentSlotIndex, 950);
      continue;
    }
    for (const std::string& part : c.fault) EXPECT_NE(fault.find(part), std::string::npos) << part << "\n" << fault;
    EXPECT_TRUE(PayTable::GetDicPayTable().empty()) << "nothing of a refused table pays";
    // The machine's other reel sets load the number unchecked: they neither read it nor report it.
    PayTable::SetPayTable(950, 3, 5, kLines);
    // The refusal has to be remembered for number 950. An unchecked read of the same text could
    // keep the good rows and log the bad one, as the bad-row test shows, so an empty table and a
    // silent log mean it was not read again.
    EXPECT_TRUE(PayTable::GetDicPayTable().empty());
    EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
  }
}

// A machine that reads its table but pays nothing from it: any table of sound form opens it (an
// empty one too), a damaged one does not, and a missing one only where the machine allows none.
TEST_F(PayTableLoad, AFormOnlyCheckTakesAnySoundTableAndRefusesADamagedOne) {
  const std::string res = "Json/Slot_Win_Info/SymbolWin_Info950";
  struct Case {
    std::string name;
    std::optional<std::string> text;  // nullopt: no resource
    bool mayBeMissing;
    std::string fault;  // empty: opens
  };
  // Neither the runs covered nor the number of rows matters here, so "[]" opens, though the full
  // check refuses it. Permission to be missing does not extend to damage: "[{" is refused with the
  // flag set.
  const std::vector<Case> cases = {
      {"empty", "[]", false, ""},
      {"one row", R"([{"SI": 3, "WL": 2, "WP": 9}])", false, ""},
      {"missing where allowed", std::nullopt, true, ""},
      {"missing", std::nullopt, false, "the pay table " + res + " is missing"},
      {"not JSON where a missing one is allowed", "[{", true, res + " is not JSON"},
      {"a row of no fields", "[{}]", false, res + " row 0: field 'SI' is missing"},
      {"a key twice", R"([{"SI": 3, "WL": 2, "WP": 9}, {"SI": 3, "WL": 2, "WP": 1}])", false,
       res + " row 1: fields 'SI' 3 and 'WL' 2 are listed again"},
      {"a symbol past the wild", R"([{"SI": 21, "WL": 2, "WP": 9}])", false, res + " row 0: field 'SI' is 21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = LoadChecked(c.text, PayTableRules::FormOnly(c.mayBeMissing));
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
      // A missing table the machine allows logs the load's own warning.
      EXPECT_EQ(log.count(plat::LogLevel::Warning, "Not loaded or Not found the json. assetName=950"), c.text ? 0 : 1);
    } else {
      // Looks for a part of the message, so a case may give only the start of it, such as the
      // field and its value 21 without the allowed range.
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
      EXPECT_TRUE(PayTable::GetDicPayTable().empty()) << "nothing of a refused table is kept";
    }
  }
}

}  // namespace
