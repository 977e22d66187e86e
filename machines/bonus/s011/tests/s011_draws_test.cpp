// S011's draws on their own: the wild count from its draw value, the placement of the sticky
// wilds over whole series, the base window from the shuffled strips, and the maths entry's
// return and wilds per series on a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/MachineMaths.h"
#include "VideoReelMachine.h"
#include "S011.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/TestBudget.h"

namespace {

// The values sit on the edges of the ranges: 399 is the last to give one wild and 400 the first to
// give two, so the first two weights are 400 and 430. From 1095 up to 9999 no wild is drawn.
TEST(S011WildCount, FollowsTheRunningSumsOfTheWeights) {
  const std::pair<int, int> cases[] = {{0, 1}, {399, 1}, {400, 2}, {829, 2}, {830, 3}, {1094, 12}, {1095, 0}, {9999, 0}};
  for (auto [v, n] : cases) EXPECT_EQ(s011::WildCount(v), n) << "v = " << v;
}

// Twelve more wilds are asked for while placed says 3, so the cap still leaves room. Only the lack
// of a free cell on reels 2 to 5 can end the placement.
TEST(S011PlaceWilds, EndsOnceReelsTwoToFiveAreFullWhateverTheCap) {
  const video::DrawSettings d = s011::Draw();
  IntGrid window(3, 5, d.wild);
  // Reel 1 gets an ordinary symbol, so the only cells without a wild are ones that may not take
  // one.
  for (int row = 0; row < 3; ++row) window(row, 0) = 4;
  plat::ScriptedSource random(plat::ScriptedSource::Fallback::Fail);  // a draw would fail the test
  int placed = 3;
  std::vector<int> newWilds;
  s011::PlaceWilds(random, d, window, 12, placed, newWilds);
  EXPECT_EQ(placed, 3);
  EXPECT_TRUE(newWilds.empty());
  EXPECT_TRUE(random.tape().empty());
}

// Whole series over many seeds: no wild on reel 1, never more than 12, never two on one cell,
// every wild kept to the end of its series.
TEST(S011FreeSeries, KeepsItsWildsOnReelsTwoToFiveWithinTheCap) {
  const video::DrawSettings d = s011::Draw();
  int capped = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    // A fresh source per seed lets a series named in a failure message be replayed alone.
    plat::Mt19937Source random(seed);
    ReelSetInfo info;
    video::SpinRecord spin;
    // The window and placed live outside the game loop because FreeSpin carries the wilds from one
    // free game to the next through them. The series starts without any.
    spin.window = IntGrid(3, 5, 0);
    int placed = 0;
    std::set<int> kept;
    for (int k = 0; k < s011::kFreeGames; ++k) {
      s011::FreeSpin(random, d, 1, placed, info, spin);
      for (int cell : spin.newWilds) {
        // Cells are numbered reel * 3 + row from zero, so 0 to 2 are reel 1, and cell 7 is the
        // middle row of reel 3.
        ASSERT_GE(cell, 3) << "seed " << seed << ": a wild on reel 1";
        ASSERT_TRUE(kept.insert(cell).second) << "seed " << seed << ": cell " << cell << " twice";
      }
      int wilds = 0;
      for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) wilds += spin.window(row, reel) == d.wild;
      // An equal count together with the check of each kept cell below proves that the window's
      // wilds are exactly the kept ones.
      ASSERT_EQ(wilds, static_cast<int>(kept.size())) << "seed " << seed << ": a wild lost";
      for (int cell : kept) ASSERT_EQ(spin.window(cell % 3, cell / 3), d.wild);
    }
    ASSERT_LE(placed, s011::kWildCap);
    // Counts the series that end on the cap; with none, the limit above would hold without ever
    // having been reached.
    capped += placed == s011::kWildCap;
  }
  EXPECT_GT(capped, 0) << "some series reach the cap";
}

class S011MathsTest : public plat::testing::SceneFixture {
 protected:
  S011MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS011;
    // The restart is given RegisterS011 and so comes before the lookup. Find may yield null, which
    // is why each test asserts entry before using it.
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(s011::kCatalogue);
  }
  const MachineMathsEntry* entry = nullptr;
};

