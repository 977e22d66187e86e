// Widget helpers for builders.
#include "plat/ui_builder.h"

#include <cctype>

#include <fmt/format.h>

#include "plat/anim.h"

namespace plat::ui {

namespace {

// The rect's x and y become the position relative to the parent, and its width and height the
// size. A null parent is handled by Builder::child, which logs it and uses the root level.
GameObject* Place(Builder& b, GameObject* parent, std::string name, Rect r) {
  return b.child(parent, std::move(name), Vec3{r.x, r.y, 0}, Vec2{r.width, r.height});
}

// A sprite key segment from free text: letters and digits kept, anything else '_'.
std::string KeyPart(std::string_view s) {
  // The cast matters because isalnum is undefined for negative char values. In the default locale
  // "Play again!" gives "Play_again_", and a character of several UTF-8 bytes gives one '_' per
  // byte.
  std::string out;
  for (char c : s) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.empty() ? std::string("blank") : out;
}

// Fractions are cut off, so 99.8 by 40.2 gives "99x40".
std::string SizeKey(Rect r) { return fmt::format("{}x{}", static_cast<int>(r.width), static_cast<int>(r.height)); }

}  // namespace

// Returns null if the component could not be added, so callers test the result before using it.
Image* image(Builder& b, GameObject* parent, std::string name, Rect r, const Sprite* sprite, Color colour) {
  GameObject* go = Place(b, parent, std::move(name), r);
  Image* img = b.add<Image>(go);
  if (!img) return nullptr;
  img->sprite = sprite;
  img->color = colour;
  return img;
}

Text* text(Builder& b, GameObject* parent, std::string name, Rect r, std::string s, int size, Text::Align align) {
  GameObject* go = Place(b, parent, std::move(name), r);
  Text* t = b.add<Text>(go);
  if (!t) return nullptr;
  t->text = std::move(s);
  t->fontSize = size;
  t->alignment = align;
  return t;
}

// Like image(), but pointer rays ignore it, so a decoration does not block a control behind it.
Image* quietImage(Builder& b, GameObject* parent, std::string name, Rect r, const Sprite* sprite, Color colour) {
  Image* img = image(b, parent, std::move(name), r, sprite, colour);
  if (img) img->raycastTarget = false;
  return img;
}

Text* quietText(Builder& b, GameObject* parent, std::string name, Rect r, std::string s, int size, Text::Align align) {
  Text* t = text(b, parent, std::move(name), r, std::move(s), size, align);
  if (t) t->raycastTarget = false;
  return t;
}

// Each row becomes two texts with the row's x and width; their y and height come from the style,
// so all rows share the same two lines. A row named "gold" makes "gold_label" for the caption and
// "gold" for the value.
void meters(Builder& b, GameObject* parent, std::span<const Meter> rows, const MeterStyle& style) {
  for (const Meter& m : rows) {
    quietText(b, parent, fmt::format("{}_label", m.name), {m.x, style.captionY, m.width, style.captionHeight},
              std::string(m.caption), style.captionSize);
    quietText(b, parent, std::string(m.name), {m.x, style.valueY, m.width, style.valueHeight}, std::string(m.value),
              m.size);
  }
}

Animator* animator(Builder& b, GameObject* go, std::string_view controller) {
  Animator* ani = b.add<Animator>(go);
  if (ani) ani->controller = b.anims().findController(controller);
  return ani;
}

Button* button(Builder& b, GameObject* parent, std::string name, Rect r, std::string label, const Sprite* sprite) {
  if (!sprite) {
    // Size and label form the key, so equal buttons ask for the same sprite: 160 by 40 with "OK"
    // gives "ui/button_160x40_OK". Without a label the object name is used, which is why this
    // comes before `name` is moved away.
    const std::string key = fmt::format("ui/button_{}_{}", SizeKey(r), KeyPart(label.empty() ? name : label));
    sprite = b.sprite(key, {r.width, r.height}, std::nullopt, label);
  }
  Image* img = image(b, parent, std::move(name), r, sprite);
  if (!img) return nullptr;
  // The button sits on the image's own object, so the graphic it tints is also the area that takes
  // the clicks.
  Button* btn = b.add<Button>(&img->gameObject());
  if (btn) btn->targetGraphic = img;
  return btn;
}

Toggle* toggle(Builder& b, GameObject* parent, std::string name, Rect r, bool isOn, ToggleGroup* group) {
  const Sprite* bg =
      b.sprite(fmt::format("ui/toggle_{}", SizeKey(r)), {r.width, r.height}, Color{0.85f, 0.85f, 0.85f, 1});
  Image* img = image(b, parent, std::move(name), r, bg);
  if (!img) return nullptr;
  // The check mark covers 70% of the box each way: a 40 by 40 box gets one of 28 by 28.
  const Rect inner{0, 0, r.width * 0.7f, r.height * 0.7f};
  const Sprite* check = b.sprite(fmt::format("ui/toggle_check_{}", SizeKey(inner)), {inner.width, inner.height},
                                 Color{0.2f, 0.7f, 0.3f, 1});
  Image* mark = image(b, &img->gameObject(), "Checkmark", inner, check);
  Toggle* t = b.add<Toggle>(&img->gameObject());
  if (!t) return nullptr;
  t->targetGraphic = img;
  t->graphic = mark;
  // Sets the starting state without a change notification, and before the group is assigned.
  t->SetIsOnWithoutNotify(isOn);
  t->group = group;
  return t;
}

InputField* input(Builder& b, GameObject* parent, std::string name, Rect r, std::string placeholder,
                  int characterLimit) {
  const Sprite* bg = b.sprite(fmt::format("ui/input_{}", SizeKey(r)), {r.width, r.height}, Color{1, 1, 1, 1});
  Image* img = image(b, parent, std::move(name), r, bg);
  if (!img) return nullptr;
  // Takes 20 off the width and 10 off the height, so 200 by 50 leaves 180 by 40 with a font size
  // of 25. The field must be larger than those margins for any text area to remain.
  const Rect inner{0, 0, r.width - 20, r.height - 10};
  const int fontSize = static_cast<int>(r.height * 0.5f);
  // The hint and the typed text share the same rect, size and alignment, so one takes the other's
  // place without a jump.
  Text* hint = text(b, &img->gameObject(), "Placeholder", inner, std::move(placeholder), fontSize, Text::Align::Left);
  if (hint) hint->color = Color{0.5f, 0.5f, 0.5f, 1};
  Text* shown = text(b, &img->gameObject(), "Text", inner, {}, fontSize, Text::Align::Left);
  if (shown) shown->color = Color::black();
  // Added last, once the two texts it refers to exist.
  InputField* f = b.add<InputField>(&img->gameObject());
  if (!f) return nullptr;
  f->targetGraphic = img;
  f->textComponent = shown;
  f->placeholder = hint;
  f->characterLimit = characterLimit;
  return f;
}

ScrollRect* scroll(Builder& b, GameObject* parent, std::string name, Rect r, Vec2 contentSize, bool horizontal,
                   bool vertical) {
  // Drags need something the ray hits: a faint backdrop (a fully transparent one would let them through).
  Image* back = image(b, parent, std::move(name), r, nullptr, Color{0, 0, 0, 0.2f});
  if (!back) return nullptr;
  GameObject* root = &back->gameObject();
  GameObject* view = b.child(root, "Viewport", {}, {r.width, r.height});
  // Positions count from the viewport's centre with y upwards, so this is its top left corner:
  // (-150, 100) for a view of 300 by 200.
  GameObject* content = b.child(view, "Content", {-r.width * 0.5f, r.height * 0.5f, 0}, contentSize);
  // With the pivot at the top left, that corner of the content is what sits on the viewport's
  // corner, and larger content extends right and down.
  content->transform().pivot = {0, 1};
  // Goes on the object with the backdrop, which is what the drags hit.
  ScrollRect* s = b.add<ScrollRect>(root);
  if (!s) return nullptr;
  s->viewport = &view->transform();
  s->content = &content->transform();
  s->horizontal = horizontal;
  s->vertical = vertical;
  return s;
}

}  // namespace plat::ui
