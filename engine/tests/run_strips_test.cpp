// The run-length strip reader every machine with strips uses: how runs are laid, and each damage
// of a table refused naming the resource, the reel and the field, with nothing kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/reels/RunStrips.h"

namespace {

// 21 is in the list while 9 is not, so a symbol is accepted for being listed, not for lying in a
// range. The damage cases below count on 9 and -1 staying out.
const std::vector<int> kSymbols{0, 1, 2, 3, 4, 5, 6, 7, 21};

// Five reels, each "SI": [1], "COUNT": [1], with reel `reel` (1-based) written as `text` instead.
std::string FiveReels(int reel, const std::string& text) {
  // The text is pasted in as it stands, without being parsed. A text holding two objects joined by
  // a comma therefore gives six reels, which is how the "a reel added" case is made.
  std::string out = "[";
  for (int r = 1; r <= 5; ++r)
    out += (r > 1 ? "," : "") + (r == reel ? text : std::string(R"({"SI":[1],"COUNT":[1]})"));
  return out + "]";
}

TEST(RunStrips, RunsAreLaidEndToEndSkippingRunsOfNoCellsAndTheRestIsSymbolZero) {
  std::string fault;
  // Reel 1: 3 x 5, a skipped run, 2 x 6; reel 2: a negative and a zero count skipped.
  const std::string table = R"([{"SI": [5, 7, 6], "COUNT": [3, 0, 2]}, {"SI": [1, 2, 3], "COUNT": [-4, 1, 0]},
                                {"SI": [1], "COUNT": [1]}, {"SI": [1], "COUNT": [1]}, {"SI": [1], "COUNT": [1]}])";
  // With 8 cells a reel, reel 1 lays 3 + 0 + 2 = 5 cells and leaves three at 0. Reel 2 lays one
  // cell: a count of -4 neither moves the position back nor damages the table.
  const auto strips = run_strips::Read(table, "T", 5, 8, kSymbols, fault);
  // ASSERT ends the test here on a refusal, because the lines below dereference the result.
  ASSERT_TRUE(strips) << fault;
  // A row of the grid is a reel and a column is a cell of its strip.
  ASSERT_EQ(strips->rows(), 5);
  ASSERT_EQ(strips->cols(), 8);
  EXPECT_EQ(*strips, (IntGrid{{5, 5, 5, 6, 6, 0, 0, 0},
                              {2, 0, 0, 0, 0, 0, 0, 0},
                              {1, 0, 0, 0, 0, 0, 0, 0},
                              {1, 0, 0, 0, 0, 0, 0, 0},
                              {1, 0, 0, 0, 0, 0, 0, 0}}));
  // A reel may fill its strip to the last cell.
  EXPECT_TRUE(run_strips::Read(FiveReels(3, R"({"SI":[21, 0],"COUNT":[7, 1]})"), "T", 5, 8, kSymbols, fault)) << fault;
}

