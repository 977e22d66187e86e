// Strip tables read from JSON: the code format, the symbol pools and the errors of a bad table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

// Fixtures are located from the source root that the build supplies, not from the working
// directory.
const std::filesystem::path kFixtures = std::filesystem::path(SLOT_SOURCE_ROOT) / "engine" / "tests" / "fixtures";
// The same relative path names both the fixture file and the resource written from it.
constexpr char kNormal[] = "Json/Slot_Reel_Stript_Info/ReelStript_Info_Slot900_Normal_ReelTable_Info.json";
constexpr char kFree[] = "Json/Slot900_Free_ReelTable_Info.json";

// A file that cannot be opened yields empty text, which is reported here. EXPECT is used because a
// fatal ASSERT cannot stand in a function that returns a value.
std::string ReadFixture(const char* relative) {
  std::ifstream in(kFixtures / relative);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << relative;
  return text.str();
}

// Grid rows are reels, so cols() is the strip length and the result is one reel's strip in order.
std::vector<int> Column(const IntGrid& g, int reel) {
  std::vector<int> out;
  for (int k = 0; k < g.cols(); ++k) out.push_back(g(reel, k));
  return out;
}

class ReelStripsJsonTest : public MachineFixture {
 protected:
  // Both tables are written before a test body runs, and the log is cleared last so that error
  // counts start from zero.
  ReelStripsJsonTest() {
    writeResource(kNormal, ReadFixture(kNormal));
    writeResource(kFree, ReadFixture(kFree));
    log.clear();
  }
};

