/*
 * Puts a hand-built UIButton into a known mid-spin look, sends it one state or call, and compares
 * which buttons are shown, which can be pressed and what the application manager reports. The
 * fixture wires up the spin set, five information buttons and a hidden marker, so each test starts
 * from the same objects. Now() reads the result back as one Look and also checks that the
 * information buttons agree with each other and with IsSpinReady. Further tests cover level-up
 * chips, which must outlive a restart, and the marker for a newly reachable bet.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/ui/UIButton.h"
#include "plat/asset.h"
#include "plat/ui.h"
#include "support/SlotFixture.h"

namespace {

using slot_test::SlotFixture;

// What the spin set and the information buttons look like.
struct Look {
  bool spinShown, autoShown, stopShown;
  bool spinOn, autoOn, stopOn;  // interactable
  bool infoOn;
  bool operator==(const Look&) const = default;
};

// Lets gtest print a failed Look as named groups of flags instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "shown spin/auto/stop " << l.spinShown << l.autoShown << l.stopShown << ", interactable " << l.spinOn
            << l.autoOn << l.stopOn << ", info " << l.infoOn;
}

class UIButtonTest : public SlotFixture {
 protected:
  UIButtonTest() {
    app = ApplicationManager::Instance();
    plat::GameObject* root = create("UIButton");
    view = root->AddComponent<UIButton>();
    for (int i = 0; i < 5; ++i) {
      plat::GameObject* go = create("info" + std::to_string(i), root);
      go->AddComponent<plat::Image>();
      view->arrInfoButton.emplace_back(go->AddComponent<plat::Button>());
    }
    // The marker starts inactive, so finding it active later shows that BetLockCheck switched it
    // on.
    marker = create("marker", &view->arrInfoButton[3]->gameObject(), false);
    for (int i = 0; i < 3; ++i) {
      plat::GameObject* go = create("spin" + std::to_string(i), root);
      plat::Image* picture = go->AddComponent<plat::Image>();
      picture->sprite = &normalPicture;
      plat::Button* button = go->AddComponent<plat::Button>();
      // AutoPicture() reads the sprite through the button's image, so the button has to be tied to
      // this picture.
      button->targetGraphic = picture;
      view->arrSpinButton[static_cast<size_t>(i)] = button;
    }
    view->arrSpinButton[UIButton::kAuto]->spriteState.pressedSprite = &pressedPicture;
  }

  // Mid-spin: spin and stop shown, auto hidden, nothing interactable.
  void MidSpin(bool spinShown = true) {
    // The starting point of each table case is {1, 0, 1, 0, 0, 0, 0}; with spinShown false the
    // first flag is 0, which the second EnableSpin case needs.
    Set(UIButton::kSpin, spinShown, false);
    Set(UIButton::kAuto, false, false);
    Set(UIButton::kStop, true, false);
    view->ActivateInfoButtons(false);
  }

  void Set(int which, bool shown, bool on) {
    plat::Button* b = view->arrSpinButton[static_cast<size_t>(which)].get();
    b->gameObject().SetActive(shown);
    b->interactable = on;
  }

  // Reads the whole look and checks two rules on the way. `info` is true when all five information
  // buttons are on, `anyInfo` when at least one is; they agree only if all are alike. With four on
  // and one off they are false and true, and the check fails. The indexes 0, 1, 2 go into the
  // spin, auto and stop fields, so they must match kSpin, kAuto and kStop.
  Look Now() const {
    auto shown = [&](int k) { return view->arrSpinButton[static_cast<size_t>(k)]->gameObject().activeSelf(); };
    auto on = [&](int k) { return view->arrSpinButton[static_cast<size_t>(k)]->interactable; };
    bool info = true;
    for (const auto& b : view->arrInfoButton) info = info && b->interactable;
    bool anyInfo = false;
    for (const auto& b : view->arrInfoButton) anyInfo = anyInfo || b->interactable;
    EXPECT_EQ(info, anyInfo) << "the information buttons switch together";
    EXPECT_EQ(app->IsSpinReady, info) << "the application manager follows the information buttons";
    return {shown(0), shown(1), shown(2), on(0), on(1), on(2), info};
  }

  const plat::Sprite* AutoPicture() const { return view->arrSpinButton[UIButton::kAuto]->image()->sprite; }

  ApplicationManager* app = nullptr;
  UIButton* view = nullptr;
  plat::GameObject* marker = nullptr;
  // Buttons hold pointers to these sprites and the picture test compares addresses, so both must
  // stay in place for the whole test.
  plat::Sprite normalPicture{"normal", {10, 10}, plat::Color::white(), "AUTO"};
  plat::Sprite pressedPicture{"pressed", {10, 10}, plat::Color::white(), "AUTO*"};
};

TEST_F(UIButtonTest, EachStateSwitchesTheSpinSet) {
  using S = UIButton::State;
  struct Case {
    const char* name;
    S state;
    bool isAutoPlay;
    bool spinShownBefore;
    Look after;
  };
  // The seven flags follow the order of Look: spin, auto, stop shown; spin, auto, stop
  // interactable; information on. For Spin, {0, 0, 1, 0, 0, 1, 0} means that only stop is shown,
  // it can be pressed, and information is off.
  const std::vector<Case> cases{
      {"Start turns the information buttons off", S::Start, false, true, {1, 0, 1, 0, 0, 0, 0}},
      {"Spin hides spin and readies stop", S::Spin, false, true, {0, 0, 1, 0, 0, 1, 0}},
      {"Stop shows spin and turns info on", S::Stop, false, true, {1, 0, 0, 0, 0, 0, 1}},
      {"AutoPlay shows auto in place of spin", S::AutoPlay, false, true, {0, 1, 1, 0, 0, 0, 0}},
      {"AutoStop brings spin back", S::AutoStop, false, true, {1, 0, 1, 0, 0, 0, 1}},
      {"AutoSpinStop hides auto and shows stop", S::AutoSpinStop, false, true, {1, 0, 1, 0, 0, 0, 0}},
      {"FreeBonusStop shows a locked spin", S::FreeBonusStop, false, true, {1, 0, 0, 0, 0, 0, 0}},
      {"FreeBonusStop in auto play shows a locked auto", S::FreeBonusStop, true, true, {1, 1, 0, 0, 0, 0, 0}},
      {"EnableSpin with spin shown turns info on", S::EnableSpin, false, true, {1, 0, 1, 1, 0, 0, 1}},
      {"EnableSpin with spin hidden leaves info off", S::EnableSpin, false, false, {0, 0, 1, 1, 0, 0, 0}},
      {"EnableAuto", S::EnableAuto, false, true, {1, 0, 1, 0, 1, 0, 0}},
      {"SkipEnable readies spin", S::SkipEnable, false, true, {1, 0, 1, 1, 0, 0, 0}},
      {"SkipEnable in auto play readies auto", S::SkipEnable, true, true, {1, 0, 1, 0, 1, 0, 0}},
      {"a value outside the table changes nothing", static_cast<S>(42), false, true, {1, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one view, so the look is set again each time; otherwise a case would start
    // from what the previous state left.
    MidSpin(c.spinShownBefore);
    view->ChangeState(c.state, c.isAutoPlay);
    EXPECT_EQ(Now(), c.after);
  }
}

TEST_F(UIButtonTest, ASeparateAutoButtonShowsItsPressedPictureDuringAutoPlay) {
  view->SetSeparateAuto();
  MidSpin();
  Set(UIButton::kSpin, true, true);
  Set(UIButton::kStop, true, true);
  view->ChangeState(UIButton::State::AutoPlay);
  EXPECT_EQ(AutoPicture(), &pressedPicture);
  // Unlike the shared layout, where AutoPlay gives {0, 1, 1, 0, 0, 0, 0}, spin stays shown and
  // stop is hidden; auto play is seen from the swapped picture.
  EXPECT_EQ(Now(), (Look{1, 0, 0, 0, 0, 0, 0}));

  view->ChangeState(UIButton::State::AutoStop);
  EXPECT_EQ(AutoPicture(), &normalPicture);
  EXPECT_EQ(Now(), (Look{1, 0, 0, 1, 0, 1, 1}));

  // Auto play is entered again so that AutoSpinStop has a pressed picture to put back.
  view->ChangeState(UIButton::State::AutoPlay);
  view->ChangeState(UIButton::State::AutoSpinStop);
  EXPECT_EQ(AutoPicture(), &normalPicture);
  EXPECT_EQ(Now(), (Look{1, 0, 1, 1, 0, 1, 0}));
}

TEST_F(UIButtonTest, PendingLevelUpBonusesAreCreditedAndSavedAtOnce) {
  struct Case {
    const char* name;
    std::vector<uint64_t> bonuses;
    uint64_t chipsAfter;
  };
  const std::vector<Case> cases{
      {"two bonuses", {5'000, 20'000}, 1'025'000},
      {"none pending", {}, 1'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = 1'000'000;
    me->LocalDataSave();
    me->LevelUpBonusList = c.bonuses;
    view->CheckLevelUp(nullptr, "se_credit");
    EXPECT_EQ(me->Chip, c.chipsAfter);
    EXPECT_TRUE(me->LevelUpBonusList.empty());
  }
  // The credited chips survive a restart without any later save.
  me->Chip = 1'000'000;
  // Saves the uncredited 1,000,000 first. If CheckLevelUp credited the chips only in memory, the
  // restart would bring this figure back instead of 1,000,000 + 5,000 + 20,000.
  me->LocalDataSave();
  me->LevelUpBonusList = {5'000, 20'000};
  view->CheckLevelUp(nullptr, "se_credit");
  step(1);
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, 1'025'000u);
}

TEST_F(UIButtonTest, ANewlyReachableBetShowsTheMarker) {
  // Going from level 1 to level 3 passes the limit of 3 but not the limit of 6, so exactly one bet
  // becomes reachable. The first call, with no bonus pending, must leave oldLevel at 1, or the
  // second would find nothing new.
  info->betLevelLimit = {0, 0, 3, 6};
  view->oldLevel = 1;
  me->Level = 3;
  EXPECT_FALSE(view->BetLockCheck(*info));  // no level-up pending
  me->LevelUpBonusList = {100};
  EXPECT_TRUE(view->BetLockCheck(*info));
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(view->oldLevel, 3);
  EXPECT_FALSE(view->BetLockCheck(*info));  // already marked at this level
}

}  // namespace
