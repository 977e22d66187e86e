// The cheat panel: which buttons a machine offers, and what a press arms.
#include <gtest/gtest.h>

#include <array>

#include "core/CheatManager.h"
#include "core/tests/gui_fixture.h"

namespace gui_test {
namespace {

class CheatTest : public GuiFixture {
 protected:
  CheatManager* cheat() { return CheatManager::Instance(); }
  // Lists the active flag of each game button in array order, so a whole row can be compared with
  // a case in one check.
  std::vector<bool> GameButtons() {
    std::vector<bool> out;
    for (const auto& b : cheat()->arr_cheat_game_btn) out.push_back(b->gameObject().activeSelf());
    return out;
  }
  bool PanelShown() { return cheat()->cheat_panel_obj->activeSelf(); }
};

TEST_F(CheatTest, ShowOffersTheGameButtonsOfTheTableEntry) {
  // Needed first, because Show() leaves the panel hidden while no machine is open.
  EnterMachine();
  struct Case {
    int machine;
    std::vector<bool> gameButtons;
  };
  // The panel is not closed between cases, so each Show() must also switch off what the one before
  // switched on: 900 turns off button 0 and turns on 1 and 2.
  const std::vector<Case> cases = {{11, {true, false, false}}, {900, {false, true, true}}, {77, {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    cheat()->Show(c.machine);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(GameButtons(), c.gameButtons);
    for (const auto& b : cheat()->arr_cheat_win_btn) EXPECT_TRUE(b->gameObject().activeSelf());
  }
}

// A tier the machine's draw cannot land stays on the panel greyed, and its press arms nothing.
TEST_F(CheatTest, TheWinTiersTheMachineCannotLandAreGreyedAndArmNothing) {
  EnterMachine();
  Slot* slot = gui->CurrentSlot();
  ASSERT_NE(slot, nullptr);
  // Same order as arr_cheat_win_btn, so index k means one tier in the array, the button and the
  // flags.
  const WinType kTiers[3] = {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin};
  // The middle pattern blocks one tier only, which shows that each button follows its own flag.
  const std::array<bool, 3> cases[] = {{true, true, true}, {true, false, true}, {false, false, false}};
  for (const std::array<bool, 3>& lands : cases) {
    BareMachine::tiers = lands;
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(::testing::Message() << "tiers " << lands[0] << lands[1] << lands[2] << ", button " << k);
      // Clears what an accepted press armed in the round before. Show() is then called again,
      // since such a press also hides the panel.
      slot->is_win_cheat = false;
      cheat()->Show(kTestMachine);
      plat::Button* button = cheat()->arr_cheat_win_btn[k].get();
      EXPECT_TRUE(button->gameObject().activeSelf());
      EXPECT_EQ(button->interactable, lands[k]);
      // Calls the handler directly instead of through the greyed button, so the refusal has to
      // come from the manager itself.
      cheat()->OnClickWinCheat(kTiers[k]);
      EXPECT_EQ(slot->is_win_cheat, lands[k]);
      if (lands[k]) {
        EXPECT_EQ(slot->win_cheat, kTiers[k]);
      }
      EXPECT_EQ(PanelShown(), !lands[k]) << "a refused press leaves the panel open";
    }
  }
  // The flags are static and outlive this test, so they are set back for those that run after it.
  BareMachine::tiers = {true, true, true};
}

TEST_F(CheatTest, InTheLobbyThePanelStaysHiddenAndPressesDoNothing) {
  cheat()->Show(900);
  EXPECT_FALSE(PanelShown());
  cheat()->OnClickWinCheat(WinType::BigWin);  // no machine: nothing to arm, no crash
}

TEST_F(CheatTest, PressingAButtonArmsTheMachineAndHidesThePanel) {
  EnterMachine();
  Slot* slot = gui->CurrentSlot();
  ASSERT_NE(slot, nullptr);
  cheat()->Show(900);
  // Goes through the button's own event, which also checks the wiring: button 1 must arm the
  // second tier, MegaBigWin.
  cheat()->arr_cheat_win_btn[1]->onClick.Invoke();
  EXPECT_TRUE(slot->is_win_cheat);
  EXPECT_EQ(slot->win_cheat, WinType::MegaBigWin);
  EXPECT_FALSE(PanelShown());
  cheat()->Show(900);
  // Button 2 is one that machine 900 offers. It arms the jackpot and must leave the free-game flag
  // alone.
  cheat()->arr_cheat_game_btn[2]->onClick.Invoke();
  EXPECT_TRUE(slot->is_jackpot_cheat);
  EXPECT_FALSE(slot->is_free_cheat);
  EXPECT_FALSE(PanelShown());
}

TEST_F(CheatTest, LeavingTheMachineClosesThePanel) {
  EnterMachine();
  cheat()->Show(900);
  ASSERT_TRUE(PanelShown());
  gui->DestroySlot();
  EXPECT_FALSE(PanelShown()) << "it would cover the lobby's first tiles";
}

TEST_F(CheatTest, MalformedTablesAreRejectedWholeNamingTheField) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Positions count from zero. In the third and fourth cases row 0 is good and row 1 is not, so a
  // loader that stored rows while reading would fail the size check below.
  const std::vector<Case> cases = {
      {R"({"SI":1})", "expected an array"},
      {R"([{"SI":1,"F":1,"B":0}])", "Json/Cheat_Info[0]: fields SI, F, B and J"},
      {R"([{"SI":1,"F":1,"B":0,"J":0},{"SI":2,"F":"yes","B":0,"J":0}])", "Json/Cheat_Info[1]"},
      {R"([{"SI":1,"F":1,"B":0,"J":0},{"SI":1,"F":0,"B":0,"J":0}])", "field 'SI' repeats machine 1"},
      {R"([{"SI":1.5,"F":1,"B":0,"J":0}])", "Json/Cheat_Info[0]"},
      {"[", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto before = cheat()->dic_slot_cheat_data.size();
    std::string error;
    EXPECT_FALSE(cheat()->LoadTable(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(cheat()->dic_slot_cheat_data.size(), before) << "nothing half-read is kept";
  }
}

}  // namespace
}  // namespace gui_test
