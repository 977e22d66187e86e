#pragma once
// What the back-key rule needs to know of the screens, and what it may do to them. The GUI
// manager implements it (a component that also derives from this interface); the application
// manager finds it in the scene when the back key goes down.
#include <string_view>

class IBackKeyScreens {
 public:
  virtual ~IBackKeyScreens() = default;
  // A popup or overlay is showing (the GUI manager's IsPopup).
  virtual bool BackKeyBlocked() = 0;
  // The lobby is showing (IsLobby).
  virtual bool BackKeyInLobby() = 0;
  // A machine is open (IsInGame).
  virtual bool BackKeyInMachine() = 0;
  // Opens the popup of that resource name without calling its Init (CreatePopup).
  virtual void BackKeyOpenPopup(std::string_view name) = 0;
  // Runs the open machine controller's own leaving rule (OnClickCashOutButton).
  virtual void BackKeyCashOut() = 0;
};
