// UI widgets, canvas placement, the draw order and raycasts.
#include "plat/ui.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "kernel_internal.h"
#include "plat/anim.h"
#include "plat/device.h"
#include "plat/engine.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/render.h"
#include "plat/time.h"

namespace plat {

namespace {

// The nearest enabled canvas on the object or above it.
Canvas* CanvasAbove(const GameObject& go) {
  // A disabled canvas does not end the search: the walk passes it and goes on to the next parent.
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  }
  return nullptr;
}

// The nearest enabled canvas strictly above the canvas's object.
Canvas* CanvasAboveParent(const Canvas& c) {
  const Transform* p = c.transform().parent();
  return p ? CanvasAbove(p->gameObject()) : nullptr;
}

// The screen ray for an object: through its canvas, else the main camera, else straight down z.
void ScreenRayFor(const GameObject& go, Vec2 screen, Vec3& origin, Vec3& dir) {
  if (Canvas* cv = CanvasAbove(go)) {
    cv->ScreenRay(screen, origin, dir);
  } else if (Camera* cam = Camera::main()) {
    cam->ScreenPointToRay(screen, origin, dir);
  } else {
    origin = {screen.x, screen.y, 0};
    dir = {0, 0, 1};
  }
}

// Where the ray meets the z = 0 plane of the transform, in its local coordinates.
bool RayToLocalPlane(const Transform& t, Vec3 origin, Vec3 dir, Vec2& local) {
  const Matrix4x4 inv = t.worldToLocal();
  const Vec3 o = inv.MultiplyPoint3x4(origin);
  const Vec3 d = inv.MultiplyVector(dir);
  // The comparison is negated so that a NaN is refused as well; a plain test for a small value
  // would let it through.
  if (!(std::fabs(d.z) > 1e-12f)) return false;  // parallel to the plane, or a degenerate scale
  // The ray is o + d * k, and k solves o.z + d.z * k = 0: with o.z = -10 and d.z = 2, k is 5. A
  // negative k is accepted, so a plane behind the origin is met too.
  const float k = -o.z / d.z;
  local = {o.x + d.x * k, o.y + d.y * k};
  return std::isfinite(local.x) && std::isfinite(local.y);
}

// Sets the transform's world scale (its parents' scale divided out).
void SetWorldScale(Transform& t, Vec3 world) {
  Vec3 parent = t.parent() ? t.parent()->lossyScale() : Vec3::one();
  // A parent scale of zero cannot be divided out, so the world value is then used as the local
  // one. A world scale of 2 under a parent scale of 4 gives 0.5.
  auto div = [](float w, float p) { return p != 0 ? w / p : w; };
  t.localScale = {div(world.x, parent.x), div(world.y, parent.y), div(world.z, parent.z)};
}

// How far past its edge the content is shown when it is dragged overStretch too far. The result
// keeps the sign of overStretch, grows ever more slowly and stays below viewSize: a view of 100
// and a stretch of 100 give (1 - 1 / 1.55) * 100, about 35. A view without size gives 0, which
// also avoids a division by zero.
float Rubber(float overStretch, float viewSize) {
  if (!(viewSize > 0)) return 0;
  return (1 - 1 / ((std::fabs(overStretch) * 0.55f / viewSize) + 1)) * viewSize * Mathf::Sign(overStretch);
}

// Critically damped spring towards target (the engine's SmoothDamp), with no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A rational approximation of exp(-x). It stays between 0 and 1 for x >= 0, so a long frame
  // cannot make the spring blow up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((target - current > 0.0f) == (out > target)) {  // overshot: stop at the target
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

// Axis 0 is x, any other value is y. With this pair the scroll code can run one loop body for both
// directions.
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Finds the start of the last UTF-8 character, so that a backspace removes it whole. Continuation
// bytes have the form 10xxxxxx; the walk goes back over them to the lead byte. In a string of "a"
// and a two-byte character the answer is 1, and an empty string gives 0.
size_t LastCodePointStart(const std::string& s) {
  size_t i = s.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
  }
  return i;
}

