#pragma once
// The prize popup of the lobby's daily bonus wheel: counts the prize up over 5 s and then waits
// for the player. Its skip button shows the whole amount and, 1.5 s later, sets the animator flag
// "IsSkip", whose closing clip calls End; End runs the callback once. It never pays: the wheel
// has booked the prize before it opens this popup.
#include <cstdint>
#include <string>

#include "engine/ui/UIWin.h"

class UIWheelBonusWin : public UIWin {
 public:
  static constexpr float kCountSeconds = 5.0f;
  static constexpr float kSkipFlagDelay = 1.5f;

  // Stores the prize and starts the count (the music is not paused for a counting sound).
  void ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len) override;
  // Sets the trigger "IsShow".
  void Show();
  // The skip button: ends the count with the whole amount; "IsSkip" follows 1.5 s later.
  void Skip();
  // Run by the closing clip: hides the skip button, stops the sound and runs the callback once.
  void End();

  PLAT_EVENTS(UIWheelBonusWin, PLAT_EV(End))

 protected:
  void Process() override;

 private:
  void ShowAmount(uint64_t amount);
  bool skipped_ = false;
};
