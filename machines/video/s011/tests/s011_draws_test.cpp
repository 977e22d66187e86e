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

#include "engine/machine/MachineMaths.h"
#include "VideoReelMachine.h"
#include "S011.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

TEST(S011WildCount, FollowsTheRunningSumsOfTheWeights) {
  const std::pair<int, int> cases[] = {{0, 1},   {399, 1},   {400, 2},  {829, 2},
                                       {830, 3}, {1094, 12}, {1095, 0}, {9999, 0}};
  for (auto [v, n] : cases) EXPECT_EQ(s011::WildCount(v), n) << "v = " << v;
  // Over every draw value: no wild in 89.05 % of free spins, 0.2277 on average before the cap.
  int none = 0, sum = 0;
  for (int v = 0; v < s011::kWildDraw; ++v) {
    none += s011::WildCount(v) == 0;
    sum += s011::WildCount(v);
  }
  EXPECT_EQ(none, 8905);
  EXPECT_EQ(sum, 2277);
}

TEST(S011PlaceWilds, EndsOnceReelsTwoToFiveAreFullWhateverTheCap) {
  const video::DrawSettings d = s011::Draw();
  IntGrid window(3, 5, d.wild);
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
    plat::Mt19937Source random(seed);
    ReelSetInfo info;
    video::SpinRecord spin;
    spin.window = IntGrid(3, 5, 0);
    int placed = 0;
    std::set<int> kept;
    for (int k = 0; k < s011::kFreeGames; ++k) {
      s011::FreeSpin(random, d, 1, placed, info, spin);
      for (int cell : spin.newWilds) {
        ASSERT_GE(cell, 3) << "seed " << seed << ": a wild on reel 1";
        ASSERT_TRUE(kept.insert(cell).second) << "seed " << seed << ": cell " << cell << " twice";
      }
      int wilds = 0;
      for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) wilds += spin.window(row, reel) == d.wild;
      ASSERT_EQ(wilds, static_cast<int>(kept.size())) << "seed " << seed << ": a wild lost";
      for (int cell : kept) ASSERT_EQ(spin.window(cell % 3, cell / 3), d.wild);
    }
    ASSERT_LE(placed, s011::kWildCap);
    capped += placed == s011::kWildCap;
  }
  EXPECT_GT(capped, 0) << "some series reach the cap";
}

struct Figures {
  int spins = 0;
  double rtp = 0, half = 0, hitRate = 0, freeEvery = 0, freeMean = 0, wildsPerSeries = 0;
  int series = 0;
};

class S011MathsTest : public video_test::VideoScene<&RegisterS011> {
 protected:
  // The entry's spins on one seed, its free games played out.
  Figures Run(int spins, uint32_t seed) const {
    Figures f;
    f.spins = spins;
    const maths_test::MathsRun run =
        maths_test::Play(*entry, {.spins = spins, .seed = seed, .features = {VideoReelMachine::kFreeGames}});
    f.series = run.Count(VideoReelMachine::kFreeGames);
    f.rtp = run.MeanReturn();
    f.half = 1.96 * run.StandardError();
    f.hitRate = run.HitRate();
    f.freeEvery = run.OneIn(VideoReelMachine::kFreeGames);
    f.freeMean = run.Feature(VideoReelMachine::kFreeGames).Mean();
    f.wildsPerSeries = f.series ? static_cast<double>(s011::WildsPlaced(*run.machine)) / f.series : 0;
    std::printf(
        "S011: %d spins: RTP %.4f +- %.4f, hit rate %.4f, free games 1 in %.1f (mean total %.2f x TB), "
        "%.4f wilds per series\n",
        f.spins, f.rtp, f.half, f.hitRate, f.freeEvery, f.freeMean, f.wildsPerSeries);
    return f;
  }

  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s011::kNumber);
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
    video::ShuffleStrips(random, s011::Strips(), *strips);
    s011::BaseSpin(random, d, s011::Strips(), *strips, 1, info, spin);
    for (int reel = 0; reel < 5; ++reel) {
      int n = 0;
      for (int row = 0; row < 3; ++row) n += spin.window(row, reel) == d.scatter;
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
  const Figures f = Run(200'000, 13);
  EXPECT_GT(f.rtp, 0.92);
  EXPECT_LT(f.rtp, 0.97);
  EXPECT_GT(f.freeEvery, 100);
  EXPECT_LT(f.freeEvery, 300);
  // The series' wild counts on their own, to know their spread.
  double s = 0, sq = 0;
  int none = 0, capped = 0;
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
    none += placed == 0;
    capped += placed == s011::kWildCap;
  }
  // None in 31.357 % of series, the cap in 1.033 %, each inside its 99 % interval.
  const auto within = [&](int count, double p) {
    EXPECT_NEAR(static_cast<double>(count) / kSeries, p, 2.576 * std::sqrt(p * (1 - p) / kSeries));
  };
  within(none, 0.31357);
  within(capped, 0.01033);
  const double sd = std::sqrt(sq / kSeries - (s / kSeries) * (s / kSeries));
  EXPECT_NEAR(s / kSeries, 2.2600, 2.576 * sd / std::sqrt(static_cast<double>(kSeries)));
  EXPECT_NEAR(f.wildsPerSeries, 2.2600, 2.576 * sd / std::sqrt(static_cast<double>(f.series)));
}

// The report's figures: 2,000,000 base spins on a fixed seed (run by hand with
// --gtest_also_run_disabled_tests).
TEST_F(S011MathsTest, DISABLED_Report) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  Run(2'000'000, 2026);
}

}  // namespace