// Counts the bytes that are not continuation bytes, one per UTF-8 character: "a" and a two-byte
// character make three bytes but count as 2.
int CodePointCount(const std::string& s) {
  int n = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---- Canvas ----

bool Canvas::isRootCanvas() const { return CanvasAboveParent(*this) == nullptr; }

// Climbs through the enabled canvases above and keeps the last one found. A canvas with none above
// it is its own root, so the result is not null.
const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Canvas* c = CanvasAboveParent(*this); c; c = CanvasAboveParent(*c)) root = c;
  return root;
}
// The cast to const selects the overload above; without it this function would call itself.
Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas()); }

namespace {
// The scale a root canvas is drawn at (its scaler's, for the screen), 1 without a scaler.
float RootScaleFactor(const Canvas& root) {
  const CanvasScaler* scaler = root.GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  const Vec2 ref = scaler->referenceResolution;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The logarithms below need positive ratios, so a reference or screen without size falls back to
  // 1.
  if (!(ref.x > 0) || !(ref.y > 0) || !(w > 0) || !(h > 0)) return 1.0f;
  // Blending logarithms lets a doubled width and a halved height cancel out. With a 1000 x 1000
  // reference, a 2000 x 500 screen and a match of 0.5, the logs are 1 and -1 and the scale is 1;
  // averaging 2 and 0.5 directly would give 1.25.
  const float logW = std::log2(w / ref.x);
  const float logH = std::log2(h / ref.y);
  const float blended = Mathf::Lerp(logW, logH, scaler->matchWidthOrHeight);
  const float s = std::exp2(blended);
  // UpdatePlacement divides the screen size by this result, so zero, infinity and NaN must not get
  // out.
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}
}  // namespace

// A scaler on a nested canvas has no effect here, because the scale is read off the root.
float Canvas::scaleFactor() const { return RootScaleFactor(*rootCanvas()); }

// The order comes from the nearest canvas, this one included, that overrides sorting or is a root.
// A nested canvas without the override therefore takes the order of a canvas above it, and its own
// sortingOrder is ignored.
int Canvas::effectiveSortingOrder() const {
  for (const Canvas* c = this; c; c = CanvasAboveParent(*c))
    if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
  return sortingOrder;
}

// Null means that the canvas is laid out in screen pixels, because its root is not in camera mode
// or there is no main camera. WorldToScreen and ScreenRay branch on this, and UpdatePlacement
// makes the same choice; the three must agree or clicks miss what is drawn.
Camera* Canvas::worldCamera() const {
  return rootCanvas()->renderMode == RenderMode::Camera ? Camera::main() : nullptr;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (Camera* cam = worldCamera()) return cam->WorldToScreenPoint(world);
  return {world.x, world.y};
}

void Canvas::ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  if (Camera* cam = worldCamera()) {
    cam->ScreenPointToRay(screen, origin, direction);
    return;
  }
  // The ray starts at z = 0 and runs along +z. RayToLocalPlane takes negative distances too, so
  // elements at a negative z are still met.
  origin = {screen.x, screen.y, 0};
  direction = {0, 0, 1};
}

