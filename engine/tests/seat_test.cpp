// The seat: which of the player's states a Join or a Cash Out starts from, the hold every seated
// machine puts on a Join, and the timed steps, which the next Join or Cash Out calls off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "engine/machine/Seat.h"
#include "engine/ui/UILevelUp.h"
#include "plat/object.h"
#include "support/SlotFixture.h"

namespace {

// Keeps the object that the timed steps run on and the list those steps write to. Time moves in
// frames of 1/60 s, and just when a test calls Seconds.
class SeatTest : public slot_test::SlotFixture {
 protected:
  SeatTest() : SlotFixture(1.0f / 60.0f) {
    owner = plat::GameObject::Create("Machine");
    // True stands for reels at rest in these tests; a case sets it to false to have them turning.
    info->IsStartSpin = true;
  }

  // Each step says its name into `ran` when it runs.
  std::vector<Seat::Step> Steps(std::vector<std::string> names, float after) {
    // Every step gets the same delay. The name is captured by copy because the step runs long
    // after the loop and the argument vector are gone; `this` must outlive the steps.
    std::vector<Seat::Step> steps;
    for (const std::string& name : names) steps.push_back({after, [this, name] { ran.push_back(name); }});
    return steps;
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product falling just under a
  // whole number loses none: 0.6 s gives 36 frames.
  void Seconds(float s) { step(static_cast<int>(s * 60.0f + 0.5f)); }
  void OpenPopup() {
    GUIManager* gui = GUIManager::Instance();
    gui->panel_popup_obj = plat::GameObject::Create("Panel_Popup");
  }

  plat::GameObject* owner = nullptr;
  std::vector<std::string> ran;
};

// The cases change the player and machine records shared by the whole test, so each one has to be
// undone before the next. JoinHeld and BeginJoin are checked side by side to show that they agree.
TEST_F(SeatTest, AJoinIsHeldByAPopupALevelUpBonusAStakedSpinStillTurningOrTheHeldSpinButton) {
  struct Case {
    const char* name;
    std::function<void()> set;
    bool held;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a popup open", [this] { OpenPopup(); }, true},
      {"a level-up bonus waiting for its overlay", [this] { me->LevelUpBonusList = {20'000}; }, true},
      {"a staked spin's reels turning",
       [this] {
         // A turning spin holds the Join only with a stake open as well. The two cases after this
         // one take away one half of the pair each, and neither holds.
         me->BeginSpin(900, 100);
         info->IsStartSpin = false;
       },
       true},
      {"an intro spin's reels turning (nothing staked)", [this] { info->IsStartSpin = false; }, false},
      {"a staked spin's result on show", [this] { me->BeginSpin(900, 100); }, false},
      {"the spin button held for auto play", [this] { info->IsCheckAutoPlay = true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    EXPECT_EQ(Seat::JoinHeld(), c.held);
    // A new seat for each case, since one that is already joining would refuse BeginJoin whatever
    // the hold says.
    Seat seat;
    EXPECT_EQ(seat.BeginJoin(), !c.held);
    EXPECT_EQ(seat.Joining(), !c.held);
    // Undo the case for the next one.
    if (me->OpenSpin()) me->EndSpin();
    me->LevelUpBonusList.clear();
    info->IsStartSpin = true;
    info->IsCheckAutoPlay = false;
    if (GUIManager::HasInstance()) GUIManager::Instance()->panel_popup_obj = nullptr;
  }
}

// Both a waiting bonus and an open popup are set, either of which holds a Join alone. Showing the
// overlay must lift both holds at once.
TEST_F(SeatTest, TheLevelUpOverlayOnShowHoldsNoJoin) {
  me->LevelUpBonusList = {20'000};
  OpenPopup();
  ASSERT_TRUE(Seat::JoinHeld());
  // The overlay holds the machine itself until its collect.
  plat::GameObject* overlay = plat::GameObject::Create("LevelUp");
  GUIManager::Instance()->ui_levelUp_popup = overlay->AddComponent<UILevelUp>();
  EXPECT_FALSE(Seat::JoinHeld());
}

// A step's delay counts from the step before it: with 0.5 s each, "zoom" runs at 0.5 s and "seat"
// at 1.0 s. So 0.6 s shows the first alone and 1.1 s shows both.
TEST_F(SeatTest, JoinSeatsOnlyAStandingPlayerAndItsLastStepSeats) {
  Seat seat;
  ASSERT_TRUE(seat.BeginJoin());
  EXPECT_FALSE(seat.BeginJoin()) << "a Join under way is not pressed again";
  seat.Run(*owner, Steps({"zoom", "seat"}, 0.5f));
  Seconds(0.6f);
  EXPECT_EQ(ran, (std::vector<std::string>{"zoom"}));
  Seconds(0.5f);
  EXPECT_EQ(ran, (std::vector<std::string>{"zoom", "seat"}));
  // The recorded steps only write their names, so the test itself calls Sit. It succeeds while
  // joining and is refused once seated.
  EXPECT_TRUE(seat.Sit());
  EXPECT_FALSE(seat.BeginJoin()) << "seated";
  EXPECT_FALSE(seat.Sit());
  seat.Stand();
  EXPECT_TRUE(seat.BeginJoin()) << "stood up, the player joins again";
}

// The Cash Out comes at 0.3 s, before the Join's first step at 0.5 s is due.
TEST_F(SeatTest, ACashOutDuringJoinCallsItsStepsOffAndSeatsNoOne) {
  Seat seat;
  ASSERT_TRUE(seat.BeginJoin());
  seat.Run(*owner, Steps({"count up", "seat"}, 0.5f));
  Seconds(0.3f);
  ASSERT_TRUE(seat.BeginCashOut());
  seat.Run(*owner, Steps({"close"}, 1.0f));
  EXPECT_FALSE(seat.BeginCashOut()) << "already leaving";
  // Long enough for the Join's steps, due at 0.5 s and 1.0 s, to show up had they survived.
  Seconds(2.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(seat.Sit());
  EXPECT_TRUE(seat.Leaving());
  EXPECT_FALSE(seat.BeginJoin()) << "a leaving player does not join";
}

// The seat is built already seated, so no Join has to be played out first.
TEST_F(SeatTest, AJoinFromLeavingCallsTheCashOutsStepsOff) {
  Seat seat(Seat::State::Seated);
  ASSERT_TRUE(seat.BeginCashOut());
  seat.Run(*owner, Steps({"close"}, 2.5f));
  Seconds(1.0f);
  // Naming Leaving as the state to start from is what lets this Join through; without the argument
  // a leaving seat refuses it.
  ASSERT_TRUE(seat.BeginJoin(Seat::State::Leaving));
  seat.Run(*owner, Steps({"count up", "ready"}, 0.5f));
  // Four seconds in total, past the 2.5 s at which "close" would have run.
  Seconds(3.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"count up", "ready"}));
  EXPECT_TRUE(seat.Sit());
}

// The steps belong to the object they were run on, not to the seat, which is still alive here when
// the object is destroyed.
TEST_F(SeatTest, StepsDieWithTheMachinesObject) {
  Seat seat;
  ASSERT_TRUE(seat.BeginCashOut());
  seat.Run(*owner, Steps({"close"}, 0.5f));
  plat::Destroy(owner);
  Seconds(1.0f);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
