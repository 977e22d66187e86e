// A screen as the game builds them: a panel slides in with a bounce and a delayed callback hides
// it; a three-page view snaps page to page from its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "core/ui/ScrollRectSnap.h"
#include "plat/core.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Vec2;
using plat::Vec3;

class ShowcaseTest : public plat::testing::SceneFixture {
 protected:
  GameObject* Canvas() {
    GameObject* canvas = create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::CanvasScaler>();
    return canvas;
  }
};

TEST_F(ShowcaseTest, PanelSlidesInBouncesAndIsHiddenByADelayedCallback) {
  GameObject* panel = create("panel", Canvas());
  panel->transform().sizeDelta = Vec2(800, 400);
  panel->transform().localPosition = Vec3(0, 1100, 0);  // above the screen
  panel->AddComponent<plat::Image>();

  // Down by 1100 in 1 s, a 20-unit dip and back, then hidden 2 s after it has settled.
  auto back = std::make_unique<TweenMoveTo>(0.0f, 20.0f, 0.0f, 0.125f, nullptr);
  back->EndEvent([panel] {
    auto hide = std::make_unique<TweenDelay>(2.0f);
    hide->EndEvent([panel] { panel->SetActive(false); });
    AddTween(panel, std::move(hide));
  });
  auto dip = std::make_unique<TweenMoveTo>(0.0f, -20.0f, 0.0f, 0.0625f, nullptr);
  dip->Next(std::move(back));
  auto bounce = std::make_unique<TweenDelay>(0.0f);
  bounce->Next(std::move(dip));
  auto slide = std::make_unique<TweenMoveTo>(0.0f, -1100.0f, 0.0f, 1.0f, &Tween::easeOutCubic);
  slide->Next(std::move(bounce));
  AddTween(panel, std::move(slide));

  std::vector<float> ys;
  for (int frame = 1; frame <= 400 && panel->activeSelf(); ++frame) {
    step();
    ys.push_back(panel->transform().localPosition.y);
  }
  ASSERT_FALSE(panel->activeSelf());
  // Each leg takes its first step in the frame its predecessor ends: the slide ends on frame 64
  // (the dip already 5 down), the dip on frame 67 (the rise already 2.5 up), the rise on frame 74,
  // whose time already counts towards the 2-s wait, so the panel hides on frame 201.
  ASSERT_EQ(ys.size(), 201u);
  EXPECT_GT(ys[62], 0) << "still coming down on frame 63";
  EXPECT_EQ(ys[63], -5);
  EXPECT_EQ(ys[66], -17.5f);
  EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), -17.5f);
  EXPECT_EQ(ys[73], 0);
  EXPECT_EQ(ys.back(), 0);
  EXPECT_EQ(panel->GetComponent<Tweener>(), nullptr);
}

TEST_F(ShowcaseTest, ThreePageViewSnapsPageToPage) {
  GameObject* view = create("paytable", Canvas());
  view->transform().sizeDelta = Vec2(1000, 500);
  view->AddComponent<plat::Image>();
  GameObject* content = create("content", view);
  content->transform().sizeDelta = Vec2(3000, 500);
  content->transform().pivot = Vec2(0, 0.5f);
  auto* snap = view->AddComponent<ScrollRectSnap>();
  snap->content = &content->transform();
  snap->vertical = false;
  snap->SetScreens(3);
  step();

  std::vector<int> pages;
  std::vector<float> contentX;
  auto settle = [&] {
    ASSERT_TRUE(engine().RunUntil([snap] { return !snap->LerpH; }, 3.0f));
    pages.push_back(snap->CurrentScreen());
    contentX.push_back(content->transform().localPosition.x);
  };
  settle();
  for (int i = 0; i < 3; ++i) {
    snap->SnapToNext();
    settle();
  }
  snap->SnapToPrevious();
  settle();
  snap->SnapToFirst();
  settle();
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 2, 1, 0}));
  const std::vector<float> expectX{-500, -1500, -2500, -2500, -1500, -500};
  ASSERT_EQ(contentX.size(), expectX.size());
  for (size_t i = 0; i < expectX.size(); ++i) EXPECT_NEAR(contentX[i], expectX[i], 0.5f) << i;
}

}  // namespace
