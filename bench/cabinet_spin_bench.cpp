// One full spin of the reference cabinet (machine 006) at a simulated 60 fps, headless: the press,
// the reels turning and landing, a small win counted into the credits and the 2-s result pause,
// until the reel machine is idle again. Reports the frames a spin takes and the CPU time per spin;
// the goal is under 5 ms a spin.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "game_registry.h"
#include "lobby/GuiBoot.h"
#include "plat/core.h"
#include "plat/random.h"

namespace {

void BM_CabinetSpinPressToIdle(benchmark::State& state) {
  char pattern[] = "/tmp/cabinet-bench-XXXXXX";
  const char* dataDir = mkdtemp(pattern);
  if (!dataDir) {
    state.SkipWithError("no temporary data folder");
    return;
  }
  {
    plat::EngineConfig cfg;
    cfg.fixedDelta = 1.0f / 60.0f;
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.dataDir = dataDir;
    cfg.registerGame = &RegisterGame;
    plat::Engine engine(std::move(cfg));
    plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 7);
    plat::ResultRandom::SetSource(&results);
    engine.LoadScene(kLobbyScene);
    engine.Step();
    GUIManager* gui = GUIManager::Instance();
    MyInfo* me = DataManager::Instance()->myInfo.get();
    SlotInfo* info = DataManager::Instance()->slotInfo.get();
    me->Chip = 1'000'000'000'000ull;
    gui->CreateSlot(6);
    engine.RunUntil([&] { return gui->CurrentSlot() != nullptr; }, 10.0f);
    auto* machine = dynamic_cast<CabinetSlot*>(gui->CurrentSlot());
    engine.Step();
    if (!machine) {
      state.SkipWithError("machine 006 did not open");
    } else {
      machine->OnClickJoinButton();
      engine.RunUntil([&] { return info->IsReadyPlay; }, 5.0f);
      CabinetReelMachine* reels = machine->reelMachine.get();
      int64_t frames = 0;
      int64_t spins = 0;
      for (auto _ : state) {
        me->Exp = 0;           // no level-up overlay waits
        results.PushInt(150);  // three of symbol 1: a small win
        machine->OnClickSpinButton();
        engine.Step();
        ++frames;
        while (!(info->IsStartSpin && reels->InState(CabinetReelMachine::States::None))) {
          engine.Step();
          ++frames;
        }
        ++spins;
      }
      state.counters["frames_per_spin"] = spins ? static_cast<double>(frames) / static_cast<double>(spins) : 0;
    }
    plat::ResultRandom::SetSource(nullptr);
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_CabinetSpinPressToIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
