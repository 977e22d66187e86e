#pragma once
// Application-level services of the running engine.
#include <filesystem>
#include <string>

namespace plat {

struct Application {
  // The private data folder: EngineConfig::dataDir, by default $XDG_DATA_HOME/tidecrown/ or
  // ~/.local/share/tidecrown/. Created on first use (a failure is logged; the path is still returned).
  static std::filesystem::path persistentDataPath();
  // True while an engine runs and has not finished quitting.
  static bool isPlaying();
  // Asks the engine to quit: the quit sequence runs at the end of the current frame (at once when
  // called between frames).
  static void Quit();
  static std::string version();
  // True when the running engine has the developer setting (EngineConfig::developer); false
  // without an engine.
  static bool developerMode();
  // Opens a web page: only absolute http(s) addresses are accepted (plat/device.h,
  // detail::IsOpenableUrl); a refused one is a warning. Recorded in the DeviceLog; in a window it
  // is handed to xdg-open as a single argument (never through a shell), or printed without one.
  static void OpenURL(std::string url);

  // Stored for the front end (reset when an engine starts).
  static inline int targetFrameRate = -1;
  static inline bool runInBackground = false;
};

}  // namespace plat
