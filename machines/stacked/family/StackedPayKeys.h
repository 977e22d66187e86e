#pragma once
// The pay-key check of a line pay table, for stacked machines that evaluate their windows with
// the list form of PayTable::CheckPayout: that form pays a line of wilds under the wild's own key
// ("20_5"), which the engine's checked load (symbols from 0 up) does not ask for.
#include <map>
#include <span>
#include <string>

namespace stacked {

// The first key "<symbol>_<run>", symbols in the given order and runs from shortestRun to
// longestRun, that `table` holds no pay for, as a fault naming `resource` and the key; "" when
// every one is paid.
std::string MissingPayKey(const std::string& resource, const std::map<std::string, int>& table,
                          std::span<const int> symbols, int shortestRun, int longestRun);

}  // namespace stacked
