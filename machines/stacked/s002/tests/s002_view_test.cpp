// S002's turned free-game view: the main camera turns the machine's view a quarter, the popup
// layer turns by its own rotation, both turn back after the offer has opened, and leaving at any
// moment of it puts the lobby upright.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "core/tween/Tweener.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "lobby/UILobby.h"
#include "S002.h"
#include "s002_fixture.h"
#include "plat/device.h"
#include "plat/object.h"
#include "plat/ui.h"

namespace {

constexpr plat::Vec2 kCentre{960, 540};

// The turn of an object about the view axis in degrees, counter-clockwise, in (-180, 180].
float Turn(const plat::Transform& t) {
  const float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

// `p` turned a quarter counter-clockwise about the screen's centre.
plat::Vec2 Quarter(plat::Vec2 p) { return {kCentre.x - (p.y - kCentre.y), kCentre.y + (p.x - kCentre.x)}; }

void ExpectNear(plat::Vec2 got, plat::Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.05f) << what;
  EXPECT_NEAR(got.y, want.y, 0.05f) << what;
}

class S002ViewTest : public s002_test::S002Fixture {
 protected:
  S002ViewTest() { me->SetWelcome(false); }
  S002* Machine() const { return dynamic_cast<S002*>(machine); }
  plat::Transform& Camera() const { return plat::Camera::main()->transform(); }
  plat::Transform& PopupLayer() const { return gui->panel_popup_obj->transform(); }
  // Five free games through the bonus press, run until the popup layer has turned (the turn starts).
  bool UntilTheTurnStarts() {
    if (!WaitReady()) return false;
    machine->OnClickBonus();
    return engine().RunUntil([&] { return std::fabs(Turn(PopupLayer())) > 1; }, 60.0f);
  }
  bool Upright() const {
    return std::fabs(Turn(Camera())) < 1e-3f && std::fabs(Turn(PopupLayer())) < 1e-3f &&
           !FindTweener(&Camera().gameObject()) && !FindTweener(&PopupLayer().gameObject());
  }
};

// From the free symbols to the end of the offer: a point of the machine's view shows turned a
// quarter once the camera has turned, a popup on the turned layer only by its layer; the screen
// stays landscape, and afterwards camera and popup layer are as they started.
TEST_F(S002ViewTest, TheCameraTurnsTheMachinesViewAndThePopupLayerTurnsItsPopups) {
  ASSERT_NE(Machine(), nullptr);
  EXPECT_EQ(Machine()->camera.get(), plat::Camera::main());
  plat::Transform* found = machine->free_game_obj->transform().Find("FreeWin");
  ASSERT_NE(found, nullptr);
  plat::GameObject* total = &found->gameObject();
  const plat::Vec2 upright = plat::ScreenCenterOf(*total);
  ASSERT_TRUE(UntilTheTurnStarts());
  EXPECT_FLOAT_EQ(Turn(PopupLayer()), 90) << "the popup layer turns at once";
  seconds(1);
  EXPECT_NEAR(Turn(Camera()), -45, 1) << "half way through the camera's two seconds";
  EXPECT_FALSE(gui->panel_fence_obj->activeSelf()) << "the fence is hidden while the view turns";
  ASSERT_TRUE(engine().RunUntil([&] { return gui->panel_fence_obj->activeSelf(); }, 2.0f));
  EXPECT_NEAR(Turn(Camera()), -90, 1e-3f);
  EXPECT_TRUE(machine->free_game_obj->activeInHierarchy());
  ExpectNear(plat::ScreenCenterOf(*total), Quarter(upright), "a point of the free view");
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft) << "the camera turns, not the screen";
  EXPECT_EQ(plat::Screen::width(), 1920);

