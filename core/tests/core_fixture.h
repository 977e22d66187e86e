#pragma once
// A running engine over test-owned resources, data folder, preferences, secure store and clock.
// restartApp() relaunches the game over the same stores and files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "plat/clock.h"
#include "plat/core.h"
#include "plat/prefs.h"
#include "plat/securestore.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace core_test {

// 2025-03-01T12:00:00Z
inline constexpr int64_t kNowUnix = 1'740'830'400;

// Levels 1..4 need 100, 200, 300, 400 experience and pay 10, 20, 30, 40 chips; level 5 is the top.
inline constexpr std::string_view kLevelTable =
    R"([{"EXP":100,"BC":10},{"EXP":200,"BC":20},{"EXP":300,"BC":30},{"EXP":400,"BC":40}])";

// The engine's clock: reads the fixture's ManualClock, which outlives every engine.
class ForwardClock : public plat::Clock {
 public:
  explicit ForwardClock(plat::ManualClock* target) : target_(target) {}
  plat::DateTimeUtc UtcNow() override { return target_->UtcNow(); }

 private:
  plat::ManualClock* target_;
};

class CoreFixture : public plat::testing::SceneFixture {
 protected:
  CoreFixture() {
    writeResource("Json/level_Info.json", kLevelTable);
    writeResource("Json/SlotList.json", "[]");
  }

  void writeResource(const std::string& relative, std::string_view text) { resources.write(relative, text); }

  plat::EngineConfig config() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = resources.path();
    cfg.dataDir = data.path();
    cfg.prefs = prefs;
    cfg.secure = secure;
    cfg.clock = std::make_unique<ForwardClock>(&clock);
    cfg.random = std::make_unique<plat::Mt19937Source>(7);
    return cfg;
  }

  // Starts (or relaunches) the game's engine over the fixture's stores.
  void restartApp() { restart(config()); }

  // Replaces what the preference store holds, as if written by an earlier run. The running
  // engine quits first, so its own unsaved preferences cannot overwrite these.
  void storePrefs(plat::PrefsMap values) {
    shutdown();
    prefs->save(values);
  }

  // The stored string value of a key in the last saved preferences (empty when absent).
  std::string saved(const std::string& key) const {
    const auto it = prefs->saved().find(key);
    return it == prefs->saved().end() ? std::string() : it->second;
  }

  plat::testing::TempDir resources{"core-res"};
  plat::testing::TempDir data{"core-data"};
  std::shared_ptr<plat::MemoryPrefsStore> prefs = std::make_shared<plat::MemoryPrefsStore>();
  std::shared_ptr<plat::MemorySecureStore> secure = std::make_shared<plat::MemorySecureStore>();
  plat::ManualClock clock{plat::DateTimeUtc::FromUnixSeconds(kNowUnix)};
};

}  // namespace core_test
