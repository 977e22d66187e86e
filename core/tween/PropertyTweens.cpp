/*
 * Moves, scales, turns and recolours objects over time. Constructors store the target in _end,
 * Init captures the starting value from the live object where one is needed, and draw eases
 * between them for the current delay0_1 and writes the result back. Start must run Init before the
 * first draw, because draw relies on _start. Most tweens write absolute values, while
 * Tween2DRotate applies differences; TweenColor also hands tweens to child objects from its Init.
 */
#include "core/tween/PropertyTweens.h"

#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/tween/Tweener.h"
#include "plat/log.h"
#include "plat/render.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace {

plat::Vec3 EaseVec(Tween::EasingFunction ease, plat::Vec3 s, plat::Vec3 e, float t) {
  return {ease(s.x, e.x, t), ease(s.y, e.y, t), ease(s.z, e.z, t)};
}

}  // namespace

TweenMove::TweenMove(float px, float py, float pz, float duration, EasingFunction easing)
    : TweenT<plat::Vec3>(duration, easing) {
  _end = {px, py, pz};
}

void TweenMove::Init() { _start = transform().position(); }

void TweenMove::draw() {
  _current = EaseVec(ease, _start, _end, delay0_1);
  transform().setPosition(_current);
}

TweenMoveLocal::TweenMoveLocal(float px, float py, float pz, float duration, EasingFunction easing)
    : TweenT<plat::Vec3>(duration, easing) {
  _end = {px, py, pz};
}

void TweenMoveLocal::Init() { _start = transform().localPosition; }

void TweenMoveLocal::draw() {
  _current = EaseVec(ease, _start, _end, delay0_1);
  transform().localPosition = _current;
}

TweenMoveTo::TweenMoveTo(float px, float py, float pz, float duration, EasingFunction easing)
    : TweenT<plat::Vec3>(duration, easing) {
  _end = {px, py, pz};
}

void TweenMoveTo::Init() {
  _start = transform().localPosition;
  // Turns the stored offset into an absolute target, so Init must run only once per tween; a
  // second run would add the start position again.
  _end = _end + _start;
}

void TweenMoveTo::draw() {
  _current = EaseVec(ease, _start, _end, delay0_1);
  transform().localPosition = _current;
}

// The null easing becomes linear in the base constructor; draw picks its own curve for each axis
// and does not consult ease.
TweenParabola::TweenParabola(float px, float py, float pz, float duration) : TweenT<plat::Vec3>(duration, nullptr) {
  _end = {px, py, pz};
}

void TweenParabola::Init() { _start = transform().position(); }

void TweenParabola::draw() {
  const float t = delay0_1;
  _current = {Tween::linear(_start.x, _end.x, t), Tween::easeParabola(_start.y, _end.y, t),
              Tween::linear(_start.z, _end.z, t)};
  transform().setPosition(_current);
}

TweenScale::TweenScale(float px, float py, float pz, float duration, EasingFunction easing)
    : TweenT<plat::Vec3>(duration, easing) {
  _end = {px, py, pz};
}

void TweenScale::Init() { _start = transform().localScale; }

void TweenScale::draw() {
  _current = EaseVec(ease, _start, _end, delay0_1);
  transform().localScale = _current;
}

TweenPop::TweenPop(float duration) : TweenScale(1, 1, 1, duration, &Tween::spring) {}

// Ignores the current scale, so the first draw shrinks the object to this tiny, nonzero size
// before it springs up.
void TweenPop::Init() { _start = {0.0001f, 0.0001f, 0.0001f}; }

Tween2DRotate::Tween2DRotate(float pz, float duration, EasingFunction easing) : TweenT<float>(duration, easing) {
  _end = pz;
}

void Tween2DRotate::draw() {
  const float a = ease(0.0f, _end, delay0_1);
  // Applies only the change since the last draw, so rotation added by other code in the meantime
  // is kept. With 90 degrees and linear easing, progress 0.25 then 0.5 turns it by 22.5 each time.
  transform().Rotate(plat::Vec3::back(), a - pValue);
  pValue = a;
}

