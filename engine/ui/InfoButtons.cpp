/*
 * Binds a machine's actions to its information buttons by position, and greys single buttons while
 * remembering, place by place, which ones it turned off itself.
 */
#include "engine/ui/InfoButtons.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/ui.h"

std::vector<plat::Button*> WireInfoButtons(UIButton& buttons, const plat::Component& owner,
                                           std::span<const plat::Action> actions) {
  if (buttons.arrInfoButton.size() < actions.size())
    plat::Log::Error(fmt::format("{}.WireButtons():: '{}' has {} information buttons, {} are wired",
                                 plat::TypeNameOf(owner), owner.gameObject().name, buttons.arrInfoButton.size(),
                                 actions.size()));
  // With 5 actions and 4 buttons the list has 4 places, and the fifth action is bound nowhere.
  std::vector<plat::Button*> bound(std::min(actions.size(), buttons.arrInfoButton.size()), nullptr);
  for (size_t k = 0; k < bound.size(); ++k)
    if (plat::Button* button = buttons.arrInfoButton[k].get()) {
      button->onClick.AddListener(actions[k]);
      bound[k] = button;
    }
  return bound;
}

void GreyedButtons::Show(plat::Button* button, size_t k, bool refused, bool giveBack) {
  if (!button || k >= greyed_.size()) return;
  // A button that is already off is left unmarked. While giveBack is false the mark is kept, so a
  // later call can still restore the button.
  if (refused && button->interactable) {
    button->interactable = false;
    greyed_[k] = true;
  } else if (!refused && greyed_[k] && giveBack) {
    button->interactable = true;
    greyed_[k] = false;
  }
}
