// A player's way through the start screens, the lobby, the machine pager and the loading screen
// into the test machine and back, and the later run that passes through the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "game_fixture.h"
#include "lobby/UILoading.h"

namespace game_test {
namespace {

constexpr std::string_view kGuest = "Canvas/Panel_Logo/guest_button";
constexpr std::string_view kPlay = "Canvas/Panel_Loading/swap_ui/btn_play";
constexpr std::string_view kPager = "Canvas/Panel_Loading/swap";

class StartGameTest : public GameTest {
 protected:
  bool Playing(const std::string& sound) {
    const std::vector<std::string> now = d().playingSounds();
    return std::find(now.begin(), now.end(), sound) != now.end();
  }
  bool InLobbyScene() { return d().engine().activeScene().name() == "Lobby_tidecrown"; }
  bool LoadingShown() { return gui()->ui_loading->etc_obj->activeInHierarchy(); }
  GUIManager* gui() { return GUIManager::Instance(); }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
};

TEST_F(StartGameTest, FirstRunAsGuestThroughThePagerIntoTheMachineAndBackThenALaterRunPassesTheTitle) {
  Boot("Intro");
  EXPECT_EQ(d().engine().activeScene().name(), "Intro");
  ASSERT_TRUE(d().waitUntil([&] { return InLobbyScene(); }, 10.0f));
  d().frames(1);  // the logo sets up: the choice is hidden until its animation offers it
  EXPECT_FALSE(Active(kGuest));

  // The logo plays its music and offers the choice.
  ASSERT_TRUE(d().waitUntil([&] { return Active(kGuest); }, 10.0f));
  EXPECT_TRUE(Playing("local/bgm_logo"));
  EXPECT_FALSE(gui()->IsLobby());
  const uint64_t firstChips = me().Chip;
  PlayFirstRunAsGuest();
  ASSERT_TRUE(gui()->IsLobby());
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_FALSE(me().Welcome());
  EXPECT_FALSE(me().WelcomeBonus());
  EXPECT_FALSE(me().wheel_bonus);
  EXPECT_GT(me().Chip, firstChips + 777'777) << "the welcome chips and the wheel's prize";
  d().frames(2);
  EXPECT_TRUE(Playing("local/bgm_lobby")) << "the wheel hands the music back";
  EXPECT_FALSE(Playing("local/bgm_logo"));

  // The catalogue's one tile opens the pager on the test machine.
  ASSERT_TRUE(d().click("Canvas/Panel_Lobby/**/slot_0").invoked);
  EXPECT_TRUE(Active(kPager));
  ASSERT_TRUE(d().click(kPlay).invoked);
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(me().SlotIndex, test_machine::kNumber);
  ASSERT_TRUE(d().waitUntil([&] { return gui()->IsInGame() && !LoadingShown(); }, 10.0f));
  EXPECT_FALSE(gui()->IsLobby());
  EXPECT_FALSE(Active(kPager));
  EXPECT_FALSE(Playing("local/bgm_lobby"));

  // The machine's lobby button leaves through the short loading screen.
  auto* machine = dynamic_cast<TestMachine*>(gui()->CurrentSlot());
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(d().waitUntil([&] { return DataManager::Instance()->slotInfo->IsReadyPlay; }, 5.0f));
  ASSERT_TRUE(d().click(plat::testing::GameDriver::PathOf(&machine->uiButton->arrInfoButton[4]->gameObject())).invoked);
  ASSERT_TRUE(d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsInGame() && !LoadingShown(); }, 10.0f));
  EXPECT_EQ(me().SlotIndex, -1);
  EXPECT_TRUE(Playing("local/bgm_lobby"));

  // A later run: the logo ends in the title; its machine spins and then its start opens the lobby.
  d().restart();
  ASSERT_TRUE(d().waitUntil([&] { return InLobbyScene(); }, 10.0f));
  ASSERT_TRUE(d().waitUntil([&] { return Active("Canvas/Panel_Title"); }, 10.0f));
  EXPECT_FALSE(Active(kGuest));
  EXPECT_FALSE(gui()->IsLobby());
  ASSERT_TRUE(d().click("Canvas/Panel_Title/btn_skip").invoked);
  // The title machine spins once and lands; then the logo and the title music come.
  ASSERT_TRUE(d().waitUntil([&] { return Playing("000/bgm_title"); }, 20.0f));
  EXPECT_TRUE(d().interactable("Canvas/Panel_Title/btn_start"));
  const plat::testing::ClickResult start = d().click("Canvas/Panel_Title/btn_start");
  ASSERT_TRUE(start.invoked) << start.hitPath;
  EXPECT_TRUE(gui()->IsLobby());
  EXPECT_FALSE(Active("Canvas/Panel_Title"));
  d().frames(2);
  EXPECT_TRUE(Playing("local/bgm_lobby"));
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

}  // namespace
}  // namespace game_test
