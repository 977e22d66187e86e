#pragma once
// UI widgets: canvases, graphics (images, texts), selectables (buttons, toggles, input fields),
// scroll views and event triggers, plus the draw order shared by raycasts and the renderer.
//
// Canvases. A root canvas (one with no enabled canvas above it) places its own transform for the
// screen, as the engine does, every frame in the input phase and when it is enabled:
// - Overlay: centred on the screen, unrotated, scaled by scaleFactor(), its rect the screen
//   divided by the scale factor. World coordinates under it are screen pixels.
// - Camera: the same plane planeDistance in front of Camera::main(), turned with it and scaled so
//   one canvas unit covers scaleFactor() pixels; without a main camera it behaves as Overlay.
//   With turnsWithCamera false the canvas stays upright in the world (it does not take the
//   camera's rotation), so turning the camera turns what the canvas shows on the screen; with an
//   unturned camera it draws and takes clicks exactly where an overlay canvas would.
// scaleFactor() blends the width and height ratios of the screen to the CanvasScaler's
// reference resolution in log space (matchWidthOrHeight 0 = width, 1 = height); exactly 1 when
// the screen equals the reference, and 1 without a scaler. Nested canvases share their root's.
#include <optional>
#include <string>
#include <vector>

#include "plat/asset.h"
#include "plat/event.h"
#include "plat/eventsystem.h"
#include "plat/math.h"
#include "plat/object.h"

namespace plat {

class Camera;
class Canvas;
class Image;
class InputField;
class Text;
class ToggleGroup;

class Canvas final : public Component {
 public:
  enum class RenderMode { Overlay, Camera };
  RenderMode renderMode = RenderMode::Overlay;
  int sortingOrder = 0;
  // A nested canvas sorts by its own sortingOrder only with this set; otherwise by its root's.
  bool overrideSorting = false;
  float planeDistance = 100;
  // Camera mode: false keeps the canvas upright in the world (see above).
  bool turnsWithCamera = true;

  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  // The sorting order its graphics draw with.
  int effectiveSortingOrder() const;
  // The camera its root maps through; nullptr for overlay (or camera mode without a camera).
  Camera* worldCamera() const;

  // Screen mapping of world points under this canvas.
  Vec2 WorldToScreen(Vec3 world) const;
  void ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

  // Places this root canvas's transform for the current screen (see above).
  void UpdatePlacement();

 protected:
  void OnEnable() override;
};

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
};

// Something drawn in a canvas rect (the object's Transform rect).
// Animation tracks write Alpha (color.a), SpriteIndex (an Image's sprite) and FillAmount (an
// Image's fill) on the first graphic of their target object.
class Graphic : public Component {
 public:
  Graphic();

  Color color = Color::white();
  bool raycastTarget = true;
  // Extra alpha the renderer applies on top of color (a toggle's check mark shows and hides with
  // it); raycasts do not look at it.
  float canvasAlpha = 1;

  // The nearest enabled canvas on this object or above it; nullptr outside any canvas.
  Canvas* canvas() const;
  // World corners of the rect: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // The hit test of the event system at a screen point: active and enabled, raycastTarget,
  // alpha above 0, inside a canvas, rect of non-zero area containing the point, and the point
  // inside the rect of every enabled Mask above it.
  bool RaycastHit(Vec2 screen) const;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;

  // Only Filled images are clipped by it. Clamped to [0, 1]; NaN counts as 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  int fontSize = 32;
  Align alignment = Align::Left;
};

// Text drawn in the world rather than in a canvas (labels on cabinets and cards); it sorts by its
// own sortingOrder outside canvases and is never a raycast target there.
class TextMesh : public Text {
 public:
  int sortingOrder = 0;
};

struct SpriteState {
  const Sprite* highlightedSprite = nullptr;
  const Sprite* pressedSprite = nullptr;
  const Sprite* disabledSprite = nullptr;
};

// Base of the interactive widgets. It receives pointer down/up/enter/exit itself, so a widget is
// the press target of the graphics under it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  SpriteState spriteState;
  // The tint the target graphic is drawn with while the widget does not act (not interactable):
  // dimmed to grey but opaque, so a button that does nothing looks it and nothing drawn under it
  // (a meter, a label) reads through it as if it were part of the button.
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};

  // targetGraphic as an Image; nullptr when it is none.
  Image* image() const;
  // interactable, active and enabled.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The picture to show now: the state's sprite from spriteState when set, else the image's own.
  const Sprite* currentSprite() const;
  // The tint on the target graphic now: disabledColor while disabled, else white.
  Color currentTint() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  // Runs on a click while the button is active and interactable.
  Event<> onClick;
  void OnPointerClick(PointerEventData& data) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<ToggleGroup> group;
  // Shown (canvasAlpha 1) while on, hidden (0) while off.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged only when the value changes. In a group that does not allow switching
  // off, the last toggle on stays on; turning one on turns the group's others off first (each
  // firing its own change).
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  // A click flips it while it is active and interactable.
  void OnPointerClick(PointerEventData& data) override;

 protected:
  // An enabled toggle that is on turns the others of its group off.
  void OnEnable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
};

