// One headless frame of the game at a simulated 60 fps, and the same frame with its draw list
// built as the window draws it: the lobby as a guest sees it, and S002 in its free games (the view
// turned a quarter by the main camera). The draw list holds every drawable on the screen with its
// screen corners, so it is where seeing the machine through the camera costs.
#ifdef SLOT_HAVE_SDL
#include <benchmark/benchmark.h>

#include <string>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/core.h"
#include "plat_sdl/draw_list.h"
#include "StackedSlot.h"
#include "game_driver.h"

namespace {

const SlotInfo* Info() { return DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr; }

// S002 entered and put into its free games by the bonus press, once the view has turned.
bool IntoFreeGames(machine_play::MachinePlayer& player, std::string& why) {
  if (!player.Start(why) || !player.Enter(why)) return false;
  auto* slot = dynamic_cast<StackedSlot*>(player.machine());
  if (!slot) {
    why = "S002 is not a stacked machine";
    return false;
  }
  slot->OnClickBonus();
  auto& d = player.driver();
  if (!d.waitUntil([] { return Info() && Info()->IsRemainFreeGames; }, 60.0f)) {
    why = "the bonus press gave no free games";
    return false;
  }
  // Past the intro: the fade, the turn and the door.
  d.seconds(8.0f);
  return true;
}

// The lobby (with S002 in its catalogue) or S002's free games.
void BM_Frame(benchmark::State& state, bool freeGames, bool drawList) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = 2, .seed = 2});
  std::string why;
  const bool ready = freeGames ? IntoFreeGames(player, why) : player.Start(why);
  if (!ready) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto& d = player.driver();
  size_t items = 0;
  for (auto _ : state) {
    d.frames(1);
    if (drawList) items += plat::sdl::BuildDrawList().items.size();
  }
  if (freeGames && !(Info() && Info()->IsRemainFreeGames)) state.SkipWithError("the free games ended while measured");
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Frame, Lobby, false, false)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(BM_Frame, LobbyDrawList, false, true)->Unit(benchmark::kMicrosecond)->Iterations(2000);
// About 20 s of the five free games' 75.
BENCHMARK_CAPTURE(BM_Frame, S002Free, true, false)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK_CAPTURE(BM_Frame, S002FreeDrawList, true, true)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
#endif
