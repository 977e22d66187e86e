#pragma once
// A member's maths entry played as the maths report plays it: each block of 1,024 spins on a
// machine just entered, its result stream seeded for the block.
#include <cstdint>
#include <memory>

#include "engine/MachineMaths.h"
#include "plat/random.h"

namespace stacked_test {

struct MathsRun {
  int spins = 0;
  double stake = 0;
  double won = 0;
  int frees = 0;
  int bonuses = 0;
  double Rtp() const { return stake > 0 ? won / stake : 0; }
  double OneInFree() const { return frees > 0 ? static_cast<double>(spins) / frees : 0; }
  double OneInBonus() const { return bonuses > 0 ? static_cast<double>(spins) / bonuses : 0; }
};

inline MathsRun PlayAsTheReport(const MachineMathsEntry& entry, int spins, uint64_t seed = 1) {
  constexpr int kBlock = 1'024;
  MathsRun run;
  run.spins = spins;
  std::unique_ptr<MachineMaths> maths;
  plat::Mt19937Source results(static_cast<uint32_t>(seed));
  for (int i = 0; i < spins; ++i) {
    if (i % kBlock == 0) {
      results.Reseed(plat::StreamSeed(seed, static_cast<uint64_t>(i / kBlock)));
      maths = entry.create();
      maths->Enter(results);
    }
    const SpinOutcome o = maths->Spin(results, entry.defaultBet);
    run.stake += static_cast<double>(o.stake);
    run.won += static_cast<double>(o.won);
    run.frees += o.features.contains("free games");
    run.bonuses += o.features.contains("bonus");
  }
  return run;
}

}  // namespace stacked_test
