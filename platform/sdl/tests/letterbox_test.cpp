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
    Vec2 mouse;                   // window pixel
    std::optional<Vec2> logical;  // where it lands; nullopt in a bar
    Vec2 clamped;
  };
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
    ASSERT_EQ(at.has_value(), c.logical.has_value());
    if (at) ExpectNear(*at, *c.logical);
    ExpectNear(b.ToLogicalClamped(c.mouse), c.clamped);
    // Every canvas point comes back from its window pixel.
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<float>(c.lw), static_cast<float>(c.lh)}, Vec2{123.5f, 77.25f}}) {
      const std::optional<Vec2> back = b.ToLogical(b.ToWindow(p));
      ASSERT_TRUE(back);
      ExpectNear(*back, p);
    }
  }
}

}  // namespace
}  // namespace plat::sdl
