// One headless frame of S013's fish bonus with 20 fish swimming and the spawner running, the
// game entered from the lobby as a player does. The goal is under 50 us of CPU a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "S013.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"

namespace {

constexpr size_t kFish = 20;

void BM_FishBonusFrame(benchmark::State& state) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = s013::kNumber, .seed = 13});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto* machine = dynamic_cast<S013*>(player.machine());
  auto* reels = machine ? dynamic_cast<S013ReelMachine*>(machine->reelMachine.get()) : nullptr;
  S013BonusGame* bonus = reels ? reels->fishBonus.get() : nullptr;
  S013FishPool* pool = bonus ? bonus->pool.get() : nullptr;
  if (!pool) {
    state.SkipWithError("S013 has no fish bonus");
    return;
  }
  machine->is_bonus_cheat = true;
  if (!player.PressSpin(why) ||
      !player.driver().waitUntil([&] { return bonus->is_playing && pool->Spawning(); }, 30.0f)) {
    state.SkipWithError("the fish bonus did not start");
    return;
  }
  // Fish swim off and the spawner adds more; the count is topped up outside the timing.
  auto topUp = [&] {
    while (pool->out.size() < kFish) pool->FishSet();
  };
  topUp();
  size_t swimming = 0;
  for (auto _ : state) {
    if (pool->out.size() < kFish) {
      state.PauseTiming();
      topUp();
      state.ResumeTiming();
    }
    player.driver().frames(1);
    swimming += pool->out.size();
  }
  state.counters["fish"] = benchmark::Counter(static_cast<double>(swimming), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FishBonusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
