// The paged scroll view: pages, button steps, snapping after real drags, and glides that end.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/ScrollRectSnap.h"
#include "plat/core.h"
#include "plat/input.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Vec2;

// Drives a horizontal paged view through its step methods and through queued pointer input, then
// checks where it is heading and where it comes to rest. MakePager builds the scene, Rest puts the
// view on a known position, a step method or Drag moves it, and Settle runs frames until LerpH
// drops. Positions run from 0 at the left end to 1 at the right, and targetH is the one a glide
// heads for. Rest comes after MakePager, so that no glide left from the set-up disturbs the case.
class ScrollSnapTest : public plat::testing::SceneFixture {
 protected:
  // A 1000-wide view at the screen's centre over `pages` pages of content (pageWidth each).
  ScrollRectSnap* MakePager(int pages = 3, float pageWidth = 1000) {
    GameObject* canvas = create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::CanvasScaler>();
    create("EventSystem")->AddComponent<plat::EventSystem>();
    GameObject* view = create("pages", canvas);
    view->transform().sizeDelta = Vec2(1000, 500);
    view->AddComponent<plat::Image>();
    GameObject* content = create("content", view);
    content->transform().sizeDelta = Vec2(pageWidth * static_cast<float>(pages), 500);
    content->transform().pivot = Vec2(0, 0.5f);
    // The pivot is on the content's left edge, so -500 lines it up with the left edge of the
    // 1000-wide view and page 0 shows.
    content->transform().localPosition = plat::Vec3(-500, 0, 0);
    auto* snap = view->AddComponent<ScrollRectSnap>();
    snap->content = &content->transform();
    snap->vertical = false;
    snap->snapSpeed = 10;
    // Lies between the two drag speeds used below: at 64 frames a second, 5 units a frame is 320 a
    // second and 60 units is 3,840.
    snap->inertiaCutoffMagnitude = 500;
    snap->SetScreens(pages);  // what the page's owner does when it wakes
    step();
    return snap;
  }
  // Rests the view on a position with no glide running.
  void Rest(ScrollRectSnap* snap, float position) {
    snap->setHorizontalNormalizedPosition(position);
    snap->targetH = position;
    // ButtonSteps needs this: each of its cases ends with a glide still running, which would
    // otherwise carry over into the next one.
    snap->LerpH = false;
  }
  // Presses the view's centre, moves the pointer by each dx in turn (one frame each), releases.
  void Drag(const std::vector<float>& dxs) {
    auto& q = plat::InputQueue::Current();
    Vec2 at(960, 540);
    q.PointerDown(at);
    // The press gets a frame of its own, so the moves that follow are seen as a drag from this
    // point.
    step();
    for (float dx : dxs) {
      at.x += dx;
      q.PointerMove(at);
      step();
    }
    q.PointerUp(at);
    step();
  }
  bool Settle(ScrollRectSnap* snap) {
    return engine().RunUntil([snap] { return !snap->LerpH; }, 5.0f);
  }
};

std::vector<float> Repeat(float dx, int n) { return std::vector<float>(static_cast<size_t>(n), dx); }

TEST_F(ScrollSnapTest, SetScreensBuildsThePagesAndGlidesToTheFirst) {
  ScrollRectSnap* snap = MakePager();
  // Three pages have two gaps between them, so the pages lie 1 / (3 - 1) = 0.5 apart.
  EXPECT_EQ(snap->points, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(snap->stepSize, 0.5f);
  Rest(snap, 1);
  snap->SnapToFirst();
  ASSERT_TRUE(Settle(snap)) << "a glide to page 0 ends";
  EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0, 1e-5);
  EXPECT_EQ(snap->CurrentScreen(), 0);
}

