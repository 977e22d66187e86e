#include "headless.h"

#include <cstdio>

#include <fmt/format.h>

#include "core/CoreBoot.h"
#include "game_registry.h"
#include "plat/engine.h"
#include "plat/files.h"
#include "plat/object.h"
#include "plat/scene.h"
#include "plat/time.h"

namespace {

// The player's saves live in the data folder, so a second run continues the first.
plat::EngineConfig PlayerConfig(const Options& options) {
  plat::EngineConfig config;
  config.headless = true;
  config.seed = options.seed;
  config.dataDir = options.dataDir.empty() ? plat::DefaultDataDir() : options.dataDir;
  config.clock = std::make_unique<plat::SystemClock>();
  config.prefs = std::make_shared<plat::FilePrefsStore>(config.dataDir / "prefs.json");
  config.secure = std::make_shared<plat::FileSecureStore>(config.dataDir / "secure");
  config.registerGame = &RegisterGame;
  return config;
}

}  // namespace

int RunHeadless(const Options& options) {
  plat::EngineConfig config = PlayerConfig(options);
  const std::filesystem::path dataDir = config.dataDir;
  if (!plat::EnsureDir(dataDir)) return 1;

  plat::Engine engine(std::move(config));
  fmt::print("tidecrown (headless) seed {} data {}\n", options.seed, dataDir.string());

  const std::string first = FirstScene(engine.scenes());
  if (first.empty()) {
    fmt::print("no scene is registered yet: the engine runs empty\n");
  } else {
    engine.LoadScene(first);
    fmt::print("scene '{}' loaded\n", first);
    engine.Step();
    fmt::print("{}\n", DescribePlayer());
  }

  std::string lastScene = first;
  for (int i = 0; i < options.frames && !engine.hasQuit(); ++i) {
    engine.Step();
    if (!first.empty()) {
      const std::string& now = engine.activeScene().name();
      if (now != lastScene) {
        fmt::print("frame {}: scene '{}'\n", plat::Time::frameCount(), now);
        lastScene = now;
      }
    }
  }
  fmt::print("ran {} frames, {:.2f} s of game time\n", plat::Time::frameCount(), plat::Time::unscaledTime());
  if (!first.empty()) {
    fmt::print("active scene '{}' with {} root objects\n", engine.activeScene().name(), engine.activeScene().rootCount());
  }
  std::fflush(stdout);
  return 0;
}
