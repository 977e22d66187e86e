#pragma once
// The game in a window: an SDL2 window over the logical canvas (letterboxed), the frame loop,
// mouse and keys into the engine's InputQueue, sound through the mixer, the SDK dialogs, the
// debug overlay (F1) and screenshots (F12, and `shot` in scripts).
//
// Keys: Esc and Backspace are the back key (Backspace edits while an input field is focused),
// O turns the device between landscape and portrait, F1 shows fps, frame, time scale and the path
// of the object under the mouse, F12 writes a screenshot into the shots folder.
//
// The window is the device's screen. Its shape is how the device is held (taller than wide:
// upright), at the start and whenever the player resizes it across that line; when the device is
// turned (O, a script's turn line) the window turns with it, keeping the size it had in that
// posture before. The game's screen orientation is its own: held the other way, the canvas shows
// turned a quarter, filling the window, and the mouse follows the turn; a line at the window's
// foot (not in screenshots) says that O turns the device.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "plat/engine.h"
#include "plat/random.h"
#include "plat/script.h"

namespace plat::sdl {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  // Step EngineConfig::fixedDelta per frame as fast as possible instead of following real time;
  // a script then draws only the frames it photographs.
  bool simTime = false;
  // Where F12 and `shot` write; empty: <data folder>/screenshots.
  std::filesystem::path shotsDir;
  std::string title = "Tidecrown";
  // Append the log to <data folder>/log.txt (timestamped, rotated; see LogFile) while the window
  // runs.
  bool logToFile = true;
};

// What a script may change besides input: set when the caller made the engine's random source
// and clock for the script (as the headless program does).
struct ScriptControls {
  Mt19937Source* random = nullptr;
  script::ScriptClock* clock = nullptr;
};

class Frontend {
 public:
  // Opens the window, its renderer and the audio device. nullptr (with why) without a display.
  static std::unique_ptr<Frontend> Open(const WindowOptions& options, std::string& error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // One frame on `engine`: window events and input, a step (real time clamped by
  // maximumDeltaTime and paced to Application::targetFrameRate, or fixedDelta with simTime;
  // none while unfocused unless Application::runInBackground), the sound, the drawing (while a
  // script runs with simTime, only on the frames of a shot).
  // Returns the unscaled step taken (0 when it did not step).
  float Frame(Engine& engine);
  // The window was closed or the game quit.
  bool done(const Engine& engine) const;
  // Frames until done.
  void Run(Engine& engine);

  // Draws the current state (without the debug overlay) and writes NAME.png and NAME.json into
  // the shots folder. `result`, when given, learns how flat the picture is.
  bool Shot(Engine& engine, const std::string& name, std::string& error, script::ShotResult* result = nullptr);
  // Runs a script on the engine in this window; input from the user is ignored meanwhile. `log`:
  // see script::Run.
  script::Outcome RunScript(Engine& engine, const script::Script& script, ScriptControls controls,
                            const LogCapture* log = nullptr);

  // For tests: a mouse event at a window pixel, as if from SDL (button: true down, false up).
  void InjectMouse(Engine& engine, int x, int y, bool down);
  // For tests: the player resizes the window (its events arrive with the next frames).
  void InjectResize(int width, int height);
  // For tests: the pictures drawn so far, shots included.
  int framesDrawn() const;
  int windowWidth() const;
  int windowHeight() const;

  struct Impl;

 private:
  explicit Frontend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Makes the engine from `config` (headless = false), calls boot(engine) to load the first scene,
// then plays in the window until it closes or the game quits, or runs `script` and returns.
// With logToFile the log file is opened before the engine, so that what loading the saves finds
// is in it. While a store cannot save, the window shows "Progress is not being saved: <reason>".
// Returns the program's exit code (1 when the window could not open, the script failed or
// start-up stopped).
int RunWindow(EngineConfig config, const WindowOptions& options, const std::function<void(Engine&)>& boot,
              const script::Script* script = nullptr, ScriptControls controls = {});

// A modal error box (for a failure before the window opens); said on stderr if none can show.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace plat::sdl
