// S013's maths entry over a fixed seed: the return in its band, and the free-game and fish-bonus
// frequencies and the fish bonus's mean pay within the run's 99 % interval of the figures the
// draw's probabilities give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/MachineMaths.h"
#include "S013.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/TestBudget.h"

namespace {

class S013MathsTest : public video_test::VideoScene<&RegisterS013> {};

// Half-width of the 99 % interval of a frequency p over n trials.
double Interval99(double p, double n) { return 2.576 * std::sqrt(p * (1 - p) / n); }

TEST_F(S013MathsTest, ReturnAndFeatureFiguresHoldOverAMillionSpins) {
  SLOT_STATISTICS_TEST();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s013::kCatalogue);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->betCount, 21);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> maths = entry->create();
  plat::Mt19937Source random(13);
  constexpr int kSpins = 1'000'000;
  uint64_t stake = 0;
  uint64_t won = 0;
  int free = 0;
  int fish = 0;
  double fishTotal = 0;  // in total bets
  double fishSquares = 0;
  for (int i = 0; i < kSpins; ++i) {
    const SpinOutcome o = maths->Spin(random, entry->defaultBet);
    stake += o.stake;
    won += o.won;
    free += o.features.contains(VideoReelMachine::kFreeGames);
    if (o.features.contains(s013::kFishBonus)) {
      ++fish;
      const auto it = o.wonBy.find(s013::kFishBonus);
      const double x = it == o.wonBy.end() ? 0 : static_cast<double>(it->second) / static_cast<double>(o.stake);
      EXPECT_GE(x, 1.0);
      EXPECT_LE(x, 18.0);
      fishTotal += x;
      fishSquares += x * x;
    }
  }
  const double rtp = static_cast<double>(won) / static_cast<double>(stake);
  EXPECT_GT(rtp, 0.92);
  EXPECT_LT(rtp, 0.97);
  // Free games: a 21 on each of reels 1 to 3, each 1 - 0.95^3.
  const double pFree = std::pow(1 - std::pow(0.95, 3), 3);
  EXPECT_NEAR(free / double(kSpins), pFree, Interval99(pFree, kSpins));
  EXPECT_NEAR(pFree, 0.0029013, 1e-6);
  // The fish bonus: a 22 on each of reels 1, 3 and 5 without the free games.
  const double pFish = 0.0026414;
  EXPECT_NEAR(fish / double(kSpins), pFish, Interval99(pFish, kSpins));
  ASSERT_GT(fish, 100);
  const double mean = fishTotal / fish;
  const double sd = std::sqrt(std::max(0.0, fishSquares / fish - mean * mean));
  EXPECT_NEAR(mean, 6.8271, 2.576 * sd / std::sqrt(double(fish)));
  std::printf("S013: RTP %.3f %%, free games 1 in %.1f, fish bonus 1 in %.1f paying %.3f TB\n", 100 * rtp,
              kSpins / double(free), kSpins / double(fish), mean);
}

}  // namespace
