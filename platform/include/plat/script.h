#pragma once
// Play scripts: a few lines that drive the game the way a player would, run headless
// (tidecrown --headless --script FILE) and in the window alike.
//
//   # a comment; blank lines are skipped; "quoted text" may hold spaces (\" and \\ escape)
//   seed 7                          reseed the game's random source
//   clock 2025-01-01T09:00:00Z      set the wall clock (UTC); it runs on with game time
//   frames 10                       run 10 frames
//   wait 1.5                        run frames until 1.5 s of unscaled time have passed
//   click Canvas/Lobby/btn_play     press and release at the object's centre (two frames)
//   hold Canvas/btn_spin 2          press, keep it down for 2 s, release
//   drag Canvas/Row/tile_3 -600 0   press at the object's centre, move by (-600, 0) screen pixels
//        [SECONDS]                  (y upwards) over 0.25 s or SECONDS of frames, release there
//   back [frames]                   the back key, held for that many frames (default 1)
//   expect-text Canvas/credits "1,000,000"
//   expect-active Canvas/Popup [true|false]
//   shot lobby [blank-ok]           lobby.png (where a renderer exists) and lobby.json; a picture
//                                   of one flat colour fails unless blank-ok says it is meant, and
//                                   any picture drawn as a placeholder (where art is drawn) fails
//   allow-error "no popup template" an error the game may log (matched as a substring)
//   player level 26                 developer setting only: set the player's level, saved
//   player chips 5000000            developer setting only: set the player's chips, saved
//   turn portrait                   the player turns the device upright (or landscape); the
//                                   window and the pictures turn with it
//
// Paths name a root and the children below it; "**" stands for any number of levels
// ("**/btn_yes"). The SDK dialogs the front end shows answer to the paths in kSdkPaths; while one
// is open it covers the game, and a click, hold or drag on anything else fails, as a player's
// press would reach nothing. The first failing line stops the run. So does an error the game logs
// (from boot on, when the host passes its capture to Run) that no allow-error line names;
// allow-error lines hold for the whole script wherever they stand. player lines need the developer
// setting (EngineConfig::developer): without it the script fails at the first of them before
// anything runs. A file that holds no command (empty, only comments) is refused; a UTF-8
// byte-order mark at its start is skipped.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/clock.h"
#include "plat/input.h"