TEST_F(ScrollSnapTest, ButtonSteps) {
  struct Case {
    float from;
    bool wrap;
    bool next;
    float target;
  };
  // A start between pages counts as the nearest page: 0.4 and 0.6 both step from page 1, to 1 and
  // to 0. At an end the target stays put unless wrapping is on.
  const Case cases[] = {
      {0, false, true, 0.5f},  {0.5f, false, true, 1}, {1, false, true, 1},     {1, true, true, 0},
      {0, false, false, 0},    {0, true, false, 1},    {0.5f, false, false, 0}, {0.4f, false, true, 1},
      {0.6f, false, false, 0}, {0.5f, true, true, 1},
  };
  ScrollRectSnap* snap = MakePager();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << (c.wrap ? " wrapping" : "")
                                    << (c.next ? " next" : " previous"));
    Rest(snap, c.from);
    snap->wrapAround = c.wrap;
    c.next ? snap->SnapToNext() : snap->SnapToPrevious();
    // No frame has run yet: the call itself sets the target, and it raises LerpH even when the
    // target equals the start.
    EXPECT_EQ(snap->targetH, c.target);
    EXPECT_TRUE(snap->LerpH);
  }
  Rest(snap, 0);
  snap->wrapAround = false;
  snap->SnapToNext();
  // Already 1 while the view still rests at 0, so during a glide this gives the page being headed
  // for.
  EXPECT_EQ(snap->CurrentScreen(), 1);
  ASSERT_TRUE(Settle(snap));
  EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(ScrollSnapTest, DragsSnapToAPage) {
  struct Case {
    const char* name;
    float startAt;
    std::vector<float> moves;
    int page;  // where it comes to rest
  };
  // Goes 300 right, then 180 left at speed. The slow part first takes the view off its right end,
  // so the flick is released inside the range with no further page to turn to.
  std::vector<float> slowRightThenFlickLeft = Repeat(5, 60);
  for (float dx : Repeat(-60, 3)) slowRightThenFlickLeft.push_back(dx);
  // 2000 units are hidden, so pages lie 1000 apart and a slow drag must pass 500 to change page:
  // 80 x 5 = 400 stays, 150 x 5 = 750 goes on. The flicks cover only 240, so it is their speed
  // that turns the page.
  const Case cases[] = {
      {"slow drag not far enough stays", 0, Repeat(-5, 80), 0},
      {"slow drag nearer the next page goes there", 0, Repeat(-5, 150), 1},
      {"slow drag back past the middle", 1, Repeat(5, 150), 1},
      {"flick left turns to the next page", 0, Repeat(-60, 4), 1},
      {"flick right turns back", 0.5f, Repeat(60, 4), 0},
      {"flick past the last page stays on it", 1, slowRightThenFlickLeft, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    ScrollRectSnap* snap = MakePager();
    Rest(snap, c.startAt);
    Drag(c.moves);
    EXPECT_TRUE(snap->LerpH) << "the release starts a glide";
    ASSERT_TRUE(Settle(snap));
    EXPECT_EQ(snap->CurrentScreen(), c.page);
    EXPECT_NEAR(snap->horizontalNormalizedPosition(), snap->points[static_cast<size_t>(c.page)], 1e-4);
  }
}

TEST_F(ScrollSnapTest, ADragEndingExactlyAtAnEndStartsNoGlide) {
  for (float end : {0.0f, 1.0f}) {
    SCOPED_TRACE(end);
    restart();
    ScrollRectSnap* snap = MakePager();
    Rest(snap, end);
    // The drag starts once past the threshold; coming back to that point puts the content back.
    const float inward = end == 0 ? -1.0f : 1.0f;
    // For end 0 the pointer goes to -100, -200 and back to -100. The drag counts from the first of
    // these, so the content's net movement is 0.
    Drag({inward * 100, inward * 100, -inward * 100});
    EXPECT_FALSE(snap->LerpH);
    step(120);
    EXPECT_FALSE(snap->LerpH);
    // The view's own elastic movement brings it back to its end.
    EXPECT_NEAR(snap->horizontalNormalizedPosition(), end, 1e-3);
  }
}

TEST_F(ScrollSnapTest, ASlowGlideOverShortPagesStillEnds) {
  // From the middle page to the first is just 0.5 x 200 = 100 units, against 1000 in the other
  // tests.
  ScrollRectSnap* snap = MakePager(3, 400);  // only 200 units hidden
  snap->snapSpeed = 3;
  Rest(snap, 0.5f);
  snap->SnapToFirst();
  ASSERT_TRUE(Settle(snap));
  EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0, 1e-4);
}

}  // namespace