TEST_F(S011MathsTest, TheBaseWindowNeverShowsTwoFreeSymbolsOnReelsOneThreeAndFive) {
  std::string fault;
  auto strips = video::LoadRunStrips("Json/Slot_Reel_Stript_Info/ReelStript_Info_11", 5, s011::Strips(),
                                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21}, fault);
  ASSERT_TRUE(strips) << fault;
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const video::DrawSettings d = s011::Draw();
  plat::Mt19937Source random(17);
  ReelSetInfo info;
  video::SpinRecord spin;
  int several = 0;
  for (int k = 0; k < 20'000; ++k) {
    // The strips are shuffled again for every spin, so the rule is checked over 20,000
    // arrangements rather than one.
    video::ShuffleStrips(random, s011::Strips(), *strips);
    s011::BaseSpin(random, d, s011::Strips(), *strips, 1, info, spin);
    for (int reel = 0; reel < 5; ++reel) {
      int n = 0;
      for (int row = 0; row < 3; ++row) n += spin.window(row, reel) == d.scatter;
      // reel counts from zero, so the even values 0, 2 and 4 are reels 1, 3 and 5.
      if (reel % 2 == 0) {
        ASSERT_LE(n, 1) << "spin " << k << " reel " << reel + 1;
      }
      several += n > 1;
    }
  }
  EXPECT_GT(several, 0) << "reels 2 and 4 may show several";
}

TEST_F(S011MathsTest, TheReturnLiesInItsBandAndTheWildsPerSeriesInTheirInterval) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> maths = entry->create();
  plat::Mt19937Source results(13);
  constexpr int kSpins = 200'000;
  double sum = 0, sumSq = 0;
  int frees = 0;
  for (int i = 0; i < kSpins; ++i) {
    const SpinOutcome o = maths->Spin(results, entry->defaultBet);
    // Wins are measured in stakes, so the mean of x is the return and its squares give the spread.
    const double x = static_cast<double>(o.won) / static_cast<double>(o.stake);
    sum += x;
    sumSq += x * x;
    frees += o.features.contains(VideoReelMachine::kFreeGames);
  }
  const double rtp = sum / kSpins;
  // Half-width of the 95 % interval, 1.96 standard errors. It is only printed; the limits checked
  // below are fixed.
  const double half = 1.96 * std::sqrt((sumSq / kSpins - rtp * rtp) / kSpins);
  const double perSeries = static_cast<double>(s011::WildsPlaced(*maths)) / frees;
  std::printf("S011: %d spins: RTP %.4f +- %.4f, free games 1 in %.1f, %.4f wilds per series\n", kSpins, rtp, half,
              static_cast<double>(kSpins) / frees, perSeries);
  EXPECT_GT(rtp, 0.92);
  EXPECT_LT(rtp, 0.97);
  // This is integer division: a quotient above 100 means at most 1980 triggers in 200,000 spins,
  // and one below 300 means at least 667.
  EXPECT_GT(kSpins / frees, 100);
  EXPECT_LT(kSpins / frees, 300);
  // The series' wild counts on their own, to know their spread.
  double s = 0, sq = 0;
  constexpr int kSeries = 200'000;
  plat::Mt19937Source random(23);
  const video::DrawSettings d = s011::Draw();
  for (int n = 0; n < kSeries; ++n) {
    ReelSetInfo info;
    video::SpinRecord spin;
    spin.window = IntGrid(3, 5, 0);
    int placed = 0;
    for (int k = 0; k < s011::kFreeGames; ++k) s011::FreeSpin(random, d, 1, placed, info, spin);
    s += placed;
    sq += placed * placed;
  }
  const double sd = std::sqrt(sq / kSeries - (s / kSeries) * (s / kSeries));
  // 2.576 standard errors make a 99 % interval around the expected mean.
  EXPECT_NEAR(s / kSeries, 2.2600, 2.576 * sd / std::sqrt(static_cast<double>(kSeries)));
  // Uses the spread from the separate series but the number of series won in the spins. With 1000
  // of those the tolerance is about 14 times as wide as the one above.
  EXPECT_NEAR(perSeries, 2.2600, 2.576 * sd / std::sqrt(static_cast<double>(frees)));
}

}  // namespace
