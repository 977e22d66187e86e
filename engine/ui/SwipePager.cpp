/*
 * Moves an object with the first touch and then glides it to a page. ClickCheck follows the finger
 * and on release calls Swipe, which picks page_index and raises is_swipe_move. SwipeMove then
 * steps the object once a call until it lands and clears that flag.
 */
#include "engine/ui/SwipePager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegrees = 57.29578f;
}

void SwipePager::ClickCheck(plat::Transform& moved) {
  if (plat::Input::touchCount() < 1) return;
  const plat::Touch touch = plat::Input::GetTouch(0);
  switch (touch.phase) {
    case plat::TouchPhase::Began:
      touch_started = true;
      start_touch_position = touch.position;
      move_touch_position = touch.position;
      break;
    case plat::TouchPhase::Moved:
      if (!touch_started || is_btn_down) break;
      {
        plat::Vec3 p = moved.localPosition;
        p.y += touch.position.y - move_touch_position.y;
        p.z = 0;
        moved.localPosition = p;
        // The reference point moves along with the finger, so each event adds just its own change
        // in y.
        move_touch_position = touch.position;
      }
      break;
    case plat::TouchPhase::Ended:
      if (touch_started) Swipe(touch);
      touch_started = false;
      break;
    case plat::TouchPhase::Canceled:
      touch_started = false;
      break;
    case plat::TouchPhase::Stationary:
      break;
  }
}

void SwipePager::SwipeMove(plat::Transform& moved) {
  if (!is_swipe_move) return;
  const SwipePages pages = Pages();
  const float target = pages.pageY[static_cast<size_t>(std::clamp(page_index, 0, 2))];
  plat::Vec3 p = moved.localPosition;
  p.y += up_move ? -pages.glideStep : pages.glideStep;
  // The step that would pass the target is cut to it. From y 100 down to -1070 at 20 a frame, step
  // 59 would reach -1080 and is set to -1070.
  if ((up_move && p.y < target) || (!up_move && p.y > target)) {
    p.y = target;
    is_swipe_move = false;
  }
  moved.localPosition = p;
}

void SwipePager::Swipe(const plat::Touch& touch) { Swipe(start_touch_position, touch.position); }

void SwipePager::Swipe(plat::Vec2 end) { Swipe(start_touch_position, end); }

SwipeMeasure SwipePager::Measure(plat::Vec2 start, plat::Vec2 end) {
  // Adding 360 before taking off 45 keeps the value positive for fmod. Straight up gives 0 + 315 =
  // 315, and straight down gives 180 + 315 = 495, which wraps to 135.
  return {std::fmod(std::atan2(end.x - start.x, end.y - start.y) * kDegrees + 360.0f - 45.0f, 360.0f),
          std::hypot(end.x - start.x, end.y - start.y)};
}

void SwipePager::Swipe(plat::Vec2 start, plat::Vec2 end) {
  const auto [angle, distance] = Measure(start, end);
  const bool down = angle >= 90 && angle <= 180;
  const bool up = angle >= 270 && angle <= 360;
  if (distance > minSwipeDistancePixels) {
    if (down) page_index = std::max(page_index - 1, 0);
    if (up) page_index = std::min(page_index + 1, Pages().highestPage);
  }
  if (down || up) {
    up_move = down;
    is_swipe_move = true;
  }
}

void SwipePager::OnBtnDown(int index) {
  is_btn_down = index == 0;
  // Drops a running drag too; after the button is up, a new touch has to begin before the object
  // moves again.
  if (index == 0) touch_started = false;
}
