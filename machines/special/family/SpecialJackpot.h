#pragma once
// The jackpot of the special-rule machines: every stake adds a tenth of the total bet to the
// pool. The tenth is taken in single precision (the total bet as a float times 0.1f) and then
// added to the double pool, so the pool moves by the same steps as the game has always shown.
// A machine with a jackpot meter keeps its own jackpot for the run (engine/machine/KeptJackpot.h).
#include <cstdint>

#include "core/DataManager.h"
#include "plat/engine.h"
#include "plat/random.h"

namespace special {

inline void FeedJackpot(double& pool, uint64_t totalBet) {
  pool += static_cast<double>(static_cast<float>(totalBet) * 0.1f);
}

// Machine `machine`'s jackpot as it is first drawn, by the rule of the game's start-up: a base of
// 28,000 to 34,999 bets and a pool of 10,000 to 14,999 chips. Drawn from a stream of the run's
// seed of its own, so that neither the result stream nor the shared source moves: no spin and no
// picture depends on when a tile or a machine first asks for it.
inline DataManager::KeptJackpot DrawStartingJackpot(int machine) {
  constexpr uint64_t kJackpotStreams = 0x4a50'0000;
  const plat::Engine* engine = plat::Engine::currentOrNull();
  plat::Mt19937Source draw(
      plat::StreamSeed(engine ? engine->config().seed : 1, kJackpotStreams + static_cast<uint64_t>(machine)));
  const double base = draw.RangeInt(28'000, 35'000);
  const double pool = draw.RangeInt(10'000, 15'000);
  return {{base}, {pool}};
}

}  // namespace special
