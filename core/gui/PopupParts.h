#pragma once
// Pieces every popup template is made of: a framed window with a title, and its close button.
#include <string>

#include "plat/builder.h"
#include "plat/ui.h"

namespace gui {

inline constexpr plat::Vec2 kPopupSize{1400, 900};

// The popup's root (a window frame of `size` with `title` on top); the caller adds its popup
// component to the returned object.
plat::GameObject* PopupWindow(plat::Builder& b, std::string name, std::string title, plat::Vec2 size = kPopupSize);
// A close button in the window's top-right corner, named "btn_close".
plat::Button* PopupCloseButton(plat::Builder& b, plat::GameObject* window);

}  // namespace gui
