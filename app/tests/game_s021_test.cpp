// A player enters S021 from the lobby, spins, wins, plays the free games and the box bonus that
// the choice screen deals, levels up and comes back after a restart to the balance saved.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "game_registry.h"
#include "game_driver.h"
#include "machine_player.h"
#include "S021.h"
#include "plat/random.h"

namespace {

class S021GameTest : public ::testing::Test {
 protected:
  S021GameTest() : player(&RegisterGame, {.machine = s021::kCatalogue, .seed = 11, .chips = 5'000'000}) {}
  ~S021GameTest() override { plat::ResultRandom::SetSource(previous); }

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    machine = dynamic_cast<S021*>(player.machine());
    ASSERT_NE(machine, nullptr);
    reels = dynamic_cast<S021ReelMachine*>(machine->reelMachine.get());
    ASSERT_NE(reels, nullptr);
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& info() { return *DataManager::Instance()->slotInfo; }
  const SpinOutcome& LastSpin() {
    const SpinLedger& ledger = DataManager::Instance()->spinLedger;
    return *ledger.Spin(ledger.SpinCount() - 1);
  }

  // A spin with the cheat panel's free games; `choice` is the draw the choice screen takes
  // (below 5: the box bonus). Played until the machine is idle again.
  void PlayFeature(int choice) {
    machine->is_free_cheat = true;
    std::string why;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->AnswerPath().empty(); }, 30.0f)) << "no choice screen";
    previous = &plat::ResultRandom::Source();
    results.PushInt(choice);
    plat::ResultRandom::SetSource(&results);
    ASSERT_TRUE(player.driver().waitUntil(
        [&] {
          player.AnswerOnce();
          return player.Idle();
        },
        400.0f))
        << "the feature did not end";
  }

  machine_play::MachinePlayer player;
  S021* machine = nullptr;
  S021ReelMachine* reels = nullptr;
  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 5};
  plat::RandomSource* previous = nullptr;
};

TEST_F(S021GameTest, SpinsFreeGamesBoxBonusAndALevelUpAreAllPaidAndSaved) {
  std::string why;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player.Spin(why)) << why;

  // Free games: ten spins pressed by the machine, the total credited, the trigger window shown.
  uint64_t before = me().Chip;
  const uint64_t stake = info().TotalBet;
  PlayFeature(7);
  const SpinOutcome& free = LastSpin();
  EXPECT_EQ(free.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(info().FreeGamesCount, 0);
  EXPECT_EQ(me().Chip, before - stake + free.won);
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(reels->VisibleCell(reel, row)->Index, reels->free_win_ReelStript(row, reel));

  // The box bonus: at least the first two picks pay.
  before = me().Chip;
  PlayFeature(2);
  const SpinOutcome& box = LastSpin();
  ASSERT_EQ(box.features.count(std::string(VideoReelMachine::kBoxBonus)), 1u);
  EXPECT_GE(box.wonBy.at(std::string(VideoReelMachine::kBoxBonus)), 2 * stake);
  EXPECT_EQ(me().Chip, before - stake + box.won);
  EXPECT_FALSE(info().IsRemainBonusGames) << "the press sound and the offers come back";

  // A level-up: the experience one short of the next level.
  const int level = me().Level;
  me().Exp = me().MaxExp - 1;
  before = me().Chip;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_GT(me().Level, level);
  EXPECT_GT(LastSpin().levelUpBonus, 0u);
  EXPECT_EQ(me().Chip, before - stake + LastSpin().won + LastSpin().levelUpBonus);

  const uint64_t chips = me().Chip;
  ASSERT_TRUE(player.Leave(why)) << why;
  plat::ResultRandom::SetSource(previous);
  player.Restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips) << "saved";
  EXPECT_EQ(DataManager::Instance()->myInfo->Level, me().Level);
  const auto& log = player.driver().log();
  EXPECT_EQ(log.errors(), log.count(plat::LogLevel::Error, "no popup template 'Prefab/Newbie_Popup'")) << log.dump();
}

}  // namespace
