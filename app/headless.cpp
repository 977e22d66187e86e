#include "headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "core/CoreBoot.h"
#include "core/DataManager.h"
#include "game_registry.h"
#include "screens.h"
#include "plat/device.h"
#include "plat/engine.h"
#include "plat/files.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/log_capture.h"
#include "plat/object.h"
#include "plat/run_status.h"
#include "plat/scene.h"
#include "plat/time.h"
#include "plat_sdl/draw_list.h"
#include "plat_sdl/letterbox.h"
#ifdef SLOT_HAVE_SDL
#include "plat_sdl/shot.h"
#endif

namespace {

constexpr std::string_view kTempProfilePrefix = "tidecrown-script-";

// Removes the temporary profiles of script runs that were killed before they could remove their
// own. A profile is a run's while the run holds its lock, so only a profile of ours whose lock can
// be taken is removed; one without a lock file is a run's that has not taken it yet, unless it is
// an hour old.
void RemoveStaleTempProfiles(const std::filesystem::path& tmp) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path dir = it->path();
    const std::string name = dir.filename().string();
    if (name.size() != kTempProfilePrefix.size() + 6 || name.compare(0, kTempProfilePrefix.size(), kTempProfilePrefix))
      continue;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    std::error_code e;
    if (std::filesystem::exists(dir / plat::ProfileLock::kFileName, e)) {
      std::string busy;
      const std::unique_ptr<plat::ProfileLock> lock = plat::ProfileLock::Acquire(dir, busy);
      if (!lock) continue;  // a run holds it
      std::filesystem::remove_all(dir, e);
    } else if (std::time(nullptr) - st.st_mtime > 3600) {
      std::filesystem::remove_all(dir, e);
    }
  }
}

