// The input frame rule: what keys, touches, the mouse and typed text read as in each frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/input.h"
#include "plat/log.h"
#include "scene_fixture.h"

namespace plat {
namespace {

class InputTest : public testing::SceneFixture {
 protected:
  // Looked up on each call and not stored, so after restart() a test pushes into the queue of the
  // engine then running.
  InputQueue& queue() { return InputQueue::Of(engine()); }
};

// One frame of a script: what is queued before it, and what the three key queries must answer
// after it.
struct KeyFrame {
  std::vector<bool> events;  // true = down, false = up, pushed before the frame
  bool held, down, up;
};

TEST_F(InputTest, KeysChangeAtMostOncePerFrameAndNothingIsLost) {
  struct Case {
    const char* label;
    std::vector<KeyFrame> frames;
  };
  // At most one change per key is applied in a frame, and the rest wait. A down and an up queued
  // together read as pressed in frame 1 and released in frame 2; down, up, down takes three
  // frames. Otherwise a quick tap would cancel itself out and never be seen.
  const std::vector<Case> cases = {
      {"press and release",
       {{{true}, true, true, false},
        {{}, true, false, false},
        {{false}, false, false, true},
        {{}, false, false, false}}},
      {"tapped within one frame",
       {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
      {"down, up, down queued together",
       {{{true, false, true}, true, true, false}, {{}, false, false, true}, {{}, true, true, false}}},
      {"a repeated down is no new press", {{{true}, true, true, false}, {{true}, true, false, false}}},
      {"a release without a press is nothing", {{{false}, false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts over, so that no held key or waiting event from the previous case leaks into this
    // one.
    restart();
    int n = 0;
    for (const KeyFrame& f : c.frames) {
      SCOPED_TRACE("frame " + std::to_string(++n));
      for (bool d : f.events) d ? queue().KeyDown(KeyCode::Escape) : queue().KeyUp(KeyCode::Escape);
      step();
      EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.held);
      EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down);
      EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), f.up);
      EXPECT_FALSE(Input::GetKey(KeyCode::Return));  // other keys untouched
    }
  }
}

TEST_F(InputTest, TouchPhasesFollowThePointerAndTheMouseIsTouchZero) {
  // When `count` is 0 there is no touch to compare, so `phase`, `position` and `delta` are
  // placeholders.
  struct Frame {
    std::function<void(InputQueue&)> push;
    int count;
    TouchPhase phase;  // of the first touch, when count > 0
    Vec2 position, delta;
    bool mouseButton;
  };
  const std::vector<Frame> frames = {
      {[](InputQueue& q) {
         q.PointerDown({100, 100});
       },
       1,
       TouchPhase::Began,
       {100, 100},
       {0, 0},
       true},
      {[](InputQueue&) {}, 1, TouchPhase::Stationary, {100, 100}, {0, 0}, true},
      {[](InputQueue& q) {
         // Moves within a frame are merged and the delta runs from the last frame's position: from
         // (100, 100) to (130, 90) is (30, -10), and the stop at (110, 100) is not seen.
         q.PointerMove({110, 100});
         q.PointerMove({130, 90});
       },
       1,
       TouchPhase::Moved,
       {130, 90},
       {30, -10},
       true},
      {[](InputQueue& q) {
         // A move event that ends where the pointer already was does not count as movement.
         q.PointerMove({130, 90});
       },
       1,
       TouchPhase::Stationary,
       {130, 90},
       {0, 0},
       true},
      {[](InputQueue& q) {
         // Lifting elsewhere still reports the last stretch, (10, 0), in the Ended frame, where
         // the mouse button already reads as up.
         q.PointerUp({140, 90});
       },
       1,
       TouchPhase::Ended,
       {140, 90},
       {10, 0},
       false},
      {[](InputQueue&) {}, 0, TouchPhase::Began, {}, {}, false},
      {[](InputQueue& q) {
         // A tap inside one frame is spread over two, like a key: Began now, Ended in the next
         // frame without a new event.
         q.PointerDown({5, 5});
         q.PointerUp({5, 5});
       },
       1,
       TouchPhase::Began,
       {5, 5},
       {0, 0},
       true},
      {[](InputQueue&) {}, 1, TouchPhase::Ended, {5, 5}, {0, 0}, false},
      {[](InputQueue& q) {
         // With no finger down there is no touch, yet the mouse position follows; the check after
         // the loop reads it.
         q.PointerMove({50, 60});
       },
       0,
       TouchPhase::Began,
       {},
       {},
       false},  // hover only
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(++n));
    f.push(queue());
    step();
    // ASSERT, because GetTouch(0) below depends on the count being right.
    ASSERT_EQ(Input::touchCount(), f.count);
    EXPECT_EQ(Input::GetMouseButton(0), f.mouseButton);
    EXPECT_FALSE(Input::GetMouseButton(1));
    if (f.count == 0) continue;
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, f.phase);
    EXPECT_EQ(t.position, f.position);
    EXPECT_EQ(t.deltaPosition, f.delta);
    EXPECT_EQ(Input::mousePosition(), f.position);
  }
  EXPECT_EQ(Input::mousePosition(), (Vec2{50, 60}));
}

TEST_F(InputTest, SeveralFingersAreListedByIdAndABadIndexIsAnError) {
  // Pushed in the order 2, 1 to show that the list is sorted by finger id and not by arrival.
  queue().PointerDown({300, 300}, 2);
  queue().PointerDown({100, 100}, 1);
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  // Finger 0 stands for the mouse; fingers 1 and 2 do not press its button.
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Two touches make 0 and 1 the valid indexes. Index 2 logs an error and still returns a Touch,
  // whose fingerId is 0.
  const Touch none = Input::GetTouch(2);
  EXPECT_EQ(none.fingerId, 0);
  EXPECT_EQ(log.count(LogLevel::Error, "Input.GetTouch():: index 2 out of range"), 1);
}

TEST_F(InputTest, TypedTextIsPerFrameAndSanitized) {
  // Text queued in pieces is joined within the frame, and the carriage return is read as a
  // newline.
  queue().Text("ab");
  queue().Text("c\r");
  step();
  EXPECT_EQ(Input::inputString(), "abc\n");
  // No new text was queued, so the frame's text is empty again rather than repeated.
  step();
  EXPECT_EQ(Input::inputString(), "");

  // Control characters go, except that backspace stays and a carriage return becomes a newline.
  // Bytes that are not valid UTF-8 are dropped while the text around them is kept: a stray 0xFF, a
  // cut sequence, an overlong form, a surrogate. "\xc2\x85" is well formed but encodes a control
  // character. The "bad" literal is split because the hex escape would otherwise take in the b of
  // "byte".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"a\rb", "a\nb"},
      {"tab\there", "tabhere"},
      {"bell\a", "bell"},
      {"del\x7f", "del"},
      {"back\b", "back\b"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xf0\x9f\x8e\xb0 slot", "\xf0\x9f\x8e\xb0 slot"},
      {"bad\xff"
       "byte",
       "badbyte"},
      {"cut\xc3", "cut"},
      {"overlong\xc0\xaf", "overlong"},
      {"surrogate\xed\xa0\x80", "surrogate"},
      {"c1\xc2\x85", "c1"},
      {std::string("nul\0x", 5), "nulx"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(detail::SanitizeTypedText(in), out) << in;
}

TEST_F(InputTest, DeviceOrientationStartsWithTheScreenAndFollowsTheQueue) {
  step();
  // Nothing was queued, so this value comes from the shape of the default screen.
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);
  queue().SetDeviceOrientation(DeviceOrientation::Portrait);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);  // not before the frame
  step();
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);

  EngineConfig tall = DefaultConfig();
  // Taller than wide, so the new engine starts in portrait, and that can be read without stepping
  // a frame.
  tall.logicalWidth = 1080;
  tall.logicalHeight = 1920;
  restart(std::move(tall));
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
}

TEST_F(InputTest, TheDeviceHasNoGyroscopeAndSaysSoWhenOneIsTurnedOn) {
  Gyroscope& gyro = Input::gyro();
  EXPECT_FALSE(Gyroscope::supported());
  // Hides the fixture's `log` within this test, so the counts below cover just the calls made from
  // here on.
  LogCapture log;
  gyro.setEnabled(true);
  // Turning it on is refused with a warning, and the state stays off, so a caller can check
  // enabled() afterwards.
  EXPECT_FALSE(gyro.enabled());
  EXPECT_EQ(log.count(LogLevel::Warning, "no gyroscope"), 1);
  gyro.setEnabled(false);
  EXPECT_EQ(log.count(LogLevel::Warning, "no gyroscope"), 1) << "turning it off needs no word";
  // At rest: no turn, no rate.
  EXPECT_EQ(gyro.attitude(), Quat());
  EXPECT_EQ(gyro.rotationRate(), Vec3());
}

}  // namespace
}  // namespace plat