TEST_F(ReelStripsJsonTest, TheTableIsReadPerReelUnderTheMachinesDefaultNames) {
  // The arguments size the pools: 9 low symbols numbered 0 to 8, then 4 high symbols numbered 9 to
  // 12.
  ASSERT_TRUE(reels->SetReelStripsJson(9, 4));
  const IntGrid& strips = reels->GetJsonReelStrips();
  // The JSON lists one object per strip position with a field per reel, so the grid is turned: 5
  // reels by 8 positions.
  ASSERT_EQ(strips.rows(), 5);
  ASSERT_EQ(strips.cols(), 8);
  // The grid keeps the raw codes, blanks included; they become symbols at look-up, so one loaded
  // table serves many spins.
  EXPECT_EQ(Column(strips, 0), (std::vector<int>{1, 0, 11, 20, 6, -1, 2, 23}));
  EXPECT_EQ(Column(strips, 4), (std::vector<int>{5, 0, 11, 20, 1, -1, 6, 9}));
  EXPECT_EQ(reels->arrDownSymbolIndex, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(reels->arrUpSymbolIndex, (std::vector<int>{9, 10, 11, 12}));

  // The free table leaves the pools alone.
  reels->arrDownSymbolIndex = {3, 1};
  ASSERT_TRUE(reels->SetFreeReelStripsJson());
  EXPECT_EQ(Column(reels->GetJsonFreeReelStrips(), 1), (std::vector<int>{21, 11, 10}));
  EXPECT_EQ(reels->arrDownSymbolIndex, (std::vector<int>{3, 1}));
  // The free table stores 21 as it is, and its own look-up turns that code into a blank.
  EXPECT_EQ(reels->GetJsonFreeReelStripsSymbolIndex(21), -1);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelStripsJsonTest, CodesBecomeThisSpinsSymbols) {
  ASSERT_TRUE(reels->SetReelStripsJson(9, 4));
  std::vector<int> downs, ups;
  for (int spin = 0; spin < 30; ++spin) {
    reels->SetSpinRandomIndex();
    // The shuffle keeps each pool a permutation of its symbols.
    std::vector<int> down = reels->arrDownSymbolIndex, up = reels->arrUpSymbolIndex;
    // Copies are sorted, because the machine's own order is what the look-ups below depend on.
    std::sort(down.begin(), down.end());
    std::sort(up.begin(), up.end());
    ASSERT_EQ(down, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(up, (std::vector<int>{9, 10, 11, 12}));
    // Within a spin a pool code names one symbol wherever it stands.
    for (int code = 1; code <= 9; ++code) {
      const int first = reels->GetJsonReelStripsSymbolIndex(code);
      // Low codes count from 1, so code 1 reads entry 0 and code 9 entry 8. High codes start at 11
      // in the same way, so code 14 reads entry 3.
      EXPECT_EQ(first, reels->arrDownSymbolIndex[static_cast<size_t>(code - 1)]);
      EXPECT_EQ(reels->GetJsonReelStripsSymbolIndex(code), first);
    }
    EXPECT_EQ(reels->GetJsonReelStripsSymbolIndex(11), reels->arrUpSymbolIndex[0]);
    EXPECT_EQ(reels->GetJsonReelStripsSymbolIndex(14), reels->arrUpSymbolIndex[3]);
    // Codes 0 and 10 name no fixed pool entry, so their results are gathered over the spins and
    // judged by range and variety.
    downs.push_back(reels->GetJsonReelStripsSymbolIndex(0));
    ups.push_back(reels->GetJsonReelStripsSymbolIndex(10));
    // These codes lie outside the pool codes and pass through unchanged.
    for (int code : {23, 20, 27, -1}) EXPECT_EQ(reels->GetJsonReelStripsSymbolIndex(code), code);
  }
  // Codes 0 and 10 draw from the whole low and high ranges.
  for (int v : downs) EXPECT_TRUE(v >= 0 && v <= 8) << v;
  for (int v : ups) EXPECT_TRUE(v >= 9 && v <= 12) << v;
  // The bounds are loose on purpose of chance: thirty even draws from nine values would almost
  // never show three or fewer different ones.
  EXPECT_GT(std::set<int>(downs.begin(), downs.end()).size(), 3u);
  EXPECT_GT(std::set<int>(ups.begin(), ups.end()).size(), 1u);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelStripsJsonTest, ABadTableIsRejectedWholeNamingResourceAndField) {
  struct Case {
    const char* name;
    std::string text;  // empty: no such resource
    int down, up;
    std::string message;
  };
  // "@" in a message stands for the case's resource; each case has its own, as loaded tables are kept.
  const std::string row = R"("W0":1,"W1":1,"W2":1,"W3":1)";
  // A low code needs as many symbols as its number, so 5 fails with a pool of 4. A high code needs
  // its number less 10, so 13 needs 3 and fails with 2. Code 10 needs at least one high symbol.
  const std::vector<Case> cases{
      {"missing", "", 9, 4, "strip table '@' is missing"},
      {"not json", "[{\"W0\":", 9, 4, "@"},
      {"an object", R"({"W0":1})", 9, 4, "@: expected a non-empty array of strip rows, found object"},
      {"empty", "[]", 9, 4, "@: expected a non-empty array of strip rows, found an empty array"},
      {"row not an object", "[1]", 9, 4, "@ row 0 is number, not an object"},
      {"reel missing", ("[{" + row + ",\"W4\":1},{" + row + "}]"), 9, 4, "@ row 1 has no integer field 'W4'"},
      {"text code", ("[{" + row + ",\"W4\":\"7\"}]"), 9, 4, "@ row 0 has no integer field 'W4'"},
      {"low code past the pool", ("[{" + row + ",\"W4\":5}]"), 4, 4,
       "@ row 0: field 'W4': code 5 needs 5 low symbols, the pool has 4"},
      {"high code past the pool", ("[{" + row + ",\"W4\":13}]"), 9, 2,
       "@ row 0: field 'W4': code 13 needs 3 high symbols, the pool has 2"},
      {"random high from no pool", ("[{" + row + ",\"W4\":10}]"), 9, 0,
       "@ row 0: field 'W4': code 10 draws from an empty high pool"},
      {"negative pool", ("[{" + row + ",\"W4\":1}]"), -1, 4, "pool sizes must not be negative (downCount -1"},
  };
  // A good table first: a rejected one must leave it and its pools in place.
  ASSERT_TRUE(reels->SetReelStripsJson(9, 4));
  // This must be a copy, since a reference would follow the machine's grid and compare it with
  // itself.
  const IntGrid before = reels->GetJsonReelStrips();
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const std::string name = fmt::format("Bad{}", k);
    const std::string res = "Json/Slot_Reel_Stript_Info/ReelStript_Info_" + name;
    if (!c.text.empty()) writeResource(res + ".json", c.text);
    std::string message = c.message;
    // Just the first marker is replaced, and a message without one, such as that for the negative
    // pool, is used as it stands.
    if (const size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, res);
    log.clear();
    EXPECT_FALSE(reels->SetReelStripsJson(c.down, c.up, name));
    EXPECT_TRUE(log.contains(message)) << message;
    EXPECT_GE(log.errors(), 1);
    EXPECT_EQ(Column(reels->GetJsonReelStrips(), 0), Column(before, 0));
    EXPECT_EQ(reels->GetJsonReelStrips().cols(), before.cols());
    // Some cases ask for other pool sizes, such as 4 low symbols, so 9 and 4 here show that a
    // rejected call did not resize the pools.
    EXPECT_EQ(reels->arrDownSymbolIndex.size(), 9u);
    EXPECT_EQ(reels->arrUpSymbolIndex.size(), 4u);
  }
}

TEST_F(ReelStripsJsonTest, ACodeThePoolsCannotServeShowsABlank) {
  // The free table is read before any pool exists; its pool codes are caught at look-up.
  ASSERT_TRUE(reels->SetFreeReelStripsJson());
  for (int code : {0, 1, 10, 11}) {
    SCOPED_TRACE(code);
    log.clear();
    EXPECT_EQ(reels->GetJsonReelStripsSymbolIndex(code), -1);
    // The log is cleared for each code, so one failed look-up must report exactly one error.
    EXPECT_EQ(log.errors(), 1);
  }
  // The log still holds the last code's error: 11 less 10 needs one high symbol, and the pool is
  // empty.
  EXPECT_TRUE(log.contains("code 11 needs 1 high symbols, the pool has 0"));
}

}  // namespace
