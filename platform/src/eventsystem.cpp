// The event system: pointers from the frame's input turned into UI events.
#include "plat/eventsystem.h"

#include <algorithm>

#include "plat/device.h"
#include "plat/engine.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/time.h"
#include "plat/ui.h"

namespace plat {

namespace {

// What the event system remembers of one pointer between frames.
struct PointerTrack {
  // Id 0 is the mouse, which keeps its hover after a release; other ids are touches and lose it.
  int id = 0;
  PointerEventData data;
  bool pressed = false;
  // The object that took the press: the nearest one with a down handler, or else the nearest with
  // a click handler. Null once released, or once a drag of another object has taken over.
  Ref<GameObject> press;
  Ref<GameObject> drag;
  // The object the pointer last entered, while current is simply the latest raycast hit.
  // HandleEnterExit compares the two chains of parents.
  Ref<GameObject> enter;
  Ref<GameObject> current;
  std::vector<Ref<GameObject>> hovered;  // objects that got an enter, deepest first
  // Kept for a pointer that disappears from the input: its release is raycast at this position.
  Vec2 lastPosition;
};

// Held as an engine service, so tracks, focus and listeners end with the engine they belong to.
struct UiState {
  std::vector<Ref<EventSystem>> systems;  // in enable order
  std::vector<PointerTrack> tracks;       // by pointer id
  Ref<InputField> focused;
  Event<const PointerRecord&> pointerEvents;
};

UiState& State() { return Engine::current().service<UiState>(); }

// An object marked for destruction exists until the next flush, but must get no more events in
// between.
bool Usable(const Component* c) { return c && c->isActiveAndEnabled() && !c->isPendingDestroy(); }
bool Usable(const GameObject* go) { return go && go->alive() && go->activeInHierarchy() && !go->isPendingDestroy(); }

template <class H>
bool HasHandler(const GameObject* go) {
  if (!Usable(go)) return false;
  for (Component* c : go->components())
    if (dynamic_cast<H*>(c) && Usable(c)) return true;
  return false;
}

// Whether the object's handlers of H would act: a selectable (button, toggle, field) acts only while
// interactable; any other handler acts.
template <class H>
bool Accepts(const GameObject* go) {
  if (!Usable(go)) return false;
  for (Component* c : go->components()) {
    if (!dynamic_cast<H*>(c) || !Usable(c)) continue;
    auto* s = dynamic_cast<Selectable*>(c);
    if (!s || s->IsInteractable()) return true;
  }
  return false;
}

// Climbs from go to the root and returns the first object with a usable H, so a hit on a label
// inside a button reaches the button. Interactability is not considered here: a greyed control
// still captures the event instead of passing it to a parent.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(&t->gameObject())) return &t->gameObject();
  return nullptr;
}

// The event data carries raw pointers. They are refreshed from the Refs before each handler call,
// because the handler before may have destroyed or changed one of these objects.
void Sync(PointerTrack& tr) {
  tr.data.pointerId = tr.id;
  tr.data.pointerPress = tr.press.get();
  tr.data.pointerDrag = tr.drag.get();
  tr.data.pointerEnter = tr.enter.get();
  tr.data.pointerCurrentRaycast = tr.current.get();
}

// Calls fn on every usable H of the object, in component order; false when there was none.
template <class H, class F>
bool Execute(GameObject* go, PointerTrack& tr, F fn) {
  if (!Usable(go)) return false;
  bool any = false;
  for (Component* c : go->components()) {
    H* h = dynamic_cast<H*>(c);
    // The object is checked again on each turn, since a handler may deactivate it or mark it for
    // destruction; its remaining handlers are then skipped.
    if (!h || !Usable(c) || !Usable(go)) continue;
    Sync(tr);
    fn(*h, tr.data);
    any = true;
  }
  return any;
}

// Callers send the record after the matching handlers have run. A null target means that the press
// found no handler.
void Record(PointerTrack& tr, PointerEventKind kind, GameObject* target, bool acted) {
  PointerRecord rec;
  rec.frame = Time::frameCount();
  rec.pointerId = tr.id;
  rec.kind = kind;
  rec.position = tr.data.position;
  rec.hit = tr.current.get();
  rec.target = target;
  rec.acted = acted;
  State().pointerEvents.Invoke(rec);
}

// The object itself comes first and the root last; null gives an empty chain.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
  return out;
}

