#pragma once
// Machine 000: five reels of three rows and thirty fixed lines over a uniform random window. The
// press takes the stake, adds it to experience and saves; the reels then spin over freshly drawn
// strips and, once they stand, every line of three or more alike from the first reel pays the bet
// per line. A level gained at the press opens the level-up overlay after the result.
//
// S000 is the controller on the template's root; its reel machine, reels, symbols and win panel
// are the classes of S000ReelMachine.h and S000Views.h. Machine 014 derives from all of them.
#include <cstdint>
#include <vector>

#include "SpecialSlot.h"
#include "engine/ui/InfoButtons.h"
#include "plat/object.h"
#include "S000Number.h"

class S000ReelMachine;
class S000UIInformation;

class S000 : public SpecialSlot {
 public:
  static constexpr int kPayLines = 30;
  static constexpr float kWinCountSeconds = 1.0f;
  // Bets per line; no bet waits for a level.
  static const std::vector<uint64_t> kBets;

  plat::Ref<S000ReelMachine> reelMachine;
  plat::Ref<S000UIInformation> uIInformation;  // may be absent

  S000();
  void OnClickSpinButton() override;
  void OnClickLobbyButton() override;
  void OnClickCashOutButton() override;
  // The engine's step: the bet wraps at both ends, with its step sounds.
  void ChangeBetIndex(bool up) override { Slot::ChangeBetIndex(up); }
  // The draw reads none of the test panel's switches: no tier is forced.
  bool ProducesTestWin(WinType) const override { return false; }

 protected:
  void LateUpdate() override;
  ReelMachine* Reels() const override;
  // The symbols are the reel machine's pictures, all normal.
  void AddSymbols() override;
  void BindReels(SlotInfo& info) override;
  void SetUp(SlotInfo& info) override;
  // Wires every button of the bar (clicks only).
  void WireButtons() override;
  // Ready, not spinning: the guard of leaving.
  static bool CanLeave();

 private:
  // Greys LOBBY while it cannot leave (a spin runs, a level-up waits) and BET UP and BET DOWN
  // while their guard is shut, and gives back only what it greyed.
  void ShowLiveControls();
  GreyedButtons greyed_{8};
  // The machine's steps of the spin press.
  class Round;
};
