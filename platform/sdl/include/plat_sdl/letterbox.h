#pragma once
// The logical canvas (the screen the game sees, origin bottom-left, y up) fitted into the window
// (pixels, origin top-left, y down) with one uniform scale, centred, with bars on the two sides
// that do not fill. The window stands for the device's screen as the player holds it: when the
// game's screen orientation is not the way the device is held, the canvas shows turned by quarter
// turns (as a phone shows a landscape game held upright) and fills the window along its long side.
#include <optional>

#include "plat/device.h"
#include "plat/input.h"
#include "plat/math.h"

namespace plat::sdl {

struct Letterbox {
  int windowWidth = 1;
  int windowHeight = 1;
  int logicalWidth = 1;
  int logicalHeight = 1;
  int turns = 0;      // quarter turns clockwise, as the player sees it, of the canvas in the window
  float scale = 1;    // window pixels per logical pixel
  float offsetX = 0;  // where the canvas's left edge is, before the turn (in the upright frame)
  float offsetY = 0;  // where the canvas's top edge is, before the turn

  // Sizes below 1 count as 1; turns are taken modulo 4.
  static Letterbox Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight, int turns = 0);

  Vec2 ToWindow(Vec2 logical) const;
  // The logical point under a window pixel; nullopt in the bars.
  std::optional<Vec2> ToLogical(Vec2 window) const;
  // The same, clamped to the canvas (for pointer moves and releases that leave it).
  Vec2 ToLogicalClamped(Vec2 window) const;
  // The canvas area in window pixels (after the turn).
  Rect canvasRect() const;
  // The window frame in which the canvas stands upright: the window itself, or with its sides
  // swapped after an odd number of turns.
  int uprightWidth() const { return turns % 2 ? windowHeight : windowWidth; }
  int uprightHeight() const { return turns % 2 ? windowWidth : windowHeight; }

 private:
  Vec2 FromUpright(Vec2 p) const;
  Vec2 ToUpright(Vec2 p) const;
};

// Quarter turns clockwise the picture of a screen in `screen` orientation shows at on a device
// held in `held`: 0 when they agree; 1 for a landscape-left screen on a device held upright, 3 for
// a portrait screen on a device held landscape-left. A device lying flat or of unknown posture
// shows the screen upright.
int QuarterTurns(DeviceOrientation held, ScreenOrientation screen);

// The window size for a device held in `held`, from a size given either way round: the long side
// across for the landscape postures, upright for the portrait ones, as given for the others.
void SidesFor(DeviceOrientation held, int& width, int& height);
// Whether the posture is one of the two portrait ones.
bool IsPortraitPosture(DeviceOrientation held);

}  // namespace plat::sdl
