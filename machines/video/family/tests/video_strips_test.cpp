// The run-length strip reader on small tables, the shuffle and the window draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "VideoStrips.h"
#include "plat/random.h"

namespace {

// Strips of 10 cells, of which 8 are used; symbol 21 passes over on reels 1 and 3.
video::StripSettings Small() {
  video::StripSettings s;
  s.length = 10;
  // Cells 8 and 9 exist on the strip but lie past the part that is shuffled and drawn, so a draw
  // wraps from cell 7 to cell 0.
  s.usable = 8;
  s.skipSymbol = 21;
  s.skipReels = {true, false, true};
  return s;
}
// The symbols the reader accepts. 7 is left out on purpose: the unknown-symbol case below uses it.
const std::vector<int> kSymbols{0, 1, 2, 3, 20, 21};

TEST(VideoStripsTest, RunsAreLaidEndToEndSkippingEmptyRunsAndAShortReelEndsInZeros) {
  std::string fault;
  // Reel 1 lays three 1s, no 2 and two 3s, which makes 5 cells, and zeros fill the other 5. On
  // reel 2 the count of -4 is passed over just like a 0, and the run of 10 fills the strip
  // exactly, the longest that fits.
  const auto strips = video::ReadRunStrips(
      R"([{"SI": [1, 2, 3], "COUNT": [3, 0, 2]},
          {"SI": [2, 3, 1], "COUNT": [-4, 10, 0]},
          {"SI": [21, 3], "COUNT": [2, 1]}])",
      "Json/T", 3, Small(), kSymbols, fault);
  ASSERT_TRUE(strips) << fault;
  const std::vector<std::vector<int>> expected{
      {1, 1, 1, 3, 3, 0, 0, 0, 0, 0}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {21, 21, 3, 0, 0, 0, 0, 0, 0, 0}};
  for (int r = 0; r < 3; ++r)
    for (int p = 0; p < 10; ++p) EXPECT_EQ((*strips)(r, p), expected[r][p]) << "reel " << r << " cell " << p;
}

// `text` is a bare pointer into the strings defined below, so those must stay alive as long as the
// cases do.
struct Bad {
  const char* name;
  const char* text;               // of a 3-reel table
  std::vector<std::string> said;  // in the fault
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Bad& b, std::ostream* out) { *out << b.name; }

class VideoStripsBadTest : public ::testing::TestWithParam<Bad> {};

// The faults count reels from 1 but entries of a field from 0, so "reel 3" with "SI"[1] means the
// second entry of the last reel.
TEST_P(VideoStripsBadTest, IsRefusedNamingTheResourceTheReelAndTheField) {
  std::string fault;
  EXPECT_FALSE(video::ReadRunStrips(GetParam().text, "Json/T", 3, Small(), kSymbols, fault));
  EXPECT_NE(fault.find("Json/T"), std::string::npos) << fault;
  for (const std::string& word : GetParam().said) EXPECT_NE(fault.find(word), std::string::npos) << fault;
}

const char* const kReel = R"({"SI": [1], "COUNT": [3]})";
// Puts the faulty reel last behind two good ones, so a fault naming reel 3 shows that the reader
// got past the others.
std::string Three(const std::string& third) { return std::string("[") + kReel + "," + kReel + "," + third + "]"; }
const std::string kNotJson = "[{";
const std::string kObject = R"({"SI": [1]})";
// Position 1 is just after the opening bracket, so the extra reel and its comma make a valid array
// of four.
const std::string kFour = Three(kReel).insert(1, std::string(kReel) + ",");
const std::string kTwo = std::string("[") + kReel + "," + kReel + "]";
const std::string kLengths = Three(R"({"SI": [1, 2], "COUNT": [3]})");
const std::string kNoCount = Three(R"({"SI": [1]})");
// 6 + 5 = 11 cells on a strip of 10: the first run fits, so the fault has to name the second.
const std::string kPast = Three(R"({"SI": [1, 2], "COUNT": [6, 5]})");
const std::string kSymbol = Three(R"({"SI": [1, 7], "COUNT": [2, 1]})");
const std::string kText = Three(R"({"SI": [1, "2"], "COUNT": [2, 1]})");
// The counts add up to 10, so the length is fine. The 3s lie in cells 8 and 9, which no draw
// reads.
const std::string kOnlySkip = Three(R"({"SI": [21, 3], "COUNT": [8, 2]})");

