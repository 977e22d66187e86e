#pragma once
// Machine 005's medal bookkeeping as plain functions: the chips outside the cabinet (the balance)
// and the medals in its tray, each worth `bet` chips. The tray holds at most 50 medals; medals a
// win puts above that change back into chips when its count ends.
#include <cstdint>

namespace s005 {

struct Purse {
  uint64_t chips = 0;
  uint64_t tray = 0;  // medals
  bool operator==(const Purse&) const = default;
};

// What the player holds, in chips: the balance and the tray at `bet` a medal.
uint64_t Holdings(const Purse& p, uint64_t bet);
// Entering: the tray filled to 50 from the chips, or with as many whole medals as they buy. The
// tray's previous content is overwritten (a machine is entered with an empty tray).
Purse FillTray(uint64_t chips, uint64_t bet);
// Joining and the add-medal button: the tray topped up to 50 with whole medals the chips buy.
Purse TopUp(Purse p, uint64_t bet);
// The end of a payout count: medals above 50 back into chips.
Purse CapTray(Purse p, uint64_t bet);
// Cash Out and leaving the machine: the tray back into chips.
Purse CashOut(Purse p, uint64_t bet);
// What a payout count shows when `shown` medals have been counted into the tray: the medals
// ("Credits", at most 50) and the balance with the medals above 50 valued in chips.
Purse PayoutShown(uint64_t chipsBefore, uint64_t shown, uint64_t bet);
// MAX BET: the highest bet index the tray covers (3 medals, else what it holds, one medal when it
// is empty).
int MaxBetIndex(uint64_t tray);
// BET: one, two, three medals and round again.
int NextBetIndex(int betIndex);

}  // namespace s005