void ExitAll(PointerTrack& tr) {
  std::vector<Ref<GameObject>> hovered;
  // The list is emptied before any handler runs, so nothing on it can receive a second exit
  // through tr.hovered.
  hovered.swap(tr.hovered);
  for (const auto& h : hovered)
    Execute<IPointerExitHandler>(h.get(), tr, [](IPointerExitHandler& x, PointerEventData& d) { x.OnPointerExit(d); });
}

// Sends exits up to the nearest shared ancestor and enters below it. Moving from A/B/C to A/B/D
// exits C and enters D, while A and B hear nothing. With no target, or when the old object is
// gone, everything still on the hovered list exits.
void HandleEnterExit(PointerTrack& tr, GameObject* target) {
  GameObject* old = tr.enter.get();
  if (old == target && target) return;
  const std::vector<GameObject*> newChain = Chain(target);
  GameObject* common = nullptr;
  if (!target || !old) {
    ExitAll(tr);
  } else {
    for (GameObject* o : Chain(old)) {
      if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) {
        common = o;
        break;
      }
      std::erase_if(tr.hovered, [o](const Ref<GameObject>& h) { return h.get() == o || !h.get(); });
      Execute<IPointerExitHandler>(o, tr, [](IPointerExitHandler& x, PointerEventData& d) { x.OnPointerExit(d); });
    }
  }
  // Changed between the two halves, so exit handlers still see the old object in pointerEnter and
  // enter handlers see the new one.
  tr.enter = target;
  for (GameObject* o : newChain) {
    if (o == common) break;
    tr.hovered.push_back(o);
    Execute<IPointerEnterHandler>(o, tr, [](IPointerEnterHandler& x, PointerEventData& d) { x.OnPointerEnter(d); });
  }
}

GameObject* RaycastObject(Vec2 screen) {
  Graphic* g = RaycastTopmost(screen);
  return g ? &g->gameObject() : nullptr;
}

