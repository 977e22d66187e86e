#pragma once
// Counts the object's text from a to b, shown as Util::ShortFormatNumber with the currency form
// and the minimum-length check, within `length` characters.
#include <cstdint>

#include "core/Util.h"
#include "core/tween/Tween.h"

class Util::TweenText : public TweenT<uint64_t> {
 public:
  TweenText(uint64_t a, uint64_t b, int len, float duration, EasingFunction easing);
  void Init() override {}
  void draw() override;

  int length;
};
