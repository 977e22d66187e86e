// Machine 000 entered from the lobby: LOBBY is drawn greyed while a spin runs or a level-up waits
// (its press leaves only when ready and idle), BET UP and BET DOWN while their guard is shut, and
// each is live again once its press acts.
#include <gtest/gtest.h>

#include <string>

#include "S000.h"
#include "S000ReelMachine.h"
#include "S000Template.h"
#include "SpecialFixture.h"
#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "plat/ui.h"

namespace {

class S000LiveControlsTest : public special_test::SpecialFixture<S000, S000ReelMachine> {
 protected:
  S000LiveControlsTest()
      : SpecialFixture(&special_test::WithScene<RegisterS000>, 0, {"Json/Slot_Normal_SymbolList.json"}) {}

  // LOBBY, BET UP and BET DOWN, "1" where drawn live.
  std::string Live() const {
    std::string s;
    for (size_t k : {2u, 6u, 7u}) s += machine->uiButton->arrInfoButton[k]->interactable ? '1' : '0';
    return s;
  }
};

TEST_F(S000LiveControlsTest, LobbyIsGreyedWhileASpinRunsAndTheBetButtonsOnlyWhileTheirGuardIsShut) {
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }));
  Seconds(0.1f);
  EXPECT_EQ(Live(), "111") << "ready";
  machine->OnClickSpinButton();
  Seconds(0.1f);
  ASSERT_TRUE(info->IsStartSpin);
  // A bet press during the spin changes the next spin's bet, so it acts and stays live.
  EXPECT_EQ(Live(), "011") << "spinning";
  machine->OnClickLobbyButton();
  Seconds(0.1f);
  EXPECT_TRUE(gui->IsInGame()) << "the press of the greyed LOBBY does not leave";
  ASSERT_TRUE(Until([&] { return !info->IsStartSpin; }, 10.0f));
  Seconds(0.1f);
  EXPECT_EQ(Live(), "111") << "the result";
  // A level gained at the press holds the machine until the overlay is collected.
  info->IsReadyPlay = false;
  Seconds(0.1f);
  EXPECT_EQ(Live(), "000") << "a level-up waits";
  info->IsReadyPlay = true;
  Seconds(0.1f);
  EXPECT_EQ(Live(), "111") << "collected";
}

}  // namespace
