// A player enters S004 from the lobby and joins, plays one to three lines by hand and in auto play
// (a held spin button), watches the live pay table, swipes the full pay table in and puts it away,
// cashes out and finds the balance saved after a restart; the log stays clean.
#include <gtest/gtest.h>

#include <string>

#include "S004.h"
#include "S004ReelMachine.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"

namespace {

class S004GameTest : public EnteredMachineTest<S004> {
 protected:
  S004GameTest() : EnteredMachineTest({.machine = s004::kNumber, .seed = 4, .lines = 1, .chips = 50'000'000}) {}

  static std::string PathOf(plat::Button* button) { return plat::testing::GameDriver::PathOf(&button->gameObject()); }
  bool Click(plat::Button* button) { return d().click(PathOf(button)).invoked; }
  plat::Button* Info(int k) { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  plat::Button* Spin(int k) { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  bool Idle() {
    return d().waitUntil([&] { return player.Idle() && info().IsStartSpin && !machine->Busy(); }, 60.0f);
  }
};

TEST_F(S004GameTest, APlayerJoinsPlaysByHandAndInAutoPlaySwipesThePayTableAndCashesOut) {
  std::string why;
  S004ReelMachine* reels = machine->reelMachine.get();
  EXPECT_TRUE(info().IsReadyPlay);
  EXPECT_EQ(info().RealPaylines, 1);
  // Lines: up to three and no further; the bet up once and down again.
  ASSERT_TRUE(Click(Info(7)));
  ASSERT_TRUE(Click(Info(7)));
  Click(Info(7));
  EXPECT_EQ(info().RealPaylines, 3);
  EXPECT_FALSE(Info(3)->interactable);
  ASSERT_TRUE(Click(Info(4)));
  EXPECT_EQ(info().BetIndex, 1);
  ASSERT_TRUE(Click(Info(3)));
  EXPECT_EQ(info().BetIndex, 0);
  EXPECT_EQ(info().TotalBet, 3u * s004::kBets[0]);

  // Spins by hand until one shows a winning line; each spin's chips add up.
  bool shown = false;
  for (int k = 0; k < 30 && !shown; ++k) {
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->chipsAfter,
              spin->chipsBefore - spin->outcome.stake + spin->outcome.won + spin->outcome.levelUpBonus);
    EXPECT_EQ(reels->livePayTable.Entries().empty(), false);
    shown = !reels->GetReelSetInfo()->winLineList.empty();
  }
  EXPECT_TRUE(shown);

  // A held spin button turns auto play on; three spins, then the auto button ends it.
  ASSERT_TRUE(Idle());
  const int64_t spins = ledger().SpinCount();
  d().hold(PathOf(Spin(UIButton::kSpin)), 1.1f);
  EXPECT_TRUE(info().IsAutoPlay);
  ASSERT_TRUE(d().waitUntil([&] { return ledger().SpinCount() >= spins + 3; }, 90.0f));
  ASSERT_TRUE(Click(Spin(UIButton::kAuto)));
  EXPECT_FALSE(info().IsAutoPlay);
  ASSERT_TRUE(Idle());
  d().seconds(3.0f);
  ASSERT_TRUE(Idle());

  // A swipe down slides the full pay table in; its button puts it away.
  ASSERT_TRUE(d().drag(plat::Vec2{960, 800}, plat::Vec2{960, 300}));
  d().seconds(0.7f);
  EXPECT_TRUE(machine->is_paytable);
  ASSERT_TRUE(Click(machine->paytable_hide_btn.get()));
  d().seconds(0.7f);
  EXPECT_FALSE(machine->is_move);
  // A short sideways drag does nothing.
  ASSERT_TRUE(d().drag(plat::Vec2{700, 500}, plat::Vec2{1100, 500}));
  d().seconds(0.7f);
  EXPECT_FALSE(machine->is_move);

  // Cash out with the back key; the balance is kept and saved.
  ASSERT_NO_FATAL_FAILURE(LeaveAndRestartHolding(me().Chip));
  const auto& log = d().log();
  EXPECT_EQ(log.errors(), 0) << log.dump();
  EXPECT_EQ(log.warnings(), 0) << log.dump();
}

}  // namespace
