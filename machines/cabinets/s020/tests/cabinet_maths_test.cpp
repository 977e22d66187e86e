// The maths entries of the cabinets: every r of the range once gives exactly the table's return
// and hit count, and a seeded run lands near it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "S006.h"
#include "S020.h"
#include "engine/MachineMaths.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/TestBudget.h"

namespace {

struct Machine {
  const char* name;
  void (*registerMachine)(plat::Registries&);
  int number;
  uint64_t firstBet;
};

class CabinetMathsTest : public plat::testing::SceneFixture, public ::testing::WithParamInterface<Machine> {
 protected:
  CabinetMathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = GetParam().registerMachine;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(GetParam().number);
  }
  const MachineMathsEntry* entry = nullptr;
};

TEST_P(CabinetMathsTest, EveryDrawOnceReturnsTheTable) {
  ASSERT_NE(entry, nullptr);
  std::unique_ptr<MachineMaths> maths = entry->create();
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 3);
  uint64_t won = 0;
  uint64_t staked = 0;
  int hits = 0;
  for (int r = 0; r < 10000; ++r) {
    results.PushInt(r);
    const SpinOutcome o = maths->Spin(results, 0);
    staked += o.stake;
    won += o.won;
    hits += o.won > 0 ? 1 : 0;
  }
  EXPECT_EQ(staked, 10000 * GetParam().firstBet);
  EXPECT_EQ(won, 9700 * GetParam().firstBet);
  EXPECT_EQ(hits, 1904);
}

TEST_P(CabinetMathsTest, ASeededRunLandsNearTheTableReturn) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  std::unique_ptr<MachineMaths> maths = entry->create();
  plat::Mt19937Source results(17);
  const int spins = 200'000;
  double sum = 0, sumSq = 0;
  int hits = 0;
  for (int i = 0; i < spins; ++i) {
    const SpinOutcome o = maths->Spin(results, 0);
    const double x = static_cast<double>(o.won) / static_cast<double>(o.stake);
    sum += x;
    sumSq += x * x;
    hits += o.won > 0 ? 1 : 0;
    ASSERT_EQ(o.features.size(), 1u);
  }
  const double mean = sum / spins;
  const double half = 1.96 * std::sqrt((sumSq / spins - mean * mean) / spins);
  EXPECT_NEAR(mean, 0.97, 2 * half);
  EXPECT_NEAR(static_cast<double>(hits) / spins, 0.1904, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetMathsTest,
                         ::testing::Values(Machine{"S006", &RegisterS006, 6, 1'000},
                                           Machine{"S020", &RegisterS020, 20, 2'000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
