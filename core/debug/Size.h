#pragma once
// A width and a height.
struct Size {
  int width = 0;
  int height = 0;
  constexpr Size() = default;
  constexpr Size(int w, int h) : width(w), height(h) {}
  bool operator==(const Size&) const = default;
};
