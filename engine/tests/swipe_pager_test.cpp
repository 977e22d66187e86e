/*
 * Checks how a vertical drag picks a page and how the object then travels there. The decision and
 * measuring tests call the pager directly with start and end points, while the frame tests feed
 * pointer events through the engine's input queue and step the scene. A pointer event takes effect
 * in the next step, so each one is followed by a step before anything is checked.
 */
#include "engine/ui/SwipePager.h"

#include <cmath>

#include <gtest/gtest.h>

#include "plat/core.h"
#include "plat/input.h"
#include "scene_fixture.h"

namespace {

// A paged object that takes input every frame, as a machine does while it is ready.
class Paged : public plat::Component, public SwipePager {
 public:
  SwipePages pages;

 protected:
  void Update() override {
    // The touch is read before the glide advances, so the frame that sees the release already
    // makes the first glide step.
    ClickCheck(transform());
    SwipeMove(transform());
  }
  SwipePages Pages() const override { return pages; }
};

// The default pages are the video machines': -1070, 100, 1000, 20 units a frame, up to page 2.
class PlainPager : public SwipePager {};

TEST(SwipePagerDecision, ADragChoosesThePageByItsDirectionAndLength) {
  struct Case {
    const char* name;
    int from;
    plat::Vec2 drag;
    int to;
    bool glides;
    bool upMove;
  };
  // With the minimum at 360, a drag of 500 turns one page and a drag of 200 glides back to the
  // page it left. Pages stop at 0 and 2, yet a drag past the end still starts a glide. Note that
  // up_move is true for the downward drags.
  const Case cases[] = {
      {"long upward", 1, {0, 500}, 2, true, false},
      {"long upward at the top stays", 2, {0, 500}, 2, true, false},
      {"long downward", 1, {0, -500}, 0, true, true},
      {"long downward at the bottom stays", 0, {0, -500}, 0, true, true},
      {"upward 44 degrees off vertical", 1, {480, 500}, 2, true, false},
      {"short upward glides back", 1, {0, 200}, 1, true, false},
      {"short downward glides back", 1, {0, -200}, 1, true, true},
      {"near horizontal", 1, {500, 100}, 1, false, false},
      {"a tap (no movement) reads as upward: glides back", 1, {0, 0}, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainPager pager;
    pager.minSwipeDistancePixels = 360;
    pager.page_index = c.from;
    pager.Swipe({900, 500}, plat::Vec2{900, 500} + c.drag);
    EXPECT_EQ(pager.page_index, c.to);
    EXPECT_EQ(pager.is_swipe_move, c.glides);
    if (c.glides) {
      EXPECT_EQ(pager.up_move, c.upMove);
    }

    // The forms with a release point start from the drag's recorded start.
    PlainPager other;
    other.minSwipeDistancePixels = 360;
    other.page_index = c.from;
    other.start_touch_position = {900, 500};
    other.Swipe(plat::Touch{0, plat::Vec2{900, 500} + c.drag, {}, plat::TouchPhase::Ended});
    EXPECT_EQ(other.page_index, c.to);
    EXPECT_EQ(other.is_swipe_move, c.glides);
  }
}

TEST(SwipePagerMeasure, AngleAndDistanceOfADrag) {
  const struct {
    plat::Vec2 drag;
    float angle;
  } cases[] = {{{0, 300}, 315}, {{0, -300}, 135}, {{300, 0}, 45}, {{-300, 0}, 225}, {{300, 300}, 0}};
  // Angles run clockwise from the up-right diagonal, which puts each direction in the middle of a
  // 90 degree sector: up is 315, right 45, down 135, left 225. The 44 degree case above measures
  // about 358.8 and so still counts as up.
  for (const auto& c : cases) {
    const SwipeMeasure m = SwipePager::Measure({900, 500}, plat::Vec2{900, 500} + c.drag);
    EXPECT_NEAR(m.angle, c.angle, 0.01f) << c.drag.x << ", " << c.drag.y;
    EXPECT_NEAR(m.distance, std::hypot(c.drag.x, c.drag.y), 0.01f);
  }
}

class SwipePagerFrames : public plat::testing::SceneFixture {
 protected:
  SwipePagerFrames() {
    paged = add<Paged>("Machine");
    // Three page heights, 1 as the highest page and 20 units a frame; the object starts at page
    // 1's height, 100.
    paged->pages = {{-940, 100, 1000}, 1, 20};
    paged->minSwipeDistancePixels = 360;
    paged->transform().localPosition = {5, 100, 3};
    step();
  }
  plat::InputQueue& input() { return plat::InputQueue::Of(engine()); }
  float Y() const { return paged->transform().localPosition.y; }
  Paged* paged = nullptr;
};

TEST_F(SwipePagerFrames, TheObjectFollowsTheFingerAndGlidesToItsPageInFixedSteps) {
  input().PointerDown({900, 500});
  step();
  EXPECT_TRUE(paged->touch_started);
  input().PointerMove({900, 450});
  step();
  EXPECT_FLOAT_EQ(Y(), 50);
  EXPECT_FLOAT_EQ(paged->transform().localPosition.x, 5);
  EXPECT_FLOAT_EQ(paged->transform().localPosition.z, 0);
  input().PointerMove({900, 80});
  step();
  // The offset is taken from where the drag began: 100 + (80 - 500) = -320.
  EXPECT_FLOAT_EQ(Y(), -320);
  input().PointerUp({900, 80});
  step();  // released 420 px lower: page 0, gliding down from -320 - 20
  EXPECT_FALSE(paged->touch_started);
  EXPECT_EQ(paged->page_index, 0);
  EXPECT_FLOAT_EQ(Y(), -340);
  // The release frame counts as the first, since it already moved the object to -340. The bound of
  // 100 ends the loop if the glide never does.
  int frames = 1;
  while (paged->is_swipe_move && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_FLOAT_EQ(Y(), -940) << "lands exactly on the page";
  // 31 steps of 20 reach -940; the glide ends on the step that would pass it.
  EXPECT_EQ(frames, 32);
}

TEST_F(SwipePagerFrames, AHeldButtonOrACancelledDragMovesNothing) {
  paged->OnBtnDown(0);
  input().PointerDown({900, 500});
  step();
  input().PointerMove({900, 900});
  step();
  EXPECT_FLOAT_EQ(Y(), 100) << "a button is held down";
  // OnBtnDown(0) marks a button as held and OnBtnDown(1) lets it go.
  paged->OnBtnDown(1);
  EXPECT_FALSE(paged->is_btn_down);
  input().PointerUp({900, 900});
  step();
  EXPECT_EQ(paged->page_index, 1) << "page 2 is past this machine's highest page";
  while (paged->is_swipe_move) step();
  EXPECT_FLOAT_EQ(Y(), 100);

  // A button pressed mid-drag drops the drag: the release decides nothing.
  input().PointerDown({900, 500});
  step();
  paged->OnBtnDown(0);
  paged->OnBtnDown(1);
  // This release is 400 lower, past the minimum of 360, so it would have turned to page 0 had the
  // drag survived.
  input().PointerUp({900, 100});
  step();
  EXPECT_FALSE(paged->is_swipe_move);
  EXPECT_EQ(paged->page_index, 1);
}

}  // namespace
