// A player enters S015 from the lobby, spins, plays the intro and the five portrait free games to
// their result popup, picks through the bonus, collects a jackpot and a level-up that held the
// next spin, and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/device.h"
#include "S015.h"

namespace {

class S015GameTest : public ::testing::Test {
 protected:
  S015GameTest() : player(&RegisterGame, {.machine = s015::kMachine, .seed = 15, .chips = 500'000'000}) {}

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    machine = dynamic_cast<S015*>(player.machine());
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
  S015* machine = nullptr;
};

TEST_F(S015GameTest, LinesFreeGamesBonusJackpotAndALevelUpAreAllPaidAndSaved) {
  std::string why;
  uint64_t lines = 0;
  for (int i = 0; i < 20; ++i) {
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
    lines += spin->outcome.won;
  }
  EXPECT_GT(lines, 0u) << "twenty spins win some lines";

  PlayFeature(&Slot::FreeCheat, StackedReelMachine::kFreeGames);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(info().FreeGamesCount, 0);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());
  EXPECT_FALSE(machine->free_result_popup->Showing());

  PlayFeature(&Slot::BonusCheat, StackedReelMachine::kBonus);
  EXPECT_GE(LastSpin().won, 2 * info().TotalBet);

  const uint64_t jackpot = info().GetTotalJackpot(0);
  PlayFeature(&Slot::JackpotCheat, StackedReelMachine::kJackpot);
  EXPECT_GE(LastSpin().won, jackpot);
  EXPECT_EQ(info().jackpotList[0], 0.0);

  // A level-up bonus found after a spin waits for its overlay, then is paid once.
  me().LevelUpBonusList.push_back(123'000);
  const uint64_t before = me().Chip;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_TRUE(me().LevelUpBonusList.empty());
  EXPECT_EQ(me().Chip, before - spin->outcome.stake + spin->outcome.won + 123'000);

  const uint64_t shown = me().Chip;
  ASSERT_TRUE(player.Leave(why)) << why;
  player.Restart();
  EXPECT_EQ(me().Chip, shown);
  ASSERT_TRUE(player.Enter(why)) << why;
  ASSERT_TRUE(player.Spin(why)) << why;
}

}  // namespace
