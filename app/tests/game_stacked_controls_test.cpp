// The stacked machines' bar while a spin or its pick bonus runs: PROFILE, the information
// button, SHOP, BET UP, BET DOWN and PAYS are drawn greyed and a press of any of them changes
// nothing (no bet step, no popup, no pay table over the reels or the picks); at rest they are
// live again and act. Under the level-up overlay the test panel's button and INBOX are greyed,
// and act after it; through the opening the test panel's button is live and opens its panel.
// From PLAY on, taps on SPIN spin exactly when SPIN was drawn live as the press went down, and a
// press held from before the opening ended does not spin.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SpinLedger.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "S002.h"
#include "S012.h"
#include "S015.h"
#include "StackedReelMachine.h"
#include "StackedSlot.h"
#include "StackedBonusGame.h"
#include "plat/input.h"
#include "plat/ui.h"

namespace {

struct Row {
  const char* name;
  int machine;
  bool bonus;  // the machine has a pick bonus
};

class StackedControlsTest : public EnteredMachineTest<StackedSlot, ::testing::TestWithParam<Row>> {
 protected:
  StackedControlsTest() : EnteredMachineTest({.machine = GetParam().machine, .seed = 5, .chips = 500'000'000}) {}

  // The bar's buttons that wait for the spin to rest: profile, information, shop, bet up, bet down.
  std::vector<plat::Button*> Guarded() {
    std::vector<plat::Button*> buttons;
    for (size_t k : {0u, 1u, 5u, 6u, 7u}) buttons.push_back(machine->uiButton->arrInfoButton[k].get());
    if (plat::Button* pays = machine->paytable_button.get()) buttons.push_back(pays);
    return buttons;
  }
  // Every guarded handler pressed: what a press that acted would have changed is checked.
  void PressEveryGuarded(const char* when) {
    SCOPED_TRACE(when);
    const int bet = info().BetIndex;
    const std::string totalBet = machine->uiNumber->textTotalBet->text;
    for (plat::Button* button : Guarded()) EXPECT_FALSE(button && button->interactable) << button->gameObject().name;
    machine->OnClickBetUpButton();
    machine->OnClickBetDownButton();
    machine->OnClickUserInfoButton();
    machine->OnClickInfoButton();
    machine->OnClickShopButton();
    machine->OnClickPayTable();
    if (plat::Button* info1 = machine->uiButton->arrInfoButton[1].get()) info1->onClick.Invoke();
    d().frames(1);
    EXPECT_EQ(info().BetIndex, bet);
    EXPECT_EQ(machine->uiNumber->textTotalBet->text, totalBet);
    EXPECT_FALSE(machine->paytable_obj->activeSelf()) << "the pay table opened";
    EXPECT_FALSE(GUIManager::Instance()->IsPopup()) << "a popup opened";
  }
};

TEST_P(StackedControlsTest, WhileTheReelsTurnTheBarsButtonsAreGreyAndDoNothing) {
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  d().seconds(0.5f);
  ASSERT_FALSE(info().IsStartSpin) << "the reels already stand";
  PressEveryGuarded("half a second into the spin");
  ASSERT_TRUE(d().waitUntil(
      [&] {
        player.AnswerOnce();
        return player.Idle();
      },
      60.0f));
  d().frames(2);
  for (plat::Button* button : {machine->uiButton->arrInfoButton[6].get(), machine->paytable_button.get()}) {
    if (button) {
      EXPECT_TRUE(button->interactable) << button->gameObject().name << " at rest";
    }
  }
  const int bet = info().BetIndex;
  machine->OnClickBetUpButton();
  EXPECT_EQ(info().BetIndex, bet + 1) << "BET UP at rest";
}

TEST_P(StackedControlsTest, InThePickBonusTheBarsButtonsAreGreyAndDoNothing) {
  if (!GetParam().bonus) GTEST_SKIP() << "no pick bonus";
  machine->BonusCheat();
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  const StackedBonusGame* bonus = machine->reelMachine->bonusGame.get();
  ASSERT_NE(bonus, nullptr);
  ASSERT_TRUE(
      d().waitUntil([&] { return bonus->gameObject().activeInHierarchy() && !bonus->PickPath().empty(); }, 30.0f));
  PressEveryGuarded("at the first pick");
}

// Under the level-up overlay no press reaches the test panel's button or INBOX: both are drawn
// greyed; once it is collected they are live and INBOX opens the inbox.
TEST_P(StackedControlsTest, UnderTheLevelUpOverlayTheTestPanelAndInboxAreGreyAndAfterItTheyAct) {
  GUIManager* gui = GUIManager::Instance();
  bool collected = false;
  gui->ShowLevelUpPopup([&collected] { collected = true; });
  d().frames(2);
  ASSERT_TRUE(gui->IsPopup());
  plat::Button* inbox = machine->uiButton->arrInfoButton[4].get();
  plat::Button* cheat = machine->uiButton->arrInfoButton[3].get();
  for (plat::Button* button : {cheat, inbox})
    if (button && button->gameObject().activeInHierarchy()) {
      EXPECT_FALSE(button->interactable) << button->gameObject().name << " under the overlay";
    }
  ASSERT_TRUE(d().click("**/LevelUp/btn_collect").invoked);
  ASSERT_TRUE(d().waitUntil([&] { return collected && !gui->IsPopup(); }, 5.0f));
  d().frames(2);
  for (plat::Button* button : {cheat, inbox})
    if (button && button->gameObject().activeInHierarchy()) {
      EXPECT_TRUE(every_machine::DrawnLive(*button)) << button->gameObject().name << " after the overlay";
    }
  EXPECT_TRUE(d().click(plat::testing::GameDriver::PathOf(&inbox->gameObject())).invoked);
  d().frames(2);
  EXPECT_TRUE(gui->IsPopup()) << "INBOX opened nothing";
}

// From PLAY, through the loading screen and the machine's opening.
class EntryTapsTest : public ::testing::TestWithParam<Row> {};

// Right after the machine is drawn, through its opening, the test panel's button looks as it acts:
// drawn live, and a press opens the panel.
TEST_P(EntryTapsTest, DuringTheOpeningTheTestPanelsButtonIsLiveAndOpensThePanel) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = GetParam().machine, .seed = 5, .developer = true});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.EnterDrawn(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  d.frames(2);
  Slot* machine = player.machine();
  ASSERT_TRUE(machine && machine->uiButton);
  plat::Button* cheat = machine->uiButton->arrInfoButton[3].get();
  ASSERT_TRUE(cheat && cheat->gameObject().activeInHierarchy()) << "the developer's test panel button is shown";
  const bool opening = !DataManager::Instance()->slotInfo->IsReadyPlay;
  EXPECT_TRUE(every_machine::DrawnLive(*cheat)) << (opening ? "in the opening" : "at entry");
  EXPECT_TRUE(d.click(plat::testing::GameDriver::PathOf(&cheat->gameObject())).invoked);
  d.frames(2);
  const CheatManager* panel = CheatManager::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->cheat_panel_obj && panel->cheat_panel_obj->activeInHierarchy()) << "the press opened no panel";
}

