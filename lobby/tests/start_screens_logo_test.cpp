// The logo screen: the first run's choice between social login and guest play, and later runs
// passing through the title screen to the lobby.
#include "start_screens_fixture.h"

namespace start_test {
namespace {

using Outcome = plat::testing::FakeSocialSdk::Outcome;

TEST_F(StartScreensTest, FirstRunGuestSavesTheChoiceAndOpensTheLobby) {
  Boot();
  const uint64_t chips = me().Chip;
  EXPECT_TRUE(Playing("local/bgm_logo"));
  EXPECT_FALSE(d().active(kGuest));
  EXPECT_FALSE(d().active(kFacebook));
  WaitForChoice();
  EXPECT_TRUE(d().active(kFacebook));
  EXPECT_EQ(d().animatorState(kLogo), "Welcome");
  // The first run waits for the choice: it never goes on to the title.
  d().seconds(5.0f);
  EXPECT_TRUE(d().active(kLogo));
  EXPECT_FALSE(d().active(kTitle));
  EXPECT_FALSE(d().active(kLobby));

  ASSERT_TRUE(Click(kGuest));
  EXPECT_FALSE(d().interactable(kGuest));
  EXPECT_FALSE(d().interactable(kFacebook));
  EXPECT_TRUE(me().Welcome()) << "nothing is decided before the click's delay";
  d().seconds(0.55f);

  EXPECT_FALSE(d().active(kLogo));
  EXPECT_TRUE(d().active(kLobby));
  const std::optional<LocalData> stored = StoredRecord();
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->is_welcome);
  EXPECT_TRUE(stored->is_welcome_bonus) << "the welcome chips stay for the welcome popup";
  EXPECT_EQ(me().Chip, chips);
  // The welcome popup is not built yet: the attempt is logged and the lobby stays usable.
  EXPECT_EQ(d().log().count(plat::LogLevel::Error, "no popup template 'Prefab/Newbie_Popup'"), 1);
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_TRUE(gui()->IsLobby());
  EXPECT_TRUE(Playing("local/bgm_lobby"));
  EXPECT_FALSE(Playing("local/bgm_logo"));
  EXPECT_EQ(social->loginCalls, 0);
}

TEST_F(StartScreensTest, SocialLoginOutcomes) {
  struct Case {
    const char* name;
    Outcome outcome;
    bool success;
  };
  const Case cases[] = {
      {"success", Outcome::Success, true},
      {"cancelled", Outcome::Cancelled, false},
      {"failed", Outcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    social = std::make_shared<plat::testing::FakeSocialSdk>();
    social->outcome = c.outcome;
    Boot();
    WaitForChoice();
    ASSERT_TRUE(Click(kFacebook));
    d().seconds(0.4f);
    EXPECT_EQ(social->loginCalls, 0) << "the login waits for the click animation";
    d().seconds(0.2f);
    EXPECT_EQ(social->loginCalls, 1);
    d().frames(2);

    const std::optional<LocalData> stored = StoredRecord();
    if (c.success) {
      EXPECT_FALSE(d().active(kLogo));
      EXPECT_TRUE(d().active(kLobby));
      EXPECT_FALSE(me().Welcome());
      auto* popup = dynamic_cast<BonusPopup*>(gui()->popup_obj.get());
      ASSERT_NE(popup, nullptr);
      ASSERT_EQ(popup->inits.size(), 1u);
      ASSERT_TRUE(popup->inits[0].has_value());
      ASSERT_EQ(popup->inits[0]->size(), 1u);
      const uint64_t* amount = std::any_cast<uint64_t>(&popup->inits[0]->front());
      ASSERT_NE(amount, nullptr) << "the amount is an unsigned 64-bit value";
      EXPECT_EQ(*amount, 1'500'000u);
      EXPECT_EQ(popup->welcomeStoredAtInit, std::optional<bool>(false)) << "saved before the bonus";
    } else {
      EXPECT_TRUE(d().active(kLogo));
      EXPECT_FALSE(d().active(kLobby));
      EXPECT_TRUE(me().Welcome());
      EXPECT_TRUE(!stored || stored->is_welcome) << "nothing saved";
      EXPECT_EQ(gui()->popup_obj.get(), nullptr);
      EXPECT_TRUE(d().interactable(kFacebook));
      // Both choices work again.
      ASSERT_TRUE(Click(kGuest));
      d().seconds(0.55f);
      EXPECT_TRUE(d().active(kLobby));
      EXPECT_FALSE(StoredRecord()->is_welcome);
    }
  }
}

TEST_F(StartScreensTest, RestartGoesFromTheLogoThroughTheTitleToTheLobby) {
  Boot();
  WaitForChoice();
  ASSERT_TRUE(Click(kGuest));
  d().seconds(0.55f);
  ASSERT_TRUE(d().active(kLobby));
  me().SetFaceBookID("fake-user-1");  // a linked player: the name and picture reload
  me().Save();
  d().frames(1);

  d().restart();
  d().frames(1);
  const size_t queries = social->graphQueries.size();
  EXPECT_TRUE(Playing("local/bgm_logo"));
  // Hide: no choice this time; the unclaimed welcome chips bring the welcome popup again.
  ASSERT_TRUE(d().waitUntil([&] { return d().log().count(plat::LogLevel::Error, "Prefab/Newbie_Popup") >= 2; }, 10.0f));
  EXPECT_FALSE(d().active(kGuest));
  EXPECT_GT(social->graphQueries.size(), queries);
  EXPECT_TRUE(d().active(kLogo));
  EXPECT_FALSE(d().active(kLobby));

  // EndEvent: the title takes over and its video plays.
  ASSERT_TRUE(d().waitUntil([&] { return d().active(kTitle); }, 3.0f));
  EXPECT_FALSE(d().active(kLogo));
  EXPECT_FALSE(d().active(kLobby));
  EXPECT_TRUE(title()->videoPlayer->isPlaying());

  // The video ends, the fades run, the title machine spins.
  ASSERT_TRUE(d().waitUntil([&] { return titleSlot()->spins == 1; }, 10.0f));
  ASSERT_TRUE(d().waitUntil([&] { return d().active("Canvas/Panel_Title/btn_start"); }, 1.0f));
  d().frames(1);
  EXPECT_FALSE(Click("Canvas/Panel_Title/btn_start")) << "not while the reels turn";
  EXPECT_FALSE(d().active(kLobby));
  titleSlot()->StopReels();
  d().frames(1);
  ASSERT_TRUE(Click("Canvas/Panel_Title/btn_start"));
  EXPECT_TRUE(d().active(kLobby));
  EXPECT_FALSE(d().active(kTitle));
  EXPECT_TRUE(Playing("local/bgm_lobby"));
  // Every clip event of both runs found its handler.
  EXPECT_EQ(d().log().count(plat::LogLevel::Error, "has no receiver"), 0);
  EXPECT_EQ(d().log().count(plat::LogLevel::Warning, "Animator.Play()"), 0);
}

}  // namespace
}  // namespace start_test