// Each row is fed to the reader as a table for 5 reels of 8 cells. A row that breaks two rules
// also fixes which one is reported: with "SI" empty and "COUNT" missing, the empty "SI" is named.
TEST(RunStrips, EveryDamageIsRefusedNamingTheResourceTheReelAndTheField) {
  struct Case {
    const char* name;
    std::string text;
    // A part of the message, searched for anywhere in it, so wording around it may change.
    const char* expect;
  };
  // The number cases sit on type limits. 2^32 cut down to 32 bits would be 0, a listed symbol, so
  // the size must be checked before narrowing. 2147483647 does fit an int and so has to be caught
  // by the strip's length instead. Runs of 6 and 3 need 9 cells of 8, and the second run, index 1,
  // is the one blamed. A symbol is checked even when its run is skipped, as -1 with count 0 shows.
  const Case cases[] = {
      {"not JSON", R"([{"SI":[1],)", "not JSON"},
      {"not an array", R"({"SI":[1],"COUNT":[1]})", "expected an array of reels"},
      {"no reels", "[]", "0 reels, the machine has 5"},
      {"a reel missing", R"([{"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]},
                             {"SI":[1],"COUNT":[1]}])",
       "4 reels, the machine has 5"},
      {"a reel added", FiveReels(5, R"({"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]})"), "6 reels, the machine has 5"},
      {"a reel not an object", FiveReels(2, "[]"), "reel 2: expected an object"},
      {"both arrays empty", FiveReels(4, R"({"SI":[],"COUNT":[]})"), "reel 4: \"SI\" is empty"},
      {"COUNT empty", FiveReels(4, R"({"SI":[1],"COUNT":[]})"), "reel 4: \"COUNT\" is empty"},
      {"COUNT missing", FiveReels(1, R"({"SI":[]})"), "reel 1: \"SI\" is empty"},
      {"COUNT missing after runs", FiveReels(1, R"({"SI":[1]})"), "reel 1: \"COUNT\" is missing"},
      {"SI not an array", FiveReels(3, R"({"SI":1,"COUNT":[1]})"), "reel 3: \"SI\" is number, not an array"},
      {"lengths differ", FiveReels(2, R"({"SI":[1, 2],"COUNT":[1]})"), "reel 2: \"SI\" has 2 entries and \"COUNT\" 1"},
      {"not an integer", FiveReels(1, R"({"SI":[1.5],"COUNT":[1]})"), "reel 1: \"SI\"[0] is number, not an integer"},
      {"a text", FiveReels(1, R"({"SI":[1],"COUNT":["3"]})"), "reel 1: \"COUNT\"[0] is string, not an integer"},
      {"2^63 as a symbol", FiveReels(5, R"({"SI":[9223372036854775808],"COUNT":[1]})"),
       "reel 5: \"SI\"[0] is 9223372036854775808, which does not fit an int"},
      {"2^32 as a symbol", FiveReels(5, R"({"SI":[4294967296],"COUNT":[1]})"), "\"SI\"[0] is 4294967296"},
      {"-2^63 as a run", FiveReels(2, R"({"SI":[1],"COUNT":[-9223372036854775808]})"),
       "\"COUNT\"[0] is -9223372036854775808"},
      {"a symbol the machine lacks", FiveReels(3, R"({"SI":[1, 9],"COUNT":[1, 1]})"),
       "reel 3: \"SI\"[1] is symbol 9, which the machine does not have"},
      {"a lacking symbol in a skipped run", FiveReels(3, R"({"SI":[1, -1],"COUNT":[1, 0]})"), "\"SI\"[1] is symbol -1"},
      {"runs past the strip", FiveReels(2, R"({"SI":[1, 2],"COUNT":[6, 3]})"),
       "reel 2: \"COUNT\"[1] runs past the strip's 8 cells"},
      {"a run past every strip", FiveReels(2, R"({"SI":[1],"COUNT":[2147483647]})"), "\"COUNT\"[0] runs past"},
      {"no cell laid", FiveReels(5, R"({"SI":[1, 2],"COUNT":[0, -3]})"), "reel 5: \"COUNT\" lays no cell"},
  };
  for (const Case& c : cases) {
    // A new string for every case, so a message left by the case before cannot satisfy the
    // searches below.
    std::string fault;
    EXPECT_FALSE(run_strips::Read(c.text, "Json/Strips", 5, 8, kSymbols, fault)) << c.name;
    EXPECT_NE(fault.find("Json/Strips"), std::string::npos) << c.name << ": " << fault;
    EXPECT_NE(fault.find(c.expect), std::string::npos) << c.name << ": " << fault;
  }
}

TEST(RunStrips, AMissingResourceIsRefusedNamingIt) {
  std::string fault;
  // Load takes the resource's name where Read takes the table's text, and a name that leads to
  // nothing comes back as a fault, not as an empty table.
  EXPECT_FALSE(run_strips::Load("Json/Slot_Reel_Stript_Info/NoSuchTable", 5, 8, kSymbols, fault));
  EXPECT_NE(fault.find("Json/Slot_Reel_Stript_Info/NoSuchTable: the strip table is missing"), std::string::npos)
      << fault;
}

}  // namespace
