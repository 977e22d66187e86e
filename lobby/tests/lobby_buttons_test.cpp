// The lobby's buttons: the time-bonus advert claim and the buttons guarded by the player record.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "lobby/tests/lobby_fixture.h"
#include "lobby/UIMyInfo.h"
#include "plat/log.h"

namespace lobby_test {
namespace {

TEST_F(LobbyFixture, TimeBonusPaysOnlyForAWatchedAdvertWhileReady) {
  struct Case {
    const char* name;
    int64_t claimedAgo;  // seconds before now of the last claim
    bool ready;          // the advert placement
    plat::ShowResult result;
    bool paid;
  };
  // The bonus needs 1,200 s since the last claim, so 5,000 s ago is ready and 600 s ago is not.
  // Each unpaid case fails for one reason alone: the advert was skipped, none was available, or
  // the wait was not over.
  const std::vector<Case> cases = {
      {"watched", 5000, true, plat::ShowResult::Finished, true},
      {"skipped", 5000, true, plat::ShowResult::Skipped, false},
      {"no advert", 5000, false, plat::ShowResult::Finished, false},
      {"still waiting", 600, true, plat::ShowResult::Finished, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the popup and the stored claim time of the previous case, which the unpaid cases
    // would otherwise find and take for a payment.
    gui->DestroyPopup();
    DataManager::Instance()->RemoveKeyData("timebonus");
    me().time_bonus_last_time = core_test::kNowUnix - c.claimedAgo;
    // The new claim time takes effect at a show, which works out time_bonus again.
    Reshow();
    ads->ready = c.ready;
    ads->result = c.result;
    // An unpaid click must leave readiness as it was, and that differs by case: true for "skipped"
    // and "no advert", false for "still waiting".
    const bool wasReady = me().time_bonus;
    lobby->OnClickTimeBonus();
    step(3);
    if (c.paid) {
      EXPECT_FALSE(me().time_bonus);
      EXPECT_TRUE(lobby->time_bonus_check);
      EXPECT_EQ(lobby->time_bonus_ani->CurrentState(), "button_disable_newUi");
      EXPECT_EQ(me().time_bonus_last_time, core_test::kNowUnix);
      EXPECT_EQ(DataManager::Instance()->GetKeyDataInt64("timebonus"), core_test::kNowUnix);
      ASSERT_NE(Popup(), nullptr);
      ASSERT_EQ(Popup()->inits.size(), 1u);
      ASSERT_TRUE(Popup()->inits[0].has_value());
      ASSERT_EQ(Popup()->inits[0]->size(), 1u);
      // any_cast needs the exact stored type; an amount passed as another integer type would throw
      // here.
      EXPECT_EQ(std::any_cast<uint64_t>(Popup()->inits[0]->at(0)), 500'000u);
      // The new countdown starts at 20:00, and the three frames since the click have already taken
      // it just below that.
      EXPECT_EQ(lobby->time_bonus_text->text, "19:59");
    } else {
      EXPECT_EQ(me().time_bonus, wasReady);
      EXPECT_EQ(me().time_bonus_last_time, core_test::kNowUnix - c.claimedAgo);
      EXPECT_FALSE(DataManager::Instance()->GetKeyData("timebonus").has_value());
      EXPECT_EQ(Popup(), nullptr);
    }
  }
}

// Each guard is tried on both sides, once where the click must open its popup and once where
// nothing may open.
TEST_F(LobbyFixture, GuardedButtonsActOnlyWhenThePlayerRecordAllows) {
  // The wheel opens (with an empty arguments array) only while available.
  me().SetLastWheelBonusTime(plat::DateTimeUtc::FromUnixSeconds(core_test::kNowUnix - 86'400));
  Reshow();
  lobby->OnClickBonusWheelButton();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->gameObject().name, "BonusWheel");
  ASSERT_EQ(Popup()->inits.size(), 1u);
  EXPECT_TRUE(Popup()->inits[0].has_value() && Popup()->inits[0]->empty());
  gui->DestroyPopup();
  // A claim at the present moment falls on today's date, so the wheel is used up.
  me().SetLastWheelBonusTime(plat::DateTimeUtc::FromUnixSeconds(core_test::kNowUnix));
  Reshow();
  lobby->OnClickBonusWheelButton();
  EXPECT_EQ(Popup(), nullptr);

  // The social login is offered only to a player without a social id.
  me().SetFaceBookID(std::string("1234"));
  lobby->OnClickFacebookLogin();
  EXPECT_EQ(Popup(), nullptr);
  me().SetFaceBookID(std::string());
  lobby->OnClickFacebookLogin();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->gameObject().name, "Facebook_LogIn_Popup");

  // The test has not closed the login popup at this point, so the "event" argument is what shows
  // that the new popup took its place.
  lobby->OnClickDummyPopup("event");
  ASSERT_NE(Popup(), nullptr);
  ASSERT_EQ(Popup()->inits.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(Popup()->inits[0]->at(0)), "event");
}

// The stake is 100,000 chips. One chip less is refused with a warning and nothing is taken;
// exactly the stake is accepted and leaves a balance of 0.
TEST_F(DeveloperLobbyFixture, DeveloperDoubleUpIsRefusedBelowItsStake) {
  me().Chip = 99'999;
  // The capture has to exist before the click to catch its warning.
  plat::LogCapture cap;
  lobby->OnClickDoubleUp();
  step();
  EXPECT_EQ(cap.count(plat::LogLevel::Warning, "the double-up is refused"), 1);
  EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
  EXPECT_EQ(me().Chip, 99'999u);

  me().Chip = 100'000;
  // Brings the counter up to date with the new balance first, so that the "0" below can only come
  // from the double-up.
  UIMyInfo::Instance()->SetMyInfo();
  lobby->OnClickDoubleUp();
  step();
  EXPECT_TRUE(gui->doubleUp_obj->activeSelf());
  EXPECT_EQ(me().Chip, 0u) << "the stake is taken by the card game";
  EXPECT_EQ(UIMyInfo::Instance()->textChips->text, "0") << "the lobby's counter shows the balance, not the stake";
}

TEST_F(DeveloperLobbyFixture, UserInfoResetShowsTheNewRecord) {
  EXPECT_TRUE(lobby->transform().Find("Developer")->gameObject().activeInHierarchy());
  // A balance far from the reset value, put on the counter too, makes the change visible in both
  // the record and the text.
  me().Chip = 5;
  UIMyInfo::Instance()->SetMyInfo();
  lobby->OnClickUserInfoReset();
  EXPECT_EQ(me().Chip, 10'000'000u);
  EXPECT_EQ(UIMyInfo::Instance()->textChips->text, "10,000,000");
}

TEST_F(LobbyFixture, WithoutTheDeveloperSettingTheDeveloperButtonsAreHiddenAndDoNothing) {
  plat::Transform* dev = lobby->transform().Find("Developer");
  ASSERT_NE(dev, nullptr);
  EXPECT_FALSE(dev->gameObject().activeInHierarchy());
  // The balance covers the double-up stake and differs from the 10,000,000 of a reset, so either
  // action would change it. The handlers are called directly because hiding the buttons alone
  // would not stop such a call.
  me().Chip = 200'000;
  lobby->OnClickUserInfoReset();
  lobby->OnClickDoubleUp();
  step();
  EXPECT_EQ(me().Chip, 200'000u);
  EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
}

}  // namespace
}  // namespace lobby_test