namespace plat {

class Engine;
class GameObject;
class LogCapture;

namespace script {

enum class Op {
  Click,
  Hold,
  Drag,
  Wait,
  Frames,
  ExpectText,
  ExpectActive,
  Back,
  Seed,
  Clock,
  Shot,
  AllowError,
  PlayerLevel,
  PlayerChips,
  Turn,
};

struct Command {
  Op op = Op::Frames;
  int line = 0;          // 1-based line in the file
  std::string path;      // click, hold, drag, expect-*
  std::string text;      // expect-text: the text wanted; shot: the name; allow-error: the text
  float seconds = 0;     // hold, wait, drag
  float dx = 0;          // drag: screen pixels to the right
  float dy = 0;          // drag: screen pixels upwards
  bool blankOk = false;  // shot: a flat picture is meant
  int count = 0;         // frames; back: frames held; player level: the level
  uint64_t chips = 0;    // player chips
  bool active = true;    // expect-active
  uint32_t seed = 0;     // seed
  DateTimeUtc time{};    // clock
  DeviceOrientation orientation = DeviceOrientation::LandscapeLeft;  // turn
};

struct Script {
  std::string source;  // the file name, for messages
  std::vector<Command> commands;
};

struct ParseResult {
  std::optional<Script> script;     // set when every line parsed
  std::vector<std::string> errors;  // "FILE:LINE: what is wrong", one per bad line
};

ParseResult Parse(std::string_view text, std::string_view sourceName);
// The commands a script may use, in the order the help lists them ("click", "hold", "drag", ...).
std::vector<std::string_view> CommandNames();
// A script may hold this many bytes at most.
inline constexpr uintmax_t kMaxScriptBytes = 1 << 20;
// Reads and parses a file; a missing or unreadable file, one that is not a regular file (a FIFO,
// a device, a folder) or one over kMaxScriptBytes is one error naming it, found before reading.
ParseResult ParseFile(const std::filesystem::path& file);

// Names accepted by `shot`: letters, digits, '_', '-' and '.', not starting with '.', at most
// 100 characters, so a shot never writes outside its folder.
bool IsValidShotName(std::string_view name);

// Paths of the SDK dialog buttons, for click (and in draw lists).
struct SdkPaths {
  static constexpr std::string_view kLogin = "SdkLogin/LogIn";
  static constexpr std::string_view kCancel = "SdkLogin/Cancel";
  static constexpr std::string_view kSkip = "SdkAdvert/Skip";
  // The dialogs themselves.
  static constexpr std::string_view kLoginDialog = "SdkLogin";
  static constexpr std::string_view kAdvertDialog = "SdkAdvert";
};

// The SDK dialog covering the game now (SdkPaths::kLoginDialog or kAdvertDialog), empty when none.
// While one is open a press answers it or does nothing: the window's mouse, scripts and the test
// driver all hold presses for the game back here.
std::string_view OpenSdkDialog();

// What a shot wrote, for the check of its picture.
struct ShotResult {
  bool picture = false;     // a picture was written (without a renderer only the draw list is)
  double flatShare = 0;     // share of the pixels in the picture's most common colour, 0 to 1
  uint32_t flatColour = 0;  // that colour, 0xRRGGBB
  // Pictures drawn as the generated placeholder instead of art, each as "path (sprite 'key')";
  // left empty by hosts that draw no art.
  std::vector<std::string> placeholders;
};
// A picture this much of one colour shows nothing to check (a black screen with a frame's edge).
inline constexpr double kFlatShare = 0.99;

// What a script runs on. The headless program and the window implement it; StepFrame is one
// whole frame of theirs (events, Engine::Step, drawing).
class Host {
 public:
  virtual ~Host() = default;
  virtual Engine& engine() = 0;
  // Runs one frame; returns the unscaled step it took (seconds).
  virtual float StepFrame() = 0;
  // False (with why) when the host cannot do it.
  virtual bool Reseed(uint32_t seed, std::string& error) = 0;
  virtual bool SetClock(DateTimeUtc now, std::string& error) = 0;
  virtual bool Shot(const std::string& name, ShotResult& result, std::string& error) = 0;
};

struct Outcome {
  bool ok = true;
  int commandsRun = 0;
  int failedLine = 0;
  std::string message;  // "FILE:LINE: what failed", empty when ok
};

// Runs the script. Errors logged into `log` (a capture the host started before the engine, so
// that errors of the game's start count too) or, without one, logged while Run runs, fail the
// script unless an allow-error line names them.
Outcome Run(const Script& script, Host& host, const LogCapture* log = nullptr);

// What the game does for the player lines. The platform does not know the game's player record:
// the game registers its handler with the engine when it registers its content.
class PlayerRecordHandler {
 public:
  virtual ~PlayerRecordHandler() = default;
  // Each sets the record and saves it; empty on success, else what is wrong ("level 120 is
  // outside 1 to 101").
  virtual std::string SetLevel(int level) = 0;
  virtual std::string SetChips(uint64_t chips) = 0;
};
// Replaces the engine's handler; the engine keeps it until it goes.
void SetPlayerRecordHandler(Engine& engine, std::unique_ptr<PlayerRecordHandler> handler);

// An object by path over the loaded scenes (see above); the first active match wins, else the
// first match. nullptr when nothing matches.
GameObject* FindPath(std::string_view path);
// "Root/Child/Leaf" of an object.
std::string PathOf(const GameObject& go);
// The text shown by the object: its Text, else the first active Text below it. nullopt when none.
std::optional<std::string> TextOf(const GameObject& go);

// Answers the open SDK dialog that owns `path` (one of SdkPaths). False when no such dialog is
// open; `handled` tells whether the path was an SDK path at all.
bool AnswerSdkDialog(std::string_view path, bool& handled);

// A clock that runs with the engine's unscaled time from a base that `clock` can move.
class ScriptClock : public Clock {
 public:
  explicit ScriptClock(DateTimeUtc base) : base_(base) {}
  DateTimeUtc UtcNow() override;
  // From now on UtcNow() reads `now` plus the game time that passes.
  void SetNow(DateTimeUtc now);

 private:
  DateTimeUtc base_;
};

}  // namespace script
}  // namespace plat
