// The spin statistics a video machine records itself: each switch counts its kind of base spin.
#include <gtest/gtest.h>

#include "core/SpinData.h"
#include "VideoDraws.h"

namespace {

// The four numbers are the counters expected after one spin counted from zero, in the order spins,
// free-game triggers, bonuses, wins.
struct StatCase {
  const char* name;
  video::SpinStatistics counted;
  video::BaseSpinFacts facts;
  int spins, freeTriggers, bonuses, wins;
};

// A spin that triggers free games or a bonus is counted as that trigger and not as a spin, so
// those rows expect 0 spins. A bonus from the test panel counts nowhere, even with all switches
// on.
TEST(VideoStatistics, EachSwitchCountsItsKindOfBaseSpin) {
  const video::SpinStatistics all{true, true, true, true, true};
  video::SpinStatistics noBonuses = all;
  noBonuses.bonuses = false;
  const std::vector<StatCase> cases{
      {"APayingSpin", all, {false, false, 500, WinType::None, false}, 1, 0, 0, 1},
      {"AFreeGamesTrigger", all, {true, false, 0, WinType::None, false}, 0, 1, 0, 0},
      {"ABonusTrigger", all, {false, false, 0, WinType::None, true}, 0, 0, 1, 0},
      {"ABonusTriggerUncounted", noBonuses, {false, false, 0, WinType::None, true}, 0, 0, 0, 0},
      {"ATestPanelBonus", all, {false, true, 0, WinType::None, true}, 0, 0, 0, 0},
  };
  for (const StatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh counters for each case, or the counts of earlier rows would add up.
    SpinData stats;
    video::CountBaseSpin(stats, c.counted, c.facts);
    EXPECT_EQ(stats.SpinCount, c.spins);
    EXPECT_EQ(stats.FreeSpinCount, c.freeTriggers);
    EXPECT_EQ(stats.BonusGameCount, c.bonuses);
    EXPECT_EQ(stats.WinCount, c.wins);
  }
}

}  // namespace
