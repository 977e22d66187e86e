#pragma once
// Base of every popup window. The GUI manager opens popups by resource name, one at a time; a
// popup closes itself through GUIManager::DestroyPopup, naming its follow-up in next_popup_name
// just before.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "plat/event.h"
#include "plat/object.h"

// Values an opener hands to a popup's Init; nullopt is "nothing" (as opposed to an empty array).
using PopupParams = std::optional<std::vector<std::any>>;

class CustomPopup : public plat::Component {
 public:
  // Resource name of the popup to open when this one closes; empty for none.
  std::string next_popup_name;

  virtual void Init(const PopupParams& val) = 0;
  // Stores `callback` as the GUI manager's one-shot hide callback.
  virtual void OnHidePopup(plat::Action callback);
  virtual void RunNextPopup() {}
  virtual void BackButton() {}
};
