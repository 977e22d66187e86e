#pragma once
// Components a development test scene can carry: an on-screen stick's direction, a held button,
// a walker steered by two sticks, and a generator exercise.
#include "plat/eventsystem.h"
#include "plat/math.h"
#include "plat/object.h"

// An on-screen stick: its direction in -1..1 on each axis, set by whatever drives it.
class TestJoystick : public plat::Component {
 public:
  plat::Vec2 direction{};
};

// `pressed` while the pointer is down on it.
class TestButton : public plat::Component, public plat::IPointerDownHandler, public plat::IPointerUpHandler {
 public:
  bool pressed = false;
  void OnPointerDown(plat::PointerEventData& data) override;
  void OnPointerUp(plat::PointerEventData& data) override;
};

// The right stick turns the view (the main camera pitches, the object yaws), the left stick walks
// the object at 15 units a second along its own forward and right. The platform has no physics
// body, so the velocity moves the transform itself.
class TestBuild : public plat::Component {
 public:
  plat::Ref<TestJoystick> left_joystick;
  plat::Ref<TestJoystick> right_joystick;
  plat::Ref<TestButton> joybutton;
  plat::Vec3 velocity{};  // stands for the physics body's velocity
  float camera_angle_y = 0;
  float camera_angle_speed = 0.1f;
  float camera_pos_y = 0;
  float camera_pos_speed = 0.1f;
  float camera_angle = 0;
  float looksensitivity = 2;
  float limit_camera_rotation_x = 10;
  float current_camera_rotaion_x = 0;
  float current_camera_rotaion_y = 0;

 protected:
  void Update() override;
};

// Draws 100,000 numbers from Well512 when it starts and keeps none.
class TestTouchField : public plat::Component {
 protected:
  void Start() override;
};
