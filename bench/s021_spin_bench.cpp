// One full spin of machine S021, headless at 60 frames a second, from the press to idle: the
// game entered from the lobby as a player does, each iteration one paid spin with its whole
// presentation (overlays collected, features played through). Reports the frames a spin takes;
// the time is the CPU time of a spin. The goal is under 20 ms a spin.
#include <benchmark/benchmark.h>

#include <string>

#include "game_registry.h"
#include "machine_player.h"

namespace {

void BM_S021SpinPressToIdle(benchmark::State& state) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = 21, .seed = 5});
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
BENCHMARK(BM_S021SpinPressToIdle)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
