#pragma once
// The game's tween library: a tween animates one property of the object whose driver (Tweener)
// runs it, or, as a TweenDelay with an end event, serves as a delayed callback.
//
// A tween is built with its constructor and chaining calls, then handed to AddTween
// (core/tween/Tweener.h), which reads its start value and makes its first draw at once. Each pass
// of the driver adds the scaled frame time; when the last leg ends, the tweens of `Next` start on
// the same driver (in the same pass) and then the end event runs.
//
//   auto delay = std::make_unique<TweenDelay>(0.5f);
//   delay->EndEvent(plat::Bind(this, &UIWin::Close));
//   AddTween(&gameObject(), std::move(delay));
#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "plat/event.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class Tweener;

class Tween {
 public:
  // (start, end, progress 0..1) -> value. The game's easings are plain functions.
  using EasingFunction = float (*)(float start, float end, float value);
  using EventArgs = std::vector<std::any>;
  using DeleEvent = std::function<void(const EventArgs&)>;

  // duration in seconds; a null ease means linear. A duration of 0 or less finishes on the next step.
  Tween(float duration, EasingFunction easing);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- chaining (each returns this tween) ----
  // Legs to run again from the start once the current one ends.
  Tween& Repeat(int n);
  // Forth-and-back cycles; the tween ends at its start value.
  Tween& Yoyo(int n);
  // An end event handed `args` when it runs.
  Tween& EndEvent(DeleEvent callback, EventArgs args);
  // An end event that takes no arguments (the usual case).
  Tween& EndEvent(plat::Action callback);
  // Tweens started on the same driver when this one finishes (replaces any earlier ones).
  Tween& Next(std::vector<std::unique_ptr<Tween>> tweens);
  template <class... Ts>
  Tween& Next(std::unique_ptr<Ts>... tweens) {
    std::vector<std::unique_ptr<Tween>> list;
    list.reserve(sizeof...(Ts));
    (list.push_back(std::move(tweens)), ...);
    return Next(std::move(list));
  }

  // ---- driver operations ----
  // Reads the start value and draws progress delay0_1 (0 for a new tween).
  void Start();
  // One step: advances, draws, and on reaching the end of a leg runs the leg-end logic. True when
  // the tween has finished (its next tweens started and its end event run).
  bool update();
  void GetDelay();
  bool end();
  // end() once the current leg has reached its end, else false.
  bool EndCheck() { return delay0_1 >= 1 ? end() : false; }

  // Exchanges start and end value; writes the property for delay0_1; reads the start value.
  virtual void Swap() = 0;
  virtual void draw() = 0;
  virtual void Init() = 0;

  // ---- easing functions (single precision; s = start, e = end, t = progress) ----
  static float linear(float s, float e, float t);
  static float clerp(float s, float e, float t);
  static float spring(float s, float e, float t);
  static float easeInQuad(float s, float e, float t);
  static float easeOutQuad(float s, float e, float t);
  static float easeInOutQuad(float s, float e, float t);
  static float easeInCubic(float s, float e, float t);
  static float easeOutCubic(float s, float e, float t);
  static float easeParabola(float s, float e, float t);
  static float easeInOutCubic(float s, float e, float t);
  static float easeInQuart(float s, float e, float t);
  static float easeOutQuart(float s, float e, float t);
  static float easeInOutQuart(float s, float e, float t);
  static float easeInQuint(float s, float e, float t);
  static float easeOutQuint(float s, float e, float t);
  static float easeInOutQuint(float s, float e, float t);
  static float easeInSine(float s, float e, float t);
  static float easeOutSine(float s, float e, float t);
  static float easeInOutSine(float s, float e, float t);
  static float easeInExpo(float s, float e, float t);
  static float easeOutExpo(float s, float e, float t);
  static float easeInOutExpo(float s, float e, float t);
  static float easeInCirc(float s, float e, float t);
  static float easeOutCirc(float s, float e, float t);
  static float easeInOutCirc(float s, float e, float t);
  static float easeInBounce(float s, float e, float t);
  static float easeOutBounce(float s, float e, float t);
  static float easeInOutBounce(float s, float e, float t);
  static float easeInBack(float s, float e, float t);
  static float easeOutBack(float s, float e, float t);
  static float easeInOutBack(float s, float e, float t);
  // Not an EasingFunction: a decaying shake of the given amplitude, 0 at both ends.
  static float punch(float amplitude, float value);
  static float easeInElastic(float s, float e, float t);
  static float easeOutElastic(float s, float e, float t);
  static float easeInOutElastic(float s, float e, float t);

  // The driver running this tween; set when the tween is added to one.
  Tweener* tweener = nullptr;
  EasingFunction ease;
  float _progressTime = 0;  // seconds into the current leg
  float _duration;          // length of one leg in seconds
  float delay0_1 = 0;       // progress of the current leg, clamped to 0..1
  std::vector<std::unique_ptr<Tween>> next;
  EventArgs eventArg;
  DeleEvent delegateEvent;
  int repeatCounter = 0;
  int yoyoCounter = 0;
  bool bSwap = false;   // the backward leg of a yoyo cycle is running
  bool bPause = false;  // while set the tween neither advances nor draws

 protected:
  // The animated object (valid once the tween is on a driver).
  plat::GameObject& gameObject() const;
  plat::Transform& transform() const;
};

// A tween over a value of type T: `Swap` exchanges the start and end values.
template <class T>
class TweenT : public Tween {
 public:
  TweenT(float duration, EasingFunction easing) : Tween(duration, easing) {}
  void Swap() override { std::swap(_start, _end); }

  T _start{};
  T _end{};
  T _current{};
};

// A tween that draws nothing: the library's timer. With an end event it is a delayed callback;
// with a duration of 0 and `Next` it starts other tweens on the driver's next pass.
class TweenDelay : public TweenT<float> {
 public:
  explicit TweenDelay(float seconds) : TweenT<float>(seconds, &Tween::linear) {}
  void Init() override {}
  void draw() override {}
};
