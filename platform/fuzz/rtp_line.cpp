// Any text as the maths report's JSON line: the reader refuses it or gives a report whose sums
// agree with one another (hits within spins, won_by summing to won, finite non-negative ratios).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtp.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<rtp::Report> r = rtp::ParseJsonLine(line, error);
  if (!r) {
    Check(!error.empty());
    return 0;
  }
  const rtp::Totals& t = r->totals;
  Check(t.hits <= t.spins);
  uint64_t sum = 0;
  for (const auto& [source, amount] : t.wonBy) Check(!__builtin_add_overflow(sum, amount, &sum));
  Check(sum == t.won);
  Check(r->machine >= 0 && r->bet >= 0);
  Check(std::isfinite(t.sumX) && t.sumX >= 0 && std::isfinite(t.sumX2) && t.sumX2 >= 0);
  Check(r->mode == "fast" || r->mode == "presented");
  if (!r->shard.empty()) {
    int index = 0, count = 0;
    Check(rtp::ParseShard(r->shard, index, count));
  }
  return 0;
}
