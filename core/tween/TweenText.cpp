/*
 * Shows a number counting between two values, recomputed from progress at every draw.
 */
#include "core/tween/TweenText.h"

#include "plat/ui.h"

Util::TweenText::TweenText(uint64_t a, uint64_t b, int len, float duration, EasingFunction easing)
    : TweenT<uint64_t>(duration, easing), length(len) {
  _start = a;
  _end = b;
}

void Util::TweenText::draw() {
  const float f = ease(0.0f, 1.0f, delay0_1);
  // Weights both ends instead of subtracting, since an unsigned difference would wrap when
  // counting down: 100 to 40 at half way gives 50 + 20 = 70.
  const float v = (1.0f - f) * static_cast<float>(_start) + f * static_cast<float>(_end);
  _current = Util::ToUInt64(v);
  if (auto* text = gameObject().GetComponent<plat::Text>())
    text->text = Util::ShortFormatNumber(_current, length, true, false, true);
}
