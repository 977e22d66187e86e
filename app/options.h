#pragma once
// Command-line options of the game program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  // Headless run length in frames (at the fixed step).
  int frames = 600;
  uint32_t seed = 1;
  std::filesystem::path dataDir;  // empty: the default data folder
  // Window size in pixels (the game's canvas is letterboxed into it).
  int windowWidth = 1280;
  int windowHeight = 720;
  // In the window: step the fixed frame time as fast as possible instead of real time.
  bool simTime = false;
  std::filesystem::path script;    // a play script to run (see plat/script.h)
  std::filesystem::path shotsDir;  // where screenshots go; empty: the default
  // The developer buttons and test panels, and the player lines of play scripts.
  bool developer = false;
  std::filesystem::path artSheet;  // write the contact sheet of every picture there and exit
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