void Canvas::UpdatePlacement() {
  // A nested canvas is left alone, since it moves with its parents' transforms.
  if (!isRootCanvas()) return;
  // This is its own root: its scale and camera are read off it, without looking up the root again.
  const float s = RootScaleFactor(*this);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  Transform& t = transform();
  if (Camera* cam = renderMode == RenderMode::Camera ? Camera::main() : nullptr) {
    const Quat rot = cam->transform().rotation();
    // The canvas sits planeDistance along the camera's own z axis, even when turnsWithCamera is
    // off and the canvas keeps the world's orientation.
    t.setPosition(cam->transform().position() + rot * Vec3{0, 0, planeDistance});
    t.setRotation(turnsWithCamera ? rot : Quat::identity());
    // One canvas unit has to cover s screen pixels: with s = 2 and 0.01 world units per pixel, k
    // is 0.02.
    const float k = s * cam->unitsPerPixel();
    SetWorldScale(t, {k, k, k});
  } else {
    // World units are pixels here, and the pivot is centred below, so on a 1920 x 1080 screen the
    // canvas sits at (960, 540) and reaches from 0 to the full width and height.
    t.setPosition({w * 0.5f, h * 0.5f, 0});
    t.setRotation(Quat::identity());
    SetWorldScale(t, {s, s, s});
  }
  t.pivot = {0.5f, 0.5f};
  // The size is divided by the scale applied above so that their product is the whole screen: 1920
  // pixels at a scale of 2 make 960 canvas units. The two must change together.
  t.sizeDelta = {w / s, h / s};
}

void Canvas::OnEnable() {
  detail::EnsureInputHook(Engine::current());
  // Placing the canvas at once gives code that runs before the next UpdateCanvases the right size
  // and scale.
  UpdatePlacement();
}

void UpdateCanvases() {
  if (!Engine::currentOrNull()) return;
  // Every frame places the root canvases; the list of canvases is gathered again only when the
  // world's components changed (walking every component each frame cost more than the frame's
  // game code).
  struct Gathered {
    uint64_t version = 0;
    std::vector<Canvas*> canvases;
  };
  // The list outlives the call and holds raw pointers. It relies on ComponentsVersion changing
  // whenever a component comes or goes, or a destroyed canvas would be used below.
  static Gathered gathered;
  if (gathered.version != detail::ComponentsVersion()) {
    gathered.version = detail::ComponentsVersion();
    gathered.canvases.clear();
    // A machine adds and removes components every frame or so: the look-up by class remembers
    // each class's answer, where comparing type names cost a string compare per component.
    for (Component* c : detail::AllComponents())
      if (Canvas* canvas = detail::ComponentCast<Canvas>(c)) gathered.canvases.push_back(canvas);
  }
  // The cameras that follow the screen first: camera canvases are placed in front of them.
  detail::FollowScreenCameras();
  // Active state, enabled state and root status are tested anew in each call, because they can
  // change without the list being gathered again.
  for (Canvas* c : gathered.canvases)
    if (c->gameObject().activeInHierarchy() && c->enabled() && c->isRootCanvas()) c->UpdatePlacement();
}

// ---- Graphic, Image ----

namespace {

// The writers share one signature, so each gets both a number and a sprite and uses one of them.
// False means that the object lacks the component and nothing was written.
bool WriteGraphicAlpha(GameObject& target, float value, const Sprite*) {
  Graphic* g = target.GetComponent<Graphic>();
  if (!g) return false;
  g->color.a = value;
  return true;
}

bool WriteImageSprite(GameObject& target, float, const Sprite* sprite) {
  Image* img = target.GetComponent<Image>();
  if (!img) return false;
  img->sprite = sprite;
  return true;
}

bool WriteImageFill(GameObject& target, float value, const Sprite*) {
  Image* img = target.GetComponent<Image>();
  if (!img) return false;
  // The setter is used so that animated values are clamped as well.
  img->setFillAmount(value);
  return true;
}

}  // namespace

Graphic::Graphic() {
  // Once per process, before any graphic can be animated.
  static const bool registered = [] {
    AnimPropertyWriters::Register(AnimProp::Alpha, &WriteGraphicAlpha);
    AnimPropertyWriters::Register(AnimProp::SpriteIndex, &WriteImageSprite);
    AnimPropertyWriters::Register(AnimProp::FillAmount, &WriteImageFill);
    return true;
  }();
  (void)registered;
}

Canvas* Graphic::canvas() const { return CanvasAbove(gameObject()); }