  // The offer opens on the turned view, before the turn back.
  DoubleUpJoin* offer = nullptr;
  ASSERT_TRUE(engine().RunUntil([&] { return (offer = plat::FindObjectOfType<DoubleUpJoin>()) != nullptr; }, 200.0f));
  EXPECT_FALSE(info->IsRemainFreeGames);
  EXPECT_TRUE(machine->free_game_obj->activeInHierarchy()) << "the offer opens over the turned free view";
  EXPECT_NEAR(Turn(Camera()), -90, 1e-3f);
  EXPECT_EQ(Machine()->doubleup_win_popup.get(), offer);
  // The popup stands at (0, 40) on its layer: turned by the layer alone, not by the camera too.
  ExpectNear(plat::ScreenCenterOf(offer->gameObject()), Quarter(kCentre + plat::Vec2{0, 40}), "the offer, turned");
  ASSERT_TRUE(engine().RunUntil([&] { return machine->normal_game_obj->activeSelf(); }, 5.0f)) << "no turn back";
  EXPECT_FALSE(gui->panel_fence_obj->activeSelf());
  EXPECT_FLOAT_EQ(plat::Physics::gravity.y, -9.81f);
  ASSERT_TRUE(engine().RunUntil([&] { return gui->panel_fence_obj->activeSelf(); }, 2.5f));
  EXPECT_TRUE(Upright());
  ExpectNear(plat::ScreenCenterOf(offer->gameObject()), kCentre + plat::Vec2{0, 40}, "the offer, upright");
  EXPECT_FALSE(info->IsInteractable) << "the game waits for the answer";
  ASSERT_TRUE(engine().RunUntil([&] { return offer->IsOfferOpen(); }, 15.0f));
  offer->arr_btn[1]->onClick.Invoke();
  ASSERT_TRUE(WaitReady(30.0f)) << "the game did not go on after \"No\"";
  EXPECT_TRUE(Upright());
  EXPECT_FLOAT_EQ(plat::Physics::gravity.x, 0);
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "Bind()"), 0) << log.dump();
}

// An answer before the view has turned back (here the offer's follow-up run at once, as when its
// popup could not open) waits for the turn back: the base game never plays on the turned view.
TEST_F(S002ViewTest, AnOfferAnsweredBeforeTheTurnBackWaitsForIt) {
  ASSERT_TRUE(UntilTheTurnStarts());
  DoubleUpJoin* offer = nullptr;
  ASSERT_TRUE(engine().RunUntil([&] { return (offer = plat::FindObjectOfType<DoubleUpJoin>()) != nullptr; }, 200.0f));
  offer->call_back();
  step(2);
  EXPECT_FALSE(info->IsInteractable);
  EXPECT_TRUE(machine->free_game_obj->activeInHierarchy());
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsInteractable; }, 10.0f));
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());
  seconds(2.5f);
  EXPECT_TRUE(Upright());
}

// Leaving mid-turn, mid-series or mid-turn-back puts the lobby upright at once, gravity back and
// the fence as at set-up, and nothing of the machine runs afterwards.
TEST_F(S002ViewTest, LeavingAnyMomentOfTheTurnedViewPutsTheLobbyUpright) {
  enum class Moment { MidTurn, MidSeries, MidTurnBack };
  const std::pair<const char*, Moment> cases[] = {
      {"mid-turn", Moment::MidTurn}, {"mid-series", Moment::MidSeries}, {"mid-turn-back", Moment::MidTurnBack}};
  bool first = true;
  for (const auto& [label, moment] : cases) {
    SCOPED_TRACE(label);
    if (!std::exchange(first, false)) {
      // A fresh entry from the lobby for each case.
      Restart();
      EnterFromLobby(
          s002::kNumber, [](MyInfo& p) { p.Chip = 100'000'000'000ull; }, 2);
      me->SetWelcome(false);
    }
    ASSERT_NE(Machine(), nullptr);
    ASSERT_TRUE(UntilTheTurnStarts());
    if (moment == Moment::MidSeries) {
      ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount < 4; }, 60.0f));
    }
    if (moment == Moment::MidTurnBack) {
      ASSERT_TRUE(engine().RunUntil([&] { return plat::FindObjectOfType<DoubleUpJoin>() != nullptr; }, 200.0f));
      ASSERT_TRUE(engine().RunUntil([&] { return machine->normal_game_obj->activeSelf(); }, 5.0f));
    }
    seconds(1);
    EXPECT_FALSE(Upright()) << "not turned when it left";
    // The spin left in its middle is settled in the lobby, whose message popup this fixture does
    // not build.
    const auto settledShown = [&] { return log.count(plat::LogLevel::Error, "'Prefab/Interrupted_Game_Popup'"); };
    const int errors = log.errors() - settledShown();
    gui->DestroySlot();
    step(2);
    EXPECT_TRUE(Upright());
    EXPECT_TRUE(gui->panel_fence_obj->activeSelf());
    EXPECT_FLOAT_EQ(plat::Physics::gravity.x, 0);
    EXPECT_FLOAT_EQ(plat::Physics::gravity.y, -9.81f);
    EXPECT_TRUE(gui->ui_lobby->gameObject().activeSelf());
    gui->DestroyPopup();  // an offer left open is the lobby's to close
    const int warnings = log.count(plat::LogLevel::Warning, "Bind()");
    seconds(10);
    EXPECT_TRUE(Upright());
    EXPECT_EQ(log.count(plat::LogLevel::Warning, "Bind()"), warnings) << "something ran into the machine";
    EXPECT_EQ(log.errors() - settledShown(), errors) << log.dump();
  }
}

}  // namespace
