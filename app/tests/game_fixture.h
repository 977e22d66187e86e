#pragma once
// The game as it ships, with the test machine "Prefab/900" added to its catalogue, booted by a
// GameDriver on a copy of the game's resources. Tests play it like a player: clicks, waits and
// what the screens show.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game_registry.h"
#include "game_driver.h"
#include "plat/engine.h"
#include "support/TestMachine.h"
#include "temp_dir.h"

namespace game_test {

inline void RegisterWithTestMachine(plat::Registries& registries) {
  RegisterGame(registries);
  test_machine::RegisterTestMachine(registries);
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    std::filesystem::copy(SLOT_RESOURCES_DIR, resources_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    resources_.write("Json/SlotList.json", R"([{"SI":900,"J":0,"L":0,"LL":1}])");
  }

  // Boots the game (the first scene, as the program does) on the copied resources; `developer`:
  // with the developer setting.
  void Boot(std::string scene = {}, bool developer = false) {
    const std::filesystem::path dir = resources_.path();
    driver_.reset();  // one engine at a time
    driver_ = std::make_unique<plat::testing::GameDriver>(
        &RegisterWithTestMachine,
        [dir, developer] {
          plat::EngineConfig cfg = plat::testing::HeadlessDefaults();
          cfg.resourcesDir = dir;
          cfg.developer = developer;
          return cfg;
        },
        std::move(scene));
  }

  plat::testing::GameDriver& d() { return *driver_; }
  void writeResource(const std::string& relative, std::string_view text) { resources_.write(relative, text); }

 private:
  plat::testing::TempDir resources_{"tidecrown-res"};
  std::unique_ptr<plat::testing::GameDriver> driver_;
};

}  // namespace game_test
