#pragma once
// A result popup for totals (free games, a bonus): counts the amount up over 5 s, or shows it at
// once on skip, and runs its callback when its closing clip raises End, once per showing (End
// takes the callback out before running it). The counting sound loops from ShowWin until End.
#include <cstdint>
#include <string>

#include "engine/ui/UIWin.h"
#include "plat/anim.h"

class UIResultWin : public UIWin {
 public:
  static constexpr float kCount = 5.0f;
  static constexpr float kSkipFlagDelay = 1.5f;
  // The panel closes only after a skip (no closing clip after the count by itself).
  bool closeOnlyBySkip = false;
  // The skip button is wired here at creation (false: the template wires it).
  bool wireSkip = true;
  // After a count that ends by itself, the total stands this long (SKIP greyed) before the
  // closing clip.
  float holdAfterCount = 0;

  void ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len) override;
  void Show();
  void Skip();
  void End();
  bool Showing() const { return showing_; }
  // Whether the total is counting up, and the figure the count shows now (the total once it has
  // ended), for a meter that counts beside it.
  bool Counting() const { return isStartNumberEffect && timer < duration; }
  uint64_t CountedWin() const;

  PLAT_EVENTS(UIResultWin, PLAT_EV(End))

 protected:
  void Awake() override;
  void Process() override;

 private:
  bool showing_ = false;
};
