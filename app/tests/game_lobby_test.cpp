// The lobby as a player meets it with the whole catalogue: the tile row scrolls under a mask, and
// nothing of the game can be pressed while an advert covers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "game_fixture.h"
#include "lobby/UILobby.h"
#include "plat/device.h"
#include "plat/files.h"
#include "plat/script.h"
#include "plat/ui.h"

namespace game_test {
namespace {

constexpr std::string_view kGuest = "Canvas/Panel_Logo/guest_button";
constexpr std::string_view kRow = "Canvas/Panel_Lobby/SlotScroll";

class LobbyGameTest : public GameTest {
 protected:
  // The game's own catalogue, then a first run as a guest into the lobby.
  void BootIntoLobby() {
    const std::optional<std::string> catalogue =
        plat::ReadFile(std::filesystem::path(SLOT_RESOURCES_DIR) / "Json/SlotList.json");
    ASSERT_TRUE(catalogue);
    writeResource("Json/SlotList.json", *catalogue);
    ads.reset();  // the engine's own advert stand-in, which shows its dialog over the game
    Boot("Intro");
    ASSERT_TRUE(d().waitUntil([&] { return d().engine().activeScene().name() == "Lobby_tidecrown"; }, 10.0f));
    d().frames(1);
    PlayFirstRunAsGuest();
    ASSERT_TRUE(
        d().waitUntil([&] { return GUIManager::Instance()->IsLobby() && !GUIManager::Instance()->IsPopup(); }, 5.0f));
    d().seconds(0.5f);
  }
  bool Active(std::string_view path) { return d().shown(path); }
  std::string Tile(int i) { return fmt::format("{}/**/slot_{}", kRow, i); }
};

TEST_F(LobbyGameTest, TilesDraggedOutOfTheRowAreClippedAndCannotBeClicked) {
  BootIntoLobby();
  plat::Transform* content = UILobby::Instance()->tfContent.get();
  const float start = content->localPosition.x;
  // Tile 1 is in view and opens the pager; the pager closes again.
  ASSERT_TRUE(d().click(Tile(1)).invoked);
  ASSERT_TRUE(d().click("Canvas/Panel_Loading/swap_ui/btn_close").invoked);

  ASSERT_TRUE(d().drag(Tile(2), {-900, 0}, 20));
  d().seconds(1.5f);
  EXPECT_LT(content->localPosition.x, start - 600) << "the row followed the drag";
  // Tile 1 now lies left of the row, under the banner's column: a press there does not reach it.
  const plat::testing::ClickResult hidden = d().click(Tile(1));
  EXPECT_FALSE(hidden.invoked);
  EXPECT_EQ(hidden.hitPath.find("slot_1"), std::string::npos) << hidden.hitPath;
  EXPECT_FALSE(Active("Canvas/Panel_Loading/swap"));
  // A tile that came into view is clicked as usual.
  ASSERT_TRUE(d().click(Tile(5)).invoked);
  EXPECT_TRUE(Active("Canvas/Panel_Loading/swap"));
}

// Outside the tile row, which clips its tiles on purpose, no button of the lobby is cut by an edge
// of the screen.
TEST_F(LobbyGameTest, EveryButtonOutsideTheRowLiesWhollyOnTheScreen) {
  BootIntoLobby();
  std::string cut;
  for (const plat::Button* button : plat::FindObjectsOfType<plat::Button>()) {
    const plat::GameObject& go = button->gameObject();
    const std::string path = plat::testing::GameDriver::PathOf(&go);
    if (!go.activeInHierarchy() || !path.starts_with("Canvas/Panel_Lobby/") || path.starts_with(kRow)) continue;
    const plat::Rect r = go.transform().rect();
    for (const plat::Vec2 corner : {plat::Vec2{r.xMin(), r.yMin()}, plat::Vec2{r.xMax(), r.yMax()}}) {
      const plat::Vec2 at = plat::WorldToScreenPoint(go, go.transform().TransformPoint({corner.x, corner.y, 0}));
      if (at.x < 0 || at.y < 0 || at.x > plat::Screen::width() || at.y > plat::Screen::height())
        cut += fmt::format("\n  {} ({:.0f}, {:.0f})", path, at.x, at.y);
    }
  }
  EXPECT_EQ(cut, "") << "buttons reaching past the screen's edge:";
}

TEST_F(LobbyGameTest, WhileTheTimeBonusAdvertPlaysTheLobbyCannotBePressed) {
  BootIntoLobby();
  ASSERT_TRUE(d().click("Canvas/Panel_Lobby/btn_time_bonus").invoked);
  d().frames(2);
  ASSERT_EQ(plat::script::OpenSdkDialog(), plat::script::SdkPaths::kAdvertDialog);
  const plat::testing::ClickResult wheel = d().click("Canvas/Panel_Lobby/btn_wheel");
  EXPECT_FALSE(wheel.invoked);
  EXPECT_EQ(wheel.hitPath, "SdkAdvert");
  EXPECT_FALSE(d().drag(Tile(2), {-600, 0}));
  // The advert ends; the lobby answers again.
  ASSERT_TRUE(d().waitUntil([] { return plat::script::OpenSdkDialog().empty(); }, 5.0f));
  d().frames(2);
  GUIManager::Instance()->DestroyPopup();  // whatever reward popup the advert opened
  d().frames(2);
  EXPECT_TRUE(d().click(Tile(1)).invoked);
}

}  // namespace
}  // namespace game_test
