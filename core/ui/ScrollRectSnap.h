#pragma once
// A paged scroll view: its content holds a row of equally wide pages. After a drag, or on a press
// of the previous and next buttons, it glides to a page; a short flick turns one page.
//
// The glide is an exponential approach (each frame covers snapSpeed x frame time of the remaining
// way) and ends once the position is within a small distance of the page, or can no longer move
// closer; it then rests exactly on the page.
#include <vector>

#include "plat/object.h"
#include "plat/ui.h"

class ScrollRectSnap : public plat::ScrollRect {
 public:
  // Below this (in normalised units) a glide counts as arrived.
  static constexpr float kArriveDistance = 1e-4f;

  std::vector<float> points;  // normalised position of each page
  int screens = 1;
  float snapSpeed = 10;
  float inertiaCutoffMagnitude = 500;
  float stepSize = 1;
  plat::Ref<plat::ScrollRect> scroll;
  bool LerpH = false;
  float targetH = 0;
  bool snapInH = true;
  bool LerpV = false;
  float targetV = 0;
  bool snapInV = true;
  bool dragInit = true;
  int dragStartNearest = 0;
  bool wrapAround = false;
  float stepSizeTolerance = 0.99f;

  // num pages at 0, 1/(num-1), ..., 1; then glides to the first page.
  void SetScreens(int num);
  void SnapToFirst();
  void SnapToNext();
  void SnapToPrevious();
  // The page being glided to.
  int CurrentScreen() const;
  // Index of the element nearest to f (the first on a tie); -1 for an empty array.
  static int FindNearest(float f, const std::vector<float>& array);

  void OnDrag(plat::PointerEventData& data) override;
  void OnEndDrag(plat::PointerEventData& data) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // One frame of a glide on an axis; false once it has arrived.
  bool Glide(int axis, float target);
};
