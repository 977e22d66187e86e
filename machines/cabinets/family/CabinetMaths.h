#pragma once
// The maths entry of a cabinet: the very draw its reel machine makes at the press, and the
// settlement's payout, bet x multiplier. Each spin also books its table row as a feature, so the
// maths report prints how often every row came.
#include <cstdint>
#include <string>
#include <vector>

#include "CabinetDraw.h"
#include "core/SpinLedger.h"
#include "plat/random.h"

namespace cabinet {

// One paid spin at `bet`: the stake and the payout of the draw.
SpinOutcome PlaySpin(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results);
// The feature name of a table row ("row 3 x25"; "loss" for none).
std::string RowName(const OutcomeTable& table, int category);
void RegisterCabinetMaths(int machine, std::string name, std::vector<uint64_t> bets, OutcomeTable (*table)());

}  // namespace cabinet