// The corners go round the rectangle's edge from its minimum corner, first along y, so neighbours
// in the array share a side.
void Graphic::GetWorldCorners(Vec3 out[4]) const {
  const Rect r = transform().rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

bool Graphic::RaycastHit(Vec2 screen) const {
  // Transparency is judged by color.a alone. The canvasAlpha that a Toggle uses to hide its
  // graphic plays no part.
  if (!isActiveAndEnabled() || !raycastTarget || !(color.a > 0) || isPendingDestroy()) return false;
  const Canvas* cv = canvas();
  if (!cv) return false;
  const Rect r = transform().rect();
  if (!(r.width > 0) || !(r.height > 0)) return false;
  Vec3 origin, dir;
  cv->ScreenRay(screen, origin, dir);
  Vec2 local;
  if (!RayToLocalPlane(transform(), origin, dir, local) || !r.Contains(local)) return false;
  // What a mask above clips away is not there to be hit either.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    // The same screen ray is tested against the mask's own plane, so a mask that is tilted against
    // the graphic clips where it is seen. One mask that is missed is enough to refuse the hit.
    const Mask* mask = t->gameObject().GetComponent<Mask>();
    if (!mask || !mask->enabled()) continue;
    Vec2 inMask;
    if (!RayToLocalPlane(*t, origin, dir, inMask) || !t->rect().Contains(inMask)) return false;
  }
  return true;
}

// NaN is handled apart, since a clamp built on comparisons can let it through.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

// ---- Selectable, Button ----

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// The tests stand in order of priority: disabled beats pressed, and pressed beats highlighted. The
// pointer flags are kept up to date while interactable is false, so the matching look returns once
// it is set again.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// A state without a sprite of its own, Normal included, falls back to the target image's sprite;
// without an image the result is null.
const Sprite* Selectable::currentSprite() const {
  const Sprite* state = nullptr;
  switch (currentSelectionState()) {
    case SelectionState::Disabled:
      state = spriteState.disabledSprite;
      break;
    case SelectionState::Pressed:
      state = spriteState.pressedSprite;
      break;
    case SelectionState::Highlighted:
      state = spriteState.highlightedSprite;
      break;
    case SelectionState::Normal:
      break;
  }
  if (state) return state;
  const Image* img = image();
  return img ? img->sprite : nullptr;
}

Color Selectable::currentTint() const {
  return currentSelectionState() == SelectionState::Disabled ? disabledColor : Color::white();
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
// Without this reset, a control disabled while held down would still count as pressed when it is
// enabled again.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
  // Checking at the click itself means that a button switched off between press and click does
  // nothing.
  if (!IsInteractable()) return;
  onClick.Invoke();
}

// ---- Toggle, ToggleGroup ----

void Toggle::setIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// Changes one toggle and lets its group correct the result. In a group without allowSwitchOff, the
// last toggle that is on cannot be switched off: it is set on again, and no event fires because
// the state ends where it began. When a toggle goes on, the others go off first, so their events
// come before its own.
void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  const bool before = isOn_;
  // The new state must be stored before the group is told. Each toggle that NotifyToggleOn
  // switches off asks AnyTogglesOn, and if it did not find this one on, it would switch itself
  // back on.
  isOn_ = on;
  ToggleGroup* g = group.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  // The graphic is hidden through canvasAlpha, so it stays enabled and its color is untouched.
  if (Graphic* gr = graphic.get()) gr->canvasAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  setIsOn(!isOn_);
}

