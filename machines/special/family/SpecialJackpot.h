#pragma once
// The jackpot feed of the special-rule machines: every stake adds a tenth of the total bet to the
// pool. The tenth is taken in single precision (the total bet as a float times 0.1f) and then
// added to the double pool, so the pool moves by the same steps as the game has always shown.
#include <cstdint>

namespace special {

inline void FeedJackpot(double& pool, uint64_t totalBet) {
  pool += static_cast<double>(static_cast<float>(totalBet) * 0.1f);
}

}  // namespace special
