/*
 * Builds the shared parts of popup templates; PopupCloseButton places its button from the size
 * that PopupWindow gave the root.
 */
#include "core/gui/PopupParts.h"

#include <fmt/format.h>

#include "plat/ui_builder.h"

namespace gui {

plat::GameObject* PopupWindow(plat::Builder& b, std::string name, std::string title, plat::Vec2 size) {
  plat::GameObject* root = b.root(name, size);
  plat::ui::image(
      b, root, "frame", {0, 0, size.x, size.y},
      b.sprite(fmt::format("popup/frame_{}x{}", size.x, size.y), size, plat::Color{0.12f, 0.16f, 0.3f, 1}, ""));
  plat::ui::text(b, root, "title", {0, size.y / 2 - 70, size.x - 300, 100}, std::move(title), 56);
  return root;
}

plat::Button* PopupCloseButton(plat::Builder& b, plat::GameObject* window) {
  // Offsets count from the window's centre: a 1400 by 900 window puts the button at (620, 370).
  const plat::Vec2 size = window->transform().sizeDelta;
  return plat::ui::button(b, window, "btn_close", {size.x / 2 - 80, size.y / 2 - 80, 110, 110}, "X");
}

}  // namespace gui
