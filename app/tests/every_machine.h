#pragma once
// The checks every machine passes, whatever its family: entered from the lobby through the pager,
// 200 spins on a fixed seed with its overlays collected and its offers declined, each back to idle
// in bounded time with the chips conserved; left, restarted and entered again with the balance
// saved; left in the middle of a spin and of a count-up without losing a chip; no error logged.
// A machine is under these checks as soon as its catalogue entry is unlocked.
#include <string>
#include <vector>

#include "plat/template.h"

namespace every_machine {

struct Plan {
  int machine = 900;
  uint32_t seed = 20261218;
  int spins = 200;
};

// The machines the checks cover: the test machine and every unlocked entry of the shipped catalogue.
std::vector<int> Machines();

// Runs every check on one machine; each failure is one line naming the step.
std::vector<std::string> Check(void (*registerGame)(plat::Registries&), const Plan& plan);

}  // namespace every_machine
