// S022's base draws: the strip table's reader on small fixtures and on the machine's own table,
// the shuffle and the draw within each reel's usable cells, one free symbol a window on reels 1, 3
// and 5, the hold-game trigger, and the 243-ways pay on fixed windows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "S022.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/json.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "VideoScene.h"

namespace {

constexpr int F = s022::kFreeSymbol;
constexpr int B = s022::kBonusSymbol;
constexpr int W = s022::kWild;
constexpr int X = 41;  // a symbol above the wild: it ends every run

IntGrid Strips(const std::function<int(int, int)>& cell) {
  IntGrid s(s022::kReels, s022::kStripLength);
  for (int r = 0; r < s.rows(); ++r)
    for (int p = 0; p < s.cols(); ++p) s(r, p) = cell(r, p);
  return s;
}

// A window given row by row, top first.
IntGrid Window(std::initializer_list<std::initializer_list<int>> rows) {
  IntGrid w(s022::kRows, s022::kReels);
  int row = 0;
  for (const auto& cells : rows) {
    int reel = 0;
    for (int c : cells) w(row, reel++) = c;
    ++row;
  }
  return w;
}

// One reel's runs as a table object.
std::string Reel(const std::vector<int>& si, const std::vector<int>& count) {
  plat::Json j = plat::Json::object();
  j["SI"] = si;
  j["COUNT"] = count;
  return j.dump();
}

TEST(S022Strips, TablesThatCouldNotBeDrawnAreRefusedNamingResourceAndReel) {
  const std::string ok = Reel({1, 2}, {1000, 1000});
  struct Case {
    const char* name;
    std::string reel3;
    std::array<int, 5> blanks;
    std::string fault;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"fits", ok, {0, 0, 0, 0, 0}, ""},
      {"runs past 2000", Reel({1, 2}, {1500, 501}), {0, 0, 0, 0, 0}, "T reel 3: \"COUNT\"[1] runs past"},
      {"only 21 within N", Reel({F, 3}, {1900, 100}), {0, 0, 100, 0, 0}, "T reel 3: \"SI\" holds only symbol 21"},
      {"21 then another within N", Reel({F, 3}, {1900, 100}), {0, 0, 99, 0, 0}, ""},
      {"an unregistered symbol", Reel({1, 9}, {1000, 1000}), {0, 0, 0, 0, 0}, "T reel 3: \"SI\"[1] is symbol 9"},
      {"the wild is registered", Reel({1, W}, {1000, 1000}), {0, 0, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    const std::string text = "[" + ok + "," + ok + "," + c.reel3 + "," + ok + "," + ok + "]";
    std::string fault;
    const auto strips = video::ReadRunStrips(text, "T", 5, s022::Strips(c.blanks), s022::StripSymbols(), fault);
    if (c.fault.empty()) {
      EXPECT_TRUE(strips.has_value()) << c.name << ": " << fault;
    } else {
      EXPECT_FALSE(strips.has_value()) << c.name;
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
  }
}

class S022Table : public video_test::VideoScene<&RegisterS022> {};

// The machine's table fills every reel's usable cells exactly, so no symbol 0 comes in unplanned.
TEST_F(S022Table, TheMachinesTableFillsEachReelsUsableCellsWithRuns) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(s022::StripResource());
  ASSERT_NE(asset, nullptr);
  const plat::Json table = plat::Json::parse(asset->text);
  ASSERT_EQ(table.size(), 5u);
  for (int r = 0; r < 5; ++r) {
    int cells = 0;
    for (const plat::Json& n : table[static_cast<size_t>(r)]["COUNT"]) cells += std::max(0, n.get<int>());
    EXPECT_EQ(cells, s022::kStripLength - s022::kBlankCounts[static_cast<size_t>(r)]) << "reel " << r + 1;
  }
  std::string fault;
  EXPECT_TRUE(video::LoadRunStrips(s022::StripResource(), 5, s022::Strips(), s022::StripSymbols(), fault)) << fault;
}

TEST(S022Strips, ShuffleAndDrawStayWithinEachReelsUsableCells) {
  const std::array<int, 5> blanks{100, 0, 300, 7, 1999};
  const video::StripSettings settings = s022::Strips(blanks);
  // Cells past N hold the bonus symbol, which the usable cells never do.
  IntGrid strips =
      Strips([&](int r, int p) { return p >= s022::kStripLength - blanks[static_cast<size_t>(r)] ? B : p % 9; });
  const IntGrid before = strips;
  plat::Mt19937Source random(5);
  IntGrid window;
  for (int spin = 0; spin < 300; ++spin) {
    s022::DrawBaseWindow(random, settings, strips, window);
    for (int row = 0; row < 3; ++row)
      for (int r = 0; r < 5; ++r) ASSERT_NE(window(row, r), B) << "spin " << spin << " reel " << r + 1;
  }
  for (int r = 0; r < 5; ++r)
    for (int p = s022::kStripLength - blanks[static_cast<size_t>(r)]; p < s022::kStripLength; ++p)
      ASSERT_EQ(strips(r, p), before(r, p)) << "reel " << r + 1 << " cell " << p;
  EXPECT_NE(strips, before);  // the usable cells were shuffled
}

TEST(S022Strips, ReelsOneThreeAndFiveNeverShowTwoFreeSymbolsAndTwoAndFourCan) {
  IntGrid strips = Strips([](int, int p) { return p % 2 == 0 ? F : 3; });
  const video::StripSettings settings = s022::Strips();
  plat::Mt19937Source random(9);
  IntGrid window;
  int twoOnEvenReels = 0;
  for (int spin = 0; spin < 500; ++spin) {
    s022::DrawBaseWindow(random, settings, strips, window);
    for (int r = 0; r < 5; ++r) {
      int n = 0;
      for (int row = 0; row < 3; ++row) n += window(row, r) == F;
      if (r % 2 == 0) {
        ASSERT_LE(n, 1) << "spin " << spin << " reel " << r + 1;
      } else if (n >= 2) {
        ++twoOnEvenReels;
      }
    }
  }
  EXPECT_GT(twoOnEvenReels, 100);
}

TEST(S022Trigger, ThreeOrMoreFreeOrBonusCellsStartTheHoldGame) {
  struct Case {
    IntGrid window;
    bool starts;
  };
  const std::vector<Case> cases = {
      {Window({{F, 0, 1, 2, 3}, {4, 5, F, 6, 7}, {8, B, 0, 1, 2}}), true},  // two 21 and one 22
      {Window({{F, 0, 1, 2, 3}, {4, 5, F, 6, 7}, {8, 0, 0, 1, 2}}), false},
      {Window({{B, B, 1, 2, 3}, {4, 5, 6, 6, 7}, {8, 0, B, 1, 2}}), true},
      {Window({{B, 23, 1, 2, 3}, {4, 5, 6, 6, 7}, {8, 0, F, 1, 2}}), true},  // 23 counts too
      {Window({{W, W, W, 2, 3}, {4, 5, 6, 6, 7}, {8, 0, B, 1, 2}}), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ReelSetInfo info;
    EXPECT_EQ(s022::StartsHoldGame(cases[i].window, info), cases[i].starts) << "case " << i;
  }
}

class S022Ways : public S022Table {
 protected:
  S022Ways() {
    const MachineMathsEntry* entry = MachineMathsRegistry::Find(s022::kNumber);
    prepared_ = entry != nullptr && entry->prepare();
  }
  bool prepared_ = false;
};

TEST_F(S022Ways, EachOfTheWaysPaysOnItsOwnInThousandthsOfTheTotalBet) {
  ASSERT_TRUE(prepared_);
  ASSERT_NE(PayTable::payLines, nullptr);
  ASSERT_EQ(PayTable::payLines->rows(), 243);
  struct Case {
    const char* name;
    IntGrid window;
    int divided;
  };
  const std::vector<Case> cases = {
      // One 0 on each of reels 1 to 3: nine ways of three (any row on reels 4 and 5).
      {"three of 0", Window({{0, 0, 0, 7, 2}, {1, 3, 5, 8, 3}, {2, 4, 6, 1, 4}}), 9 * 55},
      {"the wild substitutes", Window({{0, W, 0, 7, 2}, {1, 3, 5, 8, 3}, {2, 4, 6, 1, 4}}), 9 * 55},
      {"two cells on reel 1", Window({{0, 0, 0, 7, 2}, {0, 3, 5, 8, 3}, {2, 4, 6, 1, 4}}), 18 * 55},
      // Through the 8 on reel 4 three ways of four; through its other two rows six of three.
      {"four of 8", Window({{8, 8, 8, 8, 2}, {1, 3, 5, 7, 3}, {2, 4, 6, 1, 4}}), 3 * 800 + 6 * 200},
      {"every cell 8", Window({{8, 8, 8, 8, 8}, {8, 8, 8, 8, 8}, {8, 8, 8, 8, 8}}), 243 * 4000},
      {"wilds alone pay nothing", Window({{W, W, W, W, W}, {X, X, X, X, X}, {X, X, X, X, X}}), 0},
      {"a symbol above the wild ends the run", Window({{0, 0, F, 0, 0}, {1, 3, 5, 8, 3}, {2, 4, 6, 1, 4}}), 0},
      {"leading wilds take the first other symbol", Window({{W, W, 8, 7, 2}, {X, X, X, X, X}, {X, X, X, X, X}}),
       9 * 200},
  };
  for (const Case& c : cases) {
    ReelSetInfo info;
    EXPECT_EQ(s022::WaysDividend(c.window, info), c.divided) << c.name;
  }
  EXPECT_EQ(s022::WaysWin(1'000, 1), 1u);
  EXPECT_EQ(s022::WaysWin(1'999, 1), 1u);  // truncated
  EXPECT_EQ(s022::WaysWin(1'000, 0), 0u);
  EXPECT_EQ(s022::WaysWin(15'000'000, 243 * 4000), 15'000'000ull * 972);
}

TEST_F(S022Ways, ASpinThatStartsTheHoldGamePaysNothingWhateverItsWays) {
  ASSERT_TRUE(prepared_);
  const video::StripSettings settings = s022::Strips();
  // Reels 1 to 3 make every way of three 8s; reel 4 holds only the bonus symbol, or only 0.
  for (const bool bonusReel : {true, false}) {
    IntGrid strips = Strips([&](int r, int) { return r == 1 ? W : r == 3 ? (bonusReel ? B : 0) : 8; });
    plat::Mt19937Source random(3);
    ReelSetInfo info;
    s022::BaseResult result;
    s022::BaseSpin(random, settings, strips, 1'000, info, result);
    EXPECT_EQ(result.holdGame, bonusReel);
    EXPECT_EQ(result.divided, bonusReel ? 0 : 243 * 200);
    EXPECT_EQ(result.win, bonusReel ? 0u : 48'600u);
  }
}

constexpr int kNoValue = 9999;  // a simulator hold draw that leaves the cell empty

// One simulator hold spin's n value draws: `first` for the first empty cell, then nothing.
std::vector<int> HoldSpin(int n, int first = kNoValue) {
  std::vector<int> draws(static_cast<size_t>(n), kNoValue);
  draws[0] = first;
  return draws;
}

std::vector<int> Spins(const std::vector<std::vector<int>>& spins) {
  std::vector<int> all;
  for (const auto& s : spins) all.insert(all.end(), s.begin(), s.end());
  return all;
}

// The set-up simulator's play of a drawn window, on scripted draws: three free symbols clear it for
// a hold game of 5 spins over its own value bands (a new value one spin more); a bonus symbol
// sums (symbol - 40) over the cells above 40; any other window is evaluated as the ways.
TEST_F(S022Ways, TheSetUpSimulatorPlaysAHoldGameASumOrTheWays) {
  ASSERT_TRUE(prepared_);
  using Kind = s022::SimulatedSpin::Kind;
  struct Case {
    const char* name;
    IntGrid window;
    std::vector<int> draws;
    Kind kind;
    uint64_t value;
    int holdSpins;
  };
  const std::vector<Case> cases = {
      {"three free symbols and no value: five spins", Window({{F, 0, F, 0, F}, {1, 2, 3, 4, 5}, {6, 7, 8, 0, 1}}),
       Spins({HoldSpin(15), HoldSpin(15), HoldSpin(15), HoldSpin(15), HoldSpin(15)}), Kind::Hold, 0, 5},
      {"a value at the last spin adds one", Window({{F, F, F, 0, 0}, {1, 2, 3, 4, 5}, {6, 7, 8, 0, 1}}),
       Spins({HoldSpin(15), HoldSpin(15), HoldSpin(15), HoldSpin(15), HoldSpin(15, 757), HoldSpin(14)}), Kind::Hold, 1,
       6},
      {"the bands' edges: 758 gives 2, 899 gives 10, 900 nothing",
       Window({{F, 0, 0, F, 0}, {0, F, 0, 0, 0}, {0, 0, 0, 0, 0}}),
       Spins({{758, 899, 900, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue,
               kNoValue, kNoValue, kNoValue},
              HoldSpin(13),
              HoldSpin(13),
              HoldSpin(13),
              HoldSpin(13),
              HoldSpin(13),
              HoldSpin(13)}),
       Kind::Hold, 12, 7},
      {"a bonus symbol sums the cells above 40",
       Window({{B, 41, 42, 0, W}, {43, 44, 1, 45, 2}, {47, 3, 4, 5, 6}}),
       {},
       Kind::Sum,
       1 + 2 + 3 + 4 + 5 + 7,
       0},
      {"two free symbols and a bonus symbol sum",
       Window({{F, 0, B, 0, F}, {1, 2, 3, 4, 5}, {6, 7, 8, 0, 1}}),
       {},
       Kind::Sum,
       0,
       0},
      {"a plain window is evaluated",
       Window({{0, 0, 0, 7, 2}, {1, 3, 5, 8, 3}, {2, 4, 6, 1, 4}}),
       {},
       Kind::Evaluated,
       9 * 55,
       0},
  };
  for (const Case& c : cases) {
    plat::ScriptedSource random;
    for (int a : c.draws) random.PushInt(a);
    IntGrid window = c.window;
    ReelSetInfo info;
    const s022::SimulatedSpin played = s022::PlaySimulatedWindow(random, window, info);
    EXPECT_EQ(played.kind, c.kind) << c.name;
    EXPECT_EQ(played.value, c.value) << c.name;
    EXPECT_EQ(played.holdSpins, c.holdSpins) << c.name;
    EXPECT_EQ(random.remaining(), 0u) << c.name << ": draws left unused";
    EXPECT_EQ(random.tape().size(), c.draws.size()) << c.name << ": draws beyond the script";
    if (c.kind == Kind::Hold) {
      uint64_t held = 0;
      for (int cell : window.cells()) held += static_cast<uint64_t>(cell);
      EXPECT_EQ(held, c.value) << c.name << ": the cleared window holds the values drawn";
    } else {
      EXPECT_EQ(window.cells(), c.window.cells()) << c.name;
    }
  }
}

}  // namespace
