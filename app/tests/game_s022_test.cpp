// A player enters S022 from the lobby, spins the 243 ways, plays the hold-and-respin game to its
// pick and total through the test panel, leaves, and comes back after a restart to the balance
// saved; the pay lines follow the machine entered, S021 and S022 one after the other; and the
// set-up simulator holds the first spin back by its own frames and no more.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "S021.h"
#include "S022.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/paytable/PayTable.h"
#include "game_registry.h"
#include "machine_player.h"
#include "support/TestBudget.h"
#include "video_game_fixture.h"

namespace {

class S022GameTest : public VideoGameTest<S022, S022ReelMachine> {
 protected:
  S022GameTest() : VideoGameTest(s022::kNumber, 5'000'000) {}
};

TEST_F(S022GameTest, SpinsTheWaysPlaysTheHoldGameThroughItsPickAndKeepsTheBalance) {
  std::string why;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(player.Spin(why)) << why;
  EXPECT_EQ(PayTable::payLines->rows(), s022::kWays);

  // The hold game, played to its end; a full grid's pick and the total's skip answered.
  const uint64_t before = me().Chip;
  const uint64_t stake = info().TotalBet;
  machine->is_free_cheat = true;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  ASSERT_TRUE(player.driver().waitUntil([&] { return info().IsRemainFreeGames; }, 10.0f));
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return !info().IsRemainFreeGames && player.Idle();
      },
      400.0f))
      << "the hold game did not end";
  const SpinOutcome& hold = LastSpin();
  EXPECT_EQ(hold.features.count(std::string(VideoReelMachine::kFreeGames)), 1u);
  EXPECT_EQ(hold.won, info().FreeGamesTotalPayout);
  EXPECT_EQ(me().Chip, before - stake + hold.won);
  EXPECT_TRUE(reels->gameObject().activeSelf());
  EXPECT_FALSE(machine->freeReelMachine->gameObject().activeSelf());
  ASSERT_TRUE(player.Spin(why)) << why;

  const uint64_t chips = me().Chip;
  ASSERT_TRUE(player.Leave(why)) << why;
  plat::ResultRandom::SetSource(previous);
  player.Restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips) << "saved";
  const auto& log = player.driver().log();
  EXPECT_EQ(log.errors(), log.count(plat::LogLevel::Error, "no popup template 'Prefab/Newbie_Popup'")) << log.dump();
}

// In one run: S021 entered after S022 plays its 25 lines, and S022 after S021 and after itself its
// 243 ways, with nothing logged about pay lines.
TEST_F(S022GameTest, ThePayLinesFollowTheMachineEntered) {
  std::string why;
  ASSERT_TRUE(player.Spin(why)) << why;
  ASSERT_TRUE(player.Leave(why)) << why;
  const std::pair<int, int> visits[] = {
      {s021::kNumber, 25}, {s022::kNumber, s022::kWays}, {s022::kNumber, s022::kWays}, {s021::kNumber, 25}};
  for (const auto& [number, lines] : visits) {
    GUIManager* gui = GUIManager::Instance();
    gui->CreateSlot(number);
    ASSERT_TRUE(player.driver().waitUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    // Both drop their symbols in: not ready until the set-up has run and the intro ended.
    ASSERT_TRUE(player.driver().waitUntil([&] { return !info().IsReadyPlay; }, 5.0f));
    ASSERT_TRUE(player.driver().waitUntil([&] { return info().IsReadyPlay && info().IsStartSpin; }, 15.0f));
    ASSERT_NE(PayTable::payLines, nullptr);
    EXPECT_EQ(PayTable::payLines->rows(), lines) << "machine " << number;
    EXPECT_EQ(info().PayLines, lines) << "machine " << number;
    gui->CurrentSlot()->OnClickSpinButton();
    ASSERT_TRUE(player.driver().waitUntil([&] { return player.Idle(); }, 30.0f)) << "machine " << number;
    gui->DestroySlot();
    ASSERT_TRUE(player.driver().waitUntil([&] { return gui->IsLobby(); }, 10.0f));
  }
  const auto& log = player.driver().log();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "pay-line"), 0) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "PayTable"), 0) << log.dump();
}

// Frames from the press of PLAY until S022 takes its first spin, its set-up simulator on or off.
int FramesToFirstSpin(bool simulator) {
  machine_play::MachinePlayer player(&RegisterGame,
                                     {.machine = s022::kNumber, .seed = 5, .setUpSimulators = simulator});
  std::string why;
  if (!player.Start(why) || !player.PressPlay(why)) {
    ADD_FAILURE() << why;
    return -1;
  }
  int frames = 0;
  while (!(player.machine() && player.Idle()) && frames < 60 * 60) {
    player.driver().frames(1);
    ++frames;
  }
  return frames;
}

TEST(S022SetUpGameTest, TheSimulatorHoldsTheFirstSpinBackByItsOwnFramesAlone) {
  if (test_budget::kSanitized) GTEST_SKIP() << "100,000 spins of the simulator: the Release run plays them";
  const int off = FramesToFirstSpin(false);
  const int on = FramesToFirstSpin(true);
  // Its first spins are played in the frame the machine is set up, the intro starts in the frame
  // of its last.
  const int simulatorFrames =
      (s022::kSetUpSimulatorSpins + S022::kSimulatorSpinsPerFrame - 1) / S022::kSimulatorSpinsPerFrame - 1;
  EXPECT_NEAR(on - off, simulatorFrames, 2) << "PLAY to the first spin: " << off << " frames off, " << on << " on";
  std::cout << "PLAY to the first spin: " << off / 60.0 << " s without the simulator, " << on / 60.0 << " s with it\n";
}

// A hold game pressed on the strips the simulator left, cut off by a quit in the middle of its
// spins, is settled on the next start to the chips the game played through leaves: the journal
// holds the strips and the stream as the press found them.
TEST(S022SetUpGameTest, AHoldGameCutOffAfterTheSimulatorIsSettledToThePlayedThroughChips) {
  if (test_budget::kSanitized) GTEST_SKIP() << "100,000 spins of the simulator: the Release run plays them";
  const machine_play::PlayerOptions options{
      .machine = s022::kNumber, .seed = 9, .developer = true, .setUpSimulators = true};
  std::string why;
  uint64_t expected = 0;
  {
    machine_play::MachinePlayer player(&RegisterGame, options);
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    player.machine()->FreeCheat();
    const std::optional<machine_play::SpinReport> whole = player.Spin(why);
    ASSERT_TRUE(whole) << why;
    ASSERT_EQ(whole->outcome.features.count(VideoReelMachine::kFreeGames), 1u);
    ASSERT_GT(whole->outcome.won, 0u);
    expected = whole->chipsAfter;
  }
  machine_play::MachinePlayer player(&RegisterGame, options);
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  player.machine()->FreeCheat();
  ASSERT_TRUE(player.PressSpin(why)) << why;
  for (int f = 0; f < 600; ++f) {
    player.driver().frames(1);
    player.AnswerOnce();
  }
  ASSERT_TRUE(DataManager::Player()->OpenSpin()) << "the game ended before the cut";
  player.Restart();
  EXPECT_EQ(DataManager::Player()->Chip, expected);
}

}  // namespace
