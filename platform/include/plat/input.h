#pragma once
// Keys, touches, the mouse, the device posture and typed text, as the game reads them each frame.
//
// The front end (the SDL window, or a test through GameDriver) pushes raw events into the
// engine's InputQueue at any time. In the input phase of each frame the queue is applied, in
// order, to the state that the Input functions read for the whole frame:
// - GetKey holds while a key is down; GetKeyDown / GetKeyUp are true in the one frame the key
//   went down / up.
// - Pointers are touches by id. The mouse is pointer 0 (touch 0 while its button is held). A
//   touch is Began in its first frame, Moved in a frame its position changed, else Stationary,
//   and Ended in the frame it lifted; it is gone the frame after.
// - inputString is the text typed this frame (UTF-8). '\b' stands for one backspace and '\n' for
//   Return, as the engine reports them; other control characters and invalid UTF-8 are dropped.
// Each key and pointer changes at most once per frame: a second press or release of the same key
// or pointer within one frame, and everything queued after it, waits for the next frame, so a
// press and release pushed together still give one frame down and one frame up. Nothing is lost.
//
// KeyCode::Escape is the back key.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plat/math.h"

namespace plat {

class Engine;

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// How the device is held.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Raw input waiting for the next input phase.
class InputQueue {
 public:
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  // Screen pixels, origin bottom-left. A down for a pointer that is already down moves it; an
  // up or a move without a down only moves the mouse (pointer 0) or is ignored (other ids).
  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  void Text(std::string utf8);
  void SetDeviceOrientation(DeviceOrientation orientation);

  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }

  // The queue of the running engine (of `engine`); using it hooks input into the frame loop.
  static InputQueue& Of(Engine& engine);
  static InputQueue& Current();

  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  enum class PointerAction { Down, Move, Up };
  struct PointerEvent {
    int id;
    Vec2 position;
    PointerAction action;
  };
  struct TextEvent {
    std::string text;
  };
  struct OrientationEvent {
    DeviceOrientation orientation;
  };
  using Event = std::variant<KeyEvent, PointerEvent, TextEvent, OrientationEvent>;

  // Used by the input phase: removes and returns the queued events.
  std::vector<Event> TakeAll();
  // Puts events back at the front (the part of a frame's events that must wait).
  void PushFront(std::vector<Event> events);

 private:
  std::vector<Event> events_;
};

// The device's gyroscope. The platform's devices have none: it reports itself unsupported, an
// attempt to enable it leaves it off (with a warning), and it reads as a device at rest.
class Gyroscope {
 public:
  static constexpr bool supported() { return false; }
  bool enabled() const { return false; }
  void setEnabled(bool on);
  Quat attitude() const { return {}; }
  Vec3 rotationRate() const { return {}; }
};

// What the game reads during a frame.
struct Input {
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  // Touches in pointer id order; an index out of range logs an error and gives a default Touch.
  static Touch GetTouch(int index);
  // Button 0 is the mouse (pointer 0); other buttons are never down.
  static bool GetMouseButton(int button);
  static Vec2 mousePosition();
  static DeviceOrientation deviceOrientation();
  static const std::string& inputString();
  static Gyroscope& gyro();
};

namespace detail {

struct PointerState {
  int id = 0;
  Vec2 position;
  Vec2 delta;
  TouchPhase phase = TouchPhase::Began;
  bool down = false;  // false once it ended (it stays listed for the frame it ended in)
};

// The state of one frame, built in the input phase.
struct InputState {
  std::set<KeyCode> held;
  std::set<KeyCode> pressedThisFrame;
  std::set<KeyCode> releasedThisFrame;
  std::vector<PointerState> pointers;  // sorted by id; includes the ones ended this frame
  std::string text;
  Vec2 mousePosition;
  bool mouseSeen = false;   // pointer 0 has reported a position (hover is tracked from then on)
  bool mouseMoved = false;  // pointer 0 moved this frame
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  bool orientationSet = false;

  const PointerState* pointer(int id) const;
};

// The running engine's input state (defaults when no engine runs).
const InputState& CurrentInputState();
// Applies the queue to the state: the first part of the input phase. Exposed for tests of the
// frame rule; the engine runs it itself.
void ApplyInputQueue(InputQueue& queue, InputState& state);
// Makes sure input is hooked into the engine's input phase.
void EnsureInputHook(Engine& engine);
// Valid UTF-8 without control characters other than '\b' and '\n' ('\r' becomes '\n').
std::string SanitizeTypedText(std::string_view utf8);

}  // namespace detail

}  // namespace plat
