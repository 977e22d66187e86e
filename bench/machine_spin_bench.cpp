// One full spin of a machine, headless at a simulated 60 fps: from the press of spin until the
// machine stands idle again (reels landed, wins counted into the credits, overlays collected,
// features played through), the game entered from the lobby as a player does. Reports the frames
// a spin takes; the time column is the CPU time of one spin. Goals per spin: 000 under 10 ms,
// 021 under 20 ms, 003 under 10 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game_registry.h"
#include "machine_player.h"

namespace {

void BM_SpinPressToIdle(benchmark::State& state, int machine, uint32_t seed) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = machine, .seed = seed});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    const auto spin = player.Spin(why);
    if (!spin) {
      state.SkipWithError(why.c_str());
      return;
    }
    frames += spin->frames;
  }
  state.counters["frames_per_spin"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S000, 0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S021, 21, 5)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S017, 17, 5)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S011, 11, 5)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S013, 13, 13)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S022, 22, 22)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S016, 16, 16)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S012, 12, 12)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S007, 7, 7)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S008, 8, 8)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S009, 9, 9)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S010, 10, 10)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S001, 1, 1)->Unit(benchmark::kMicrosecond)->Iterations(200);
// Nine lines: nearly every spin wins, so each spin labels its hands.
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S003, 3, 3)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S004, 4, 4)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S015, 15, 15)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S002, 2, 2)->Unit(benchmark::kMicrosecond)->Iterations(100);
// A kit spin: a game and every replay, lamp and bonus game it leads to.
BENCHMARK_CAPTURE(BM_SpinPressToIdle, S005, 5, 5)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
