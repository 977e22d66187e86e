#pragma once
// Widget helpers for template and scene builders. Each makes a child object of `parent` with
// its widget wired, inside the builder's suspension (no hooks run until the build closes).
//
// The rect gives the placement in the parent: r.x, r.y is the local position of the widget's
// centre (its pivot), r.width x r.height its size.
//
//   Button* spin = ui::button(b, bar, "btn_spin", {700, -420, 220, 120}, "SPIN");
//   spin->onClick.AddListener(Bind(this, &Slot::OnClickSpinButton));
//
// Widgets made without a sprite get a placeholder sprite carrying their label, so every screen
// can be read and played before any art exists.
#include <span>
#include <string>
#include <string_view>

#include "plat/builder.h"
#include "plat/ui.h"

namespace plat {
class Animator;
}

namespace plat::ui {

Image* image(Builder& b, GameObject* parent, std::string name, Rect r, const Sprite* sprite,
             Color colour = Color::white());
Text* text(Builder& b, GameObject* parent, std::string name, Rect r, std::string s, int size = 32,
           Text::Align align = Text::Align::Center);
// The same, but taking no raycasts: art and labels a touch passes through to what lies below.
// Template builders use these for everything that is only shown.
Image* quietImage(Builder& b, GameObject* parent, std::string name, Rect r, const Sprite* sprite,
                  Color colour = Color::white());
Text* quietText(Builder& b, GameObject* parent, std::string name, Rect r, std::string s, int size = 32,
                Text::Align align = Text::Align::Center);
// A machine's meters: per row, a value text named `name` holding `value` with its caption above
// it ("<name>_label"), both taking no raycasts, centred on x. The style places and sizes them.
struct Meter {
  std::string_view name;
  std::string_view caption;
  std::string_view value;
  float x;
  float width;
  int size;  // the value's font size
};
struct MeterStyle {
  float captionY;
  float captionHeight;
  int captionSize;
  float valueY;
  float valueHeight;
};
void meters(Builder& b, GameObject* parent, std::span<const Meter> rows, const MeterStyle& style);
// An Animator on `go` running the animation library's controller `controller` (a missing one is
// logged by the library and leaves the animator without a controller).
Animator* animator(Builder& b, GameObject* go, std::string_view controller);
// An Image (the sprite, or a placeholder labelled `label`) and a Button targeting it.
Button* button(Builder& b, GameObject* parent, std::string name, Rect r, std::string label,
               const Sprite* sprite = nullptr);
// A background Image and a Toggle, with a child "Checkmark" image as its graphic.
Toggle* toggle(Builder& b, GameObject* parent, std::string name, Rect r, bool isOn = false,
               ToggleGroup* group = nullptr);
// A background Image and an InputField, with children "Placeholder" and "Text" (its texts).
InputField* input(Builder& b, GameObject* parent, std::string name, Rect r, std::string placeholder = {},
                  int characterLimit = 0);
// A translucent Image that takes drags, a ScrollRect, a child "Viewport" of the same rect and
// under it "Content" of contentSize with its top-left corner at the viewport's.
ScrollRect* scroll(Builder& b, GameObject* parent, std::string name, Rect r, Vec2 contentSize, bool horizontal = true,
                   bool vertical = true);

}  // namespace plat::ui
