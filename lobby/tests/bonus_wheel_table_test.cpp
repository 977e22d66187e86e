// The daily wheel's tables: the draw's segments, the average prize, and the login streak by the
// UTC dates of the last claim and of today.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "lobby/BonusWheel.h"
#include "plat/clock.h"

namespace {

plat::DateTimeUtc At(int y, unsigned m, unsigned d, int h = 12) { return *plat::DateTimeUtc::FromParts(y, m, d, h); }

// A draw equal to a running total belongs to the next segment: 3 is below the first total, 4, and
// gives segment 0, while 4 gives segment 1. The last total is 100, so each draw from 0 to 99 finds
// a segment.
TEST(BonusWheelTable, DrawsLandOnTheFirstSegmentWhoseRunningTotalExceedsThem) {
  const auto totals = BonusWheel::RunningTotals(BonusWheel::kOdds);
  EXPECT_EQ(totals, (std::array<int32_t, 10>{4, 9, 15, 21, 28, 36, 46, 61, 81, 100}));
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {3, 0}, {4, 1}, {80, 8}, {81, 9}, {99, 9}};
  for (const auto& [r, segment] : cases) EXPECT_EQ(BonusWheel::SegmentOf(totals, r), segment) << "r = " << r;
}

// Adds up the prizes of all 100 equally likely draws instead of dividing, so the check stays in
// whole numbers: 11,870,000 / 100 = 118,700.
TEST(BonusWheelTable, TheWheelPays118700ChipsOnAverageBeforeTheStreakBonus) {
  const auto totals = BonusWheel::RunningTotals(BonusWheel::kOdds);
  uint64_t sum = 0;
  for (int r = 0; r < 100; ++r)
    sum += BonusWheel::kValues[static_cast<size_t>(BonusWheel::SegmentOf(totals, r))] * BonusWheel::kValueUnit;
  EXPECT_EQ(sum, 11'870'000u);
}

TEST(BonusWheelTable, StreakGrowsOnConsecutiveUtcDaysOnly) {
  struct Case {
    const char* what;
    int32_t stored;
    plat::DateTimeUtc last;
    plat::DateTimeUtc now;
    int32_t streak;
  };
  // Calendar dates count, not elapsed hours: 23:00 to 0:00 is one hour, yet the next day, so 3
  // becomes 4. A new record's -1 grows to 0. A damaged -40 gives 0 rather than -39, and INT32_MAX
  // stays as it is because adding 1 would overflow.
  const std::vector<Case> cases = {
      {"a new record (-1, a day before)", -1, At(2025, 1, 1), At(2025, 1, 2), 0},
      {"the next day", 3, At(2025, 1, 1, 23), At(2025, 1, 2, 0), 4},
      {"a day missed", 5, At(2025, 1, 1), At(2025, 1, 3), 0},
      {"31 January to 1 February", 2, At(2025, 1, 31), At(2025, 2, 1), 3},
      {"31 January to 1 March", 2, At(2025, 1, 31), At(2025, 3, 1), 0},
      {"the same day", 2, At(2025, 1, 2, 1), At(2025, 1, 2, 20), 0},
      {"a damaged count below -1", -40, At(2025, 1, 1), At(2025, 1, 2), 0},
      {"the largest count", INT32_MAX, At(2025, 1, 1), At(2025, 1, 2), INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(BonusWheel::NextStreak(c.stored, c.last, c.now), c.streak) << c.what;
}

// Negative streaks take the first step, 6,000 chips, and streaks from 6 upwards all take the last,
// 50,000.
TEST(BonusWheelTable, StreakBonusFollowsTheTableAndStaysAtItsLastStep) {
  const std::vector<std::pair<int32_t, uint64_t>> cases = {{-5, 6'000}, {0, 6'000},         {1, 10'000}, {2, 15'000},
                                                           {3, 20'000}, {4, 25'000},        {5, 30'000}, {6, 50'000},
                                                           {7, 50'000}, {INT32_MAX, 50'000}};
  for (const auto& [streak, bonus] : cases) EXPECT_EQ(BonusWheel::StreakBonus(streak), bonus) << "streak " << streak;
}

}  // namespace
