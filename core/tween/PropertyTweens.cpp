#include "core/tween/PropertyTweens.h"

#include "plat/transform.h"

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

TweenMoveTo::TweenMoveTo(float px, float py, float pz, float duration, EasingFunction easing)
    : TweenT<plat::Vec3>(duration, easing) {
  _end = {px, py, pz};
}

void TweenMoveTo::Init() {
  _start = transform().localPosition;
  _end = _end + _start;
}

void TweenMoveTo::draw() {
  _current = EaseVec(ease, _start, _end, delay0_1);
  transform().localPosition = _current;
}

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

void TweenPop::Init() { _start = {0.0001f, 0.0001f, 0.0001f}; }

Tween2DRotate::Tween2DRotate(float pz, float duration, EasingFunction easing) : TweenT<float>(duration, easing) {
  _end = pz;
}

void Tween2DRotate::draw() {
  const float a = ease(0.0f, _end, delay0_1);
  transform().Rotate(plat::Vec3::back(), a - pValue);
  pValue = a;
}
