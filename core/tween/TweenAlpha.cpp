/*
 * Fades the alpha of one colour holder and starts matching fades on the object's children. Init
 * reads the full colour, settles the starting alpha and adds the child tweens; draw then changes
 * only the alpha in that stored colour and writes it all back. Both search the components in the
 * same order, which must stay in step so the colour returns to where it was read.
 */
#include "core/tween/TweenAlpha.h"

#include <memory>
#include <vector>

#include "core/tween/Tweener.h"
#include "plat/render.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace {

// The material colour of a renderer whose material has "_Color"; nullptr otherwise.
plat::Color* MaterialColour(plat::Renderer& r) {
  if (!r.material || !r.material->HasProperty("_Color")) return nullptr;
  return &r.material->color;
}

}  // namespace

TweenAlpha::TweenAlpha(float a, float b, float duration, EasingFunction easing) : TweenT<float>(duration, easing) {
  _start = a;
  _end = b;
}

TweenAlpha::TweenAlpha(float a, float duration, EasingFunction easing) : TweenT<float>(duration, easing) {
  _start = kFromCurrent;
  _end = a;
}

void TweenAlpha::Init() {
  plat::GameObject& go = gameObject();
  if (auto* sprite = go.GetComponent<plat::SpriteRenderer>()) {
    _cColor = sprite->color;
  } else if (auto* renderer = go.GetComponent<plat::Renderer>()) {
    if (const plat::Color* c = MaterialColour(*renderer)) _cColor = *c;
  } else if (auto* light = go.GetComponent<plat::Light>()) {
    _cColor = light->color;
  } else if (auto* image = go.GetComponent<plat::Image>()) {
    _cColor = image->color;
  }

  // Remembered before the next line replaces the marker, since the children must also be told to
  // start from their own alpha rather than from this object's.
  const bool fromCurrent = _start == kFromCurrent;
  if (fromCurrent) _start = _cColor.a;
  const std::vector<plat::Transform*> children = transform().children();
  for (plat::Transform* child : children) {
    if (fromCurrent) {
      AddTween(&child->gameObject(), std::make_unique<TweenAlpha>(_end, _duration, &Tween::linear));
    } else {
      AddTween(&child->gameObject(), std::make_unique<TweenAlpha>(_start, _end, _duration, &Tween::linear));
    }
  }
}

void TweenAlpha::draw() {
  // Red, green and blue keep the values read at start, so changes other code makes to them during
  // the fade are overwritten.
  _cColor.a = ease(_start, _end, delay0_1);
  plat::GameObject& go = gameObject();
  if (auto* sprite = go.GetComponent<plat::SpriteRenderer>()) {
    sprite->color = _cColor;
  } else if (auto* renderer = go.GetComponent<plat::Renderer>()) {
    if (plat::Color* c = MaterialColour(*renderer)) *c = _cColor;
  } else if (auto* light = go.GetComponent<plat::Light>()) {
    light->color = _cColor;
  } else if (auto* image = go.GetComponent<plat::Image>()) {
    // The UI image the start colour came from fades with the rest.
    image->color = _cColor;
  }
}
