#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "options.h"
#include "plat/engine.h"
#include "plat/profile_lock.h"
#include "plat/random.h"
#include "plat/script.h"

// How one run is set up: the engine's config and, for scripts, the random source and clock a
// script may change (they belong to the config until the engine takes them).
struct RunSetup {
  plat::EngineConfig config;
  plat::Mt19937Source* random = nullptr;
  plat::script::ScriptClock* clock = nullptr;
  std::filesystem::path shotsDir;
  std::filesystem::path tempDir;  // the fresh profile of a script run without --data-dir
  // Held for the whole run: one copy of the game per profile.
  std::unique_ptr<plat::ProfileLock> lock;
};

// The player's saves live in the data folder, so a second run continues the first. A script run
// replays the same way every time: a simulated clock, the seeded random source, and (without
// --data-dir) a fresh temporary profile, so it never touches the player's saves. nullopt, with
// the reason in `error`, when the data folder cannot be made or another copy of the game holds
// it.
std::optional<RunSetup> MakeRunSetup(const Options& options, bool windowed, std::string& error);
// Removes a script run's temporary profile.
void RemoveTempProfile(const RunSetup& setup);
// Loads the scene the game starts in and says which.
void BootFirstScene(plat::Engine& engine);

// The exit status a finished run adds: 1 when start-up stopped or the last save of a store failed
// (said on stderr), else 0.
int RunOutcomeCode();

// Runs the game without a window: options.frames frames with a transcript, or the script.
int RunHeadless(const Options& options, const plat::script::Script* script = nullptr);
