// A player enters S010 from the lobby at its level, joins, forces free games from the test panel
// and watches the cabinet play and credit them with reel 1 held, returns to the base game and
// finds the balance saved after a restart; a quit in the middle of a series is settled on the
// next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CabinetReelMachine.h"
#include "S010.h"
#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/machine/MachineMaths.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/random.h"

namespace {

class S010GameTest : public EnteredMachineTest<S010> {
 protected:
  // The developer setting: the test panel's outcome of a spin cut off is honoured at its settling.
  S010GameTest() : EnteredMachineTest({.machine = s010::kNumber, .seed = 11, .chips = 50'000'000, .developer = true}) {}

  void Bind() override {
    EnteredMachineTest::Bind();
    if (HasFatalFailure()) return;
    reels = dynamic_cast<S010ReelMachine*>(machine->reelMachine.get());
    ASSERT_NE(reels, nullptr);
  }
  S010ReelMachine* reels = nullptr;
};

TEST_F(S010GameTest, ForcedFreeGamesArePlayedWithReelOneHeldCreditedAndSaved) {
  std::string why;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(player.Spin(why)) << why;
  const uint64_t before = me().Chip;
  const uint64_t bet = info().Bet;
  CheatManager::Instance()->OnClickFreeGameCheat();
  ASSERT_TRUE(player.PressSpin(why)) << why;
  const int games = info().FreeGamesCount;
  EXPECT_GE(games, 1);
  EXPECT_LE(games, 3);
  int played = 0;
  bool reelOneMoved = false;
  bool wasFreeWin = false;
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        if (info().IsRemainFreeGames && reels->GetReel(1)->isSpinning) reelOneMoved = true;
        const bool freeWin = reels->InState(CabinetReelMachine::States::FreeWin);
        if (freeWin && !wasFreeWin) {
          ++played;
          EXPECT_GE(info().WinTotalPayout, 3 * bet);
          EXPECT_EQ(reels->VisibleCell(1, 1)->Index, s010::kCrown);
        }
        wasFreeWin = freeWin;
        return played > 0 && !info().IsRemainFreeGames && player.Idle();
      },
      120.0f))
      << "the free games did not end";
  EXPECT_EQ(played, games);
  EXPECT_FALSE(reelOneMoved);
  const SpinOutcome& series = *ledger().Spin(ledger().SpinCount() - 1);
  EXPECT_EQ(series.features.count(s010::kFreeGames), 1u);
  EXPECT_EQ(me().Chip, before - series.stake + series.won);
  // Back in the base game.
  ASSERT_TRUE(player.Spin(why)) << why;
  const uint64_t chips = me().Chip;
  player.Restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips) << "saved";
}

TEST_F(S010GameTest, AQuitInTheMiddleOfASeriesIsSettledOnTheNextStart) {
  std::string why;
  CheatManager::Instance()->OnClickFreeGameCheat();
  ASSERT_TRUE(player.PressSpin(why)) << why;
  const uint64_t stake = info().TotalBet;
  const uint64_t before = me().Chip + stake;  // the press took the stake
  ASSERT_TRUE(player.driver().waitUntil([&] { return reels->InState(CabinetReelMachine::States::FreeWin); }, 30.0f));
  // The whole spin, replayed through the maths entry from the journal as the next start does.
  const SpinJournal journal = *me().OpenSpin();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s010::kNumber);
  ASSERT_NE(entry, nullptr);
  plat::Mt19937Source stream(0);
  ASSERT_TRUE(stream.SetState(journal.stream));
  std::unique_ptr<MachineMaths> maths = entry->create();
  ASSERT_TRUE(maths->Force(journal.forced));
  const SpinOutcome whole = maths->Spin(stream, journal.betIndex);
  EXPECT_GT(whole.won, journal.credited);  // games were left to play
  player.Restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, before - stake + whole.won);
  EXPECT_FALSE(DataManager::Instance()->myInfo->InterruptedSpin().has_value());
}

}  // namespace
