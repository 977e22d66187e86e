#pragma once
// What the program's exit status and the window's notice must show about this run: which stores
// cannot write the player's data, and whether start-up stopped. Cleared when an engine starts,
// kept after it goes so that the program can read it on the way out.
#include <string>
#include <string_view>

namespace plat {

class RunStatus {
 public:
  // A store (named as the player would recognise it, e.g. "prefs.json") could not save, and why.
  static void SaveFailed(std::string_view store, std::string_view reason);
  // The store saved: its earlier failure no longer counts.
  static void Saved(std::string_view store);
  // "<store>: <reason>" of the first store still failing, or empty when every store saves.
  static std::string SaveProblem();

  // Start-up could not go on (a missing or malformed table); the first reason is kept.
  static void StartupStopped(std::string_view reason);
  static const std::string& StartupError();

  static void Reset();
};

}  // namespace plat
