// S013's maths entry over a fixed seed: the return in its band, and the free-game and fish-bonus
// frequencies and the fish bonus's mean pay within the run's 99 % interval of the figures the
// draw's probabilities give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/machine/MachineMaths.h"
#include "S013.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S013MathsTest : public video_test::VideoScene<&RegisterS013> {};

// Half-width of the 99 % interval of a frequency p over n trials.
double Interval99(double p, double n) { return 2.576 * std::sqrt(p * (1 - p) / n); }

TEST_F(S013MathsTest, ReturnAndFeatureFiguresHoldOverAMillionSpins) {
  SLOT_STATISTICS_TEST();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s013::kNumber);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->betCount, 21);
  ASSERT_TRUE(entry->prepare());
  constexpr int kSpins = 1'000'000;
  const auto fishPaysOneToEighteen = [](int, const SpinOutcome& o) {
    if (o.features.contains(s013::kFishBonus)) {
      const auto it = o.wonBy.find(s013::kFishBonus);
      const double x = it == o.wonBy.end() ? 0 : static_cast<double>(it->second) / static_cast<double>(o.stake);
      EXPECT_GE(x, 1.0);
      EXPECT_LE(x, 18.0);
    }
    return true;
  };
  const maths_test::MathsRun run =
      maths_test::Play(*entry, {.spins = kSpins,
                                .seed = 13,
                                .features = {VideoReelMachine::kFreeGames, s013::kFishBonus},
                                .check = fishPaysOneToEighteen});
  const double rtp = run.Rtp();
  const int free = run.Count(VideoReelMachine::kFreeGames);
  const int fish = run.Count(s013::kFishBonus);
  EXPECT_GT(rtp, 0.92);
  EXPECT_LT(rtp, 0.97);
  // Free games: a 21 on each of reels 1 to 3, each 1 - 0.95^3.
  const double pFree = std::pow(1 - std::pow(0.95, 3), 3);
  EXPECT_NEAR(pFree, 0.0029013, 1e-6);
  struct Frequency {
    const char* name;
    int count;
    double p;
  };
  const Frequency frequencies[] = {
      {"free games", free, pFree},
      // The fish bonus: a 22 on each of reels 1, 3 and 5 without the free games.
      {"fish bonus", fish, 0.0026414},
  };
  for (const Frequency& f : frequencies) {
    SCOPED_TRACE(f.name);
    EXPECT_NEAR(f.count / double(kSpins), f.p, Interval99(f.p, kSpins));
  }
  ASSERT_GT(fish, 100);
  const double mean = run.Feature(s013::kFishBonus).Mean();
  const double sd = run.Feature(s013::kFishBonus).Sd();
  EXPECT_NEAR(mean, 6.8271, 2.576 * sd / std::sqrt(double(fish)));
  std::printf("S013: RTP %.3f %%, free games 1 in %.1f, fish bonus 1 in %.1f paying %.3f TB\n", 100 * rtp,
              kSpins / double(free), kSpins / double(fish), mean);
}

}  // namespace
