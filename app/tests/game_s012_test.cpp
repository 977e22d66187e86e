// A player enters S012 from the lobby, spins, plays the free games on the portrait stack, picks
// through the bonus and collects a jackpot, and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "feature_game_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/device.h"
#include "S012.h"

namespace {

class S012GameTest : public FeatureGameTest<S012> {
 protected:
  S012GameTest() : FeatureGameTest(s012::kNumber, 12) {}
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

  PlayJackpot();

  LeaveAndComeBack();
}

}  // namespace