// Set leaves the group out while the toggle is disabled, so a toggle that was switched on in that
// time has to turn the others off now.
void Toggle::OnEnable() {
  ShowGraphic();
  ToggleGroup* g = group.get();
  if (g && isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
}

// Membership is found by searching for toggles that point to this group, so a toggle joins or
// leaves just by changing its group field. Disabled toggles and those waiting to be destroyed do
// not count.
std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t->group.get() == this && t->enabled() && !t->isPendingDestroy()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Toggle::Set would switch the last toggle back on if this were false. Callbacks sent during the
  // loop see the temporary value.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) t->Set(false, sendCallback);
  allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : Toggles())
    if (t != toggle && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::Start() {
  if (!allowSwitchOff && !AnyTogglesOn()) {
    std::vector<Toggle*> all = Toggles();
    if (!all.empty()) all.front()->setIsOn(true);
  }
  // Several toggles may have been set on before the group could act. The first in the list stays
  // on, which is also what lets the others go off in a group without allowSwitchOff.
  std::vector<Toggle*> on = ActiveToggles();
  for (size_t i = 1; i < on.size(); ++i) on[i]->setIsOn(false);
}

// ---- InputField ----

void InputField::ActivateInputField() {
  if (!IsInteractable() || isPendingDestroy()) return;
  InputField* current = detail::FocusedInputField();
  if (current == this) return;
  // The old field ends first, so its onEndEdit runs while no field has the focus.
  if (current) current->DeactivateInputField();
  detail::SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
  if (detail::FocusedInputField() != this) return;
  // The focus is dropped before the event, so a handler that asks isFocused() gets false and a
  // nested call to this method returns at once.
  detail::SetFocusedInputField(nullptr);
  onEndEdit.Invoke(text);
}

// The focus is one shared pointer, so two fields cannot hold it together.
bool InputField::isFocused() const { return detail::FocusedInputField() == this; }

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  ActivateInputField();
}

