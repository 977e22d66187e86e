// Machine 005's maths entry: the model player's kit spins on a fixed seed return what the strips
// were designed for, and a kit spin carries every game it leads to.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "S005.h"
#include "S005Maths.h"
#include "engine/machine/MachineMaths.h"
#include "plat/engine.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"

namespace {

class S005MathsTest : public plat::testing::SceneFixture {
 protected:
  S005MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS005;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(5);
  }

  double Rtp(int bet, int spins, uint32_t seed) const {
    return maths_test::Play(*entry, {.spins = spins, .seed = seed, .bet = bet}).Rtp();
  }

  const MachineMathsEntry* entry = nullptr;
};

TEST_F(S005MathsTest, TheEntryOffersOneToThreeMedalsAndPlaysThree) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  EXPECT_EQ(entry->betCount, 3);
  EXPECT_EQ(entry->defaultBet, 2);
  EXPECT_EQ(entry->lineCount, 0);
}

TEST_F(S005MathsTest, TheReturnAtThreeMedalsLiesInItsBandAndOneMedalBelowIt) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  // 1,000,000 kit spins: the 95 % interval is about +- 0.2 %; 100,000,000 give 96.42 % and 89.38 %.
  struct Case {
    const char* name;
    int bet;
    int spins;
    uint32_t seed;
    double low, high;
  };
  // clang-format off
  const Case cases[] = {
      {"three medals", 2, 1'000'000, 1, 0.92, 0.97},
      {"one medal",    0,   300'000, 2, 0.84, 0.92},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double rtp = Rtp(c.bet, c.spins, c.seed);
    EXPECT_GT(rtp, c.low);
    EXPECT_LT(rtp, c.high);
  }
}

TEST_F(S005MathsTest, AKitSpinPlaysEveryGameItLeadsToAndEndsPlain) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  plat::Mt19937Source results(3);
  s005::GameState state;
  bool sawBonus = false, sawReplay = false;
  for (int i = 0; i < 20'000 && !(sawBonus && sawReplay); ++i) {
    const SpinOutcome o = s005::PlaySpin(state, s005::LoadedStrips(), 2, results);
    EXPECT_TRUE(state.Plain()) << "spin " << i;
    EXPECT_EQ(o.stake % (3 * s005::kMedalChips), 0u);
    EXPECT_EQ(o.won % s005::kMedalChips, 0u);
    if (o.features.contains("bonus 20")) {
      sawBonus = true;
      // The game that started it and its twenty bonus games, each paid unless a replay was armed.
      EXPECT_GE(o.stake, 3 * s005::kMedalChips);
      EXPECT_TRUE(o.wonBy.contains("bonus")) << "spin " << i;
    }
    if (o.features.contains("replay")) sawReplay = true;
    if (!o.features.contains("replay")) {
      EXPECT_GE(o.stake, 3 * s005::kMedalChips) << "spin " << i;
    }
  }
  EXPECT_TRUE(sawBonus);
  EXPECT_TRUE(sawReplay);
}

}  // namespace
