#pragma once
// A machine's information buttons (UIButton::arrInfoButton) wired in their order.
#include <span>
#include <vector>

#include "engine/UIButton.h"
#include "plat/event.h"
#include "plat/object.h"

// Binds actions[k] to the click of information button k, for the buttons `buttons` has. Fewer
// buttons than actions is logged as an error naming `owner` (its type and object); the buttons
// there are still work. Returns the buttons bound, one a place up to the shorter of the two lists
// (null where a place holds no button).
std::vector<plat::Button*> WireInfoButtons(UIButton& buttons, const plat::Component& owner,
                                           std::span<const plat::Action> actions);
