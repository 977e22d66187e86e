#pragma once
// The logical canvas (the screen the game sees, origin bottom-left, y up) fitted into the window
// (pixels, origin top-left, y down) with one uniform scale, centred, with bars on the two sides
// that do not fill.
#include <optional>

#include "plat/math.h"

namespace plat::sdl {

struct Letterbox {
  int windowWidth = 1;
  int windowHeight = 1;
  int logicalWidth = 1;
  int logicalHeight = 1;
  float scale = 1;    // window pixels per logical pixel
  float offsetX = 0;  // window position of the canvas's left edge
  float offsetY = 0;  // window position of the canvas's top edge

  // Sizes below 1 count as 1.
  static Letterbox Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

  Vec2 ToWindow(Vec2 logical) const;
  // The logical point under a window pixel; nullopt in the bars.
  std::optional<Vec2> ToLogical(Vec2 window) const;
  // The same, clamped to the canvas (for pointer moves and releases that leave it).
  Vec2 ToLogicalClamped(Vec2 window) const;
  // The canvas area in window pixels.
  Rect canvasRect() const;
};

}  // namespace plat::sdl
