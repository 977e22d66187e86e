// The overlay templates: their clips and controller are sound and every event has a receiver,
// and the scene wires every layer the machines reach for.
#include <gtest/gtest.h>

#include "engine/gui/OverlayTemplates.h"
#include "core/tests/gui_fixture.h"
#include "plat/anim.h"
#include "plat/resources.h"

namespace gui_test {
namespace {

class OverlayTemplateTest : public GuiFixture {};

TEST_F(OverlayTemplateTest, EveryOverlayTemplateLintsClean) {
  std::vector<std::string_view> paths(std::begin(gui::kBigWinTemplates), std::end(gui::kBigWinTemplates));
  paths.push_back(gui::kNormalWinTemplate);
  paths.push_back(gui::kLevelUpTemplate);
  for (std::string_view path : paths) {
    SCOPED_TRACE(path);
    const auto* t = plat::Resources::Load<plat::Template>(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(plat::LintTemplate(*t), std::vector<std::string>{});
  }
  EXPECT_EQ(plat::LintStates("UIWin", {"Show", "Vertical", "DoubleUp"}), std::vector<std::string>{});
}

TEST_F(OverlayTemplateTest, SceneWiresEveryLayerAndOverlay) {
  EXPECT_NE(gui->panel_slot_obj.get(), nullptr);
  EXPECT_NE(gui->popup_bg_img.get(), nullptr);
  ASSERT_NE(gui->panel_Direction.get(), nullptr);
  EXPECT_NE(gui->panel_Direction->transform().Find("coin_move"), nullptr);
  EXPECT_NE(gui->panel_fence_obj.get(), nullptr);
  EXPECT_NE(gui->doubleUp_obj.get(), nullptr);
  for (const auto& w : gui->arr_ui_win_popup) {
    ASSERT_NE(w.get(), nullptr);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(w->gameObject().transform().parent(), &gui->panel_popup_obj->transform());
  }
  EXPECT_NE(gui->ui_normal_win_popup.get(), nullptr);
  EXPECT_NE(gui->ui_levelUp_popup.get(), nullptr);
  EXPECT_TRUE(gui->IsLobby());
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_FALSE(gui->IsInGame());
  for (const char* source : {"Lobby_tidecrown", "GUIManager", "CheatManager", "Anim", "UILoading"})
    EXPECT_EQ(log.count(plat::LogLevel::Error, source), 0) << source;
}

}  // namespace
}  // namespace gui_test
