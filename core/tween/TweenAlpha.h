#pragma once
// Fades an object and, with it, its whole subtree: the object's own colour holder (sprite
// renderer, else a renderer's material colour when the material has "_Color", else a light, else
// a UI image) is faded by this tween, and every direct child gets its own linear fade over the
// same time, started at once (so grandchildren follow in turn). Only this tween carries the chain
// and the end event.
#include "core/tween/Tween.h"
#include "plat/math.h"

class TweenAlpha : public TweenT<float> {
 public:
  // From alpha a to alpha b.
  TweenAlpha(float a, float b, float duration, EasingFunction easing);
  // From the object's current alpha (each child from its own) to alpha a.
  TweenAlpha(float a, float duration, EasingFunction easing);

  void Init() override;
  void draw() override;

  plat::Color _cColor{0, 0, 0, 0};  // the colour read at start, written back with the new alpha

 private:
  static constexpr float kFromCurrent = -1;
};
