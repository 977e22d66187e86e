#pragma once
// Device services: the screen, vibration, gravity, the camera, and the record of device effects
// that tests read (DeviceLog).
//
// The screen is the logical canvas of the engine (EngineConfig::logicalWidth x logicalHeight, the
// long side across in the landscape orientations and upright in the portrait ones), so the game
// lays out in the same pixels headless and windowed. Screen pixels have their origin at the
// bottom-left, y up.
#include <string>
#include <string_view>
#include <vector>

#include "plat/math.h"
#include "plat/object.h"

namespace plat {

class Engine;

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

struct Screen {
  // Logical size for the current orientation (1920 x 1080 landscape, 1080 x 1920 portrait).
  static int width();
  static int height();
  static float dpi();
  // Starts landscape-left (portrait when the configured canvas is taller than wide).
  static ScreenOrientation orientation();
  // Changes the logical size from the next layout on; recorded in the DeviceLog.
  static void setOrientation(ScreenOrientation orientation);
  // Stored for the front end (which keeps the screensaver off while it is NeverSleep); reset to
  // SystemSetting for every engine.
  static int sleepTimeout;
};

struct Handheld {
  // Recorded in the DeviceLog (there is no motor).
  static void Vibrate();
};

struct Physics {
  // Stored only; reset to (0, -9.81, 0) for every engine.
  static Vec3 gravity;
};

// An orthographic camera looking along its local +z. orthographicSize is half the view height in
// world units; at 540 over a 1080-pixel screen one world unit is one pixel. Its scale is ignored.
class Camera : public Component {
 public:
  float orthographicSize = 540;
  // Keeps the camera on the screen: every frame, before the canvases are placed (and when it is
  // enabled), its x and y go to the screen's centre and orthographicSize to half the screen's
  // height, so that one world unit stays one screen pixel in either orientation. Its z and its
  // rotation stay its own: turning it turns what it shows about the screen's centre.
  bool followsScreen = false;

  // The first active, enabled camera tagged "MainCamera", else the first active, enabled camera
  // (creation order); nullptr when none.
  static Camera* main();

  Vec2 WorldToScreenPoint(Vec3 world) const;
  // screen.z is the distance along the view direction from the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray through a screen point: origin on the camera's plane, direction its forward.
  void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
  // World units per screen pixel.
  float unitsPerPixel() const;
  // Puts a followsScreen camera on the screen now (see above); others are left as they are.
  void FollowScreen();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

enum class DeviceEventKind { Vibrate, OpenURL, ScreenOrientation };

struct DeviceEvent {
  DeviceEventKind kind;
  std::string detail;  // the URL; the orientation's name; empty for a vibration
  int frame = 0;       // Time::frameCount() when it happened
};

// Device effects of one engine run, in order.
class DeviceLog {
 public:
  const std::vector<DeviceEvent>& events() const { return events_; }
  int count(DeviceEventKind kind) const;
  // The accepted URLs, in order.
  std::vector<std::string> urls() const;
  // Application::Quit was called (the engine's quit request).
  bool quitRequested() const;
  void clear() { events_.clear(); }

  void record(DeviceEventKind kind, std::string detail);

  static DeviceLog& Of(Engine& engine);
  static DeviceLog& Current();

 private:
  Engine* engine_ = nullptr;
  std::vector<DeviceEvent> events_;
};

const char* ToString(ScreenOrientation o);

namespace detail {
// FollowScreen on every enabled camera (the canvases' placement calls it first).
void FollowScreenCameras();
// Whether `url` may be handed to the desktop opener: an absolute http or https URL with a host
// name or address, an optional port, and only the characters URLs are made of (no spaces,
// quotes, backticks, control or non-ASCII characters; '%' only as an escape). User names in the
// address ("https://a@b") are refused. `why` gets the reason for a refusal.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);
// Starts `program` with exactly these arguments (argv[1..]), through PATH, without a shell.
// Returns the process id, or -1 when it could not be started (`error` says why).
int SpawnProgram(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr);
// Whether an executable of that name is on PATH.
bool ProgramOnPath(std::string_view program);
// Waits for every opener started so far (tests), returning how many were waited for.
int WaitForOpeners();
}  // namespace detail

}  // namespace plat
