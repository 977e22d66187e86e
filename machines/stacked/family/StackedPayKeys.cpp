/*
 * Builds each "<symbol>_<run>" key in turn and reports the first one the table lacks, so an empty
 * result means no gap; an empty symbol list or an inverted run range passes too.
 */
#include "StackedPayKeys.h"

#include <fmt/format.h>

namespace stacked {

std::string MissingPayKey(const std::string& resource, const std::map<std::string, int>& table,
                          std::span<const int> symbols, int shortestRun, int longestRun) {
  for (int symbol : symbols)
    for (int run = shortestRun; run <= longestRun; ++run) {
      const std::string key = fmt::format("{}_{}", symbol, run);
      if (!table.contains(key))
        return fmt::format("{} has no pay for key {} (fields 'SI' {}, 'WL' {}), which a line can reach", resource, key,
                           symbol, run);
    }
  return {};
}

}  // namespace stacked
