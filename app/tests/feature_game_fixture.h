#pragma once
// A player's machine entered from the lobby through the machine player, with the checks a
// feature test makes: one spin with a test-panel cheat armed, played to idle, whose chips hold
// every credit booked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/machine/Slot.h"
#include "entered_machine_fixture.h"

template <class Machine>
class FeatureGameTest : public EnteredMachineTest<Machine> {
 protected:
  using Entered = EnteredMachineTest<Machine>;
  using Entered::info;
  using Entered::LastSpin;
  using Entered::LeaveAndRestartHolding;
  using Entered::machine;
  using Entered::me;
  using Entered::player;

  FeatureGameTest(int number, uint32_t seed) : Entered({.machine = number, .seed = seed, .chips = 500'000'000}) {}

  void PlayFeature(void (Slot::*cheat)(), std::string_view feature) {
    (machine->*cheat)();
    std::string why;
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->outcome.features.count(std::string(feature)), 1u) << feature;
    EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
  }

  // The jackpot cheat's spin: it pays at least the total shown before and restarts the pool.
  void PlayJackpot() {
    const uint64_t jackpot = info().GetTotalJackpot(0);
    PlayFeature(&Slot::JackpotCheat, "jackpot");
    EXPECT_GE(LastSpin().won, jackpot);
    EXPECT_EQ(info().jackpotList[0], 0.0);
  }
  // Leaves, restarts the game and enters again: the balance is the one saved; a spin still plays.
  void LeaveAndComeBack() {
    ASSERT_NO_FATAL_FAILURE(LeaveAndRestartHolding(me().Chip));
    std::string why;
    ASSERT_TRUE(player.Enter(why)) << why;
    ASSERT_TRUE(player.Spin(why)) << why;
  }
};
