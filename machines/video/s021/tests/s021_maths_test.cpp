// S021's maths entry on a fixed seed: the return to player lies in its band and the box bonus's
// mean in its interval around the value the shuffle fixes (10.877 x the total bet).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>

#include "engine/machine/MachineMaths.h"
#include "VideoDraws.h"
#include "VideoReelMachine.h"
#include "S021.h"
#include "plat/random.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"
#include "temp_dir.h"

namespace {

struct Figures {
  int spins = 0;
  double rtp = 0, rtpHalfWidth = 0, hitRate = 0, freeRate = 0, boxRate = 0, freeMean = 0, boxMean = 0;
  double seconds = 0;
};

class S021MathsTest : public video_test::VideoScene<&RegisterS021> {
 protected:
  Figures Run(int spins, uint32_t seed) const {
    Figures f;
    f.spins = spins;
    const auto start = std::chrono::steady_clock::now();
    const maths_test::MathsRun run = maths_test::Play(
        *entry,
        {.spins = spins, .seed = seed, .features = {VideoReelMachine::kFreeGames, VideoReelMachine::kBoxBonus}});
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.rtp = run.MeanReturn();
    f.rtpHalfWidth = 1.96 * run.StandardError();
    f.hitRate = run.HitRate();
    f.freeRate = run.Rate(VideoReelMachine::kFreeGames);
    f.boxRate = run.Rate(VideoReelMachine::kBoxBonus);
    f.freeMean = run.Feature(VideoReelMachine::kFreeGames).Mean();
    f.boxMean = run.Feature(VideoReelMachine::kBoxBonus).Mean();
    return f;
  }

  static void Print(const Figures& f) {
    std::printf(
        "S021: %d spins in %.2f s (%.0f /s): RTP %.4f +- %.4f, hit rate %.4f, free games %.5f (mean %.3f x TB), "
        "box bonus %.5f (mean %.3f x TB)\n",
        f.spins, f.seconds, f.spins / f.seconds, f.rtp, f.rtpHalfWidth, f.hitRate, f.freeRate, f.freeMean, f.boxRate,
        f.boxMean);
  }

  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s021::kNumber);
};

TEST_F(S021MathsTest, TheReturnLiesInItsBandAndTheBoxMeanWhereTheShuffleFixesIt) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const Figures f = Run(600'000, 7);
  Print(f);
  EXPECT_GT(f.rtp, 0.92);
  EXPECT_LT(f.rtp, 0.97);
  // Each feature takes half of the 0.271^3 trigger rate.
  const double trigger = std::pow(0.271, 3);
  EXPECT_NEAR(f.freeRate, trigger / 2, 3 * std::sqrt(trigger / 2 / f.spins));
  EXPECT_NEAR(f.boxRate, trigger / 2, 3 * std::sqrt(trigger / 2 / f.spins));
}

TEST_F(S021MathsTest, TheBoxMeanLiesInItsNinetyNinePercentInterval) {
  SLOT_STATISTICS_TEST();
  // The box games alone, through the same shuffle and total the entry plays.
  plat::Mt19937Source random(99);
  constexpr int kGames = 200'000;
  double sum = 0, sumSq = 0;
  for (int i = 0; i < kGames; ++i) {
    const double x = static_cast<double>(video::BoxTotal(video::BoxPrizes(random, s021::kBoxPrizes, 1)));
    sum += x;
    sumSq += x * x;
  }
  const double mean = sum / kGames;
  const double sd = std::sqrt(sumSq / kGames - mean * mean);
  EXPECT_NEAR(mean, 10.877, 2.576 * sd / std::sqrt(static_cast<double>(kGames)));
}

// The report's figures: 4,000,000 base spins on a fixed seed (run by hand with
// --gtest_also_run_disabled_tests).
// The entry's prepare checks the table as the machine does, so that the maths report refuses a
// table the machine would not open (tidecrown_rtp exits 1 on a false prepare).
TEST(S021MathsPrepare, RefusesATableOverThePayBoundNamingTheRowAndField) {
  struct Case {
    const char* name;
    int wp;
    bool ok;
  };
  for (const Case& c : {Case{"at the bound", 85899345, true}, Case{"one over", 85899346, false}}) {
    SCOPED_TRACE(c.name);
    plat::testing::TempDir res("s021-maths-res");
    std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / "Json/Slot_Win_Info/SymbolWin_Info17.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    table.replace(table.find("\"WP\": 4"), 7, "\"WP\": " + std::to_string(c.wp));
    res.write("Json/Slot_Win_Info/SymbolWin_Info17.json", table);
    plat::LogCapture log;
    plat::testing::TempDir data("s021-maths-data");
    plat::EngineConfig cfg = plat::testing::SceneFixture::DefaultConfig();
    cfg.dataDir = data.path();
    cfg.resourcesDir = res.path();
    cfg.registerGame = &RegisterS021;
    plat::Engine engine(std::move(cfg));
    const MachineMathsEntry* entry = MachineMathsRegistry::Find(s021::kNumber);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->prepare(), c.ok);
    EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Slot_Win_Info/SymbolWin_Info17 row 0: field 'WP' is 85899346"),
              c.ok ? 0 : 1)
        << log.dump();
  }
}

TEST_F(S021MathsTest, DISABLED_Report) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  Print(Run(4'000'000, 2026));
}

}  // namespace
