// S022's set-up simulator on one core: its spins (the five 2,000-cell strips shuffled, a window
// drawn and played: the hold game, the sum or the ways evaluated) on the machine's own strip and
// pay tables. Counters, from the fastest pass: spin_us per spin, whole_s for the simulator's
// 100,000 spins, draws_per_s and ns_per_draw (the draws counted on a pass of the same spins), to
// set beside BM_S011ShuffleAndStripDraw's time per draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "engine/paytable/PayTable.h"
#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "S022Draws.h"
#include "VideoStrips.h"
#include "plat/core.h"
#include "plat/log.h"
#include "plat/random.h"

namespace {

constexpr int kSpins = 2000;

// Counts the draws it hands on from a twister, one by one.
class CountingSource : public plat::RandomSource {
 public:
  explicit CountingSource(uint32_t seed) : twister_(seed) {}
  int RangeInt(int lo, int hiExcl) override {
    ++draws;
    return twister_.RangeInt(lo, hiExcl);
  }
  float RangeFloat(float lo, float hiIncl) override {
    ++draws;
    return twister_.RangeFloat(lo, hiIncl);
  }
  uint64_t draws = 0;

 private:
  plat::Mt19937Source twister_;
};

// The spins timed, on the machine's tables loaded through an engine over the game's resources.
void TimeSpins(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::string fault = PayTable::LoadCheckedPayTable(s022::kSlotIndex, s022::kRows, s022::kReels, 0, s022::PayRules());
  const video::StripSettings settings = s022::Strips();
  std::optional<IntGrid> table =
      video::LoadRunStrips(s022::StripResource(), s022::kReels, settings, s022::StripSymbols(), fault);
  if (!fault.empty() || !table) {
    state.SkipWithError(fault.c_str());
    return;
  }
  PayTable::SetAllLinePayLines(s022::kRows, s022::kReels);
  IntGrid window(s022::kRows, s022::kReels);
  ReelSetInfo info;

  IntGrid counted = *table;
  CountingSource counter(7);
  for (int s = 0; s < kSpins; ++s) s022::SimulateSpin(counter, settings, counted, window, info);
  const double drawsPerSpin = static_cast<double>(counter.draws) / kSpins;

  IntGrid strips = *table;
  plat::Mt19937Source source(7);
  auto best = Clock::duration::max();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int s = 0; s < kSpins; ++s) s022::SimulateSpin(source, settings, strips, window, info);
    best = std::min(best, Clock::now() - t0);
    benchmark::DoNotOptimize(strips(0, 0));
  }
  const double spinNs = std::chrono::duration<double, std::nano>(best).count() / kSpins;
  state.counters["spin_us"] = spinNs / 1e3;
  state.counters["whole_s"] = spinNs * s022::kSetUpSimulatorSpins / 1e9;
  state.counters["draws_per_spin"] = drawsPerSpin;
  state.counters["ns_per_draw"] = spinNs / drawsPerSpin;
  state.counters["draws_per_s"] = drawsPerSpin / spinNs * 1e9;
}

void BM_S022SetUpSimulator(benchmark::State& state) {
  char pattern[] = "/tmp/tidecrown-s022bench-XXXXXX";
  const char* dataDir = mkdtemp(pattern);
  if (!dataDir) {
    state.SkipWithError("no temporary data folder");
    return;
  }
  plat::Log::SetEcho(false);
  {
    plat::EngineConfig cfg;
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.dataDir = dataDir;
    plat::Engine engine(std::move(cfg));
    TimeSpins(state);
  }
  plat::Log::SetEcho(true);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_S022SetUpSimulator)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
