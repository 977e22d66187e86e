// Every machine the game offers, played by itself through the same checks (every_machine.h).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "every_machine.h"
#include "engine/machine/MachineMaths.h"
#include "game_fixture.h"
#include "machine_player.h"
#include "support/TestMachine.h"
#include "support/TestMachineMaths.h"
#include "plat/time.h"

namespace {

using game_test::RegisterWithTestMachine;

class EveryMachineTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryMachineTest, PlaysLeavesAndComesBackWithoutLosingAChip) {
  const std::vector<std::string> failures = every_machine::Check(&RegisterWithTestMachine, {.machine = GetParam()});
  for (const std::string& failure : failures) ADD_FAILURE() << "machine " << GetParam() << ": " << failure;
}

// The checks themselves: a test machine planted with a fault fails them, naming the spin.
TEST(EveryMachineChecks, CatchAMachineThatLosesAChipOrLogsAnError) {
  struct Case {
    const char* name;
    int64_t test_machine::Faults::*knob;
    int64_t spin;
    const char* expected;
  };
  const Case cases[] = {
      {"a chip lost on spin 5", &test_machine::Faults::loseChipOnSpin, 5, "spin 5: chips"},
      {"an error logged on spin 7", &test_machine::Faults::logErrorOnSpin, 7, "error logged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_machine::PlantedFaults() = {};
    test_machine::PlantedFaults().*c.knob = c.spin;
    const std::vector<std::string> failures = every_machine::Check(&RegisterWithTestMachine, {.spins = 20});
    test_machine::PlantedFaults() = {};
    bool named = false;
    for (const std::string& f : failures) named = named || f.find(c.expected) != std::string::npos;
    EXPECT_TRUE(named) << (failures.empty() ? std::string("no failure") : failures.front());
  }
}

// A machine whose entry says it is busy keeps the player waiting, though its spin button is enabled.
int gBusyUntilFrame = 0;
void RegisterWithBusyTestMachine(plat::Registries& registries) {
  RegisterWithTestMachine(registries);
  MachineMathsEntry entry = *MachineMathsRegistry::Find(test_machine::kNumber);
  entry.busy = [](const Slot&) { return plat::Time::frameCount() < gBusyUntilFrame; };
  MachineMathsRegistry::Register(std::move(entry));
}

TEST(EveryMachineChecks, TheMachinePlayerWaitsWhileTheMachineIsBusy) {
  std::string why;
  int plain = 0;
  {
    machine_play::MachinePlayer player(&RegisterWithTestMachine, {.machine = test_machine::kNumber});
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    plain = spin->frames;
  }
  machine_play::MachinePlayer player(&RegisterWithBusyTestMachine, {.machine = test_machine::kNumber});
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  // Busy from here, through the press, until 120 frames past the plain spin's idle.
  gBusyUntilFrame = plat::Time::frameCount() + plain + 130;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_GE(spin->frames, plain + 120);
  gBusyUntilFrame = 0;  // the entry stays registered until the next boot replaces it: busy no more
}

INSTANTIATE_TEST_SUITE_P(Machines, EveryMachineTest, ::testing::ValuesIn(every_machine::Machines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