// Taps every tenth of a second from PLAY, through the loading screen and the machine's opening.
TEST_P(EntryTapsTest, ATapSpinsExactlyWhenSpinWasDrawnLiveAsItWentDown) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = GetParam().machine, .seed = 5, .chips = 500'000'000});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.PressPlay(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  const SpinLedger& ledger = DataManager::Instance()->spinLedger;
  const int64_t before = ledger.SpinCount();
  for (int tap = 0; tap < 150; ++tap) {
    Slot* machine = player.machine();
    plat::Button* spin =
        machine && machine->uiButton ? machine->uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
    if (spin && spin->gameObject().activeInHierarchy()) {
      const bool live = every_machine::DrawnLive(*spin);
      d.click(plat::testing::GameDriver::PathOf(&spin->gameObject()));
      const bool spun = ledger.SpinCount() > before;
      if (spun) {
        EXPECT_TRUE(live) << "tap " << tap << " spun with SPIN drawn greyed as it went down";
        return;
      }
      EXPECT_FALSE(live) << "tap " << tap << ": SPIN drawn live refused the tap";
    }
    d.seconds(0.1f);
  }
  FAIL() << "no tap spun in 15 s";
}

// A press held down on SPIN while the opening greys it, let go once SPIN is live under it.
TEST_P(EntryTapsTest, APressThatWentDownOnAGreyedSpinDoesNotSpinWhenItComesLive) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = GetParam().machine, .seed = 5, .chips = 500'000'000});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.PressPlay(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  plat::Button* spin = nullptr;
  ASSERT_TRUE(d.waitUntil(
      [&] {
        Slot* machine = player.machine();
        spin = machine && machine->uiButton ? machine->uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
        return spin && spin->gameObject().activeInHierarchy();
      },
      30.0f));
  if (every_machine::DrawnLive(*spin)) GTEST_SKIP() << "SPIN is live from its first frame";
  const SpinLedger& ledger = DataManager::Instance()->spinLedger;
  const int64_t before = ledger.SpinCount();
  const plat::Vec2 at = plat::ScreenCenterOf(spin->gameObject());
  d.input().PointerDown(at);
  ASSERT_TRUE(d.waitUntil([&] { return every_machine::DrawnLive(*spin); }, 15.0f));
  d.input().PointerUp(at);
  d.frames(2);
  EXPECT_EQ(ledger.SpinCount(), before) << "the press that went down on the greyed SPIN spun";
  d.click(plat::testing::GameDriver::PathOf(&spin->gameObject()));
  EXPECT_EQ(ledger.SpinCount(), before + 1) << "a press on the live SPIN spins";
}

INSTANTIATE_TEST_SUITE_P(Stacked, EntryTapsTest,
                         ::testing::Values(Row{"S002", s002::kNumber, false}, Row{"S012", s012::kNumber, true},
                                           Row{"S015", s015::kNumber, true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Stacked, StackedControlsTest,
                         ::testing::Values(Row{"S002", s002::kNumber, false}, Row{"S012", s012::kNumber, true},
                                           Row{"S015", s015::kNumber, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
