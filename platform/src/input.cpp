// Input state: the queue the front end fills, applied once per frame in the input phase.
#include "plat/input.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/eventsystem.h"
#include "plat/log.h"

namespace plat {

namespace {

// Per-engine input: the raw queue and the state of the current frame.
struct InputSystem {
  InputQueue queue;
  detail::InputState state;
  // Set before the hook is added, so SystemOf registers it once per engine. A second hook would
  // run ApplyInputQueue again in the same frame and clear the key edges and text before anyone
  // read them.
  bool hooked = false;
};

// The first call for an engine chooses a starting orientation from the logical size and adds the
// input hook; later calls just look the system up. A square size such as 800x800 counts as
// landscape, because the test is >=.
InputSystem& SystemOf(Engine& engine) {
  InputSystem& s = engine.service<InputSystem>();
  if (!s.hooked) {
    s.hooked = true;
    const EngineConfig& cfg = engine.config();
    s.state.orientation =
        cfg.logicalWidth >= cfg.logicalHeight ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
    Engine* e = &engine;
    // The queue is applied before the UI's input phase, so the UI works from this frame's state
    // and not the last one's.
    engine.addPhaseHook(Phase::Input, [e] {
      InputSystem& sys = e->service<InputSystem>();
      detail::ApplyInputQueue(sys.queue, sys.state);
      detail::RunUiInputPhase(*e);
    });
  }
  return s;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid (overlong,
// surrogate, beyond U+10FFFF, truncated).
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len = 0;
  char32_t min = 0;
  // The high bits of the lead byte give the length, and min is the smallest code point that needs
  // that many bytes. For C3 A9, cp starts as 0x03 and ends as (0x03 << 6) | 0x29 = 0xE9.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads s[i + k] without checking the end.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms are caught here: C0 80 decodes to 0, which is below the 0x80 that a two-byte
  // sequence must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// The result points into st.pointers, so don't hold it across an insert or erase there.
detail::PointerState* FindPointer(detail::InputState& st, int id) {
  for (auto& p : st.pointers)
    if (p.id == id) return &p;
  return nullptr;
}

const detail::InputState& EmptyState() {
  static const detail::InputState empty;
  return empty;
}

}  // namespace

// ---- queue ----

void InputQueue::KeyDown(KeyCode key) { events_.emplace_back(KeyEvent{key, true}); }
void InputQueue::KeyUp(KeyCode key) { events_.emplace_back(KeyEvent{key, false}); }
// Pointer id 0 doubles as the mouse: it drives mousePosition and button 0 as well as the touch
// list.
void InputQueue::PointerDown(Vec2 p, int id) { events_.emplace_back(PointerEvent{id, p, PointerAction::Down}); }
void InputQueue::PointerMove(Vec2 p, int id) { events_.emplace_back(PointerEvent{id, p, PointerAction::Move}); }
void InputQueue::PointerUp(Vec2 p, int id) { events_.emplace_back(PointerEvent{id, p, PointerAction::Up}); }
void InputQueue::Text(std::string utf8) { events_.emplace_back(TextEvent{std::move(utf8)}); }
void InputQueue::SetDeviceOrientation(DeviceOrientation o) { events_.emplace_back(OrientationEvent{o}); }

// Swapping leaves the queue empty, so events added after this call collect separately from the
// batch being applied.
std::vector<InputQueue::Event> InputQueue::TakeAll() {
  std::vector<Event> out;
  out.swap(events_);
  return out;
}

// Joins the older events in front of what is queued now: putting back [B, C] when [D] is waiting
// gives [B, C, D].
void InputQueue::PushFront(std::vector<Event> events) {
  events.insert(events.end(), std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_ = std::move(events);
}

InputQueue& InputQueue::Of(Engine& engine) { return SystemOf(engine).queue; }
InputQueue& InputQueue::Current() { return Of(Engine::current()); }

// ---- frame rule ----

namespace detail {

const PointerState* InputState::pointer(int id) const {
  for (const auto& p : pointers)
    if (p.id == id) return &p;
  return nullptr;
}

std::string SanitizeTypedText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const size_t len = Utf8SequenceAt(s, i, cp);
    if (len == 0) {  // an invalid byte: skip it alone
      ++i;
      continue;
    }
    if (cp == '\b' || cp == '\n') {
      out.push_back(static_cast<char>(cp));
    } else if (cp == '\r') {
      // Each character is handled by itself, so "\r\n" yields two newlines.
      out.push_back('\n');
    } else if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F)) {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return out;
}

// Lets each key and pointer go down or up at most once per frame; a second change stops the pass
// and is kept, with everything behind it, for the next frame. With A down, A up, B down queued,
// the first frame presses A, and the second releases A and presses B. Without this a quick tap
// would vanish within one frame.
void ApplyInputQueue(InputQueue& queue, InputState& st) {
  // A new frame: edges and text are per frame; ended touches go; the rest stand still.
  st.pressedThisFrame.clear();
  st.releasedThisFrame.clear();
  st.text.clear();
  st.mouseMoved = false;
  // An ended pointer stayed listed for the frame it ended in, so that GetTouch could report the
  // Ended phase once.
  std::erase_if(st.pointers, [](const PointerState& p) { return !p.down; });
  for (auto& p : st.pointers) {
    p.delta = {};
    p.phase = TouchPhase::Stationary;
  }

  std::vector<InputQueue::Event> events = queue.TakeAll();
  std::set<KeyCode> keysChanged;
  std::set<int> pointersChanged;

  auto moveMouse = [&](Vec2 pos) {
    // The first position ever seen counts as a move, even when it equals the stored default.
    if (!st.mouseSeen || !(st.mousePosition == pos)) st.mouseMoved = true;
    st.mouseSeen = true;
    st.mousePosition = pos;
  };

  size_t i = 0;
  for (; i < events.size(); ++i) {
    bool wait = false;
    // A return inside the visitor leaves only the visitor, so wait carries the request to stop out
    // to the loop.
    std::visit(
        [&](auto& ev) {
          using E = std::decay_t<decltype(ev)>;
          if constexpr (std::is_same_v<E, InputQueue::KeyEvent>) {
            if (ev.key == KeyCode::None) return;
            const bool held = st.held.count(ev.key) > 0;
            // Tested before keysChanged, so a repeat of a key pressed this frame is dropped and
            // doesn't hold up the queue.
            if (ev.down == held) return;  // no change: a repeat, or a release of a key not held
            if (keysChanged.count(ev.key)) {
              wait = true;
              return;
            }
            keysChanged.insert(ev.key);
            if (ev.down) {
              st.held.insert(ev.key);
              st.pressedThisFrame.insert(ev.key);
            } else {
              st.held.erase(ev.key);
              st.releasedThisFrame.insert(ev.key);
            }
          } else if constexpr (std::is_same_v<E, InputQueue::PointerEvent>) {
            PointerState* p = FindPointer(st, ev.id);
            const bool isDown = p && p->down;
            if (ev.action == InputQueue::PointerAction::Down && !isDown) {
              // The id ended earlier in this frame. Reusing it now would overwrite Ended before
              // anyone saw it.
              if (pointersChanged.count(ev.id)) {
                wait = true;
                return;
              }
              pointersChanged.insert(ev.id);
              PointerState np{ev.id, ev.position, {}, TouchPhase::Began, true};
              if (p) {
                *p = np;
              } else {
                // Inserting before the first larger id keeps the list sorted by id, which fixes
                // the index order GetTouch exposes: adding 1 to 0, 2 gives 0, 1, 2.
                auto at = std::find_if(st.pointers.begin(), st.pointers.end(),
                                       [&](const PointerState& q) { return q.id > ev.id; });
                st.pointers.insert(at, np);
              }
            } else if (ev.action == InputQueue::PointerAction::Up && isDown) {
              // A touch that began this frame must show Began for the whole frame, so its release
              // waits.
              if (pointersChanged.count(ev.id)) {
                wait = true;
                return;
              }
              pointersChanged.insert(ev.id);
              // Adds to the moves already made this frame, and must read the old position before
              // the next line replaces it.
              p->delta += ev.position - p->position;
              p->position = ev.position;
              p->phase = TouchPhase::Ended;
              p->down = false;
            } else if (isDown) {  // a move, or a second down
              if (!(p->position == ev.position)) {
                p->delta += ev.position - p->position;
                p->position = ev.position;
                // Began outlasts moves in the same frame; only a resting touch becomes Moved.
                // Moves don't enter pointersChanged, so any number of them fit in one frame.
                if (p->phase == TouchPhase::Stationary) p->phase = TouchPhase::Moved;
              }
            } else if (ev.id != 0) {
              return;  // a touch that is not down has no position
            }
            // Reached for pointer 0 even when it isn't down, which is how a hovering mouse moves.
            // Events that must wait have returned already and don't move it early.
            if (ev.id == 0) moveMouse(ev.position);
          } else if constexpr (std::is_same_v<E, InputQueue::TextEvent>) {
            st.text += SanitizeTypedText(ev.text);
          } else {
            st.orientation = ev.orientation;
            st.orientationSet = true;
          }
        },
        events[i]);
    if (wait) break;
  }
  // Event i was not applied, so the remainder starts with it and goes ahead of anything queued
  // since TakeAll.
  if (i < events.size()) {
    std::vector<InputQueue::Event> rest(std::make_move_iterator(events.begin() + static_cast<std::ptrdiff_t>(i)),
                                        std::make_move_iterator(events.end()));
    queue.PushFront(std::move(rest));
  }
}

// Without a current engine, reads see a shared empty state. With one, the first read also installs
// the input hook through SystemOf.
const InputState& CurrentInputState() {
  Engine* e = Engine::currentOrNull();
  if (!e) return EmptyState();
  return SystemOf(*e).state;
}

void EnsureInputHook(Engine& engine) { SystemOf(engine); }

}  // namespace detail

// ---- facade ----

bool Input::GetKey(KeyCode key) { return detail::CurrentInputState().held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return detail::CurrentInputState().pressedThisFrame.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return detail::CurrentInputState().releasedThisFrame.count(key) > 0; }

// Counts touches that ended this frame, and pointer 0 while it is pressed.
int Input::touchCount() { return static_cast<int>(detail::CurrentInputState().pointers.size()); }

// The index is a place in the id-sorted list, not a touch id, and may mean another touch next
// frame. A bad index is logged and gives a default Touch.
Touch Input::GetTouch(int index) {
  const auto& ps = detail::CurrentInputState().pointers;
  if (index < 0 || index >= static_cast<int>(ps.size())) {
    Log::Error(fmt::format("Input.GetTouch():: index {} out of range (touchCount {})", index, ps.size()));
    return {};
  }
  const auto& p = ps[static_cast<size_t>(index)];
  return Touch{p.id, p.position, p.delta, p.phase};
}

bool Input::GetMouseButton(int button) {
  if (button != 0) return false;
  const detail::PointerState* p = detail::CurrentInputState().pointer(0);
  // In its release frame the pointer is still listed but no longer down, so this is already false.
  return p && p->down;
}

Vec2 Input::mousePosition() { return detail::CurrentInputState().mousePosition; }
DeviceOrientation Input::deviceOrientation() { return detail::CurrentInputState().orientation; }
// Refers to the live text, which the next input phase clears and refills; copy it to keep it.
const std::string& Input::inputString() { return detail::CurrentInputState().text; }

Gyroscope& Input::gyro() {
  static Gyroscope gyroscope;
  return gyroscope;
}

void Gyroscope::setEnabled(bool on) {
  if (on) Log::Warning("Gyroscope.setEnabled():: this device has no gyroscope; it stays off");
}

}  // namespace plat
