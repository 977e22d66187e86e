#pragma once
// The maths entry of a cabinet: the very draw its reel machine makes at the press, and the
// settlement's payout, bet x multiplier. Each spin also books its table row as a feature, so the
// maths report prints how often every row came. A machine with more to its spin (a bonus played
// out at once) gives its own spin function, built on PlayReels.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CabinetDraw.h"
#include "core/SpinLedger.h"
#include "plat/random.h"

namespace cabinet {

// What the developer's test panel forced on a spin, as the spin journal names it.
struct Forced {
  bool win = false;
  WinType tier = WinType::Win;
  bool bonus = false;
  bool freeGames = false;
  // "" for none, "win:<win type>", "bonus" (only where the table has a bonus row), "free" (only
  // where the table has free games); false for any
  // other text, which leaves `forced` unforced.
  static bool Parse(std::string_view text, const OutcomeTable& table, Forced& forced);
};

// The test outcome applied to a draw as the reel machine applies it: a win tier replaces the
// draw (a drawn bonus with it), its fill drawing from `source`; otherwise a forced bonus writes
// the bonus line.
void ApplyForced(const OutcomeTable& table, Outcome& outcome, const Forced& forced,
                 const std::array<int, 3>& bigWinThresholds, plat::RandomSource& source);
// The symbol the table's bonus row puts on the line (-1 for a table without one).
int BonusSymbol(const OutcomeTable& table);

// One paid spin at `bet` on the reels: the stake, the payout of the draw and its row; `drawn` is
// the draw as settled.
SpinOutcome PlayReels(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results, const Forced& forced,
                      Outcome& drawn);
// One paid spin at `bet`: PlayReels alone.
SpinOutcome PlaySpin(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results, const Forced& forced = {});
using MachineSpin = SpinOutcome (*)(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results,
                                    const Forced& forced);
// The feature name of a table row ("row 3 x25"; "loss" for none).
std::string RowName(const OutcomeTable& table, int category);
void RegisterCabinetMaths(int machine, std::string name, std::vector<uint64_t> bets, OutcomeTable (*table)(),
                          MachineSpin spin = &PlaySpin);

}  // namespace cabinet
