#include "plat_sdl/letterbox.h"

#include <algorithm>

namespace plat::sdl {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
  Letterbox b;
  b.windowWidth = std::max(1, windowWidth);
  b.windowHeight = std::max(1, windowHeight);
  b.logicalWidth = std::max(1, logicalWidth);
  b.logicalHeight = std::max(1, logicalHeight);
  const float sx = static_cast<float>(b.windowWidth) / static_cast<float>(b.logicalWidth);
  const float sy = static_cast<float>(b.windowHeight) / static_cast<float>(b.logicalHeight);
  b.scale = std::min(sx, sy);
  b.offsetX = (static_cast<float>(b.windowWidth) - static_cast<float>(b.logicalWidth) * b.scale) * 0.5f;
  b.offsetY = (static_cast<float>(b.windowHeight) - static_cast<float>(b.logicalHeight) * b.scale) * 0.5f;
  return b;
}

Vec2 Letterbox::ToWindow(Vec2 logical) const {
  return {offsetX + logical.x * scale, offsetY + (static_cast<float>(logicalHeight) - logical.y) * scale};
}

std::optional<Vec2> Letterbox::ToLogical(Vec2 window) const {
  const Vec2 p = ToLogicalClamped(window);
  const Vec2 raw{(window.x - offsetX) / scale, static_cast<float>(logicalHeight) - (window.y - offsetY) / scale};
  // A hair of tolerance, so the canvas's own edges map back onto it despite rounding.
  constexpr float e = 0.01f;
  if (raw.x < -e || raw.y < -e || raw.x > static_cast<float>(logicalWidth) + e ||
      raw.y > static_cast<float>(logicalHeight) + e)
    return std::nullopt;
  return p;
}

Vec2 Letterbox::ToLogicalClamped(Vec2 window) const {
  const float x = (window.x - offsetX) / scale;
  const float y = static_cast<float>(logicalHeight) - (window.y - offsetY) / scale;
  return {std::clamp(x, 0.0f, static_cast<float>(logicalWidth)),
          std::clamp(y, 0.0f, static_cast<float>(logicalHeight))};
}

Rect Letterbox::canvasRect() const {
  return {offsetX, offsetY, static_cast<float>(logicalWidth) * scale, static_cast<float>(logicalHeight) * scale};
}

}  // namespace plat::sdl
