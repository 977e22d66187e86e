// The logical canvas in the window: scale, bars, and where a mouse pixel lands on the canvas.
#include <gtest/gtest.h>

#include <optional>

#include "plat_sdl/letterbox.h"

namespace plat::sdl {
namespace {

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST(Letterbox, MouseCoordinatesMapToTheCanvasThroughTheBars) {
  struct Case {
    const char* name;
    int ww, wh, lw, lh;
    float scale, offX, offY;
    // Window pixels count down from the top left, canvas points up from the bottom left, so the
    // mapping turns y over.
    Vec2 mouse;                   // window pixel
    std::optional<Vec2> logical;  // where it lands; nullopt in a bar
    // The nearest canvas point, which exists even when the mouse is in a bar. Inside the canvas it
    // equals the logical point.
    Vec2 clamped;
  };
  // The scale is the smaller of the two side ratios, and the bars share what is left. In the
  // square window, 1000 / 1920 makes the canvas 562.5 high, with (1000 - 562.5) / 2 = 218.75 above
  // and below. A mouse at y 100 is thus in the bar and clamps to the top edge, 1080. In the
  // degenerate case a side of 0 counts as 1, which keeps the scale above zero.
  const std::vector<Case> cases = {
      {"same shape, smaller", 1280, 720, 1920, 1080, 2.0f / 3, 0, 0, {640, 360}, Vec2{960, 540}, {960, 540}},
      {"top-left corner is the canvas's top", 1280, 720, 1920, 1080, 2.0f / 3, 0, 0, {0, 0}, Vec2{0, 1080}, {0, 1080}},
      {"bottom of the window is y 0", 1280, 720, 1920, 1080, 2.0f / 3, 0, 0, {1280, 720}, Vec2{1920, 0}, {1920, 0}},
      {"square window: bars above and below",
       1000,
       1000,
       1920,
       1080,
       1000.0f / 1920,
       0,
       218.75f,
       {500, 100},
       std::nullopt,
       {960, 1080}},
      {"square window, inside",
       1000,
       1000,
       1920,
       1080,
       1000.0f / 1920,
       0,
       218.75f,
       {250, 500},
       Vec2{480, 540},
       {480, 540}},
      {"portrait canvas: bars left and right",
       1280,
       720,
       1080,
       1920,
       0.375f,
       437.5f,
       0,
       {100, 360},
       std::nullopt,
       {0, 960}},
      {"portrait canvas, inside", 1280, 720, 1080, 1920, 0.375f, 437.5f, 0, {640, 180}, Vec2{540, 1440}, {540, 1440}},
      {"wider window than the canvas", 2560, 1080, 1920, 1080, 1, 320, 0, {2500, 540}, std::nullopt, {1920, 540}},
      {"degenerate window",
       0,
       0,
       1920,
       1080,
       1.0f / 1920,
       0,
       0.5f - 1080.0f / 1920 / 2,
       {0, 0},
       std::nullopt,
       {0, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox b = Letterbox::Fit(c.ww, c.wh, c.lw, c.lh);
    EXPECT_NEAR(b.scale, c.scale, 1e-5f);
    EXPECT_NEAR(b.offsetX, c.offX, 0.01f);
    EXPECT_NEAR(b.offsetY, c.offY, 0.01f);
    const std::optional<Vec2> at = b.ToLogical(c.mouse);
    // Both must agree on having a value before either is dereferenced.
    ASSERT_EQ(at.has_value(), c.logical.has_value());
    if (at) ExpectNear(*at, *c.logical);
    ExpectNear(b.ToLogicalClamped(c.mouse), c.clamped);
    // Every canvas point comes back from its window pixel.
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<float>(c.lw), static_cast<float>(c.lh)}, Vec2{123.5f, 77.25f}}) {
      // The corners are among the points, so the canvas's edges have to count as inside, even
      // after the rounding of a trip to the window and back.
      const std::optional<Vec2> back = b.ToLogical(b.ToWindow(p));
      ASSERT_TRUE(back);
      ExpectNear(*back, p);
    }
  }
}

TEST(Letterbox, ATurnedCanvasFillsTheWindowAlongItsLongSideAndTheMouseFollowsTheTurn) {
  struct Case {
    const char* name;
    int ww, wh, lw, lh, turns;
    Rect canvas;         // in the window
    Vec2 canvasTopLeft;  // where the canvas's top-left corner shows in the window
  };
  // Turns are quarter turns clockwise, so one turn brings the canvas's top-left corner to the
  // window's top right and three bring it to the bottom left. An odd turn swaps the canvas's sides
  // before fitting: in the square window the scale is still 1000 / 1920, but the 562.5 is now the
  // width, from x 218.75 to 781.25. Turns wrap at four.
  const std::vector<Case> cases = {
      {"landscape game on a device held upright", 720, 1280, 1920, 1080, 1, {0, 0, 720, 1280}, {720, 0}},
      {"portrait game on a device held across", 1280, 720, 1080, 1920, 3, {0, 0, 1280, 720}, {0, 720}},
      {"upside down", 1280, 720, 1920, 1080, 2, {0, 0, 1280, 720}, {1280, 720}},
      {"turned into a square window: bars left and right",
       1000,
       1000,
       1920,
       1080,
       1,
       {218.75f, 0, 562.5f, 1000},
       {781.25f, 0}},
      {"five turns are one", 720, 1280, 1920, 1080, 5, {0, 0, 720, 1280}, {720, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox b = Letterbox::Fit(c.ww, c.wh, c.lw, c.lh, c.turns);
    const Rect r = b.canvasRect();
    EXPECT_NEAR(r.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(r.y, c.canvas.y, 0.01f);
    EXPECT_NEAR(r.width, c.canvas.width, 0.01f);
    EXPECT_NEAR(r.height, c.canvas.height, 0.01f);
    // With y counted upwards, the top-left corner of the canvas is (0, height).
    ExpectNear(b.ToWindow({0, static_cast<float>(c.lh)}), c.canvasTopLeft);
    // The mouse over the canvas's top-left corner is there, whichever way the canvas shows.
    const std::optional<Vec2> corner = b.ToLogical(c.canvasTopLeft);
    ASSERT_TRUE(corner);
    ExpectNear(*corner, {0, static_cast<float>(c.lh)});
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<float>(c.lw), static_cast<float>(c.lh)}, Vec2{123.5f, 77.25f}}) {
      const std::optional<Vec2> back = b.ToLogical(b.ToWindow(p));
      ASSERT_TRUE(back);
      ExpectNear(*back, p);
    }
  }
  // In the bars of a turned canvas the mouse is nowhere, and clamps to the nearest edge.
  const Letterbox square = Letterbox::Fit(1000, 1000, 1920, 1080, 1);
  EXPECT_FALSE(square.ToLogical({100, 500}));
  // After one clockwise turn the canvas's bottom edge faces left and its x runs down the window.
  // The left bar therefore clamps to y 0, and window y 500 gives x 500 * 1920 / 1000 = 960.
  ExpectNear(square.ToLogicalClamped({100, 500}), {960, 0});
}

TEST(Letterbox, TheTurnFollowsHowTheDeviceIsHeldAgainstTheScreensOrientation) {
  using D = DeviceOrientation;
  using S = ScreenOrientation;
  struct Case {
    D held;
    S screen;
    int turns;
  };
  // Swapping the held side and the screen's gives the opposite turn: portrait on landscape left is
  // 1, the reverse 3, together a full circle. Opposite orientations are 2 apart. Lying flat or
  // unknown says nothing about a side, so nothing is turned.
  const Case cases[] = {
      {D::LandscapeLeft, S::LandscapeLeft, 0},
      {D::Portrait, S::Portrait, 0},
      {D::Portrait, S::LandscapeLeft, 1},
      {D::LandscapeLeft, S::Portrait, 3},
      {D::LandscapeRight, S::LandscapeLeft, 2},
      {D::PortraitUpsideDown, S::Portrait, 2},
      {D::LandscapeLeft, S::PortraitUpsideDown, 1},
      {D::FaceUp, S::Portrait, 0},
      {D::Unknown, S::LandscapeLeft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.held) << " / " << ToString(c.screen));
    EXPECT_EQ(QuarterTurns(c.held, c.screen), c.turns);
  }
  struct Sides {
    D held;
    int w, h, wantW, wantH;
  };
  // The sides are swapped when their shape does not match how the device is held, and kept when it
  // does. Lying face down keeps them as they are.
  const Sides sides[] = {
      {D::Portrait, 1280, 720, 720, 1280},      {D::Portrait, 720, 1280, 720, 1280},
      {D::LandscapeLeft, 720, 1280, 1280, 720}, {D::LandscapeRight, 1280, 720, 1280, 720},
      {D::FaceDown, 720, 1280, 720, 1280},
  };
  for (const Sides& c : sides) {
    // SidesFor changes its arguments in place, so it works on copies of the constant case.
    int w = c.w, h = c.h;
    SidesFor(c.held, w, h);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
  }
}

}  // namespace
}  // namespace plat::sdl
