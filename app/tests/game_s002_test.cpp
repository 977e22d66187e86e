// A player enters S002 from the lobby, waits out its opening, spins, plays free games twice:
// declines the double-up offer after the first series and takes the card game after the second,
// and comes back after a restart to the balance saved, with the lobby upright.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "feature_game_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/device.h"
#include "plat/object.h"
#include "S002.h"

namespace {

class S002GameTest : public FeatureGameTest<S002> {
 protected:
  S002GameTest() : FeatureGameTest(s002::kNumber, 2) {}
  plat::testing::GameDriver& driver() { return player.driver(); }
};

TEST_F(S002GameTest, FreeGamesEndInTheOfferDeclinedOnceAndTakenToTheCardGameOnce) {
  std::string why;
  for (int i = 0; i < 3; ++i) {
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
  }

  // The bonus request: five free games; the player declines the offer.
  machine->bouns = true;
  auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_EQ(spin->outcome.features.count(std::string(StackedReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());

  // Again, and this time the free-game total is taken to the card game.
  machine->bouns = true;
  const uint64_t before = me().Chip;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  DoubleUpJoin* offer = nullptr;
  ASSERT_TRUE(driver().waitUntil(
      [&] {
        offer = plat::FindObjectOfType<DoubleUpJoin>();
        return offer && offer->IsOfferOpen();
      },
      400.0f))
      << "no offer after the free games";
  const uint64_t total = info().FreeGamesTotalPayout;
  EXPECT_EQ(offer->winCoin, total);
  EXPECT_EQ(me().Chip, before - info().TotalBet + total) << "the free wins are in the chips before the offer";
  offer->arr_btn[0]->onClick.Invoke();
  GUIManager* gui = GUIManager::Instance();
  DoubleUp* game = nullptr;
  ASSERT_TRUE(driver().waitUntil(
      [&] {
        game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
        return game && game->IsPlaying();
      },
      10.0f));
  ASSERT_GT(total, 0u) << "the bonus series pays";
  EXPECT_EQ(me().Chip, before - info().TotalBet) << "the total is the card game's stake";
  // One guess, then whatever it gave is collected.
  ASSERT_TRUE(driver().waitUntil([&] { return game->is_check || !game->IsPlaying(); }, 20.0f));
  if (game->IsPlaying()) game->OnClickBlack();
  ASSERT_TRUE(driver().waitUntil(
      [&] {
        if (game->IsResultPending()) game->OnClickCollect();
        return player.Idle();
      },
      120.0f))
      << "S002 did not play on after the card game";
  // The card game leaves through a loading screen, which hides a moment after S002 plays on.
  driver().seconds(0.5f);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());
  ASSERT_TRUE(player.Spin(why)) << why;

  LeaveAndComeBack();
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  const auto& log = driver().log();
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

}  // namespace