std::filesystem::path MakeTempProfile() {
  RemoveStaleTempProfiles(std::filesystem::temp_directory_path());
  std::string pattern = (std::filesystem::temp_directory_path() / "tidecrown-script-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// A script's frames, picture and draw list, without a window.
class HeadlessHost : public plat::script::Host {
 public:
  // A window size taller than wide stands for the device held upright, as in the window.
  HeadlessHost(plat::Engine& engine, RunSetup& setup, const Options& options)
      : engine_(engine), setup_(setup), options_(options) {
    if (options.windowHeight > options.windowWidth)
      plat::InputQueue::Of(engine).SetDeviceOrientation(plat::DeviceOrientation::Portrait);
  }
  plat::Engine& engine() override { return engine_; }
  float StepFrame() override {
    engine_.Step();
    return plat::Time::unscaledDeltaTime();
  }
  bool Reseed(uint32_t seed, std::string& error) override {
    if (!setup_.random) {
      error = "this run's random source cannot be reseeded";
      return false;
    }
    setup_.random->Reseed(seed);
    return true;
  }
  bool SetClock(plat::DateTimeUtc now, std::string& error) override {
    if (!setup_.clock) {
      error = "this run uses the wall clock";
      return false;
    }
    setup_.clock->SetNow(now);
    return true;
  }
  bool Shot(const std::string& name, plat::script::ShotResult& result, std::string& error) override {
#ifdef SLOT_HAVE_SDL
    // The picture turns with the device, as the window does.
    int width = options_.windowWidth, height = options_.windowHeight;
    plat::sdl::SidesFor(plat::Input::deviceOrientation(), width, height);
    return plat::sdl::WriteOffscreenShot(width, height, setup_.shotsDir, name, error, &result);
#else
    // Built without SDL: the draw list only, so there is no picture to judge.
    (void)result;
    if (!plat::EnsureDir(setup_.shotsDir)) {
      error = "cannot make " + setup_.shotsDir.string();
      return false;
    }
    plat::sdl::DrawList list = plat::sdl::BuildDrawList();
    plat::sdl::AppendSdkDialogs(list);
    int width = options_.windowWidth, height = options_.windowHeight;
    plat::sdl::SidesFor(plat::Input::deviceOrientation(), width, height);
    const auto box = plat::sdl::Letterbox::Fit(
        width, height, list.logicalWidth, list.logicalHeight,
        plat::sdl::QuarterTurns(plat::Input::deviceOrientation(), plat::Screen::orientation()));
    if (!plat::WriteFileAtomic(setup_.shotsDir / (name + ".json"), plat::sdl::ToJson(list, box).dump(1))) {
      error = "cannot write the draw list";
      return false;
    }
    return true;
#endif
  }

 private:
  plat::Engine& engine_;
  RunSetup& setup_;
  const Options& options_;
};

// The plain headless run: the first scene, then options.frames frames, with what changed.
int RunTranscript(plat::Engine& engine, const Options& options) {
  const std::string first = FirstScene(engine.scenes());
  if (first.empty()) {
    fmt::print("no scene is registered yet: the engine runs empty\n");
  } else {
    engine.LoadScene(first);
    fmt::print("scene '{}' loaded\n", first);
  }

  std::string lastScene = first;
  std::string lastScreens;
  bool playerShown = false;
  for (int i = 0; i < options.frames && !engine.hasQuit(); ++i) {
    engine.Step();
    if (first.empty()) continue;
    // The player record, once the data manager has read it.
    if (!playerShown && DataManager::HasInstance()) {
      fmt::print("{}\n", DescribePlayer());
      playerShown = true;
    }
    const std::string& now = engine.activeScene().name();
    if (now != lastScene) {
      fmt::print("frame {}: scene '{}'\n", plat::Time::frameCount(), now);
      lastScene = now;
    }
    // The screens a player would see, each time they change.
    const std::string screens = DescribeScreens();
    if (screens != lastScreens) {
      fmt::print("frame {} ({:.2f} s): {}\n", plat::Time::frameCount(), plat::Time::unscaledTime(), screens);
      lastScreens = screens;
    }
  }
  fmt::print("ran {} frames, {:.2f} s of game time\n", plat::Time::frameCount(), plat::Time::unscaledTime());
  if (!first.empty()) {
    fmt::print("active scene '{}' with {} root objects\n", engine.activeScene().name(),
               engine.activeScene().rootCount());
  }
  return 0;
}

}  // namespace

std::optional<RunSetup> MakeRunSetup(const Options& options, bool windowed, std::string& error) {
  RunSetup setup;
  plat::EngineConfig& config = setup.config;
  const bool scripted = !options.script.empty();
  config.headless = !windowed;
  config.seed = options.seed;
  config.developer = options.developer;
  if (scripted && options.dataDir.empty()) {
    setup.tempDir = MakeTempProfile();
    if (setup.tempDir.empty()) {
      error = fmt::format("cannot make a temporary profile in {}", std::filesystem::temp_directory_path().string());
      return std::nullopt;
    }
    config.dataDir = setup.tempDir;
  } else {
    config.dataDir = options.dataDir.empty() ? plat::DefaultDataDir() : options.dataDir;
  }
  if (!plat::EnsureDir(config.dataDir)) {
    error = fmt::format("cannot make the data folder {}", config.dataDir.string());
    return std::nullopt;
  }
  setup.lock = plat::ProfileLock::Acquire(config.dataDir, error);
  if (!setup.lock) {
    RemoveTempProfile(setup);
    return std::nullopt;
  }
  if (scripted) {
    auto clock = std::make_unique<plat::script::ScriptClock>(config.simClockBase);
    auto random = std::make_unique<plat::Mt19937Source>(options.seed);
    setup.clock = clock.get();
    setup.random = random.get();
    config.clock = std::move(clock);
    config.random = std::move(random);
  } else if (!(windowed && options.simTime)) {
    config.clock = std::make_unique<plat::SystemClock>();
  }  // a --sim-time window keeps the engine's simulated clock
  config.prefs = std::make_shared<plat::FilePrefsStore>(config.dataDir / "prefs.json");
  config.secure = std::make_shared<plat::FileSecureStore>(config.dataDir / "secure");
  config.registerGame = &RegisterGame;
  setup.shotsDir = !options.shotsDir.empty() ? options.shotsDir
                   : scripted                ? std::filesystem::path("shots")
                                             : config.dataDir / "screenshots";
  return setup;
}

void RemoveTempProfile(const RunSetup& setup) {
  if (setup.tempDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(setup.tempDir, ec);
}

void BootFirstScene(plat::Engine& engine) {
  const std::string first = FirstScene(engine.scenes());
  if (first.empty()) {
    fmt::print("no scene is registered yet: the engine runs empty\n");
  } else {
    engine.LoadScene(first);
    fmt::print("scene '{}' loaded\n", first);
  }
}

int RunOutcomeCode() {
  if (const std::string& stopped = plat::RunStatus::StartupError(); !stopped.empty()) {
    fmt::print(stderr, "tidecrown: start-up stopped: {}\n", stopped);
    return 1;
  }
  if (const std::string problem = plat::RunStatus::SaveProblem(); !problem.empty()) {
    fmt::print(stderr, "tidecrown: progress was not saved: {}\n", problem);
    return 1;
  }
  return 0;
}

int RunHeadless(const Options& options, const plat::script::Script* script) {
  std::string error;
  std::optional<RunSetup> setup = MakeRunSetup(options, false, error);
  if (!setup) {
    fmt::print(stderr, "tidecrown: {}\n", plat::EscapeControlChars(error));
    return 1;
  }
  const std::filesystem::path dataDir = setup->config.dataDir;
  int code = 0;
  {
    // A script fails on errors from the game's start on, not only on those of its own lines. Only
    // the errors are kept: a script that auto-plays for hours keeps no line per spin.
    plat::LogCapture scriptLog;
    plat::KeepOnlyFrom(scriptLog, plat::LogLevel::Error);
    plat::Engine engine(std::move(setup->config));
    fmt::print("tidecrown (headless) seed {} data {}\n", options.seed, dataDir.string());
    if (script) {
      BootFirstScene(engine);
      HeadlessHost host(engine, *setup, options);
      const plat::script::Outcome out = plat::script::Run(*script, host, &scriptLog);
      if (out.ok) {
        fmt::print("script {}: {} commands, passed\n", script->source, out.commandsRun);
      } else {
        fmt::print(stderr, "script failed: {}\n", plat::EscapeControlChars(out.message));
        code = 1;
      }
    } else {
      code = RunTranscript(engine, options);
    }
    std::fflush(stdout);
  }
  if (code == 0) code = RunOutcomeCode();
  RemoveTempProfile(*setup);
  return code;
}
