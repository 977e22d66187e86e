#pragma once
// A machine's information buttons (UIButton::arrInfoButton) wired in their order.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/ui/UIButton.h"
#include "plat/event.h"
#include "plat/object.h"

// Binds actions[k] to the click of information button k, for the buttons `buttons` has. Fewer
// buttons than actions is logged as an error naming `owner` (its type and object); the buttons
// there are still work. Returns the buttons bound, one a place up to the shorter of the two lists
// (null where a place holds no button).
std::vector<plat::Button*> WireInfoButtons(UIButton& buttons, const plat::Component& owner,
                                           std::span<const plat::Action> actions);

// Buttons drawn greyed while their press would do nothing now. Only a button greyed here is given
// back, so one that a machine's own spin states turned off stays off.
class GreyedButtons {
 public:
  explicit GreyedButtons(size_t count) : greyed_(count, false) {}
  // Greys place k's button while `refused`; once not refused, gives it back if it was greyed here
  // and `giveBack` lets it come back now.
  void Show(plat::Button* button, size_t k, bool refused, bool giveBack = true);
  size_t size() const { return greyed_.size(); }

 private:
  std::vector<bool> greyed_;
};