// Sends up, then click, then end of drag. A click needs the handler under the pointer to be the
// object that was pressed: sliding off a button before lifting gives it an up but no click.
// allowClick is false for a pointer whose real lift was not seen.
void Release(PointerTrack& tr, bool isTouch, bool allowClick) {
  GameObject* press = tr.press.get();
  Execute<IPointerUpHandler>(press, tr, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(tr.current.get());
  Record(tr, PointerEventKind::Release, press, press != nullptr);
  if (allowClick && press && press == clickHandler && tr.data.eligibleForClick) {
    // Taken before the handlers run, since a click may itself grey out or disable the control.
    const bool acted = Accepts<IPointerClickHandler>(press);
    Execute<IPointerClickHandler>(press, tr, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    Record(tr, PointerEventKind::Click, press, acted);
  }
  tr.data.eligibleForClick = false;
  tr.press.reset();
  if (GameObject* drag = tr.drag.get(); drag && tr.data.dragging) {
    Execute<IEndDragHandler>(drag, tr, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    Record(tr, PointerEventKind::EndDrag, drag, true);
  }
  tr.data.dragging = false;
  tr.drag.reset();
  tr.pressed = false;
  // A lifted finger is no longer over anything, whereas the mouse still is.
  if (isTouch) {
    ExitAll(tr);
    tr.enter.reset();
  }
}

void Press(PointerTrack& tr, GameObject* hit) {
  tr.pressed = true;
  tr.data.eligibleForClick = true;
  // Zeroed because RunUiInputPhase calls MoveAndDrag later in the same frame, and a zero delta
  // keeps the press frame from starting a drag.
  tr.data.delta = {};
  tr.data.dragging = false;
  tr.data.pressPosition = tr.data.position;

  // A press outside the field being edited ends its editing.
  if (InputField* f = detail::FocusedInputField()) {
    if (!hit || !hit->transform().IsChildOf(&f->transform())) f->DeactivateInputField();
  }
  HandleEnterExit(tr, hit);

  GameObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
  bool acted = false;
  if (pressed) {
    acted = Accepts<IPointerDownHandler>(pressed);
    // A press that comes down on a control drawn greyed is spent: it clicks nothing when the
    // finger lifts, even if the control has turned live meanwhile.
    for (Component* c : pressed->components())
      if (auto* s = dynamic_cast<Selectable*>(c); s && Usable(c) && !s->IsInteractable())
        tr.data.eligibleForClick = false;
    Execute<IPointerDownHandler>(pressed, tr, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
  } else {
    // With no down handler in the chain, the click handler is remembered instead, so Release has
    // something to compare with.
    pressed = GetEventHandler<IPointerClickHandler>(hit);
    acted = pressed != nullptr;
  }
  tr.press = pressed;
  // This may be another object than the pressed one, such as a scrolling list around a button.
  // MoveAndDrag then takes the press from the button once the drag begins.
  tr.drag = GetEventHandler<IDragHandler>(hit);
  Execute<IInitializePotentialDragHandler>(
      tr.drag.get(), tr,
      [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
  Record(tr, PointerEventKind::Press, pressed, acted);
}

void MoveAndDrag(PointerTrack& tr, GameObject* hit, int threshold) {
  HandleEnterExit(tr, hit);
  GameObject* drag = tr.drag.get();
  // A pointer held still sends no drag events, even in the middle of a drag.
  if (!drag || tr.data.delta.sqrMagnitude() <= 0) return;
  if (!tr.data.dragging) {
    const float t = static_cast<float>(threshold);
    // Squared distances avoid the root. With a threshold of 10, a move of (6, 8) from the press
    // position gives 100 >= 100 and starts the drag.
    if ((tr.data.pressPosition - tr.data.position).sqrMagnitude() >= t * t) {
      // Begin handlers run while data.dragging is still false; the first OnDrag follows in the
      // same frame.
      Execute<IBeginDragHandler>(drag, tr, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
      tr.data.dragging = true;
      Record(tr, PointerEventKind::BeginDrag, drag, true);
    }
  }
  if (tr.data.dragging) {
    // Dragging something other than what was pressed releases the press and cancels its click.
    if (GameObject* press = tr.press.get(); press && press != tr.drag.get()) {
      Execute<IPointerUpHandler>(press, tr, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
      tr.data.eligibleForClick = false;
      tr.press.reset();
    }
    Execute<IDragHandler>(tr.drag.get(), tr, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
  }
}

// Tracks stay sorted by id, so a new id 1 goes between 0 and 2. The insertion may move the others,
// so a reference from an earlier call must not be used after this one adds a track.
PointerTrack& TrackFor(UiState& ui, int id) {
  for (auto& t : ui.tracks)
    if (t.id == id) return t;
  auto at = std::find_if(ui.tracks.begin(), ui.tracks.end(), [id](const PointerTrack& t) { return t.id > id; });
  PointerTrack nt;
  nt.id = id;
  nt.data.pointerId = id;
  return *ui.tracks.insert(at, std::move(nt));
}

}  // namespace

// ---- EventSystem ----

EventSystem::EventSystem() : pixelDragThreshold(DragThresholdForDpi(Screen::dpi())) {}

// Half a centimetre in pixels, rounded down: 96 dpi gives 18.9 and so 18. A zero, negative, NaN or
// absurdly large dpi falls back to 10 pixels.
int EventSystem::DragThresholdForDpi(float dpi) {
  if (!(dpi > 0) || dpi > 100000) return 10;
  return static_cast<int>(dpi * 0.5f / 2.54f);
}

// Enabling twice does not list a system twice. Disabling removes it, so a system that is enabled
// again goes to the end and yields to those already there.
void EventSystem::OnEnable() {
  detail::EnsureInputHook(Engine::current());
  UiState& ui = State();
  std::erase_if(ui.systems, [](const Ref<EventSystem>& r) { return !r.get(); });
  for (const auto& r : ui.systems)
    if (r.get() == this) return;
  ui.systems.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(State().systems, [this](const Ref<EventSystem>& r) { return !r.get() || r.get() == this; });
}

EventSystem* EventSystem::current() {
  // Without this check State() would reach Engine::current(), which aborts when no engine is
  // running.
  if (!Engine::currentOrNull()) return nullptr;
  for (const auto& r : State().systems)
    if (EventSystem* es = r.get(); es && Usable(es)) return es;
  return nullptr;
}

Event<const PointerRecord&>& PointerEvents() { return State().pointerEvents; }

namespace detail {

InputField* FocusedInputField() {
  if (!Engine::currentOrNull()) return nullptr;
  return State().focused.get();
}

void SetFocusedInputField(InputField* field) { State().focused = field; }

// Canvases are updated before any raycast. With no usable event system the pointers are not
// processed and their tracks keep their state, which the first loop below tidies when a system is
// back.
void RunUiInputPhase(Engine& engine) {
  (void)engine;
  UpdateCanvases();
  EventSystem* es = EventSystem::current();
  if (!es) return;
  const int threshold = es->pixelDragThreshold;
  UiState& ui = State();
  const InputState& in = CurrentInputState();

  // Pointers that vanished while pressed (the event system was away when they lifted) are let go.
  for (auto& tr : ui.tracks) {
    const PointerState* p = in.pointer(tr.id);
    // A track that is still pressed while its pointer reports Began means an earlier lift was
    // missed. The old press is released without a click, and the loop below then starts the new
    // one.
    if (tr.pressed && (!p || p->phase == TouchPhase::Began)) {
      tr.current = RaycastObject(tr.lastPosition);
      Release(tr, tr.id != 0, false);
    }
  }

  for (const PointerState& p : in.pointers) {
    PointerTrack& tr = TrackFor(ui, p.id);
    tr.data.position = p.position;
    tr.data.delta = p.delta;
    tr.lastPosition = p.position;
    GameObject* hit = RaycastObject(p.position);
    tr.current = hit;
    const bool began = p.phase == TouchPhase::Began;
    const bool ended = !p.down;
    // A pointer that went down and up within one frame is pressed here and released just below, so
    // a quick tap can still click.
    if (began) Press(tr, hit);
    if (!tr.pressed) continue;  // a touch whose press this system did not see
    if (ended) {
      Release(tr, p.id != 0, true);
    } else {
      MoveAndDrag(tr, tr.current.get(), threshold);
    }
  }

  // The mouse hovers while its button is up: enter/exit follow it when it moves, or when what it
  // was over has gone.
  if (in.mouseSeen && !in.pointer(0)) {
    PointerTrack& tr = TrackFor(ui, 0);
    GameObject* entered = tr.enter.get();
    // A resting mouse over a live, active object is not raycast again, so enter and exit wait
    // until it moves or that object goes away.
    if (in.mouseMoved || (tr.enter.isPendingDestroy() || (!entered && !tr.hovered.empty())) ||
        (entered && !entered->activeInHierarchy())) {
      tr.data.position = in.mousePosition;
      tr.data.delta = {};
      tr.lastPosition = in.mousePosition;
      GameObject* hit = RaycastObject(in.mousePosition);
      tr.current = hit;
      HandleEnterExit(tr, hit);
    }
  }
}

}  // namespace detail

}  // namespace plat
