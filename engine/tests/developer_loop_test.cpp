/*
 * Checks that CountHitDraws finds about as many hits as hitTotal in 10,000 predicts, without
 * touching the result source.
 */
#include "engine/machine/DeveloperLoop.h"

#include <gtest/gtest.h>

#include "plat/random.h"
#include "scene_fixture.h"

namespace {

class DeveloperLoop : public plat::testing::SceneFixture {};

TEST_F(DeveloperLoop, CountsTheDrawsBelowTheHitTotalFromTheSharedSourceOnly) {
  struct Case {
    int draws, hitTotal, low, high;
  };
  // A total of 0 can never hit, and 10,000 or more must hit on every draw. For 2155 the band is
  // 215,500 plus or minus 2,080.
  const Case cases[] = {
      {1000, 0, 0, 0},
      {1000, 10'000, 1000, 1000},
      {1000, 20'000, 1000, 1000},
      // 1904 in 10,000: 190,400 expected, sigma 392; the band is five sigma.
      {1'000'000, 1904, 188'440, 192'360},
      {1'000'000, 2155, 213'420, 217'580},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitTotal);
    const std::string stream = plat::ResultRandom::Source().State();
    const int hits = CountHitDraws(c.draws, 10'000, c.hitTotal);
    EXPECT_GE(hits, c.low);
    EXPECT_LE(hits, c.high);
    EXPECT_EQ(plat::ResultRandom::Source().State(), stream) << "the result stream is not drawn from";
  }
  EXPECT_EQ(log.entries().size(), 0u);
}

}  // namespace
