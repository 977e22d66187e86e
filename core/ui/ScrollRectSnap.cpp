/*
 * Turns a scroll view into pages by gliding its normalised position to one of the values in
 * points. SetScreens and the Snap methods only set a target and raise a flag; Update then moves
 * the view a little each frame until Glide reports arrival. A drag lowers the flags so that it
 * does not compete with a glide, and its end picks the page to glide to. Where scroll is empty,
 * the component works on itself as the scroll view.
 */
#include "core/ui/ScrollRectSnap.h"

#include <cmath>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/time.h"

void ScrollRectSnap::Start() {
  scroll = GetComponent<plat::ScrollRect>();
  if (plat::ScrollRect* s = scroll.get()) s->inertia = true;
  SetScreens(screens);
}

void ScrollRectSnap::SetScreens(int num) {
  if (num < 1) {
    plat::Log::Error(
        fmt::format("ScrollRectSnap.SetScreens():: '{}': {} pages; one page is used", gameObject().name, num));
    num = 1;
  }
  screens = num;
  // One page has no step between pages: every step lands on it.
  stepSize = num > 1 ? 1.0f / static_cast<float>(num - 1) : 1.0f;
  // Five pages give a step of 0.25 and points 0, 0.25, 0.5, 0.75 and 1; one page gives the single
  // point 0.
  points.assign(static_cast<size_t>(num), 0.0f);
  for (int i = 0; i < num; ++i) points[static_cast<size_t>(i)] = stepSize * static_cast<float>(i);
  targetH = 0;
  LerpH = true;
}

void ScrollRectSnap::SnapToFirst() {
  targetH = 0;
  LerpH = true;
}

void ScrollRectSnap::SnapToNext() {
  plat::ScrollRect* s = scroll.get() ? scroll.get() : this;
  float target = s->horizontalNormalizedPosition() + stepSize;
  // The step starts from the view's current position, not from the pending target. With five
  // pages, 0.5 leads to 0.75. From the last page the target is 1.25, above the limit 1 + 0.25 x
  // 0.99 = 1.2475, so it wraps or stays; from 0.99 it is 1.24, which still snaps to page 1.0.
  if (target > 1 + stepSize * stepSizeTolerance) {
    target = wrapAround ? 0.0f : 1.0f;
  } else {
    target = points[static_cast<size_t>(FindNearest(target, points))];
  }
  targetH = target;
  LerpH = true;
}

void ScrollRectSnap::SnapToPrevious() {
  plat::ScrollRect* s = scroll.get() ? scroll.get() : this;
  float target = s->horizontalNormalizedPosition() - stepSize;
  // The mirror of SnapToNext: from 0 with five pages the target is -0.25, below -0.2475, so it
  // wraps to the last page or stays on the first.
  if (target < -(stepSize * stepSizeTolerance)) {
    target = wrapAround ? 1.0f : 0.0f;
  } else {
    target = points[static_cast<size_t>(FindNearest(target, points))];
  }
  targetH = target;
  LerpH = true;
}

// Answers from the target, so it changes as soon as a glide is requested. Rounding absorbs float
// error: 0.5 with five pages gives page 2.
int ScrollRectSnap::CurrentScreen() const { return plat::Mathf::RoundToInt(targetH * static_cast<float>(screens - 1)); }

int ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    const float d = std::fabs(array[i] - f);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool ScrollRectSnap::Glide(int axis, float target) {
  plat::ScrollRect* s = scroll.get() ? scroll.get() : this;
  const float current = axis == 0 ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition();
  // At speed 10 a 0.02 s frame covers 0.2 of the remaining way. A frame of 0.1 s or longer is
  // clamped to 1 and lands on the target instead of overshooting.
  const float factor = plat::Mathf::Clamp01(snapSpeed * plat::Time::deltaTime());
  const float next = plat::Mathf::Lerp(current, target, factor);
  auto set = [&](float v) {
    if (axis == 0) {
      s->setHorizontalNormalizedPosition(v);
    } else {
      s->setVerticalNormalizedPosition(v);
    }
  };
  if (plat::Mathf::Approximately(next, target) || std::fabs(next - target) < kArriveDistance) {
    set(target);
    return false;
  }
  set(next);
  // The position is read back because the view may not take up a tiny change. A factor of 0, as
  // when time is frozen, also moves nothing but must not count as arrival, hence the test on
  // factor.
  const float moved = axis == 0 ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition();
  // So close that the view cannot move by so little: it has arrived.
  if (factor > 0 && moved == current) {
    set(target);
    return false;
  }
  return true;
}

void ScrollRectSnap::Update() {
  if (LerpH) LerpH = Glide(0, targetH);
  if (LerpV) LerpV = Glide(1, targetV);
}

void ScrollRectSnap::OnDrag(plat::PointerEventData& data) {
  plat::ScrollRect::OnDrag(data);
  // Only the first drag event of a gesture records the starting page; OnEndDrag arms this again
  // for the next one.
  if (dragInit) {
    const float position = horizontal ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    dragStartNearest = FindNearest(position, points);
    dragInit = false;
  }
  LerpH = false;
  LerpV = false;
}

void ScrollRectSnap::OnEndDrag(plat::PointerEventData& data) {
  plat::ScrollRect::OnEndDrag(data);
  plat::ScrollRect* s = scroll.get() ? scroll.get() : this;
  const float h = s->horizontalNormalizedPosition();
  int nearest = FindNearest(h, points);
  if (nearest >= 0) {
    const plat::Vec2 v = s->velocity;
    // A flick counts only if the nearest page is still the starting one; a drag that has already
    // passed halfway keeps its nearest page. Starting on page 2 with a velocity of -800 in x gives
    // page 3, and the clamp holds the result at the first or last page.
    if (nearest == dragStartNearest && v.sqrMagnitude() > inertiaCutoffMagnitude * inertiaCutoffMagnitude) {
      if (v.x < 0) {
        nearest = dragStartNearest + 1;
      } else if (v.x > 1) {
        nearest = dragStartNearest - 1;
      }
      nearest = plat::Mathf::Clamp(nearest, 0, static_cast<int>(points.size()) - 1);
    }
    const float page = points[static_cast<size_t>(nearest)];
    // A glide starts only strictly between the edges; at 0 or 1 the view is not pulled anywhere.
    if (s->horizontal && snapInH && h > 0 && h < 1) {
      targetH = page;
      LerpH = true;
    }
    const float vpos = s->verticalNormalizedPosition();
    if (s->vertical && snapInV && vpos > 0 && vpos < 1) {
      targetV = page;
      LerpV = true;
    }
  }
  dragInit = true;
}
