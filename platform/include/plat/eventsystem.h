#pragma once
// Pointer events for the UI: the handler interfaces components mix in, the data each event
// carries, and the EventSystem that turns the frame's pointers into events.
//
// Each frame, in the input phase, the first enabled EventSystem processes every pointer (the mouse
// is pointer 0, touches by id):
// - Raycast: the object under the pointer is the topmost Graphic (reverse draw order, see
//   DrawOrder in plat/ui.h) that is active and enabled, has raycastTarget, a colour alpha above 0
//   and a rect containing the point, tested through its inverse world matrix (rotated layers are
//   hit where they are drawn). Anything hit blocks what is below it, handler or not.
// - Press: pointerPress is the nearest ancestor-or-self of the hit with a pointer-down handler
//   (which receives OnPointerDown), else the nearest with a click handler. The drag target is the
//   nearest with a drag handler. A press outside the focused InputField ends its editing.
// - Release: the up goes to pointerPress; the click too when the nearest click handler under the
//   release point is that same object and the press is still eligible for a click.
// - Drag: once the pointer is more than pixelDragThreshold pixels from where it was pressed, the
//   drag target gets OnBeginDrag, then OnDrag on each move; if it is not the pressed object, the
//   pressed object gets its up at once and the click is cancelled. The release gives OnEndDrag.
// - Enter/exit: objects from the hit up to the common ancestor with the previous hit get enter;
//   those left get exit. A lifted touch exits what it entered; the mouse keeps hovering.
// Handlers are the active and enabled components of an object implementing the interface, called
// in component order. Objects destroyed or deactivated by a handler get nothing more.
#include <cstdint>
#include <string>
#include <vector>

#include "plat/event.h"
#include "plat/math.h"
#include "plat/object.h"

namespace plat {

class Engine;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;  // screen pixels, origin bottom-left
  Vec2 delta;     // movement since the previous frame
  Vec2 pressPosition;
  bool dragging = false;
  bool eligibleForClick = false;
  // Valid for the duration of the call that receives this data.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  GameObject* pointerEnter = nullptr;
  GameObject* pointerCurrentRaycast = nullptr;  // what the ray hits this frame
};

struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
// Sent to the drag target when it is pressed, before any drag (a scroll view stops gliding).
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

class EventSystem : public Component {
 public:
  EventSystem();
  // Pixels a pointer must travel from its press before a drag starts. Starts at half a
  // centimetre for the screen's dpi (31 at 160 dpi).
  int pixelDragThreshold = 10;

  // The first EventSystem enabled (in enable order) that is still enabled; nullptr when none.
  static EventSystem* current();

  // Half a centimetre at `dpi`, truncated to whole pixels.
  static int DragThresholdForDpi(float dpi);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// What the event system did with a pointer, for tests and tools (GameDriver reports clicks from
// it). `acted` says whether a handler accepted the event: false when the receiving object's
// selectable (button, toggle, ...) was not interactable.
enum class PointerEventKind { Press, Release, Click, BeginDrag, EndDrag };
struct PointerRecord {
  int frame = 0;
  int pointerId = 0;
  PointerEventKind kind = PointerEventKind::Press;
  Vec2 position;
  Ref<GameObject> hit;     // what the ray hit
  Ref<GameObject> target;  // what received the event (null when nothing took it)
  bool acted = false;
};

// The running engine's record of pointer events; listeners are called as events happen.
Event<const PointerRecord&>& PointerEvents();

namespace detail {
// The second part of the input phase: canvases are placed for the screen, then the current
// EventSystem processes the pointers. Run by the input hook (plat/input.h).
void RunUiInputPhase(Engine& engine);
}  // namespace detail

}  // namespace plat
