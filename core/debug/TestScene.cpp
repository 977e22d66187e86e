/*
 * Turns pointer events and stick directions into flags and movement for a test scene. TestBuild
 * applies the right stick before the left, so the walk already follows the heading turned in the
 * same frame.
 */
#include "core/debug/TestScene.h"

#include <algorithm>

#include "core/debug/Well512.h"
#include "plat/device.h"
#include "plat/time.h"
#include "plat/transform.h"

void TestButton::OnPointerDown(plat::PointerEventData& data) {
  (void)data;
  pressed = true;
}

void TestButton::OnPointerUp(plat::PointerEventData& data) {
  (void)data;
  pressed = false;
}

void TestBuild::Update() {
  if (TestJoystick* look = right_joystick.get()) {
    // The pitch adds up frame by frame. With the defaults, a stick held at y = 1 gives -2, -4 and
    // so on, and the clamp holds it at -10 from the fifth frame.
    current_camera_rotaion_x -= look->direction.y * looksensitivity;
    current_camera_rotaion_x = std::clamp(current_camera_rotaion_x, -limit_camera_rotation_x, limit_camera_rotation_x);
    current_camera_rotaion_y += look->direction.x * looksensitivity;
  }
  if (plat::Camera* camera = plat::Camera::main())
    camera->transform().setLocalEulerAngles(plat::Vec3(current_camera_rotaion_x, 0, 0));
  transform().setLocalEulerAngles(plat::Vec3(0, current_camera_rotaion_y, 0));
  if (TestJoystick* walk = left_joystick.get()) {
    const plat::Transform& t = transform();
    const plat::Vec3 forward = t.TransformDirection(plat::Vec3(0, 0, 1));
    const plat::Vec3 right = t.TransformDirection(plat::Vec3(1, 0, 0));
    velocity = (forward * walk->direction.y + right * walk->direction.x) * 15.0f;
  }
  transform().setPosition(transform().position() + velocity * plat::Time::deltaTime());
}

void TestTouchField::Start() {
  for (int i = 0; i < 100000; ++i) (void)Well512::Next(0, 200);
}