INSTANTIATE_TEST_SUITE_P(
    Tables, VideoStripsBadTest,
    ::testing::Values(Bad{"NotJson", kNotJson.c_str(), {}}, Bad{"NotAnArray", kObject.c_str(), {"array"}},
                      Bad{"MoreReelsThanTheMachine", kFour.c_str(), {"4 reels", "has 3"}},
                      Bad{"FewerReels", kTwo.c_str(), {"2 reels"}},
                      Bad{"SiAndCountDiffer", kLengths.c_str(), {"reel 3", "\"SI\" has 2", "\"COUNT\" 1"}},
                      Bad{"CountMissing", kNoCount.c_str(), {"reel 3", "\"COUNT\" is missing"}},
                      Bad{"RunsPastTheStrip", kPast.c_str(), {"reel 3", "\"COUNT\"[1]", "10 cells"}},
                      Bad{"UnknownSymbol", kSymbol.c_str(), {"reel 3", "\"SI\"[1]", "symbol 7"}},
                      Bad{"NotAnInteger", kText.c_str(), {"reel 3", "\"SI\"[1]", "integer"}},
                      // Symbol 21 fills the 8 cells used: the draw would pass over it forever.
                      Bad{"SkipReelOfOnlyTheSkipSymbol", kOnlySkip.c_str(), {"reel 3", "symbol 21"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VideoStripsTest, TheShuffleKeepsEachReelsSymbolsAndLeavesTheCellsPastTheUsableLength) {
  video::StripSettings s = Small();
  IntGrid strips(3, 10);
  for (int r = 0; r < 3; ++r)
    for (int p = 0; p < 10; ++p) strips(r, p) = (p * (r + 1)) % 4;
  const IntGrid before = strips;
  plat::Mt19937Source random(5);
  // Without this check a shuffle that did nothing would pass, since equal sorted cells are all the
  // loop below asks for. The fixed seed makes the outcome repeatable.
  bool moved = false;
  for (int k = 0; k < 20; ++k) video::ShuffleStrips(random, s, strips);
  for (int r = 0; r < 3; ++r) {
    std::vector<int> a, b;
    for (int p = 0; p < 8; ++p) {
      a.push_back(before(r, p));
      b.push_back(strips(r, p));
      moved = moved || a.back() != b.back();
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "reel " << r;
    EXPECT_EQ(strips(r, 8), before(r, 8));
    EXPECT_EQ(strips(r, 9), before(r, 9));
  }
  EXPECT_TRUE(moved);
}

TEST(VideoStripsTest, TheDrawReadsConsecutiveCellsWrappingAndPassesOverASecondSkipSymbol) {
  video::StripSettings s = Small();
  // Reel 1: 21 in every other cell; reel 2 (no skip) the same; reel 3 only one cell other than 21.
  IntGrid strips(3, 10, 21);
  // Each odd cell holds its own index, so the expected window shows which cell was read.
  for (int p = 1; p < 8; p += 2) strips(0, p) = p;
  for (int p = 1; p < 8; p += 2) strips(1, p) = p;
  strips(2, 7) = 3;
  plat::ScriptedSource random;
  random.PushInt(6);  // reel 1 from cell 6: 21, 7, (21 passed over) 1
  random.PushInt(6);  // reel 2 from cell 6: 21, 7, 21
  random.PushInt(7);  // reel 3 from cell 7: 3, 21, then 3 again after the wrap
  IntGrid window(3, 3);
  video::DrawStripWindow(random, s, strips, window);
  // Rows of the window are listed top down, one column per reel. Reel 1 reads cells 6 and 7, wraps
  // to cell 0, passes over its 21 and takes cell 1. Reel 3 passes over cells 1 to 6 before it
  // meets its 3 again.
  EXPECT_EQ(window, (IntGrid{{21, 21, 3}, {7, 7, 21}, {1, 21, 3}}));
  // Over many draws no skip reel shows two skip symbols.
  plat::Mt19937Source seeded(9);
  for (int k = 0; k < 2000; ++k) {
    video::DrawStripWindow(seeded, s, strips, window);
    for (int r : {0, 2}) {
      int n = 0;
      for (int row = 0; row < 3; ++row) n += window(row, r) == 21;
      ASSERT_LE(n, 1);
    }
  }
}

TEST(VideoStripsTest, StripsTextRoundTripsAndRefusesAnotherSizeOrAnUnknownCell) {
  const IntGrid strips{{0, 9, 20}, {21, 22, 5}};
  const std::string text = video::StripsText(strips);
  // One character per cell, reel after reel: digits stand for themselves, and 20, 21 and 22 become
  // W, F and B.
  EXPECT_EQ(text, "09WFB5");
  IntGrid back(2, 3, -1);
  ASSERT_TRUE(video::ReadStripsText(text, back));
  EXPECT_EQ(back, strips);
  // A refused text must leave the grid untouched. In the second text the bad character comes
  // fifth, so a reader that stored cells as it went would already have overwritten four of the 7s.
  IntGrid kept(2, 3, 7);
  EXPECT_FALSE(video::ReadStripsText("09WFB", kept));
  EXPECT_FALSE(video::ReadStripsText("09WFX5", kept));
  EXPECT_EQ(kept, IntGrid(2, 3, 7));
}

}  // namespace