// Applies the frame's typed text to the focused field one character at a time, then brings the
// shown Text and the placeholder into line. The second part runs without focus too, so text set by
// code also appears.
void InputField::LateUpdate() {
  if (isFocused()) {
    const std::string typed = Input::inputString();
    bool submit = false;
    // A newline ends the loop, and whatever was typed after it in the same frame is dropped.
    for (size_t i = 0; i < typed.size() && !submit;) {
      const auto b = static_cast<unsigned char>(typed[i]);
      // The lead byte gives the length of a UTF-8 character; 0xE2, for example, starts one of
      // three bytes. Whole characters are taken so that neither the limit nor the append cuts one
      // in half.
      size_t len = 1;
      if (b >= 0xF0)
        len = 4;
      else if (b >= 0xE0)
        len = 3;
      else if (b >= 0xC0)
        len = 2;
      // If the input breaks off inside a character, the step must not lead past its end.
      len = std::min(len, typed.size() - i);
      if (typed[i] == '\n') {
        submit = true;
      } else if (typed[i] == '\b') {
        if (!text.empty()) {
          text.erase(LastCodePointStart(text));
          onValueChanged.Invoke(text);
        }
      } else if (characterLimit <= 0 || CodePointCount(text) < characterLimit) {
        // A limit of zero or less means no limit. Characters over the limit are skipped but the
        // loop goes on, so a later backspace or newline still counts.
        text.append(typed, i, len);
        onValueChanged.Invoke(text);
      }
      i += len;
    }
    // Ending the edit after the loop puts onEndEdit behind the change events, with the final text.
    if (submit) DeactivateInputField();
  }
  if (Text* shown = textComponent.get(); shown && shown->text != text) shown->text = text;
  if (Graphic* ph = placeholder.get()) {
    const bool show = text.empty();
    if (ph->enabled() != show) ph->setEnabled(show);
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Here the focus is dropped without onEndEdit, unlike in DeactivateInputField.
  if (detail::FocusedInputField() == this) detail::SetFocusedInputField(nullptr);
}

// ---- ScrollRect ----

Transform& ScrollRect::viewRect() const {
  // Without a viewport the scroll rectangle itself is the view.
  Transform* v = viewport.get();
  return v ? *v : transform();
}

// Both this and ContentBounds are in the view's local coordinates, so the two can be compared
// directly.
ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const Rect r = viewRect().rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  Transform* c = content.get();
  if (!c) return {};
  const Transform& view = viewRect();
  const Rect r = c->rect();
  const Vec3 corners[4] = {
      {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
  // All four corners are carried over, because a scaled or rotated content needs its bounding box
  // taken in the view's coordinates.
  const Matrix4x4 toView = view.worldToLocal() * c->localToWorld();
  Vec2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
  for (const Vec3& p : corners) {
    const Vec3 q = toView.MultiplyPoint3x4(p);
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  // Content smaller than the view counts as the view's size, placed around its pivot.
  Vec2 size = mx - mn;
  Vec2 centre = (mn + mx) * 0.5f;
  const Vec2 viewSize = ViewBounds().size();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = Axis(viewSize, axis) - Axis(size, axis);
    if (excess > 0) {
      // The added size is shared out by the pivot. With a pivot of 1 and an excess of 40 the
      // centre moves by -20, so the upper end stays and the lower end drops by 40; a pivot of 0.5
      // adds 20 on both sides.
      SetAxis(centre, axis, Axis(centre, axis) - excess * (Axis(c->pivot, axis) - 0.5f));
      SetAxis(size, axis, Axis(viewSize, axis));
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes the gap between content and view edge after the content has
// moved by delta. It is zero for an axis that shows no gap or does not scroll. Dragging, the
// spring and clamping all build on it.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  if (horizontal) {
    c.min.x += delta.x;
    c.max.x += delta.x;
    // With a view of 0..100, content at 10..310 gives minOffset -10, and content at -250..50 gives
    // maxOffset 50. The tolerance of 0.001 keeps rounding errors from counting as a gap.
    const float maxOffset = view.max.x - c.max.x;
    const float minOffset = view.min.x - c.min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    c.min.y += delta.y;
    c.max.y += delta.y;
    // Both gaps cannot be open at once, because ContentBounds makes the content at least as large
    // as the view. The order of the two tests therefore does not change the result.
    const float maxOffset = view.max.y - c.max.y;
    const float minOffset = view.min.y - c.min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// An axis that does not scroll keeps its present position whatever the caller worked out, and an
// unchanged position is not written.
void ScrollRect::SetContentPosition(Vec2 p) {
  Transform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->localPosition.x;
  if (!vertical) p.y = c->localPosition.y;
  if (p.x != c->localPosition.x || p.y != c->localPosition.y) c->localPosition = {p.x, p.y, c->localPosition.z};
}

// 0 means that the lower or left edges of content and view meet, 1 the upper or right ones. View
// 0..100 and content -50..250 give 50 / 200 = 0.25. Overstretched content gives values outside
// 0..1.
float ScrollRect::GetNormalized(int axis) const {
  if (!content) return 0;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float cs = Axis(c.size(), axis), vs = Axis(view.size(), axis);
  // With nothing hidden the division would be by zero or nearly so; the answer is then just one
  // end or the other.
  if (cs <= vs || Mathf::Approximately(cs, vs)) return Axis(view.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f;
  return (Axis(view.min, axis) - Axis(c.min, axis)) / (cs - vs);
}

void ScrollRect::SetNormalized(float value, int axis) {
  Transform* c = content.get();
  if (!c || !std::isfinite(value)) return;
  const Bounds view = ViewBounds();
  const Bounds cb = ContentBounds();
  const float hidden = Axis(cb.size(), axis) - Axis(view.size(), axis);
  const float contentMin = Axis(view.min, axis) - value * hidden;
  Vec2 pos = c->localPosition.xy();
  const float target = Axis(pos, axis) + contentMin - Axis(cb.min, axis);
  // A difference up to 0.01 counts as already there. After a real jump the axis loses its
  // velocity, or inertia would carry the content away from the position asked for.
  if (std::fabs(Axis(pos, axis) - target) > 0.01f) {
    SetAxis(pos, axis, target);
    c->localPosition = {pos.x, pos.y, c->localPosition.z};
    SetAxis(velocity, axis, 0);
  }
}

Vec2 ScrollRect::normalizedPosition() const { return {GetNormalized(0), GetNormalized(1)}; }
void ScrollRect::setNormalizedPosition(Vec2 p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return GetNormalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return GetNormalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

// False means that the ray does not meet the view's plane; the drag handlers then leave the
// content where it is.
bool ScrollRect::ScreenToViewLocal(Vec2 screen, Vec2& local) const {
  Vec3 origin, dir;
  ScreenRayFor(viewRect().gameObject(), screen, origin, dir);
  return RayToLocalPlane(viewRect(), origin, dir, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  if (!ScreenToViewLocal(data.position, pointerStartLocal_)) return;
  // This pairs with pointerStartLocal_. OnDrag works from the two start points instead of adding
  // up steps, so rounding errors do not build up.
  contentStart_ = content->localPosition.xy();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vec2 local;
  if (!ScreenToViewLocal(data.position, local)) return;
  Vec2 position = contentStart_ + (local - pointerStartLocal_);
  // CalculateOffset expects the move from where the content is now, not from where the drag began.
  const Vec2 offset = CalculateOffset(position - content->localPosition.xy());
  // This brings the content back to its edge, which is all that Clamped needs. Elastic then lets
  // part of it out again: dragged 100 too far in a view of 100, the offset is -100 and subtracting
  // Rubber's -35 leaves it about 35 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Vec2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= Rubber(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= Rubber(offset.y, viewSize.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

// The next LateUpdate then records the state without sending onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
}

void ScrollRect::LateUpdate() {
  Transform* c = content.get();
  if (!c) return;
  // Unscaled time keeps the scrolling independent of the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    const Vec2 offset = CalculateOffset({});
    const Vec2 current = c->localPosition.xy();
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
      Vec2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
          // The spring starts from the current velocity, so content flung against its edge runs on
          // a little before it comes back.
          float speed = Axis(velocity, axis);
          SetAxis(position, axis,
                  SmoothDamp(Axis(current, axis), Axis(current, axis) + Axis(offset, axis), speed, elasticity, dt));
          if (std::fabs(speed) < 1) speed = 0;
          SetAxis(velocity, axis, speed);
        } else if (inertia) {
          // decelerationRate is the share of speed left after one second, and the power makes that
          // independent of the frame rate: at 0.25, half a second leaves half the speed.
          float v = Axis(velocity, axis) * std::pow(decelerationRate, dt);
          // The decay alone would not reach zero, so slow speeds are cut off to bring the content
          // to rest.
          if (std::fabs(v) < 1) v = 0;
          SetAxis(velocity, axis, v);
          SetAxis(position, axis, Axis(position, axis) + v * dt);
        } else {
          SetAxis(velocity, axis, 0);
        }
      }
      // Inertia may have carried the content past its edge; Clamped takes that back before the
      // position is written.
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - current);
      SetContentPosition(position);
    }
    if (dragging_ && inertia) {
      // prevPosition_ still holds the position recorded by an earlier LateUpdate, so it must not
      // be refreshed before this. Blending the measured speed in, a fifth of it at a dt of 0.02,
      // keeps one uneven frame from deciding the release speed.
      const Vec2 measured = (c->localPosition.xy() - prevPosition_) / dt;
      velocity = Vec2::Lerp(velocity, measured, dt * 10);
    }
  }
  const Bounds view = ViewBounds();
  const Bounds cb = ContentBounds();
  const Vec2 pos = c->localPosition.xy();
  if (!hasPrev_ || view != prevView_ || cb != prevContent_ || pos != prevPosition_) {
    // The first pass after enabling has nothing to compare with, so it stores the state and stays
    // silent.
    const bool fire = hasPrev_;
    hasPrev_ = true;
    prevView_ = view;
    prevContent_ = cb;
    prevPosition_ = pos;
    // The event comes after the state is stored, so content moved by a handler is noticed in the
    // next LateUpdate.
    if (fire) onValueChanged.Invoke(normalizedPosition());
  }
}

// ---- EventTrigger ----

void EventTrigger::Run(EventTriggerType type, PointerEventData& d) {
  // Index and size are read anew in each round, because a callback may add or remove triggers,
  // which would break an iterator.
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    const Event<PointerEventData&> callback = triggers[i].callback;  // entries may change meanwhile
    callback.Invoke(d);
  }
}

// ---- draw order, raycasts, mapping ----

std::vector<DrawItem> DrawOrder() {
  std::vector<DrawItem> items;
  if (!Engine::currentOrNull()) return items;
  Engine::World& w = CurrentWorld();
  int index = 0;
  // Each object carries the canvas it lies under and that canvas's sorting order, found once.
  struct Frame {
    GameObject* go;
    Canvas* canvas;
    int order;
  };
  std::vector<Frame> stack;
  for (const auto& scene : w.scenes) {
    if (!scene->isLoaded()) continue;
    const std::vector<GameObject*> roots = scene->roots();
    // The stack gives back what was pushed last, so roots and children are pushed in reverse. The
    // walk then visits a parent first and its children in their own order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, nullptr, 0});
    while (!stack.empty()) {
      Frame f = stack.back();
      stack.pop_back();
      // Leaving here also leaves out everything below the object, as its children are not pushed.
      if (!f.go->activeInHierarchy() || f.go->isPendingDestroy()) continue;
      if (Canvas* own = f.go->GetComponent<Canvas>(); own && own->enabled()) {
        f.canvas = own;
        f.order = own->effectiveSortingOrder();
      }
      for (const std::unique_ptr<Component>& owned : f.go->componentList()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        if (auto* g = detail::ComponentCast<Graphic>(c)) {
          // A Graphic outside any canvas is left out of the drawing, except for a TextMesh, which
          // is sorted by its own order.
          if (f.canvas) {
            items.push_back({g, f.canvas, f.order, index++, f.canvas});
          } else if (auto* tm = detail::ComponentCast<TextMesh>(c)) {
            items.push_back({tm, nullptr, tm->sortingOrder, index++, nullptr});
          }
        } else if (auto* r = detail::ComponentCast<Renderer>(c)) {
          // The second value stays null for a renderer even under a canvas, while the last one
          // records that canvas.
          items.push_back({r, nullptr, r->sortingOrder, index++, f.canvas});
        }
      }
      const auto& kids = f.go->transform().children();
      for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({&(*k)->gameObject(), f.canvas, f.order});
    }
  }
  // The sort has to be stable: among equal sorting orders the walk's order remains, so children
  // lie over their parents and later siblings over earlier ones.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
  return items;
}

Graphic* RaycastTopmost(Vec2 screen) {
  const std::vector<DrawItem> items = DrawOrder();
  // Going backwards through the draw order makes the first hit the one seen on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Items without a canvas may be renderers, so this test must come before the cast.
    if (!it->canvas) continue;
    auto* g = static_cast<Graphic*>(it->component);
    if (g->RaycastHit(screen)) return g;
  }
  return nullptr;
}

// Makes the same choice as ScreenRayFor in the other direction, so points and rays for one object
// match.
Vec2 WorldToScreenPoint(const GameObject& go, Vec3 world) {
  if (Canvas* cv = CanvasAbove(go)) return cv->WorldToScreen(world);
  if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
  return {world.x, world.y};
}

Vec2 ScreenCenterOf(const GameObject& go) {
  const Rect r = go.transform().rect();
  // The middle of the rectangle is used, which differs from the transform's position when the
  // pivot is off centre.
  const Vec3 world = go.transform().TransformPoint({r.center().x, r.center().y, 0});
  return WorldToScreenPoint(go, world);
}

}  // namespace plat
