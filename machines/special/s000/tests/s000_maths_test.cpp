// The thirty-line maths: every window of two symbols through the machine's evaluation, and the
// registered maths entry played on a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/machine/MachineMaths.h"
#include "S000.h"
#include "S000Maths.h"
#include "S000Template.h"
#include "plat/anim.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

TEST(ThirtyLineMaths, EveryWindowOfTwoSymbolsPaysExactlyAQuarterOfTheStake) {
  int64_t lines = 0;
  int windowsWithout = 0;
  for (int bits = 0; bits < (1 << 15); ++bits) {
    IntGrid window(3, 5);
    for (int cell = 0; cell < 15; ++cell) window(cell / 5, cell % 5) = (bits >> cell) & 1;
    const int n = thirty_line::CountLines(window);
    lines += n;
    windowsWithout += n == 0 ? 1 : 0;
  }
  EXPECT_EQ(lines, 245'760);  // a quarter of 30 lines x 32,768 windows
  EXPECT_EQ(windowsWithout, 2'688);
}

TEST(ThirtyLineMaths, TheRegisteredEntryReturnsAQuarterOfTheStakeOnAFixedSeed) {
  SLOT_STATISTICS_TEST();
  plat::TemplateRegistry templates;
  plat::SceneRegistry scenes;
  plat::AnimLibrary anims;
  plat::SpriteRegistry sprites;
  plat::Registries registries{templates, scenes, anims, sprites};
  RegisterS000(registries);
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s000::kNumber);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(!entry->prepare || entry->prepare());
  const auto thirtyLines = [](int, const SpinOutcome& o) {
    EXPECT_EQ(o.stake, 400u * 30);
    return true;
  };
  const maths_test::MathsRun run =
      maths_test::Play(*entry, {.spins = 200'000, .seed = 20261218, .bet = 1, .check = thirtyLines});
  // Standard deviation 0.151 of the stake per spin: 0.034 % over these spins; about 4 of them allowed.
  EXPECT_NEAR(run.Rtp(), 0.25, 0.0015);
  EXPECT_NEAR(run.HitRate(), 30'080.0 / 32'768.0, 0.002);
}

}  // namespace
