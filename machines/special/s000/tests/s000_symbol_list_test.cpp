// Machine 000's reel machine reads a symbol-list table ("N1".."N5" per strip position).
#include <gtest/gtest.h>

#include <string>

#include "S000ReelMachine.h"
#include "plat/core.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace {

class S000SymbolList : public plat::testing::SceneFixture {
 protected:
  // The tables are written first and the engine is then restarted on their folder, so the reel
  // machine is added to an engine that can find them.
  S000SymbolList() {
    // The ten numbers all differ, so a swapped reel or position shows. Field N5 of row 1 is 20 and
    // must come back as strips(4, 1).
    resources.write("Json/Slot_Normal_SymbolList.json", R"([
      {"N1": 0, "N2": 1, "N3": 2, "N4": 3, "N5": 4},
      {"N1": 5, "N2": 6, "N3": 7, "N4": 8, "N5": 20}
    ])");
    resources.write("Json/Other_SymbolList.json", R"([{"N1": 9, "N2": 9, "N3": 9, "N4": 9, "N5": 9}])");
    // Row 0 is complete and row 1 lacks N5, so the refusal comes only after a good row.
    resources.write("Json/Short_SymbolList.json", R"([{"N1": 1, "N2": 1, "N3": 1, "N4": 1, "N5": 1},
                                                      {"N1": 1, "N2": 1, "N3": 1, "N4": 1}])");
    resources.write("Json/Text_SymbolList.json", R"([{"N1": 1, "N2": "two", "N3": 1, "N4": 1, "N5": 1}])");
    resources.write("Json/Flat_SymbolList.json", R"({"N1": 1})");
    resources.write("Json/Old_SymbolList.json", R"([{"W0": 1, "W1": 1, "W2": 1, "W3": 1, "W4": 1}])");
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = resources.path();
    restart(std::move(cfg));
    reels = add<S000ReelMachine>("ReelMachine");
  }
  plat::testing::TempDir resources{"s000-res"};
  S000ReelMachine* reels = nullptr;
};

TEST_F(S000SymbolList, TheDefaultTableFillsEveryReelByPosition) {
  // The pool sizes are not read: these would be refused by the base reader.
  ASSERT_TRUE(reels->SetReelStripsJson(-1, -1));
  const IntGrid& strips = reels->GetJsonReelStrips();
  // The grid's rows are reels and its columns are strip positions: two table rows give 5 x 2.
  ASSERT_EQ(strips.rows(), 5);
  ASSERT_EQ(strips.cols(), 2);
  for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(strips(reel, 0), reel) << reel;
  EXPECT_EQ(strips(0, 1), 5);
  EXPECT_EQ(strips(4, 1), 20);
  EXPECT_EQ(log.errors(), 0) << log.dump();

  // A one-row table leaves one column, so a load replaces the strips and does not add to them.
  ASSERT_TRUE(reels->SetReelStripsJson(0, 0, "Other_SymbolList"));
  EXPECT_EQ(reels->GetJsonReelStrips().cols(), 1);
  EXPECT_EQ(reels->GetJsonReelStrips()(2, 0), 9);
}

TEST_F(S000SymbolList, ABadTableIsNamedAndLeavesTheStripsAsTheyWere) {
  // A good load first, so that there are strips to keep: two columns with 20 in the last cell, a
  // value no other table here holds.
  ASSERT_TRUE(reels->SetReelStripsJson(0, 0));
  struct Case {
    const char* table;
    const char* error;
  };
  const Case cases[] = {
      {"Absent_SymbolList", "strip table 'Json/Absent_SymbolList' is missing"},
      {"Short_SymbolList", "Json/Short_SymbolList row 1 has no integer field 'N5'"},
      {"Text_SymbolList", "Json/Text_SymbolList row 0 has no integer field 'N2'"},
      {"Flat_SymbolList", "expected a non-empty array of strip rows"},
      {"Old_SymbolList", "row 0 has no integer field 'N1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // Cleared for each case, so an earlier table's message cannot satisfy this one's check.
    log.clear();
    EXPECT_FALSE(reels->SetReelStripsJson(0, 0, c.table));
    EXPECT_TRUE(log.contains(c.error)) << log.dump();
    EXPECT_EQ(reels->GetJsonReelStrips().cols(), 2);
    EXPECT_EQ(reels->GetJsonReelStrips()(4, 1), 20);
  }
}

}  // namespace
