// One headless frame of the test machine while its five reels spin (no presentation backend).
// The goal is under 50 us a frame, i.e. under 0.3% of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat/core.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "support/TestMachine.h"

namespace {

// The engine tests' data folder holds the level table, catalogue and pay table the machine reads.
const std::filesystem::path kResources = std::filesystem::path(SLOT_SOURCE_ROOT) / "engine" / "tests" / "fixtures";

void BM_ReelFrameWhileSpinning(benchmark::State& state) {
  char pattern[] = "/tmp/reel-bench-XXXXXX";
  const char* dataDir = mkdtemp(pattern);
  if (!dataDir) {
    state.SkipWithError("no temporary data folder");
    return;
  }
  {
    plat::EngineConfig cfg;
    cfg.fixedDelta = 1.0f / 60.0f;
    cfg.resourcesDir = kResources;
    cfg.dataDir = dataDir;
    cfg.registerGame = &test_machine::RegisterTestMachine;
    plat::Engine engine(std::move(cfg));
    const plat::Template* t = plat::Resources::Load<plat::Template>(test_machine::kPath);
    plat::GameObject* root = t ? plat::Instantiate(*t) : nullptr;
    TestMachine* machine = root ? root->GetComponent<TestMachine>() : nullptr;
    engine.Step();  // the machine sets itself up
    TestReelMachine* reels = machine ? machine->reelMachine.get() : nullptr;
    if (!reels || reels->reels.size() != 5) {
      state.SkipWithError("the test machine did not build its five reels");
    } else {
      // No result arrives, so the reels spin at top speed for the whole run.
      reels->Spin();
      for (int k = 0; k < 30; ++k) engine.Step();
      for (auto _ : state) engine.Step();
      int spinning = 0;
      for (const auto& reel : reels->reels) spinning += reel->isSpinning ? 1 : 0;
      state.counters["spinning_reels"] = spinning;
    }
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ReelFrameWhileSpinning)->Unit(benchmark::kMicrosecond);

}  // namespace
