// One full spin of machine 000, headless at a simulated 60 fps: from the press of spin until the
// machine stands idle again (reels landed, lines paid and counted into the credits, a level-up
// overlay collected), played through the lobby as a player does. Reports the frames a spin takes;
// the time column is the CPU time of one spin. The goal is under 10 ms of CPU per spin.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game_registry.h"
#include "machine_player.h"

namespace {

void BM_S000SpinPressToIdle(benchmark::State& state) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 7});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  int64_t frames = 0;
  int64_t spins = 0;
  for (auto _ : state) {
    const auto spin = player.Spin(why);
    if (!spin) {
      state.SkipWithError(why.c_str());
      break;
    }
    frames += spin->frames;
    ++spins;
  }
  state.counters["frames_per_spin"] = spins > 0 ? static_cast<double>(frames) / static_cast<double>(spins) : 0.0;
}
BENCHMARK(BM_S000SpinPressToIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
