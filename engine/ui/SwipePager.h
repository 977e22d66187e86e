#pragma once
// A vertical swipe pager: the machine's object is dragged up and down with the first touch and,
// when the finger lifts, glides to one of three pages. A drag longer than minSwipeDistancePixels
// that points within 45 degrees of straight down goes one page down (lower page index), one
// within 45 degrees of straight up one page up; a shorter one glides back to the page it left;
// a drag nearer to horizontal leaves the object where it is.
//
// The machine calls ClickCheck each frame it accepts input and SwipeMove each frame; the step
// is a fixed number of units a frame, not scaled by frame time. OnBtnDown is bound to the
// pointer down (0) and up (1) of the machine's buttons, so that pressing a button does not drag.
// A machine gives its page positions by overriding Pages.
#include <array>

#include "plat/input.h"
#include "plat/math.h"
#include "plat/transform.h"

struct SwipePages {
  // Local y of the object on pages 0, 1 and 2.
  std::array<float, 3> pageY{-1070, 100, 1000};
  // The highest page a swipe reaches.
  int highestPage = 2;
  // Units the glide moves a frame.
  float glideStep = 20;
};

// A drag measured: its angle, (atan2(dx, dy) in degrees + 315) mod 360, so that 90 to 180 points
// down and 270 to 360 up, and its length.
struct SwipeMeasure {
  float angle = 0;
  float distance = 0;
};

class SwipePager {
 public:
  virtual ~SwipePager() = default;

  // The swipe test: the pagers and the special-rule machines' own swipes share it.
  static SwipeMeasure Measure(plat::Vec2 start, plat::Vec2 end);

  bool touch_started = false;
  plat::Vec2 start_touch_position{};
  plat::Vec2 move_touch_position{};
  // The machine sets it to the screen height / 3 at set-up.
  float minSwipeDistancePixels = 200;
  bool is_btn_down = false;
  int page_index = 1;
  bool is_swipe_move = false;
  // The glide goes down (towards a lower y).
  bool up_move = false;

  // One frame of drag input from the first touch: a touch that begins starts a drag, moving it
  // moves `moved` by the finger's change in y (unless a button is held down), lifting it decides
  // the page (Swipe), a cancelled touch drops the drag.
  void ClickCheck(plat::Transform& moved);
  // One frame of the glide to page_index's y: the last step lands on it exactly.
  void SwipeMove(plat::Transform& moved);
  // The page decision for a drag from start_touch_position released at the touch's position.
  void Swipe(const plat::Touch& touch);
  // The same for a release point given as a 2D point.
  void Swipe(plat::Vec2 end);
  void Swipe(plat::Vec2 start, plat::Vec2 end);
  // 0: a button went down (no drag until it is up again); 1: it went up.
  void OnBtnDown(int index);

 protected:
  virtual SwipePages Pages() const { return {}; }
};
