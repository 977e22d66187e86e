#pragma once
// Tweens of an object's transform: position, scale and rotation. Each reads its start value from
// the object when it starts (inside AddTween or when its predecessor finishes) and writes the
// property at every step.
#include "core/tween/Tween.h"
#include "plat/math.h"

// Moves the object to a world position.
class TweenMove : public TweenT<plat::Vec3> {
 public:
  TweenMove(float px, float py, float pz, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Moves the object to a local position.
class TweenMoveLocal : public TweenT<plat::Vec3> {
 public:
  TweenMoveLocal(float px, float py, float pz, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Moves the object by an offset from its local position at the moment the tween starts.
class TweenMoveTo : public TweenT<plat::Vec3> {
 public:
  TweenMoveTo(float px, float py, float pz, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Travels in x and z from the world start to the target; in y it rises to the target's y at half
// time and comes back to its own start y at the end.
class TweenParabola : public TweenT<plat::Vec3> {
 public:
  TweenParabola(float px, float py, float pz, float duration);
  void Init() override;
  void draw() override;
};

// Scales the object to an absolute local scale.
class TweenScale : public TweenT<plat::Vec3> {
 public:
  TweenScale(float px, float py, float pz, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Springs the object up from almost nothing to scale 1, whatever its scale was.
class TweenPop : public TweenScale {
 public:
  explicit TweenPop(float duration);
  void Init() override;
};

// Turns the object by pz degrees relative to its rotation when the tween starts; positive angles
// turn clockwise as seen from the front.
class Tween2DRotate : public TweenT<float> {
 public:
  Tween2DRotate(float pz, float duration, EasingFunction easing);
  void Init() override {}
  void draw() override;

  float pValue = 0;  // the angle applied so far
};

// Turns the object to an absolute angle of pz degrees about z (the sense of Tween2DRotate) by
// normalised linear interpolation of the rotations, eased and not clamped.
class Tween2DRotateTo : public TweenT<plat::Quat> {
 public:
  Tween2DRotateTo(float pz, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Eases the colour of the object's UI image (which the object must carry when it starts).
class TweenUIColor : public TweenT<plat::Color> {
 public:
  TweenUIColor(plat::Color colour, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};

// Eases the colour of the object's sprite renderer, else its renderer's material colour (when the
// material has "_Color"), else its light; every active direct child gets its own linear colour
// tween over the same time, started at once.
class TweenColor : public TweenT<plat::Color> {
 public:
  TweenColor(plat::Color colour, float duration, EasingFunction easing);
  void Init() override;
  void draw() override;
};