Tween2DRotateTo::Tween2DRotateTo(float pz, float duration, EasingFunction easing)
    : TweenT<plat::Quat>(duration, easing) {
  // A turn of -pz about +z equals pz about the back axis, which keeps the direction the same as in
  // Tween2DRotate.
  _end = plat::Quat::AngleAxis(-pz, plat::Vec3{0, 0, 1});
}

void Tween2DRotateTo::Init() { _start = transform().localRotation; }

void Tween2DRotateTo::draw() {
  const float t = ease(0.0f, 1.0f, delay0_1);
  // Along the shorter arc, like any rotation lerp; t may leave 0..1 with overshooting eases.
  const float sign = plat::Quat::Dot(_start, _end) < 0 ? -1.0f : 1.0f;
  // A quaternion and its negation describe the same rotation, so flipping _end on a negative dot
  // product picks the nearer one. The component-wise mix is not unit length, hence the
  // normalisation below.
  const plat::Quat mixed{_start.x + (sign * _end.x - _start.x) * t, _start.y + (sign * _end.y - _start.y) * t,
                         _start.z + (sign * _end.z - _start.z) * t, _start.w + (sign * _end.w - _start.w) * t};
  _current = mixed.normalized();
  transform().localRotation = _current;
}

namespace {

plat::Color EaseColour(Tween::EasingFunction ease, plat::Color s, plat::Color e, float t) {
  plat::Color c;
  c.a = ease(s.a, e.a, t);
  c.r = ease(s.r, e.r, t);
  c.g = ease(s.g, e.g, t);
  c.b = ease(s.b, e.b, t);
  return c;
}

// The colour TweenColor reads and writes: sprite renderer, else a renderer's material colour when
// the material has "_Color", else a light; nullptr when the object has none of them.
plat::Color* ColourHolder(plat::GameObject& go) {
  if (auto* sprite = go.GetComponent<plat::SpriteRenderer>()) return &sprite->color;
  // A renderer ends the search even when its material is null or lacks the property, so a light on
  // the same object is then not considered.
  if (auto* renderer = go.GetComponent<plat::Renderer>())
    return renderer->material && renderer->material->HasProperty("_Color") ? &renderer->material->color : nullptr;
  if (auto* light = go.GetComponent<plat::Light>()) return &light->color;
  return nullptr;
}

}  // namespace

TweenUIColor::TweenUIColor(plat::Color colour, float duration, EasingFunction easing)
    : TweenT<plat::Color>(duration, easing) {
  _end = colour;
}

void TweenUIColor::Init() {
  if (const auto* image = gameObject().GetComponent<plat::Image>()) {
    _start = image->color;
  } else {
    plat::Log::Error(fmt::format("TweenUIColor.Init():: '{}' has no UI image; the colour starts from the target",
                                 gameObject().name));
    // With equal start and end the tween still runs its full time, so its chain and end event keep
    // their timing.
    _start = _end;
  }
}

void TweenUIColor::draw() {
  _current = EaseColour(ease, _start, _end, delay0_1);
  if (auto* image = gameObject().GetComponent<plat::Image>()) image->color = _current;
}

TweenColor::TweenColor(plat::Color colour, float duration, EasingFunction easing)
    : TweenT<plat::Color>(duration, easing) {
  _end = colour;
}

void TweenColor::Init() {
  if (const plat::Color* c = ColourHolder(gameObject())) _start = *c;
  // Works on a copy of the child list while tweens are being added. AddTween runs each child's
  // Init at once, so the colour change spreads down through active descendants within this call;
  // an inactive child stops it for its subtree.
  const std::vector<plat::Transform*> children = transform().children();
  for (plat::Transform* child : children)
    if (child->gameObject().activeSelf())
      AddTween(&child->gameObject(), std::make_unique<TweenColor>(_end, _duration, &Tween::linear));
}

void TweenColor::draw() {
  _current = EaseColour(ease, _start, _end, delay0_1);
  // Looks the holder up again at each draw instead of keeping a pointer into a component that may
  // have gone since Init.
  if (plat::Color* c = ColourHolder(gameObject())) *c = _current;
}
