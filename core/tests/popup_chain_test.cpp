// Popups: one at a time, follow-ups, the hide callback, and the popup panel shared with overlays.
#include <gtest/gtest.h>

#include "core/tests/gui_fixture.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIWin.h"

namespace gui_test {
namespace {

class PopupTest : public GuiFixture {};

// The params are optional twice over: DestroyPopup(nullopt) still calls Init on the follow-up,
// with nothing in it, whereas DestroyPopup() does not call Init at all.
TEST_F(PopupTest, FollowUpGetsInitOnlyThroughTheParamsOverload) {
  struct Case {
    const char* what;
    bool withParams;
    PopupParams params;
    size_t expectedInits;
  };
  const std::vector<Case> cases = {
      {"reward amount handed over", true, std::vector<std::any>{uint64_t{1'500'000}}, 1},
      {"Init with nothing", true, std::nullopt, 1},
      {"no Init at all", false, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomPopup* first = gui->CreatePopup("GameOption");
    ASSERT_NE(first, nullptr);
    first->next_popup_name = "Facebook_Bonus_Popup";
    if (c.withParams) {
      gui->DestroyPopup(c.params);
    } else {
      gui->DestroyPopup();
    }
    // The follow-up is in place as soon as DestroyPopup returns, without a step in between.
    auto* next = dynamic_cast<RecordingPopup*>(gui->popup_obj.get());
    ASSERT_NE(next, nullptr);
    // Finding the name at position 0 is a prefix test, so the object's name may carry a suffix.
    EXPECT_EQ(next->gameObject().name.rfind("Facebook_Bonus_Popup", 0), 0u);
    ASSERT_EQ(next->inits.size(), c.expectedInits);
    if (c.expectedInits == 1) {
      ASSERT_EQ(next->inits[0].has_value(), c.params.has_value());
      if (c.params) {
        EXPECT_EQ(std::any_cast<uint64_t>(next->inits[0]->at(0)), 1'500'000u);
      }
    }
    EXPECT_TRUE(gui->IsPopup());
    gui->DestroyPopup();
    EXPECT_FALSE(gui->IsPopup());
    step();
  }
}

TEST_F(PopupTest, CreateOverAnOpenPopupClosesItAndRunsTheHideCallbackOnce) {
  CustomPopup* old = gui->CreatePopup("GameOption");
  ASSERT_NE(old, nullptr);
  // The Ref becomes null once its object is destroyed, which is checked only after a step.
  plat::Ref<plat::GameObject> oldObj = &old->gameObject();
  int hides = 0;
  old->OnHidePopup([&] { ++hides; });
  CustomPopup* shop = gui->CreatePopup("Shop_popup");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(hides, 1);
  step();
  EXPECT_EQ(oldObj.get(), nullptr);
  gui->DestroyPopup();
  EXPECT_EQ(hides, 1) << "the hide callback is one-shot";
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(PopupTest, HideCallbackSetWhileItRunsIsClearedToo) {
  gui->CreatePopup("GameOption");
  int inner = 0;
  // The callback installs another one while it runs. Clearing has to cover that one too, or the
  // second close would call it.
  gui->SetHidePopupCallback([&] { gui->SetHidePopupCallback([&] { ++inner; }); });
  gui->DestroyPopup();
  gui->CreatePopup("GameOption");
  gui->DestroyPopup();
  EXPECT_EQ(inner, 0);
}

// The win banner lights the same panel as a popup, so closing when no popup is open must not
// switch it off.
TEST_F(PopupTest, DestroyWithNothingOpenLeavesAnOverlaysPanelOn) {
  gui->DestroyPopup();
  EXPECT_FALSE(gui->IsPopup());
  gui->ShowNormalWinPopup(1234, 30);
  gui->DestroyPopup();
  EXPECT_TRUE(gui->IsPopup());
}

TEST_F(PopupTest, ClosingAPopupOverAnOverlayKeepsThePanelForTheOverlay) {
  gui->ShowNormalWinPopup(1234, 30);
  gui->CreatePopup("GameOption");
  gui->DestroyPopup();
  EXPECT_TRUE(gui->IsPopup()) << "the banner still shows";
  gui->HideNormalWinPopup();
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(PopupTest, MissingTemplateIsLoggedAndLeavesTheLobbyAsItWas) {
  EXPECT_EQ(gui->CreatePopup("No_Such_Popup"), nullptr);
  EXPECT_TRUE(log.contains("no popup template 'Prefab/No_Such_Popup'"));
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_TRUE(gui->IsLobby());
  // A chain to a missing follow-up closes the first popup and stays usable.
  CustomPopup* first = gui->CreatePopup("GameOption");
  first->next_popup_name = "Missing_Followup";
  // The first popup is closed even though its follow-up cannot be made, and the amount meant for
  // it is dropped.
  gui->DestroyPopup(std::vector<std::any>{uint64_t{5}});
  EXPECT_EQ(gui->popup_obj.get(), nullptr);
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(PopupTest, BackdropCatchesInputExactlyWhenOpaque) {
  // Any alpha above zero catches input, not just a full one; going from 0.7 to 0.3 must keep it
  // on.
  for (float alpha : {0.0f, 0.7f, 0.3f}) {
    gui->SetPanelBGAlpha(alpha);
    EXPECT_FLOAT_EQ(gui->popup_bg_img->color.a, alpha);
    EXPECT_EQ(gui->popup_bg_img->raycastTarget, alpha != 0);
  }
}

// The collect callback opens the level-up popup while the win popup is closing. That closing must
// not take the shared panel from the newcomer, which stays until its own collect adds 5,000 to the
// 100 chips.
TEST_F(PopupTest, BigWinCollectThatOpensLevelUpLeavesItShownAndItsBonusCredited) {
  me().LevelUpBonusList = {5000};
  me().Chip = 100;
  bool bonusPaid = false;
  gui->ShowWinPopup(
      WinType::BigWin, 1'000, "",
      [&] {
        gui->ShowLevelUpPopup([&] {
          me().Chip += me().LevelUpBonusList.back();
          bonusPaid = true;
        });
      },
      false);
  step();
  gui->arr_ui_win_popup[0]->OnClickCollect();
  EXPECT_TRUE(gui->ui_levelUp_popup->gameObject().activeSelf());
  EXPECT_FALSE(gui->arr_ui_win_popup[0]->gameObject().activeSelf());
  EXPECT_TRUE(gui->IsPopup());
  step();
  gui->ui_levelUp_popup->OnClickCollect();
  EXPECT_TRUE(bonusPaid);
  EXPECT_EQ(me().Chip, 5100u);
  EXPECT_FALSE(gui->IsPopup());
}

// The overlays start at BigWin, which has index 0, so a lower type has none. The follow-up must
// still run, or whatever waits for it would never go on.
TEST_F(PopupTest, WinTypeBelowBigWinRunsTheFollowUpInsteadOfCrashing) {
  int runs = 0;
  gui->ShowWinPopup(
      WinType::Win, 10, "", [&] { ++runs; }, false);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_TRUE(log.contains("no big-win overlay for win type 1"));
}

}  // namespace
}  // namespace gui_test
