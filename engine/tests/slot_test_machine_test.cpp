/*
 * Plays the test machine through its buttons and checks labels, chips, sounds and reels against
 * worked amounts. The fixture hands over a machine that is already set up, so a test scripts a
 * window and a win, presses a button and lets frames run until the reels stop. Chips change at the
 * press while the shown credits follow later, so the tests compare both me->Chip and me->OldChip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/reels/Symbol.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

class TestMachineTest : public MachineFixture {
 protected:
  TestMachineTest() : MachineFixture(1.0f / 60.0f) {}

  // Calls the click listeners directly, without a pointer event, so a refused spin is refused by
  // the machine's own handler.
  void Press(plat::Button* b) { b->onClick.Invoke(); }
  // True when no information button is locked; a single locked one makes it false.
  bool InfoOn() const {
    bool on = true;
    for (const auto& b : machine->uiButton->arrInfoButton) on = on && b->interactable;
    return on;
  }
};

TEST_F(TestMachineTest, SetUpShowsTheFirstBetAndTheChips) {
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(me->SlotIndex, test_machine::kNumber);
  EXPECT_TRUE(info->IsReadyPlay);
  // The total is the bet times the lines: 100 x 9 = 900.
  EXPECT_EQ(Text("Line"), "9");
  EXPECT_EQ(Text("Bet"), "100");
  EXPECT_EQ(Text("TotalBet"), "900");
  EXPECT_EQ(Text("Credits"), "1,000,000");
  // Init adds five normal symbols at 0 to 4, then the wild at 5 and the free-game symbol at 6, so
  // code 21 maps to 6.
  EXPECT_EQ(Slot::GetClientSymbolIndex(21), 6);
  EXPECT_TRUE(InfoOn());
  EXPECT_TRUE(SpinSet(UIButton::kSpin)->gameObject().activeSelf());
  EXPECT_FALSE(SpinSet(UIButton::kStop)->gameObject().activeSelf());
}

TEST_F(TestMachineTest, BetButtonsStepAndShowTheStake) {
  struct Step {
    int button;  // information button pressed
    const char* bet;
    const char* total;
    std::vector<std::string> sounds;
  };
  // 1 = bet down, 2 = bet up, 3 = max bet; 1,000,000 chips afford bet 100,000 on 9 lines.
  const std::vector<Step> steps{
      {2, "200", "1,800", {"se_button", "se_bet1"}},
      {2, "500", "4,500", {"se_button", "se_bet2"}},
      {1, "200", "1,800", {"se_button", "se_bet1"}},
      {1, "100", "900", {"se_button", "se_bet0"}},
      {1, "100,000", "900,000", {"se_button", "se_bet9"}},    // down at the first bet wraps to the limit
      {2, "200,000", "1,800,000", {"se_button", "se_bet9"}},  // up from 9 to 10
      {2, "100", "900", {"se_button", "se_bet0"}},            // up at the last bet wraps to the first
      {3, "100,000", "900,000", {"se_button"}},
      {3, "100,000", "900,000", {"se_button"}},  // already at the limit
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE(k);
    // Drops the sounds of the press before, so the list holds what this press alone started.
    resetSounds();
    Press(Info(steps[k].button));
    EXPECT_EQ(Text("Bet"), steps[k].bet);
    EXPECT_EQ(Text("TotalBet"), steps[k].total);
    EXPECT_EQ(playing(), steps[k].sounds);
  }
}

TEST_F(TestMachineTest, ASpinTakesTheStakeAndCountsTheWinUp) {
  // Row by row, five cells to a row, so the cell in column i of row r is entry r * 5 + i.
  const std::vector<int> window{0, 1, 2, 3, 4, 20, 21, 0, 1, 2, 4, 3, 21, 20, 0};
  machine->nextWindow = window;
  machine->nextWin = 1'500;
  Press(SpinSet(UIButton::kSpin));
  // The stake shows at once; the chips already hold the win.
  EXPECT_EQ(Text("Credits"), "999,100");
  EXPECT_EQ(me->OldChip, 999'100u);
  // 1,000,000 - 900 + 1,500 = 1,000,600, while the shown amount stops at 999,100 until the
  // count-up.
  EXPECT_EQ(me->Chip, 1'000'600u);
  EXPECT_FALSE(InfoOn());
  EXPECT_FALSE(ApplicationManager::HasInstance() && ApplicationManager::Instance()->IsSpinReady);

  // The reels spin, stop on the window and the count-up starts.
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reels->VisibleCell(i, r)->Index, window[static_cast<size_t>(r * 5 + i)]);
  EXPECT_TRUE(machine->uiNumber->isShowWinCredits);
  EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
  EXPECT_FALSE(InfoOn());

  // The count-up lasts one second; the extra tenth lets it finish and unlock the buttons.
  seconds(1.1f);
  EXPECT_EQ(Text("Credits"), "1,000,600");
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(InfoOn());
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(me->GetSpinData().TotalBet, 900u);

  // A losing spin ends at once with the stake gone.
  Press(SpinSet(UIButton::kSpin));
  ASSERT_TRUE(engine().RunUntil([&] { return InfoOn(); }, 10.0f));
  EXPECT_EQ(Text("Credits"), "999,700");
  EXPECT_TRUE(InfoOn());
  EXPECT_EQ(machine->spinCount, 2);
}

TEST_F(TestMachineTest, SpinsAreRefusedWhileNotReadyOrShortOfChips) {
  struct Case {
    const char* name;
    uint64_t chips;
    bool ready;
  };
  // 899 is one chip below the stake of 900, the nearest amount that must be refused.
  const std::vector<Case> cases{{"not ready", 1'000'000, false}, {"chips below the stake", 899, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = c.chips;
    // Brings the shown amount in line with the chips just set, so that OldChip can be compared
    // with them after the refused press.
    machine->uiNumber->UpdateDisplayCredits();
    info->IsReadyPlay = c.ready;
    Press(SpinSet(UIButton::kSpin));
    step(2);
    EXPECT_EQ(machine->spinCount, 0);
    EXPECT_EQ(me->Chip, c.chips);
    EXPECT_EQ(me->OldChip, c.chips);
  }
}

}  // namespace
