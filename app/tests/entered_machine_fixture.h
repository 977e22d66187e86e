#pragma once
// A player in one machine, entered from the lobby through the machine player: the options say
// which machine, on which seed, with how many chips, and the registry which catalogue it plays
// (the game's own unless a test adds a machine); the fixture holds the player, its driver,
// the machine it entered and the records a test reads. Fixtures of a kind of machine add only
// their own parts (the reel machine, a scripted result stream) in Bind, which a test calls again
// after a restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinLedger.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"

template <class Machine, class TestBase = ::testing::Test>
class EnteredMachineTest : public TestBase {
 protected:
  explicit EnteredMachineTest(const machine_play::PlayerOptions& options,
                              machine_play::MachinePlayer::RegisterFn registerGame = &RegisterGame)
      : player(registerGame, options) {}

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    Bind();
  }
  // Finds the machine the player is in.
  virtual void Bind() {
    machine = dynamic_cast<Machine*>(player.machine());
    ASSERT_NE(machine, nullptr);
  }

  // Leaves the machine and starts the game again: the player holds `chips` once out and after
  // the restart (they were saved).
  void LeaveAndRestartHolding(uint64_t chips) {
    std::string why;
    ASSERT_TRUE(player.Leave(why)) << why;
    EXPECT_EQ(me().Chip, chips);
    player.Restart();
    EXPECT_EQ(me().Chip, chips) << "saved";
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& info() { return *DataManager::Instance()->slotInfo; }
  const SpinLedger& ledger() { return DataManager::Instance()->spinLedger; }
  const SpinOutcome& LastSpin() { return *ledger().Spin(ledger().SpinCount() - 1); }
  plat::testing::GameDriver& d() { return player.driver(); }

  machine_play::MachinePlayer player;
  Machine* machine = nullptr;
};
