// The spin statistics the ledger raises as a machine books its spins.
#include <vector>

#include <gtest/gtest.h>

#include "core/SpinData.h"
#include "core/SpinLedger.h"

namespace {

struct LedgerWithStats : ::testing::Test {
  LedgerWithStats() {
    ledger.statistics = [this] { return &stats; };
  }
  SpinData stats;
  SpinLedger ledger;
};

TEST_F(LedgerWithStats, CountsSpinsWinsOnceAndFeaturesByKind) {
  ledger.BeginSpin(100);  // a loss
  ledger.BeginSpin(100);  // a win credited in two parts counts once
  ledger.Credit(SpinLedger::kBase, 50);
  ledger.Credit("free games", 400);
  ledger.Feature("free games");
  ledger.BeginSpin(100);
  ledger.Feature("bonus");
  ledger.Feature("jackpot");  // neither a free-game round nor a bonus game
  ledger.BeginSpin(100);
  ledger.Feature("box bonus");
  ledger.Credit("box bonus", 0);  // nothing paid: no win
  EXPECT_EQ(stats.SpinCount, 4);
  EXPECT_EQ(stats.WinCount, 1);
  EXPECT_EQ(stats.FreeSpinCount, 1);
  EXPECT_EQ(stats.BonusGameCount, 2);
}

TEST_F(LedgerWithStats, BigWinRecordsKeepTheLargestOfTheirType) {
  ledger.BeginSpin(100);
  ledger.BigWin(WinType::BigWin, 5'000);
  ledger.BeginSpin(100);
  ledger.BigWin(WinType::BigWin, 3'000);
  ledger.BigWin(WinType::SuperBigWin, 90'000);
  ledger.BigWin(WinType::Win, 70);
  EXPECT_EQ(stats.BigWin, 5'000u);
  EXPECT_EQ(stats.MegaBigWin, 0u);
  EXPECT_EQ(stats.SuperBigWin, 90'000u);
}

TEST_F(LedgerWithStats, NothingIsCountedOutsideAnOpenSpin) {
  ledger.Credit(SpinLedger::kBase, 10);  // before the first spin
  ledger.Feature("free games");
  ledger.BeginSpin(100);
  ledger.Settle();
  ledger.Credit(SpinLedger::kBase, 10);  // after it settled
  ledger.Feature("bonus");
  ledger.BigWin(WinType::BigWin, 10);
  EXPECT_EQ(stats.SpinCount, 1);
  EXPECT_EQ(stats.WinCount, 0);
  EXPECT_EQ(stats.FreeSpinCount, 0);
  EXPECT_EQ(stats.BonusGameCount, 0);
  EXPECT_EQ(stats.BigWin, 0u);
}

TEST_F(LedgerWithStats, AddedStakesJoinTheOpenSpinOnly) {
  ledger.AddStake(300);  // before the first spin: nothing
  ledger.BeginSpin(300);
  ledger.AddStake(300);  // two games the spin led to
  ledger.AddStake(300);
  ledger.Credit(SpinLedger::kBase, 1'500);
  ledger.Settle();
  ledger.AddStake(300);  // complete: no longer changes
  ASSERT_NE(ledger.Spin(0), nullptr);
  EXPECT_EQ(ledger.Spin(0)->stake, 900u);
  EXPECT_EQ(ledger.Spin(0)->won, 1'500u);
  EXPECT_EQ(stats.SpinCount, 1);
}

TEST_F(LedgerWithStats, CountersStopAtTheirLargestValue) {
  stats.SpinCount = INT32_MAX;
  ledger.BeginSpin(1);
  EXPECT_EQ(stats.SpinCount, INT32_MAX);
}

// A feature counted several times at once tallies as that many single counts; none or fewer adds
// no entry, so a spin that starts nothing lists nothing.
TEST(SpinOutcomeFeature, CountsManyAtOnceAndNothingForNone) {
  struct Case {
    std::vector<int> times;
    bool listed;
    int count;
  };
  const Case cases[] = {{{1}, true, 1},  {{3}, true, 3},   {{2, 1, 4}, true, 7},
                        {{0}, false, 0}, {{-2}, false, 0}, {{2, 0, -1}, true, 2}};
  for (const Case& c : cases) {
    SpinOutcome outcome;
    for (int t : c.times) outcome.Feature("hand: three of a kind", t);
    const auto it = outcome.features.find("hand: three of a kind");
    ASSERT_EQ(it != outcome.features.end(), c.listed) << c.times.size() << " calls from " << c.times.front();
    if (c.listed) {
      EXPECT_EQ(it->second, c.count) << c.times.size() << " calls from " << c.times.front();
    }
    EXPECT_EQ(outcome.won, 0u);
  }
}

}  // namespace
