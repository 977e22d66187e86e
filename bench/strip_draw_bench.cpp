// S011's base draw: the in-place shuffle of its five strips of 1,000 cells and the window drawn
// from them, as every base spin runs them, beside a baseline of the 5,000 draws the shuffle takes
// from the same kind of source. Counters per spin, from the fastest pass of each: draw_ns,
// base_ns, ratio = draw_ns / base_ns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/reels/IntGrid.h"
#include "S011Draws.h"
#include "VideoStrips.h"
#include "plat/random.h"

namespace {

constexpr int kSpins = 256;

void BM_S011ShuffleAndStripDraw(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const video::StripSettings settings = s011::Strips();
  IntGrid strips(5, settings.length);
  for (int r = 0; r < 5; ++r)
    for (int p = 0; p < settings.length; ++p) strips(r, p) = p < 25 ? 21 : p % 10;
  IntGrid window(3, 5);
  plat::Mt19937Source drawSource(7);
  plat::Mt19937Source baseSource(7);
  auto drawBest = Clock::duration::max();
  auto baseBest = Clock::duration::max();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int s = 0; s < kSpins; ++s) {
      video::ShuffleStrips(drawSource, settings, strips);
      video::DrawStripWindow(drawSource, settings, strips, window);
      benchmark::DoNotOptimize(window(0, 0));
    }
    const auto t1 = Clock::now();
    for (int s = 0; s < kSpins; ++s) {
      int sum = 0;
      for (int k = 0; k < 5 * settings.usable; ++k) sum += baseSource.RangeInt(0, settings.usable);
      benchmark::DoNotOptimize(sum);
    }
    const auto t2 = Clock::now();
    drawBest = std::min(drawBest, t1 - t0);
    baseBest = std::min(baseBest, t2 - t1);
  }
  const double drawNs = std::chrono::duration<double, std::nano>(drawBest).count() / kSpins;
  const double baseNs = std::chrono::duration<double, std::nano>(baseBest).count() / kSpins;
  state.counters["draw_ns"] = drawNs;
  state.counters["base_ns"] = baseNs;
  state.counters["ratio"] = baseNs > 0 ? drawNs / baseNs : 0;
}
BENCHMARK(BM_S011ShuffleAndStripDraw)->Unit(benchmark::kMicrosecond);

// One bounded draw from the generator through the source interface, as a machine's draw takes it,
// over a span the strip shuffles use (1,000 cells), a deck's and the widest: draw_ns per draw, from
// the fastest pass.
void BM_Mt19937Below(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  plat::Mt19937Source generator(7);
  plat::RandomSource& source = generator;
  const int span = static_cast<int>(state.range(0));
  constexpr int kDraws = 4096;
  auto best = Clock::duration::max();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    int sum = 0;
    for (int k = 0; k < kDraws; ++k) sum += source.RangeInt(0, span);
    benchmark::DoNotOptimize(sum);
    best = std::min(best, Clock::now() - t0);
  }
  state.counters["draw_ns"] = std::chrono::duration<double, std::nano>(best).count() / kDraws;
}
BENCHMARK(BM_Mt19937Below)->Arg(1000)->Arg(52)->Arg(2147483647)->Unit(benchmark::kMicrosecond);

}  // namespace
