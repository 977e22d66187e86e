// Every machine the game offers, played by itself through the same checks (every_machine.h).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "every_machine.h"
#include "game_registry.h"
#include "support/TestMachine.h"

namespace {

void RegisterWithTestMachine(plat::Registries& registries) {
  RegisterGame(registries);
  test_machine::RegisterTestMachine(registries);
}

class EveryMachineTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryMachineTest, PlaysLeavesAndComesBackWithoutLosingAChip) {
  const std::vector<std::string> failures = every_machine::Check(&RegisterWithTestMachine, {.machine = GetParam()});
  for (const std::string& failure : failures) ADD_FAILURE() << "machine " << GetParam() << ": " << failure;
}

INSTANTIATE_TEST_SUITE_P(Machines, EveryMachineTest, ::testing::ValuesIn(every_machine::Machines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
