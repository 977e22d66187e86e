// A player enters S013 from the lobby at its level, spins until wilds are revealed after the stop,
// plays ten free games and a fish bonus, then cashes out with the machine's CASH OUT button: the
// credits count down, the lobby shows and a restart finds the balance saved, with a clean log.
#include <gtest/gtest.h>

#include <string>

#include "S013.h"
#include "core/GUIManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "plat/script.h"
#include "video_game_fixture.h"

namespace {

class S013GameTest : public VideoGameTest<S013, S013ReelMachine> {
 protected:
  S013GameTest() : VideoGameTest(s013::kNumber, 5'000'000) {}
};

TEST_F(S013GameTest, RevealsFreeGamesAFishBonusAndACashOutArePlayedAndSaved) {
  std::string why;
  bool revealed = false;
  for (int i = 0; i < 40 && !revealed; ++i) {
    ASSERT_TRUE(player.PressSpin(why)) << why;
    ASSERT_TRUE(player.driver().waitUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
    ASSERT_TRUE(player.driver().waitUntil([&] { return reels->IsStoppedAllReels(); }, 20.0f));
    if (reels->is_show_wild_symbol) {
      ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->wild_machine->ShownCells().empty(); }, 4.0f))
          << "the overlay reveals the wilds";
      revealed = true;
    }
    ASSERT_TRUE(player.driver().waitUntil(
        [&] {
          player.AnswerOnce();
          return player.Idle();
        },
        60.0f));
  }
  EXPECT_TRUE(revealed);

  uint64_t before = me().Chip;
  uint64_t stake = info().TotalBet;
  const SpinOutcome& free = PlayCheat(&Slot::is_free_cheat);
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(me().Chip, before - stake + free.won);

  before = me().Chip;
  stake = info().TotalBet;
  const SpinOutcome& fish = PlayCheat(&Slot::is_bonus_cheat);
  EXPECT_EQ(fish.features.count(std::string(s013::kFishBonus)), 1u);
  EXPECT_GE(fish.won, stake) << "the first two fish pay";
  EXPECT_EQ(me().Chip, before - stake + fish.won);
  EXPECT_TRUE(reels->fishBonus->pool->out.empty()) << "every fish back in the pool";

  const uint64_t chips = me().Chip;
  plat::Button* cashOut = machine->uiButton->arrInfoButton[8].get();
  ASSERT_NE(cashOut, nullptr);
  player.driver().click(plat::script::PathOf(cashOut->gameObject()));
  player.driver().seconds(1.2f);
  EXPECT_EQ(machine->uiNumber->textCredits->text, "0") << "the credits counted down";
  ASSERT_TRUE(player.driver().waitUntil([&] { return GUIManager::Existing()->IsLobby(); }, 3.0f));
  EXPECT_EQ(me().Chip, chips);
  ExpectSavedAfterRestart(chips);
}

}  // namespace
