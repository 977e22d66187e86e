#pragma once
// A running engine whose resources are the evaluator fixtures (engine/tests/fixtures): the line
// pay table of machine 900, a small one of machine 901, the poker hands' table, and the level
// table and catalogue the data manager needs. Line pays in machine 900 read as symbol x 10 + run
// ("4_4" pays 44, "20_5" pays 205); the extra symbols 7, 8 and 9 also pay runs of two.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "plat/core.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace pay_test {

constexpr int W = 20;  // the wild

inline std::filesystem::path FixtureDir() {
  return std::filesystem::path(SLOT_SOURCE_ROOT) / "engine" / "tests" / "fixtures";
}

class PayTableFixture : public plat::testing::SceneFixture {
 protected:
  PayTableFixture() { useResources(FixtureDir()); }

  // Restarts the engine over another resources folder.
  void useResources(const std::filesystem::path& dir) {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = dir;
    cfg.dataDir = data.path();
    restart(std::move(cfg));
  }

  plat::testing::TempDir data{"pay-data"};
};

}  // namespace pay_test
