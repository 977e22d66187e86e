#pragma once
// Where a component's rect stands in another object's space (a machine's root: the screen,
// centred), for the checks that look at what is drawn beside what.
#include <algorithm>

#include "plat/math.h"
#include "plat/object.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace slot_test {

inline plat::Rect RectIn(const plat::Transform& t, const plat::Transform& space) {
  const plat::Rect r = t.rect();
  const plat::Vec3 a = space.InverseTransformPoint(t.TransformPoint({r.xMin(), r.yMin(), 0}));
  const plat::Vec3 z = space.InverseTransformPoint(t.TransformPoint({r.xMax(), r.yMax(), 0}));
  return plat::Rect::MinMaxRect(std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y));
}

inline plat::Rect RectIn(const plat::Component& c, const plat::Transform& space) {
  return RectIn(c.transform(), space);
}

// Where the object's rect is drawn on the screen (through its canvas, or the main camera), as
// bounds: for what is drawn over what across canvases.
inline plat::Rect ScreenRect(const plat::GameObject& go) {
  const plat::Transform& t = go.transform();
  const plat::Rect r = t.rect();
  const plat::Vec2 a = plat::WorldToScreenPoint(go, t.TransformPoint({r.xMin(), r.yMin(), 0}));
  const plat::Vec2 z = plat::WorldToScreenPoint(go, t.TransformPoint({r.xMax(), r.yMax(), 0}));
  return plat::Rect::MinMaxRect(std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y));
}

}  // namespace slot_test
