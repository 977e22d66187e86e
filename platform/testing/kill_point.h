#pragma once
// Runs code in a child process that is killed (SIGKILL) just before a given step of
// WriteFileAtomic, as a crash or power cut at that moment would stop the game.
#include <functional>
#include <string_view>
#include <vector>

namespace plat::testing {

// The steps of WriteFileAtomic, in order.
const std::vector<std::string_view>& AtomicWriteSteps();

// Forks; the child runs `work` with the kill armed for `step` and exits. True when the child was
// killed at the step (false: it finished, or failed otherwise).
bool KilledAt(std::string_view step, const std::function<void()>& work);

}  // namespace plat::testing
