/*
 * Fits a fixed logical canvas into a window at one scale, centred with bars, and converts points
 * both ways. Fit measures in an upright frame, the window before its quarter turns; FromUpright
 * and ToUpright carry points across that turn, and the other conversions go through them. Logical
 * y runs up and window y runs down, so both directions flip it. The free functions derive the turn
 * and the window sides from how a device is held.
 */
#include "plat_sdl/letterbox.h"

#include <algorithm>
#include <utility>

namespace plat::sdl {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight, int turns) {
  Letterbox b;
  b.windowWidth = std::max(1, windowWidth);
  b.windowHeight = std::max(1, windowHeight);
  b.logicalWidth = std::max(1, logicalWidth);
  b.logicalHeight = std::max(1, logicalHeight);
  // C++ keeps the dividend's sign, so -1 % 4 is -1; adding 4 and reducing again gives 3, within
  // the 0 to 3 the switches expect.
  b.turns = ((turns % 4) + 4) % 4;
  const float fw = static_cast<float>(b.uprightWidth()), fh = static_cast<float>(b.uprightHeight());
  const float sx = fw / static_cast<float>(b.logicalWidth);
  const float sy = fh / static_cast<float>(b.logicalHeight);
  // The smaller ratio keeps the whole canvas visible: a 1600x900 canvas in an 800x600 upright
  // frame gets min(0.5, 0.667) = 0.5, so it covers 800x450 with offsets 0 and 75.
  b.scale = std::min(sx, sy);
  b.offsetX = (fw - static_cast<float>(b.logicalWidth) * b.scale) * 0.5f;
  b.offsetY = (fh - static_cast<float>(b.logicalHeight) * b.scale) * 0.5f;
  return b;
}

// The upright frame turned clockwise into the window, and back.
Vec2 Letterbox::FromUpright(Vec2 p) const {
  const float fw = static_cast<float>(uprightWidth()), fh = static_cast<float>(uprightHeight());
  switch (turns) {
    case 1:
      return {fh - p.y, p.x};
    case 2:
      return {fw - p.x, fh - p.y};
    case 3:
      return {p.y, fw - p.x};
    default:
      return p;
  }
}

// Must stay the exact inverse of FromUpright: for turn 1, (fh - y, x) comes back as (x, fh - (fh -
// y)), which is (x, y).
Vec2 Letterbox::ToUpright(Vec2 p) const {
  const float fw = static_cast<float>(uprightWidth()), fh = static_cast<float>(uprightHeight());
  switch (turns) {
    case 1:
      return {p.y, fh - p.x};
    case 2:
      return {fw - p.x, fh - p.y};
    case 3:
      return {fw - p.y, p.x};
    default:
      return p;
  }
}

Vec2 Letterbox::ToWindow(Vec2 logical) const {
  return FromUpright({offsetX + logical.x * scale, offsetY + (static_cast<float>(logicalHeight) - logical.y) * scale});
}

std::optional<Vec2> Letterbox::ToLogical(Vec2 window) const {
  const Vec2 p = ToLogicalClamped(window);
  const Vec2 u = ToUpright(window);
  // The range test needs the unclamped position, since p is already inside the canvas even for a
  // point on the bars.
  const Vec2 raw{(u.x - offsetX) / scale, static_cast<float>(logicalHeight) - (u.y - offsetY) / scale};
  // A hair of tolerance, so the canvas's own edges map back onto it despite rounding.
  constexpr float e = 0.01f;
  if (raw.x < -e || raw.y < -e || raw.x > static_cast<float>(logicalWidth) + e ||
      raw.y > static_cast<float>(logicalHeight) + e)
    return std::nullopt;
  return p;
}

Vec2 Letterbox::ToLogicalClamped(Vec2 window) const {
  const Vec2 u = ToUpright(window);
  const float x = (u.x - offsetX) / scale;
  const float y = static_cast<float>(logicalHeight) - (u.y - offsetY) / scale;
  return {std::clamp(x, 0.0f, static_cast<float>(logicalWidth)),
          std::clamp(y, 0.0f, static_cast<float>(logicalHeight))};
}

// The y flip and the turns change which logical corner ends up left or top, so the two are sorted.
Rect Letterbox::canvasRect() const {
  const Vec2 a = ToWindow({0, 0});
  const Vec2 b = ToWindow({static_cast<float>(logicalWidth), static_cast<float>(logicalHeight)});
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

namespace {

// Quarter turns counter-clockwise from upright portrait; -1 for a posture with no turn.
int Angle(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::Portrait:
      return 0;
    case DeviceOrientation::LandscapeLeft:
      return 1;
    case DeviceOrientation::PortraitUpsideDown:
      return 2;
    case DeviceOrientation::LandscapeRight:
      return 3;
    default:
      return -1;
  }
}

int Angle(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait:
      return 0;
    case ScreenOrientation::LandscapeLeft:
      return 1;
    case ScreenOrientation::PortraitUpsideDown:
      return 2;
    case ScreenOrientation::LandscapeRight:
      return 3;
  }
  return 1;
}

}  // namespace

// A Portrait screen on a device held LandscapeLeft gives (0 - 1) % 4 = -1, which becomes 3 turns
// clockwise.
int QuarterTurns(DeviceOrientation held, ScreenOrientation screen) {
  const int device = Angle(held);
  if (device < 0) return 0;
  // A screen made for a device turned further counter-clockwise than it is held shows turned
  // clockwise by the difference.
  return ((Angle(screen) - device) % 4 + 4) % 4;
}

bool IsPortraitPosture(DeviceOrientation held) {
  return held == DeviceOrientation::Portrait || held == DeviceOrientation::PortraitUpsideDown;
}

// Swaps the sides in place when needed: 1080x1920 held LandscapeLeft becomes 1920x1080. A posture
// that is neither landscape nor portrait leaves them alone.
void SidesFor(DeviceOrientation held, int& width, int& height) {
  const bool landscape = held == DeviceOrientation::LandscapeLeft || held == DeviceOrientation::LandscapeRight;
  if (!landscape && !IsPortraitPosture(held)) return;
  const int longSide = std::max(width, height), shortSide = std::min(width, height);
  width = landscape ? longSide : shortSide;
  height = landscape ? shortSide : longSide;
}

}  // namespace plat::sdl
