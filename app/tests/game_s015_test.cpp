// A player enters S015 from the lobby, spins, plays the intro and the five portrait free games to
// their result popup, picks through the bonus, collects a jackpot and a level-up that held the
// next spin, and comes back after a restart to the balance saved.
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
#include "S015.h"

namespace {

class S015GameTest : public FeatureGameTest<S015> {
 protected:
  S015GameTest() : FeatureGameTest(s015::kNumber, 15) {}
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

  PlayJackpot();

  // A level-up bonus found after a spin waits for its overlay, then is paid once.
  me().LevelUpBonusList.push_back(123'000);
  const uint64_t before = me().Chip;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_TRUE(me().LevelUpBonusList.empty());
  EXPECT_EQ(me().Chip, before - spin->outcome.stake + spin->outcome.won + 123'000);

  LeaveAndComeBack();
}

}  // namespace
