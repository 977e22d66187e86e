// The maths entries of the cabinets: every r of the range once gives exactly the table's return
// and hit count, and a seeded run lands near it.
#include <gtest/gtest.h>

#include "S006.h"
#include "S020.h"
#include "engine/machine/MachineMaths.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

// One cabinet under test. The stake expected per spin is firstBet, since both runs play at bet
// index 0.
struct Machine {
  const char* name;
  void (*registerMachine)(plat::Registries&);
  int number;
  uint64_t firstBet;
};

class CabinetMathsTest : public plat::testing::SceneFixture, public ::testing::WithParamInterface<Machine> {
 protected:
  // The lookup follows the restart, which is given this machine's registration. A number with no
  // entry leaves the pointer null, so each test asserts it first.
  CabinetMathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = GetParam().registerMachine;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(GetParam().number);
  }
  const MachineMathsEntry* entry = nullptr;
};

// The hook pushes r just before each spin, so the draws run from 0 to 9999. At a first bet of
// 2,000 the stakes come to 20,000,000 and the wins to 19,400,000, a return of 0.97.
TEST_P(CabinetMathsTest, EveryDrawOnceReturnsTheTable) {
  ASSERT_NE(entry, nullptr);
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 3);
  const maths_test::MathsRun run = maths_test::Play(
      *entry,
      {.spins = 10000, .results = &results, .bet = 0, .before = [&](int r, MachineMaths&) { results.PushInt(r); }});
  EXPECT_EQ(run.stake, 10000 * GetParam().firstBet);
  EXPECT_EQ(run.won, 9700 * GetParam().firstBet);
  EXPECT_EQ(run.hits, 1904);
}

TEST_P(CabinetMathsTest, ASeededRunLandsNearTheTableReturn) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  const int spins = 200'000;
  const auto oneFeature = [](int, const SpinOutcome& o) {
    EXPECT_EQ(o.features.size(), 1u);
    return o.features.size() == 1u;
  };
  const maths_test::MathsRun run =
      maths_test::Play(*entry, {.spins = spins, .seed = 17, .bet = 0, .check = oneFeature});
  ASSERT_EQ(run.spins, spins) << "every spin started one feature";
  // The margin is twice the 95% half-width, measured from the run's own spread. The hit rate's
  // fixed 0.005 is wider still, at more than five standard errors for 200,000 spins.
  EXPECT_NEAR(run.MeanReturn(), 0.97, 2 * 1.96 * run.StandardError());
  EXPECT_NEAR(run.HitRate(), 0.1904, 0.005);
}

// Both rows meet the same hit count and return because they share one table; only the first bet
// differs.
INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetMathsTest,
                         ::testing::Values(Machine{"S006", &RegisterS006, 6, 1'000},
                                           Machine{"S020", &RegisterS020, 20, 2'000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
