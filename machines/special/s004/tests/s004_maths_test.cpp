// Machine 004's maths entry: registered with its lines, its tables loaded, the lines carried in
// the journal's text, and a long run's return within its interval of the exact one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "S004.h"
#include "S004Game.h"
#include "S004Maths.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "plat/engine.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S004MathsTest : public plat::testing::SceneFixture {
 protected:
  S004MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS004;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(4);
  }
  const MachineMathsEntry* entry = nullptr;
};

// The exact return at `lines` lines with W = `w`: a played row returns (34,900 + W) / 100,000 in
// a paid spin and 3.34 x (15,400 + W) / 100,000 in a bonus game; a spin wins a bonus when one of
// its rows does (37 1/3 in 100,000), and a bonus game starts ten more with 0-9-9-0 (33 1/3 in
// 100,000 a row), so a bonus lasts E games with E = 10 + ... solved from its renewal.
double ExactRtp(int lines, double w) {
  const double base = (34'900 + w) / 100'000;
  const double bonusGame = 3.34 * (15'400 + w) / 100'000;
  const double win = 1 - std::pow(1 - 112.0 / 3 / 100'000, lines);
  const double again = 1 - std::pow(1 - 100.0 / 3 / 100'000, lines);
  // E = sum over k = 1..10 of (1 - q)^(k-1) q (k + E) + (1 - q)^10 x 10.
  double stop = 0, games = 0;
  for (int k = 1; k <= 10; ++k) {
    const double at = std::pow(1 - again, k - 1) * again;
    stop += at;
    games += at * k;
  }
  games += std::pow(1 - again, 10) * 10;
  const double length = games / (1 - stop);
  return (base + win * length * bonusGame) / (1 + win * length);
}

TEST_F(S004MathsTest, TheEntryOffersTheBetsAndOneToThreeLinesAndLoadsThePayRows) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  EXPECT_EQ(entry->betCount, 21);
  EXPECT_EQ(entry->lineCount, 3);
  EXPECT_EQ(entry->defaultLines, 3);
  EXPECT_EQ(s004::LoadedPays().size(), 24u);
  // The live pay table reads the same rows through the engine's dictionary.
  const auto& dic = PayTable::GetDicPayTable();
  ASSERT_TRUE(dic.contains("7_4"));
  EXPECT_EQ(dic.at("7_4"), 60);
  EXPECT_EQ(dic.at("10_3"), s004::LoadedPays()[8].dividend);
}

TEST_F(S004MathsTest, TheLinesTravelInTheJournalText) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> maths = entry->create();
  plat::Mt19937Source results(4);
  maths->Spin(results, 0, 2);
  EXPECT_EQ(maths->SavedState(), "lines=2");
  std::unique_ptr<MachineMaths> replay = entry->create();
  EXPECT_FALSE(replay->RestoreState("lines=4"));
  EXPECT_FALSE(replay->RestoreState(""));
  ASSERT_TRUE(replay->RestoreState("lines=1"));
  plat::Mt19937Source a(9), b(9);
  const SpinOutcome once = replay->Spin(a, 3);
  EXPECT_EQ(once.stake, s004::kBets[3]);
  EXPECT_EQ(once, entry->create()->Spin(b, 3, 1));
}

TEST_F(S004MathsTest, TheExactReturnLiesInTheBandAtEveryLineCount) {
  // W = 59,700 (the resources README): 95.18 % at one line, 96.34 % at three; the worked figures
  // for W = 59,519: 95.00 % at one line and 96.15 % at three.
  struct Case {
    int lines;
    double w;
    double rtp, within;
  };
  // clang-format off
  const Case cases[] = {
      {1, 59'700, 0.95182, 0.00001},
      {3, 59'700, 0.96339, 0.00001},
      {1, 59'519, 0.9500,  0.00005},
      {3, 59'519, 0.9615,  0.00005},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, W = " << c.w);
    EXPECT_NEAR(ExactRtp(c.lines, c.w), c.rtp, c.within);
  }
  for (int lines = 1; lines <= 3; ++lines) {
    EXPECT_GT(ExactRtp(lines, 59'700), 0.92);
    EXPECT_LT(ExactRtp(lines, 59'700), 0.97);
  }
}

TEST_F(S004MathsTest, TwentyMillionRowsAtThreeLinesReturnTheExactRtpWithinTheir99PercentInterval) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const uint64_t bet = s004::kBets[0];
  uint64_t rows = 0;
  // Sums in line bets for the ratio's interval: of the win w, the stake s, w^2, s^2 and w s.
  double sw = 0, ss = 0, sww = 0, sss = 0, sws = 0;
  const auto tillTwentyMillionRows = [&](int, const SpinOutcome& o) {
    rows += o.stake / bet;
    const double w = static_cast<double>(o.won / bet), st = static_cast<double>(o.stake / bet);
    sw += w;
    ss += st;
    sww += w * w;
    sss += st * st;
    sws += w * st;
    return rows < 20'000'000;
  };
  const maths_test::MathsRun run = maths_test::Play(
      *entry,
      {.spins = std::numeric_limits<int>::max(), .seed = 2026, .bet = 0, .lines = 3, .check = tillTwentyMillionRows});
  const int spins = run.spins;
  const double n = static_cast<double>(spins);
  const double rtp = run.Rtp();
  // The ratio won / stake over n spins: its variance is that of w - rtp s over n, over the mean stake squared.
  const double spread = (sww - 2 * rtp * sws + rtp * rtp * sss) / n;
  const double half99 = 2.576 * std::sqrt(std::max(0.0, spread) / n) / (ss / n);
  (void)sw;
  EXPECT_NEAR(rtp, ExactRtp(3, 59'700), half99) << "spins " << spins << ", +- " << half99;
  EXPECT_LT(half99, 0.05);
}

}  // namespace
