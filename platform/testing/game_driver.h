#pragma once
// Drives a registered game headless, the way a player would, for end-to-end tests.
//
//   plat::testing::GameDriver d(&registerGame);        // boots the first registered scene
//   d.seconds(2.0f);
//   ASSERT_TRUE(d.active("Canvas/Panel_Lobby"));
//   d.prefs().saved();  d.restart();                    // the preferences survive the restart
//
// The driver owns what outlives one engine: the log capture, a data folder (a fresh temp dir
// unless the config names one), a ManualClock, a ScriptedSource (unscripted draws come from a
// source seeded with EngineConfig::seed; it keeps no tape) and a MemoryPrefsStore. Each boot makes a new config with
// `makeConfig` and routes its clock, random source and preferences to those, replacing whatever
// the config held there.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <map>
#include <vector>

#include "plat/core.h"
#include "plat/device.h"
#include "plat/eventsystem.h"
#include "plat/input.h"
#include "plat/template.h"
#include "temp_dir.h"

namespace plat::testing {

// The engine defaults for tests: headless, simulated time.
EngineConfig HeadlessDefaults();

// What a click through the event system did.
struct ClickResult {
  // The click reached the object at the path (or the button, toggle, ... that owns it) and it
  // acted: false when something above it took the ray, or it was not interactable.
  bool invoked = false;
  // The path of what the ray hit at the press ("" for nothing), e.g. a popup's backdrop.
  std::string hitPath;
};

class GameDriver {
 public:
  using RegisterFn = void (*)(Registries&);
  using ConfigFn = std::function<EngineConfig()>;

  // Boots: registers the game and loads `bootScene` (empty: the first registered scene).
  explicit GameDriver(RegisterFn registerGame, ConfigFn makeConfig = HeadlessDefaults, std::string bootScene = {});
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // Destroys the engine (quit sequence included) and boots a new one, as a relaunch of the app.
  void restart();
  // The same as a kill and a relaunch: the preferences are those last saved before it; nothing
  // the quit sequence saves is kept.
  void kill();

  void frames(int n);
  void seconds(float s);
  // Steps until pred holds; false after maxSeconds of game time without it.
  bool waitUntil(const std::function<bool()>& pred, float maxSeconds);

  Engine& engine() { return *engine_; }

  // An object by path over the loaded scenes (the active scene first): "Canvas/Panel/btn" names
  // a root and the children below it; "**" stands for any number of levels ("**/btn_yes",
  // "Canvas/**/Balance"). Inactive objects are found too; when several match, the first active
  // one wins, else the first. nullptr when nothing matches.
  GameObject* find(std::string_view path);
  // The object at path is active in the hierarchy. A path that finds nothing fails the test.
  bool active(std::string_view path);
  // Something at path is active in the hierarchy; false, without a failure, when nothing matches.
  bool shown(std::string_view path);
  // The first T on the object at `path`; with no path, the first active T in the scenes.
  template <class T>
  T* component(std::string_view path = {}) {
    if (path.empty()) return FindObjectOfType<T>();
    GameObject* go = find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // ---- playing like a player: input goes through the queue and the event system ----
  // While an SDK dialog covers the game (plat::script::OpenSdkDialog) a press reaches nothing, as
  // the player's would: the frames still pass, nothing is pressed, and a click reports the
  // dialog ("SdkAdvert", "SdkLogin") as what it hit.
  //
  // Pointer down at the centre of the object's rect (one frame), up there on the next frame.
  // A path that finds nothing fails the test.
  ClickResult click(std::string_view path);
  // Delivers a click straight to the object's click handlers (its own, else its nearest
  // ancestor's), bypassing the raycast; a button still acts only while active and interactable.
  // True when a handler acted.
  bool clickDirect(std::string_view path);
  // Pointer down at the object's centre, held `seconds`, then released there (the release clicks
  // as a short press would).
  ClickResult hold(std::string_view path, float seconds);
  // Pointer down at `from`, moved to `to` in `frames` even steps (one per frame), then released.
  // Screen pixels, origin bottom-left. False when an SDK dialog held the press back.
  bool drag(Vec2 from, Vec2 to, int frames = 10);
  // The same from the centre of the object at the path, by `by`.
  bool drag(std::string_view path, Vec2 by, int frames = 10);
  // A vertical drag from the screen centre by dy pixels (positive: upwards), over 10 frames.
  void swipe(float dy);
  // Taps the input field at the path, types `text` and presses Return (ending the edit). False
  // when the field did not take the focus (not interactable, covered, ...).
  bool type(std::string_view path, std::string text);
  // The back key held for `frames` frames, then released (one more frame).
  void pressBack(int frames = 1);
  // Seen by the game from the next frame on.
  void setDeviceOrientation(DeviceOrientation orientation);

  // The input field's text, else the Text's (TextMesh too) on the object at the path.
  std::string text(std::string_view path);
  // The interactable flag of the selectable (button, toggle, field) at the path.
  bool interactable(std::string_view path);
  // The current state of the Animator at the path.
  std::string animatorState(std::string_view path);
  // The clips of the playing audio sources as "<folder>/<name>" ("local/bgm_lobby"), in source
  // creation order.
  std::vector<std::string> playingSounds();
  DeviceLog& device() { return DeviceLog::Of(*engine_); }
  InputQueue& input() { return InputQueue::Of(*engine_); }
  // "Canvas/Panel/btn": the names from the root down.
  static std::string PathOf(const GameObject* go);

  LogCapture& log() { return log_; }
  ManualClock& clock() { return clock_; }
  ScriptedSource& random() { return *random_; }
  // The result stream (plat::ResultRandom): what decides spins' outcomes.
  ScriptedSource& resultRandom() { return *resultRandom_; }
  MemoryPrefsStore& prefs() { return *prefs_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  void Boot();
  ClickResult PressAt(GameObject* go, int holdFrames);
  void OnPointerRecord(const PointerRecord& r);

  RegisterFn registerGame_;
  ConfigFn makeConfig_;
  std::string bootScene_;
  LogCapture log_;
  std::optional<TempDir> tempData_;
  std::filesystem::path dataDir_;
  ManualClock clock_;
  std::unique_ptr<ScriptedSource> random_;
  std::unique_ptr<ScriptedSource> resultRandom_;
  std::shared_ptr<MemoryPrefsStore> prefs_;
  // The click being watched: the object it is meant for, and what happened.
  Ref<GameObject> clickWatch_;
  ClickResult clickSeen_;
  bool pressSeen_ = false;
  std::map<const AudioClip*, std::string> soundFolders_;
  std::unique_ptr<Engine> engine_;  // last: goes first, before what it points to
};

}  // namespace plat::testing
