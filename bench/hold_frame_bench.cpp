// One headless frame of S022's hold-and-respin game while all fifteen one-cell reels spin, the game
// entered from the lobby as a player does. The result draws fill no cell, so that every hold spin
// spins every reel; between the spins (and games) the clock runs untimed. The goal is under
// 100 us of CPU a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "S022.h"
#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/random.h"

namespace {

// Every draw the highest it may be: no coin lands, and the pick and the base draws stay fixed.
class NoCoinSource : public plat::RandomSource {
 public:
  int RangeInt(int lo, int hiExcl) override { return hiExcl > lo ? hiExcl - 1 : lo; }
  float RangeFloat(float lo, float) override { return lo; }
};

void BM_HoldGameFrame(benchmark::State& state) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = s022::kNumber, .seed = 22});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto* machine = dynamic_cast<S022*>(player.machine());
  S022FreeReelMachine* hold = machine ? machine->freeReelMachine.get() : nullptr;
  if (!hold) {
    state.SkipWithError("S022 has no hold machine");
    return;
  }
  NoCoinSource noCoin;
  plat::RandomSource* previous = &plat::ResultRandom::Source();
  plat::ResultRandom::SetSource(&noCoin);
  const SlotInfo& info = *DataManager::Instance()->slotInfo;
  auto spinning = [&] {
    int n = 0;
    for (const auto& ref : hold->GetReels())
      if (const Reel* reel = ref.get(); reel && reel->isSpinning) ++n;
    return n;
  };
  // Untimed: on to the next frame where all fifteen spin, starting a new game when one ended.
  auto allSpinning = [&] {
    return player.driver().waitUntil(
        [&] {
          if (spinning() == s022::kHoldCells) return true;
          if (!info.IsRemainFreeGames && player.Idle()) {
            machine->is_free_cheat = true;
            std::string ignored;
            player.PressSpin(ignored);
          }
          player.AnswerOnce();
          return false;
        },
        120.0f);
  };
  int64_t reels = 0;
  for (auto _ : state) {
    if (spinning() < s022::kHoldCells) {
      state.PauseTiming();
      const bool ok = allSpinning();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the hold reels did not spin");
        break;
      }
    }
    player.driver().frames(1);
    reels += spinning();
  }
  plat::ResultRandom::SetSource(previous);
  state.counters["reels_spinning"] = benchmark::Counter(static_cast<double>(reels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HoldGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
