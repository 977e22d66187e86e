// A player enters the demonstration machine S001 from the lobby, watches its jackpot count up,
// spins and sees the winning lines, opens the free view where a free machine stops on the same
// window twice, finds the lobby button dead while reels turn, and goes back to the lobby with the
// chips and the stored record as they were.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/paylines/PayLineMesh.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/ui/UISingleJackpot.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "S001.h"

namespace {

constexpr const char* kMachinePath = "**/S001";

class S001GameTest : public EnteredMachineTest<S001> {
 protected:
  S001GameTest() : EnteredMachineTest({.machine = s001::kNumber, .seed = 1, .chips = 2'000'000}) {}

  plat::testing::GameDriver& driver() { return d(); }
  static std::string At(const std::string& below) { return std::string(kMachinePath) + "/" + below; }
  bool Spinning() const { return DataManager::Instance()->slotInfo->IsStartSpin; }
  bool WaitStill() {
    return driver().waitUntil([&] { return !Spinning(); }, 20.0f) && (driver().frames(2), true);
  }
  IntGrid Window(const ReelMachine& m) const {
    IntGrid out(m.reelRows, m.reelCols);
    for (int reel = 0; reel < m.reelCols; ++reel)
      for (int row = 0; row < m.reelRows; ++row) out(row, reel) = m.VisibleCell(reel, row)->Index;
    return out;
  }
};

TEST_F(S001GameTest, APlayerSpinsBothViewsAndLeavesWithNothingMoved) {
  MyInfo& me = *DataManager::Instance()->myInfo;
  const uint64_t chips = me.Chip;
  const uint64_t oldChip = me.OldChip;
  const uint64_t exp = me.Exp;
  const plat::PrefsMap stored = driver().prefs().saved();

  // The jackpot counts up to its start.
  UISingleJackpot* jackpot = machine->ui_jackpot.get();
  ASSERT_TRUE(driver().waitUntil([&] { return !jackpot->isShow; }, 5.0f));
  EXPECT_EQ(driver().text(At("normal_game_obj/Jackpot/jackpot_text")), "1,234,567,890");

  // Spins until one lights a line; the jackpot rises one step per spin.
  bool lit = false;
  int spins = 0;
  for (; spins < 40 && !lit; ++spins) {
    driver().click(At("normal_game_obj/UIButton/btn_spin"));
    ASSERT_TRUE(Spinning());
    // The lobby button is dead while the reels turn.
    driver().click(At("normal_game_obj/btn_lobby"));
    EXPECT_TRUE(GUIManager::Instance()->IsInGame());
    ASSERT_TRUE(WaitStill());
    lit = !machine->reelMachine->GetReelSetInfo()->winLineList.empty();
  }
  ASSERT_TRUE(lit) << "no base spin of " << spins << " lit a line";
  EXPECT_EQ(machine->testjackpot, s001::kJackpotStart + static_cast<uint64_t>(spins) * s001::kJackpotStep);
  const int line = machine->reelMachine->GetReelSetInfo()->winLineList.front().Line;
  EXPECT_TRUE(machine->reelMachine->GetPayLinesPool()->GetPayLine(line)->gameObject().activeSelf());

  // The free view: the second machine stops on the same window twice.
  driver().click(At("normal_game_obj/UIButton/btn_free"));
  ASSERT_TRUE(driver().active(At("free_game_obj")));
  EXPECT_FALSE(driver().active(At("normal_game_obj")));
  driver().click(At("free_game_obj/btn_spin_2"));
  ASSERT_TRUE(Spinning());
  driver().click(At("free_game_obj/btn_back"));
  EXPECT_TRUE(driver().active(At("free_game_obj"))) << "the view stays while its reels turn";
  ASSERT_TRUE(WaitStill());
  const IntGrid first = Window(*machine->arr_free_reelMachine[1]);
  driver().click(At("free_game_obj/btn_spin_2"));
  ASSERT_TRUE(WaitStill());
  EXPECT_EQ(Window(*machine->arr_free_reelMachine[1]), first);
  driver().click(At("free_game_obj/btn_back"));
  EXPECT_TRUE(driver().active(At("normal_game_obj")));

  std::string why;
  ASSERT_TRUE(player.Leave(why)) << why;
  EXPECT_EQ(me.Chip, chips);
  EXPECT_EQ(me.OldChip, oldChip);
  EXPECT_EQ(me.Exp, exp);
  EXPECT_EQ(driver().prefs().saved(), stored);
  EXPECT_EQ(driver().log().count(plat::LogLevel::Error), 0) << "no error in the log";
}

}  // namespace
