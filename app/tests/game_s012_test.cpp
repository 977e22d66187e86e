// A player enters S012 from the lobby, spins, plays the free games on the portrait stack, picks
// through the bonus and collects a jackpot, and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/device.h"
#include "S012.h"

namespace {

class S012GameTest : public ::testing::Test {
 protected:
  S012GameTest() : player(&RegisterGame, {.machine = s012::kMachine, .seed = 12, .chips = 500'000'000}) {}

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    machine = dynamic_cast<S012*>(player.machine());
    ASSERT_NE(machine, nullptr);
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& info() { return *DataManager::Instance()->slotInfo; }
  const SpinOutcome& LastSpin() {
    const SpinLedger& ledger = DataManager::Instance()->spinLedger;
    return *ledger.Spin(ledger.SpinCount() - 1);
  }
  // One spin with a cheat armed, played to idle; the chips afterwards hold every credit booked.
  void PlayFeature(void (Slot::*cheat)(), std::string_view feature) {
    (machine->*cheat)();
    std::string why;
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->outcome.features.count(std::string(feature)), 1u) << feature;
    EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
  }

  machine_play::MachinePlayer player;
  S012* machine = nullptr;
};

TEST_F(S012GameTest, FreeGamesBonusAndJackpotAreAllPaidAndSaved) {
  std::string why;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player.Spin(why)) << why;

  PlayFeature(&Slot::FreeCheat, StackedReelMachine::kFreeGames);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(info().FreeGamesCount, 0);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());

  PlayFeature(&Slot::BonusCheat, StackedReelMachine::kBonus);
  EXPECT_FALSE(machine->reelMachine->bonusGame->gameObject().activeSelf());

  const uint64_t jackpot = info().GetTotalJackpot(0);
  PlayFeature(&Slot::JackpotCheat, StackedReelMachine::kJackpot);
  EXPECT_GE(LastSpin().won, jackpot);
  EXPECT_EQ(info().jackpotList[0], 0.0);

  const uint64_t shown = me().Chip;
  ASSERT_TRUE(player.Leave(why)) << why;
  player.Restart();
  EXPECT_EQ(me().Chip, shown);
  ASSERT_TRUE(player.Enter(why)) << why;
  ASSERT_TRUE(player.Spin(why)) << why;
}

}  // namespace
