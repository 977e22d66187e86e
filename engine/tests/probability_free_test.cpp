// Free-spin planning and windows: the win roll, the plan against its band, the windows of the
// winning and losing reel sets, and plans the free table cannot complete.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "probability_fixture.h"

namespace prob_test {
namespace {

class ProbabilityFreeTest : public ProbabilityFixture {
 protected:
  int markedSets() const {
    return static_cast<int>(std::count(pm->arr_win_free_reelset.begin(), pm->arr_win_free_reelset.end(), true));
  }
  int planTotal() const {
    int total = 0;
    for (const auto& e : pm->free_payout_list) total += e.divided;
    return total;
  }
  // Asks for the three sets' windows and checks each against the plan: a winning set shows the
  // planned symbol on every line, on all five reels for a run of five, else on four.
  void checkWindows() {
    const auto plan = pm->free_payout_list;
    size_t used = 0;
    for (int set = 0; set < 3; ++set) {
      SCOPED_TRACE(set);
      const IntGrid w = freeSpin(set);
      for (int reel = 0; reel < kReels; ++reel) ASSERT_NE(ReelSymbol(w, reel), -1);
      if (pm->free_win_check && pm->arr_win_free_reelset[static_cast<size_t>(set)]) {
        ASSERT_LT(used, plan.size());
        const auto& e = plan[used++];
        for (int reel = 0; reel < 4; ++reel) EXPECT_EQ(ReelSymbol(w, reel), e.index);
        EXPECT_EQ(ReelSymbol(w, 4) == e.index, e.same_count == 5);
        EXPECT_GT(Pays(w), 0);
      } else {
        EXPECT_EQ(Pays(w), 0);
        EXPECT_NE(ReelSymbol(w, 0), ReelSymbol(w, 1));
      }
    }
    EXPECT_EQ(used, pm->free_win_check ? plan.size() : 0u);
  }
};

TEST_F(ProbabilityFreeTest, WinRollAndTheLastFreeSpinRule) {
  struct Case {
    int roll;
    int freeGames;
    uint64_t wonSoFar;
    bool wins;
  };
  const std::vector<Case> cases = {
      {299, 5, 0, true}, {300, 5, 0, false}, {999, 1, 0, true}, {999, 1, 500, false}, {999, 2, 0, false}};
  launch(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    slot->FreeGamesCount = c.freeGames;
    slot->FreeGamesTotalPayout = c.wonSoFar;
    rng->PushInt(c.roll);
    pm->FreeGameWinCheck();
    EXPECT_EQ(pm->free_win_check, c.wins);
    EXPECT_EQ(markedSets() > 0, c.wins);
    EXPECT_EQ(markedSets(), c.wins ? static_cast<int>(pm->free_payout_list.size()) : 0);
    checkWindows();
  }
}

TEST_F(ProbabilityFreeTest, PlanStaysInsideItsBand) {
  struct Band {
    int roll;
    int low;
    int high;
  };
  const std::vector<Band> bands = {{0, 10000, 2000000}, {5, 8001, 9999},  {15, 7001, 8000}, {25, 6001, 7000},
                                   {40, 5001, 6000},    {50, 4001, 5000}, {75, 3001, 4000}, {100, 2001, 3000},
                                   {200, 1001, 2000},   {500, 501, 1000}, {900, 150, 500},  {689, 501, 1000},
                                   {690, 150, 500}};
  launch(21);
  slot->FreeGamesCount = 5;
  for (const Band& b : bands) {
    for (int trial = 0; trial < 30; ++trial) {
      SCOPED_TRACE(testing::Message() << "roll " << b.roll << " trial " << trial);
      rng->PushInts({0, b.roll});
      pm->FreeGameWinCheck();
      const auto& plan = pm->free_payout_list;
      ASSERT_GE(plan.size(), 1u);
      ASSERT_LE(plan.size(), 3u);
      EXPECT_LT(planTotal(), b.high);
      // Picking ends early only once the total has reached the band.
      if (plan.size() < 3) {
        EXPECT_GT(planTotal(), std::min(b.low, b.high - 150));
      }
      EXPECT_EQ(markedSets(), static_cast<int>(plan.size()));
      checkWindows();
    }
  }
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "ProbabilityManager."), 0);
  EXPECT_EQ(log.errors(), 0);
  EXPECT_GT(pm->data.free_totalbet, 0.0);
}

// Free tables no band can be completed from: the plan keeps what it has, and no pick is drawn
// from an empty range.
TEST_F(ProbabilityFreeTest, PlanThatCannotBeCompletedKeepsWhatItHas) {
  struct Case {
    const char* name;
    const char* table;
    std::vector<int> script;  // win roll, band roll, picks, then the three reel sets' shuffle
    std::vector<int> plan;    // planned pays
  };
  const std::vector<Case> cases = {
      {"the total reaches the band's top",
       R"([{"SI":1,"WL":4,"WP":100},{"SI":2,"WL":4,"WP":900}])",
       {0, 500, 0, 1, 0, 1, 2},
       {100, 900}},
      {"the smallest row exceeds what is left", R"([{"SI":3,"WL":5,"WP":501}])", {0, 500, 0, 0, 1, 2}, {501}},
      {"every row above the band", R"([{"SI":1,"WL":4,"WP":600},{"SI":2,"WL":4,"WP":700}])", {0, 900, 0, 1, 2}, {}},
      {"an empty table", "[]", {0, 900, 0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeResource("Json/Free_Probability_Info.json", c.table);
    launch(8);
    slot->FreeGamesCount = 1;  // the last free spin with nothing won: it must try to win
    slot->FreeGamesTotalPayout = 0;
    rng->clearTape();
    for (int v : c.script) rng->PushInt(v);
    pm->FreeGameWinCheck();

    std::vector<int> plan;
    for (const auto& e : pm->free_payout_list) plan.push_back(e.divided);
    EXPECT_EQ(plan, c.plan);
    EXPECT_EQ(rng->remaining(), 0u);
    EXPECT_EQ(rng->tape().size(), c.script.size());  // nothing drawn beyond the script
    EXPECT_EQ(markedSets(), static_cast<int>(c.plan.size()));
    checkWindows();
    // An empty table is a fault of the data (the machine drawing from it refuses to open); the
    // generator still plans nothing from it.
    EXPECT_EQ(log.errors(), c.table == std::string_view("[]") ? 1 : 0);
    EXPECT_EQ(pm->tableFault.empty(), c.table != std::string_view("[]"));
  }
}

TEST_F(ProbabilityFreeTest, SetRandomIndexGivesAnOrderOfAllPositions) {
  launch(6);
  EXPECT_TRUE(pm->SetRandomIndex(0).empty());
  EXPECT_EQ(pm->SetRandomIndex(1), std::vector<int>{0});
  for (int count : {3, 5, 25}) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<int> order = pm->SetRandomIndex(count);
      std::sort(order.begin(), order.end());
      std::vector<int> all(static_cast<size_t>(count));
      std::iota(all.begin(), all.end(), 0);
      EXPECT_EQ(order, all);
    }
  }
}

}  // namespace
}  // namespace prob_test