// The toggles whose `group` is this one, and that are active and enabled, form the group.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // Members in creation order.
  std::vector<Toggle*> Toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every member off (allowed even without allowSwitchOff, as the engine does).
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns every member but `toggle` off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

 protected:
  // Without allowSwitchOff, a group with no toggle on gets its first one switched on; with
  // several on, only the first stays on.
  void Start() override;
};

// A one-line text field. A press on it (while interactable) starts editing; the frame's typed
// text (Input::inputString) goes in during LateUpdate: characters are appended up to
// characterLimit (0: no limit) code points, '\b' removes the last one, '\n' ends editing.
// onValueChanged fires for each change by typing; onEndEdit when editing ends by Return, by a
// press elsewhere, or by another field starting to edit. Setting `text` from code fires nothing.
class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  // Shows `text` (kept in step each LateUpdate); the placeholder shows while text is empty.
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  // Starts editing (nothing when not interactable or inactive).
  void ActivateInputField();
  // Ends editing with onEndEdit; nothing when not editing.
  void DeactivateInputField();
  bool isFocused() const;

  void OnPointerDown(PointerEventData& data) override;

 protected:
  void LateUpdate() override;
  // Editing stops silently when the field goes (nothing typed is lost: text stays).
  void OnDisable() override;
};

// A view that scrolls its content with the pointer, glides on after a release (inertia) and
// springs back inside its bounds (elastic), the engine's way. Positions are in the viewport's
// space; content must be a direct child of the viewport (or of the view when viewport is null).
// The movement runs in LateUpdate on unscaled time, so it works while the game is paused.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<Transform> content;
  Ref<Transform> viewport;  // null: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  float decelerationRate = 0.135f;
  Vec2 velocity;
  Event<Vec2> onValueChanged;

  // 0 = content's left/bottom edge at the view's, 1 = right/top edge at the view's.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {}; }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  Transform& viewRect() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // adjusted to at least the view's size, around the pivot
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  void SetNormalized(float value, int axis);
  float GetNormalized(int axis) const;
  bool ScreenToViewLocal(Vec2 screen, Vec2& local) const;

  bool dragging_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStart_;
  Vec2 prevPosition_;
  Bounds prevContent_;
  Bounds prevView_;
  bool hasPrev_ = false;
};

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag
};

// Calls its entries for the pointer events of its object (each entry whose eventID matches, in
// order). Having every handler, it is also the drag target of the graphics under it.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event<PointerEventData&> callback;
  };
  std::vector<Entry> triggers;

  void OnPointerEnter(PointerEventData& d) override { Run(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Run(EventTriggerType::PointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
  void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }

 private:
  void Run(EventTriggerType type, PointerEventData& d);
};

// Clips the drawing of everything below it to the axis-aligned screen bounds of its rect (the
// window's renderer does the clipping), and raycasts alike: a graphic below it is hit only inside
// its rect. showMaskGraphic false hides the object's own graphic while it still clips.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

// ---- draw order, raycasts, screen mapping ----

// One drawable in the order things are drawn (later ones on top).
struct DrawItem {
  Component* component = nullptr;  // a Graphic, TextMesh or Renderer
  Canvas* canvas = nullptr;        // the graphic's canvas; null for world drawables
  int sortingOrder = 0;
  int traversalIndex = 0;
  // The canvas the drawable lies under, renderers too (null outside every canvas): where it is
  // drawn on the screen goes by it, as for WorldToScreenPoint.
  Canvas* within = nullptr;
};

// Every active, enabled drawable of every loaded scene: depth-first over the objects in sibling
// order (scenes in load order, the surviving objects' scene first), components in add order,
// then stable-sorted by sorting order (canvas, TextMesh or Renderer). Graphics other than
// TextMesh draw only inside an enabled canvas.
std::vector<DrawItem> DrawOrder();

// The topmost graphic hit at a screen point (see Graphic::RaycastHit); nullptr when none.
Graphic* RaycastTopmost(Vec2 screen);

// Places every root canvas for the current screen (the engine does it each frame).
void UpdateCanvases();

// Where a world point of an object is drawn on the screen: through its canvas, or through the
// main camera for world objects (as is without one).
Vec2 WorldToScreenPoint(const GameObject& go, Vec3 world);
// The centre of the object's rect on the screen.
Vec2 ScreenCenterOf(const GameObject& go);

namespace detail {
// The input field being edited in the running engine (one at a time).
InputField* FocusedInputField();
void SetFocusedInputField(InputField* field);
}  // namespace detail

}  // namespace plat
