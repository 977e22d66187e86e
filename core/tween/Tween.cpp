/*
 * Runs a tween's life cycle: configure, start, advance by frame time, and decide what follows each
 * leg. The driver calls update, which computes progress, draws it and calls end once progress
 * reaches 1. Returning true tells the driver to remove the tween.
 */
#include "core/tween/Tween.h"

#include "core/tween/Tweener.h"
#include "plat/time.h"

Tween::Tween(float duration, EasingFunction easing) : ease(easing ? easing : &Tween::linear), _duration(duration) {}

Tween::~Tween() = default;

Tween& Tween::Repeat(int n) {
  repeatCounter = n;
  return *this;
}

Tween& Tween::Yoyo(int n) {
  yoyoCounter = n;
  return *this;
}

Tween& Tween::EndEvent(DeleEvent callback, EventArgs args) {
  delegateEvent = std::move(callback);
  eventArg = std::move(args);
  return *this;
}

Tween& Tween::EndEvent(plat::Action callback) {
  // An empty callback must stay empty: wrapped in a lambda it would pass the check in end() and
  // then be called.
  if (!callback) return EndEvent(DeleEvent{}, {});
  return EndEvent([cb = std::move(callback)](const EventArgs&) { cb(); }, {});
}

Tween& Tween::Next(std::vector<std::unique_ptr<Tween>> tweens) {
  next = std::move(tweens);
  return *this;
}

plat::GameObject& Tween::gameObject() const { return tweener->gameObject(); }
plat::Transform& Tween::transform() const { return tweener->transform(); }

void Tween::Start() {
  Init();
  _progressTime = 0;
  draw();
}

void Tween::GetDelay() {
  // Avoids dividing by zero, and lets Flush finish a running leg by setting its duration to 0.
  if (_duration <= 0) {
    delay0_1 = 1;
    return;
  }
  _progressTime += plat::Time::deltaTime();
  delay0_1 = _progressTime / _duration;
  if (delay0_1 < 0) delay0_1 = 0;
  if (delay0_1 > 1) delay0_1 = 1;
}

bool Tween::update() {
  if (bPause) return false;
  GetDelay();
  draw();
  return delay0_1 >= 1 ? end() : false;
}

bool Tween::end() {
  // Yoyo legs are used up before repeats. With a count of 1, the forward leg swaps the values and
  // drops the count to 0; the backward leg then falls through and finishes at the original start.
  if (yoyoCounter != 0) {
    Swap();
    _progressTime = 0;
    if (bSwap) {
      bSwap = false;
    } else {
      bSwap = true;
      --yoyoCounter;
    }
    return false;
  }
  if (repeatCounter != 0) {
    --repeatCounter;
    _progressTime = 0;
    return false;
  }
  // Finished: the chained tweens start on this driver (and are stepped later in this pass), then
  // the end event runs. Ownership of the chain passes to the driver.
  if (!next.empty() && tweener) {
    // Started before this tween is removed, so the driver's list is not empty and the driver
    // survives to run the chain.
    std::vector<std::unique_ptr<Tween>> chain = std::move(next);
    next.clear();
    for (auto& t : chain) tweener->AddTween(std::move(t));
  }
  if (delegateEvent) delegateEvent(eventArg);
  return true;
}
