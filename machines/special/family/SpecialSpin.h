#pragma once
// The spin press of the special-rule machines that stake chips: the checks before a spin, the
// stake leaving the balance at the press, the reels starting, the jackpot taking its share and
// the response following in the same click. The machine supplies its press sound and how the
// stake is booked (a paid spin, or a stake added to the spin that won a bonus).
#include <functional>

#include "core/MyInfo.h"
#include "plat/event.h"

class ReelMachine;
class Slot;

namespace special {

struct SpinPress {
  Slot& slot;
  ReelMachine& reels;
  // The machine whose kept jackpot the feed goes back into (engine/machine/KeptJackpot.h); -1 none.
  int keptJackpot = -1;
};

// The round's press (Slot::PlayRound) with the special machines' rules: every press is paid (a
// bonus game too, booked as `booking` says), so a balance short of the total bet opens the
// no-credit popup with the press sound unless auto play pressed; otherwise, when a spin may
// start: the press sound (not under auto play), the buttons to Start, InitSpin, "se_reelstart",
// the machine locked, the stake taken and shown on the credits meter, the payout cleared, the
// reels' Spin, the jackpot feed (kept, where the machine keeps its jackpot) and the slot's
// OnSpinResponseSuccess. Nothing happens while the machine is not ready or a popup is open.
void PressSpin(const SpinPress& press, const plat::Action& pressSound,
               const std::function<MyInfo::StakeBooking()>& booking);

}  // namespace special
