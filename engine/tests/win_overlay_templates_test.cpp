// The overlay templates: their clips and controller are sound and every event has a receiver,
// and the scene wires every layer the machines reach for.
#include <gtest/gtest.h>

#include "engine/ui/OverlayTemplates.h"
#include "core/tests/gui_fixture.h"
#include "plat/anim.h"
#include "plat/resources.h"

namespace gui_test {
namespace {

class OverlayTemplateTest : public GuiFixture {};

TEST_F(OverlayTemplateTest, EveryOverlayTemplateLintsClean) {
  // Each lint returns a list of messages that is compared with an empty list, so a failure prints
  // the problems found.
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

// The rect of the child `name` in the overlay's own coordinates.
plat::Rect ChildRect(const plat::GameObject& overlay, std::string_view name) {
  // Adding localPosition to the rect is enough only for direct children of the overlay, and scale
  // and rotation are not considered. A missing child gives a default Rect, not a failure.
  const plat::Transform* t = overlay.transform().Find(name);
  if (!t) return {};
  const plat::Rect r = t->rect();
  return {r.x + t->localPosition.x, r.y + t->localPosition.y, r.width, r.height};
}

// The strict comparisons let rectangles touch: with a from x = 0 to 10 and b starting at 10, the
// check 10 < 0 + 10 is false, so they do not overlap. Both axes must intersect for a true result.
bool Overlap(const plat::Rect& a, const plat::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(OverlayTemplateTest, BigWinButtonsStandApartAndTheTitleClearsTheStars) {
  for (const auto& w : gui->arr_ui_win_popup) {
    ASSERT_NE(w.get(), nullptr);
    const plat::GameObject& overlay = w->gameObject();
    SCOPED_TRACE(overlay.name);
    const plat::Rect skip = ChildRect(overlay, "btn_skip");
    const plat::Rect collect = ChildRect(overlay, "btn_collect");
    const plat::Rect doubleUp = ChildRect(overlay, "btn_doubleup");
    EXPECT_FALSE(Overlap(skip, collect));
    EXPECT_FALSE(Overlap(skip, doubleUp));
    EXPECT_FALSE(Overlap(collect, doubleUp));
    // The row fits a portrait screen's 1080 units.
    EXPECT_GE(collect.x, -540.0f);
    // With x measured from the overlay's centre, 1080 units run from -540 to 540. The row is
    // measured from the left side of collect to the right side of double-up.
    EXPECT_LE(doubleUp.x + doubleUp.width, 540.0f);
    // The plate's star medallions start 594 units either side of the centre.
    const plat::Rect title = ChildRect(overlay, "title");
    EXPECT_GT(title.x, -594.0f);
    EXPECT_LT(title.x + title.width, 594.0f);
  }
}

TEST_F(OverlayTemplateTest, SceneWiresEveryLayerAndOverlay) {
  EXPECT_NE(gui->panel_slot_obj.get(), nullptr);
  EXPECT_NE(gui->popup_bg_img.get(), nullptr);
  ASSERT_NE(gui->panel_Direction.get(), nullptr);
  EXPECT_NE(gui->CoinMove(), nullptr);
  EXPECT_NE(gui->panel_fence_obj.get(), nullptr);
  EXPECT_NE(gui->doubleUp_obj.get(), nullptr);
  for (const auto& w : gui->arr_ui_win_popup) {
    // This is an ASSERT because the next lines dereference the overlay.
    ASSERT_NE(w.get(), nullptr);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(w->gameObject().transform().parent(), &gui->panel_popup_obj->transform());
  }
  EXPECT_NE(gui->ui_normal_win_popup.get(), nullptr);
  EXPECT_NE(gui->ui_levelUp_popup.get(), nullptr);
  // A freshly built scene starts in the lobby with its win overlays inactive, so nothing counts as
  // a popup yet.
  EXPECT_TRUE(gui->IsLobby());
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_FALSE(gui->IsInGame());
  // These names are matched as text in the log; a count above zero means that an error naming that
  // source was logged during the set-up.
  for (const char* source : {"Lobby_tidecrown", "GUIManager", "CheatManager", "Anim", "UILoading"})
    EXPECT_EQ(log.count(plat::LogLevel::Error, source), 0) << source;
}

}  // namespace
}  // namespace gui_test
