// The pay-key check: every symbol and run asked for must be paid; the first gap is named with the
// resource and the key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StackedPayKeys.h"

namespace {

constexpr const char* kResource = "Json/Slot_Win_Info/SymbolWin_Info1";

// Runs 3 to 5 of the symbols 0 .. 7 and the wild 20, each paid.
std::map<std::string, int> FullTable() {
  std::map<std::string, int> table;
  for (int symbol : {0, 1, 2, 3, 4, 5, 6, 7, 20})
    for (int run = 3; run <= 5; ++run) table[std::to_string(symbol) + "_" + std::to_string(run)] = 10 * run;
  return table;
}

TEST(StackedPayKeys, NamesTheFirstKeyALineCanReachWithoutAPay) {
  const std::vector<int> symbols{0, 1, 2, 3, 4, 5, 6, 7, 20};
  const struct Case {
    const char* name;
    std::vector<std::string> removed;
    int shortest;
    int longest;
    std::string missing;  // "" for a sound table
  } cases[] = {
      {"every pay present", {}, 3, 5, ""},
      {"the wild's longest run", {"20_5"}, 3, 5, "20_5"},
      {"a run inside the range", {"3_4"}, 3, 5, "3_4"},
      {"the first of two gaps, in symbol order", {"20_3", "6_5"}, 3, 5, "6_5"},
      {"a run below the shortest asked for", {"2_3"}, 4, 5, ""},
      {"a run above the longest asked for", {"2_5"}, 3, 4, ""},
      {"a run the reels cannot hold yet asked for", {}, 3, 6, "0_6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> table = FullTable();
    for (const std::string& key : c.removed) table.erase(key);
    const std::string fault = stacked::MissingPayKey(kResource, table, symbols, c.shortest, c.longest);
    if (c.missing.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(kResource), std::string::npos) << fault;
      EXPECT_NE(fault.find("key " + c.missing + " "), std::string::npos) << fault;
    }
  }
}

TEST(StackedPayKeys, AnEmptyTableFailsOnTheFirstSymbolsShortestRun) {
  const std::vector<int> symbols{20, 0};
  EXPECT_NE(stacked::MissingPayKey(kResource, {}, symbols, 3, 5).find("key 20_3 "), std::string::npos);
}

}  // namespace
