#pragma once
// An idle wobble: the object swings from where it started out to a random point within
// `distance` and back, once every `speed` seconds of game time, shaped by `curve`.
#include "plat/anim.h"
#include "plat/math.h"
#include "plat/object.h"

class Wiggle : public plat::Component {
 public:
  plat::AnimCurve curve;  // cycle time 0..1 to a factor 0..1
  plat::Vec3 distance{};  // largest offset per axis
  float speed = 1;        // seconds per cycle
  plat::Vec3 startPos{};  // world position at start
  plat::Vec3 toPos{};     // world position of this cycle's far point
  float timeStart = 0;    // scaled time at the start of this cycle

 protected:
  void Start() override;
  void Update() override;

 private:
  void ChooseTarget();
};
