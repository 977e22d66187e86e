// One full spin of the reference cabinet (machine 006) at a simulated 60 fps, headless: the press,
// the reels turning and landing, a small win counted into the credits and the 2-s result pause,
// until the reel machine is idle again. Reports the frames a spin takes and the CPU time per spin;
// the goal is under 5 ms a spin.
//
// And one whole bonus of machine 007 the same way: the bonus drawn, the wheel pressed, its travel
// to a paying piece, the prize popup collected, the count-up and the pause, until the reels are idle
// again. Goal: no dearer per frame than the base spin.
//
// And one whole hold-and-respin series of machine 010: the trigger spin and three free games the
// cabinet presses itself, until the base game is idle again. Goal: no dearer per frame than the
// base spin.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "S007.h"
#include "S007WheelMachine.h"
#include "S010.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "game_registry.h"
#include "lobby/GuiBoot.h"
#include "plat/core.h"
#include "plat/random.h"

namespace {

// Machine `number` entered from the lobby scene and joined, on a scripted result stream; `run`
// then plays the iterations. Reports frames per iteration and CPU time per frame.
void WithCabinet(benchmark::State& state, int number,
                 const std::function<int64_t(plat::Engine&, CabinetSlot&, plat::ScriptedSource&)>& run) {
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
    gui->CreateSlot(number);
    engine.RunUntil([&] { return gui->CurrentSlot() != nullptr; }, 10.0f);
    auto* machine = dynamic_cast<CabinetSlot*>(gui->CurrentSlot());
    engine.Step();
    if (!machine) {
      state.SkipWithError("the machine did not open");
    } else {
      machine->OnClickJoinButton();
      engine.RunUntil([&] { return info->IsReadyPlay; }, 5.0f);
      int64_t frames = 0;
      int64_t iterations = 0;
      for (auto _ : state) {
        me->Exp = 0;  // no level-up overlay waits
        frames += run(engine, *machine, results);
        ++iterations;
      }
      state.counters["frames_per_spin"] =
          iterations ? static_cast<double>(frames) / static_cast<double>(iterations) : 0;
      state.counters["time_per_frame"] =
          benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    plat::ResultRandom::SetSource(nullptr);
  }
  std::filesystem::remove_all(dataDir);
}

void BM_CabinetSpinPressToIdle(benchmark::State& state) {
  WithCabinet(state, 6, [](plat::Engine& engine, CabinetSlot& machine, plat::ScriptedSource& results) {
    const SlotInfo* info = DataManager::Instance()->slotInfo.get();
    const CabinetReelMachine* reels = machine.reelMachine.get();
    results.PushInt(150);  // three of symbol 1: a small win
    machine.OnClickSpinButton();
    engine.Step();
    int64_t frames = 1;
    while (!(info->IsStartSpin && reels->InState(CabinetReelMachine::States::None))) {
      engine.Step();
      ++frames;
    }
    return frames;
  });
}
BENCHMARK(BM_CabinetSpinPressToIdle)->Unit(benchmark::kMicrosecond);

void BM_CabinetBonusPressToIdle(benchmark::State& state) {
  WithCabinet(state, 7, [](plat::Engine& engine, CabinetSlot& machine, plat::ScriptedSource& results) {
    const SlotInfo* info = DataManager::Instance()->slotInfo.get();
    const CabinetReelMachine* reels = machine.reelMachine.get();
    S007WheelMachine* wheel = dynamic_cast<S007&>(machine).wheelMachine.get();
    results.PushInt(1300);  // the bonus (its fill draws nothing)
    results.PushInt(0);     // the wheel's piece 1, x30
    machine.OnClickSpinButton();
    engine.Step();
    int64_t frames = 1;
    // The player's answers: the wheel's button once it opens, the popup's collect once it shows.
    while (info->IsRemainBonusGames || info->IsGreaterThanWin || !info->IsStartSpin ||
           !reels->InState(CabinetReelMachine::States::None)) {
      if (wheel->WaitsForPress()) wheel->OnClickSpinButton();
      S007WheelResult* popup = wheel->ui_wheelgame_result.get();
      if (popup->gameObject().activeInHierarchy() && popup->btn_skip->interactable) popup->Skip();
      engine.Step();
      ++frames;
    }
    return frames;
  });
}
BENCHMARK(BM_CabinetBonusPressToIdle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CabinetFreeGamesPressToIdle(benchmark::State& state) {
  WithCabinet(state, s010::kNumber, [](plat::Engine& engine, CabinetSlot& machine, plat::ScriptedSource& results) {
    const SlotInfo* info = DataManager::Instance()->slotInfo.get();
    const CabinetReelMachine* reels = machine.reelMachine.get();
    // Base row 0 with a count of three games, then free r 0, 7,369 and 7,370.
    results.PushInts({0, 8, 0, 7369, 7370});
    machine.OnClickSpinButton();
    engine.Step();
    int64_t frames = 1;
    while (info->IsWinFreeGames || info->IsRemainFreeGames || !info->IsStartSpin ||
           !reels->InState(CabinetReelMachine::States::None)) {
      engine.Step();
      ++frames;
    }
    return frames;
  });
}
BENCHMARK(BM_CabinetFreeGamesPressToIdle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
