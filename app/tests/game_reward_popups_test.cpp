// The reward popups as a player meets them: the out-of-chips offer in the test machine, the
// count-up popup, the first-run chains of the social login, and the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/machine/Slot.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "game_popups_fixture.h"
#include "lobby/RewardPopups.h"
#include "lobby/UILoading.h"
#include "lobby/UIMyInfo.h"
#include "lobby/UILogo.h"

namespace game_test {
namespace {

// The type matters as much as the value: the count-up popup accepts its amount only as a uint64_t
// inside the std::any, so a plain int of 500,000 is refused.
constexpr uint64_t kBonus = 500'000;

class RewardPopupTest : public PopupGameTest {
 protected:
  // Needs a booted lobby. Creating the slot does not make it playable at once, so this waits up to
  // 10 s until play is ready and the loading screen no longer covers the spin button.
  void EnterMachine() {
    gui()->CreateSlot(test_machine::kNumber);
    ASSERT_TRUE(d().waitUntil(
        [&] {
          return gui()->IsInGame() && DataManager::Instance()->slotInfo->IsReadyPlay &&
                 !gui()->ui_loading->etc_obj->activeInHierarchy();
        },
        10.0f));
  }
  // Spins with fewer chips than the total bet: the machine opens the out-of-chips offer.
  void SpinWithoutChips() {
    // Reset on each call, so every case starts from exactly 10 chips whatever the one before it
    // paid.
    me().Chip = 10;
    me().OldChip = 10;
    Slot* machine = gui()->CurrentSlot();
    ASSERT_NE(machine, nullptr);
    const auto* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get();
    ASSERT_TRUE(d().click(plat::testing::GameDriver::PathOf(&spin->gameObject())).invoked);
    ASSERT_NE(Open<Allin>(), nullptr);
  }
  // Readable only while a machine is entered; TopBarChips reads the lobby's own counter, which is
  // updated separately.
  std::string Credits() { return gui()->CurrentSlot()->uiNumber->textCredits->text; }
  std::string TopBarChips() { return lobby()->ui_myInfo->textChips->text; }
};

// The cases share one machine and their order counts. The early case must come first, because it
// expects that no advert has been shown yet, and the paid one last, because the lobby checks after
// the loop measure the cooldown from its claim.
TEST_F(RewardPopupTest, OutOfChipsOfferPaysTheTimeBonusOnlyForAWatchedAdvertOnceTheCooldownIsOver) {
  BootIntoLobby();
  EnterMachine();
  struct Case {
    const char* what;
    // Seconds since the last claim, against a cooldown of 1,200: 1,199 leaves one second to wait,
    // 1,200 is already enough.
    int64_t sinceLastBonus;
    plat::ShowResult advert;
    bool paid;
    // True when the yes button opens the countdown popup in place of an advert. With both flags
    // false, the advert runs but pays nothing.
    bool countdown;
  };
  const std::vector<Case> cases = {
      {"one second early: the countdown instead", 1'199, plat::ShowResult::Finished, false, true},
      {"cooldown over, advert skipped", 1'200, plat::ShowResult::Skipped, false, false},
      {"cooldown over, advert watched", 1'200, plat::ShowResult::Finished, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t last = Now() - c.sinceLastBonus;
    me().time_bonus_last_time = last;
    ads->result = c.advert;
    SpinWithoutChips();
    ASSERT_TRUE(d().click(InPopup("All_In_Popup", "btn_yes")).invoked);
    d().frames(2);
    if (c.countdown) {
      ASSERT_NE(Open<WaitBonusTime>(), nullptr);
      EXPECT_TRUE(ads->shown.empty());
      // One second was left, so 1.5 s runs past the end: the text has to stop at zero, and the
      // popup stays until it is closed by hand.
      d().seconds(1.5f);
      EXPECT_EQ(d().text(InPopup("WaitBonusTime_Popup", "txt_time")), "0M00S");
      ASSERT_TRUE(d().click(InPopup("WaitBonusTime_Popup", "btn_close")).invoked);
      EXPECT_FALSE(gui()->IsPopup());
      EXPECT_EQ(me().Chip, 10u);
      continue;
    }
    // The list grows over the cases, so only its last entry belongs to this one.
    EXPECT_EQ(ads->shown.back(), "rewardedVideo");
    if (!c.paid) {
      EXPECT_EQ(me().Chip, 10u);
      // A skipped advert must not restart the cooldown, or the player would wait another 1,200 s
      // for nothing.
      EXPECT_EQ(me().time_bonus_last_time, last);
      EXPECT_NE(Open<Allin>(), nullptr) << "the offer stays open for another try";
      ASSERT_TRUE(d().click(InPopup("All_In_Popup", "btn_close")).invoked);
      continue;
    }
    EXPECT_EQ(me().Chip, 10 + kBonus);
    EXPECT_EQ(SavedChips(), 10 + kBonus);
    EXPECT_EQ(me().time_bonus_last_time, Now());
    // The claim time is kept twice, in the player record and under its own key, and both must
    // agree.
    EXPECT_EQ(DataManager::Instance()->GetKeyDataInt64("timebonus"), Now());
    EXPECT_FALSE(gui()->IsPopup());
    d().seconds(1.5f);
    EXPECT_EQ(Credits(), Util::Long_ShortFormatNumber(10 + kBonus, 30, false, true, true)) << "counted up";
  }
  // Back in the lobby, its time bonus counts down again from the claim, and its counter shows the
  // chips the advert paid.
  gui()->DestroySlot();
  ASSERT_TRUE(d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsInGame(); }, 10.0f));
  EXPECT_EQ(TopBarChips(), Util::Long_ShortFormatNumber(me().Chip, 30, false, true, true));
  EXPECT_TRUE(lobby()->time_bonus_check);
  // A full cooldown is 1,200 s, so this leaves just under 10 s for what has run since the claim.
  EXPECT_GT(lobby()->time_bonus_timer, 1'190.0f);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

TEST_F(RewardPopupTest, TwoAdvertViewsAskedBeforeTheFirstEndsPayOnce) {
  BootIntoLobby();
  EnterMachine();
  me().time_bonus_last_time = Now() - 5'000;
  // The first advert lasts four frames, so the second click, one frame later, lands while it is
  // still running.
  ads->delayFrames = 4;
  SpinWithoutChips();
  ASSERT_TRUE(d().clickDirect(InPopup("All_In_Popup", "btn_yes")));
  d().frames(1);
  ASSERT_TRUE(d().clickDirect(InPopup("All_In_Popup", "btn_yes")));
  // Long enough for both adverts to end, so a second payment would show in the chips.
  d().frames(10);
  EXPECT_EQ(ads->shown.size(), 2u);
  EXPECT_EQ(me().Chip, 10 + kBonus);
}

TEST_F(RewardPopupTest, CountUpPopupCreditsAtOpenSkipsToTheAmountClosesTwoSecondsLaterAndTheTopBarCountsAtClose) {
  BootIntoLobby();
  const uint64_t before = me().Chip;
  const std::string barBefore = TopBarChips();
  ASSERT_NE(OpenPopup("AD_Bonus_Popup", Amount(kBonus)), nullptr);
  EXPECT_EQ(me().Chip, before + kBonus);
  EXPECT_EQ(SavedChips(), before + kBonus);
  // One second into a count of four, the text must be strictly between zero and the full amount.
  d().seconds(1.0f);
  const std::string counting = d().text(InPopup("AD_Bonus_Popup", "txt_win"));
  EXPECT_NE(counting, "500,000");
  EXPECT_NE(counting, "0");
  ASSERT_TRUE(d().click(InPopup("AD_Bonus_Popup", "btn_skip")).invoked);
  EXPECT_EQ(d().text(InPopup("AD_Bonus_Popup", "txt_win")), "500,000");
  EXPECT_FALSE(d().interactable(InPopup("AD_Bonus_Popup", "btn_skip")));
  // The close is due 2 s after the skip: still open at 1.8 s, gone at 2.2 s.
  d().seconds(1.8f);
  EXPECT_NE(Open<ADBonus>(), nullptr);
  EXPECT_EQ(TopBarChips(), barBefore) << "the bar counts only at close";
  d().seconds(0.4f);
  EXPECT_FALSE(gui()->IsPopup());
  d().seconds(1.2f);
  EXPECT_EQ(TopBarChips(), Util::Long_ShortFormatNumber(before + kBonus, 30, false, true, true));
  EXPECT_EQ(me().Chip, before + kBonus) << "credited once";

  // Left alone it counts for 4 s, hides its skip button and closes 2 s later.
  ASSERT_NE(OpenPopup("AD_Bonus_Popup", Amount(kBonus)), nullptr);
  d().seconds(4.1f);
  EXPECT_EQ(d().text(InPopup("AD_Bonus_Popup", "txt_win")), "500,000");
  EXPECT_FALSE(Active(InPopup("AD_Bonus_Popup", "btn_skip")));
  EXPECT_NE(Open<ADBonus>(), nullptr);
  d().seconds(2.1f);
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_EQ(me().Chip, before + 2 * kBonus);
}

TEST_F(RewardPopupTest, CountUpPopupWithoutOneChipAmountCreditsNothingAndCloses) {
  BootIntoLobby();
  const uint64_t before = me().Chip;
  // Only an array of exactly one uint64_t is valid. The nullopt here becomes a PopupParams value,
  // so OpenPopup still calls Init with it, unlike a call that leaves the argument out.
  const std::vector<std::pair<const char*, PopupParams>> cases = {
      {"no arguments", std::nullopt},
      {"an empty array", std::vector<std::any>{}},
      {"a signed amount", std::vector<std::any>{std::any(500'000)}},
      {"two amounts", std::vector<std::any>{std::any(kBonus), std::any(kBonus)}},
  };
  for (const auto& [what, params] : cases) {
    SCOPED_TRACE(what);
    for (const char* name : {"AD_Bonus_Popup", "Facebook_Bonus_Popup"}) {
      // Cleared for each opening, so the count of one error belongs to this popup and these
      // parameters alone.
      d().log().clear();
      ASSERT_NE(OpenPopup(name, params), nullptr);
      EXPECT_EQ(d().log().count(plat::LogLevel::Error, name), 1) << d().log().dump();
      // The refused popup is still returned by OpenPopup; it is gone a frame later.
      d().frames(1);
      EXPECT_FALSE(gui()->IsPopup());
      EXPECT_EQ(me().Chip, before);
    }
  }
}

TEST_F(RewardPopupTest, SocialLoginOnTheFirstRunPaysItsBonusThenTheWelcomeChipsThenOpensTheWheel) {
  Boot("Lobby_tidecrown");
  d().frames(1);
  const uint64_t start = me().Chip;
  ASSERT_TRUE(d().waitUntil([&] { return Active("Canvas/Panel_Logo/facebook_button"); }, 10.0f));
  ASSERT_TRUE(d().click("Canvas/Panel_Logo/facebook_button").invoked);
  ASSERT_TRUE(d().waitUntil([&] { return Open<FaceBookBonus>() != nullptr; }, 5.0f));
  EXPECT_EQ(me().Chip, start + 1'500'000);
  EXPECT_EQ(SavedChips(), start + 1'500'000);
  EXPECT_EQ(me().GetLocalData().facebook_id, social->userId) << "stored with the bonus";
  // Nothing is clicked in between: the login bonus popup gives way to the welcome popup by itself.
  ASSERT_TRUE(d().waitUntil([&] { return Open<NewbiePopup>() != nullptr; }, 8.0f));
  ASSERT_TRUE(d().click(kNewbieCollect).invoked);
  EXPECT_EQ(me().Chip, start + 1'500'000 + 777'777);
  EXPECT_FALSE(me().WelcomeBonus());
  EXPECT_FALSE(me().GetLocalData().is_welcome_bonus);
  d().frames(1);
  EXPECT_NE(d().find("Canvas/Panel_Popup/BonusWheel"), nullptr) << "the wheel follows while it is available";
  // The welcome popup opened again (a later run with the flag damaged) pays nothing more.
  OpenPopup("Newbie_Popup", PopupParams(std::vector<std::any>{}));
  ASSERT_TRUE(d().click(kNewbieCollect).invoked);
  EXPECT_EQ(me().Chip, start + 1'500'000 + 777'777);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

TEST_F(RewardPopupTest, GuestFirstRunCreditsTheWelcomeChipsOnceAndTheWheelWithAStreakOfZero) {
  Boot("Lobby_tidecrown");
  d().frames(1);
  const uint64_t start = me().Chip;
  PlayFirstRunAsGuest(99);  // the wheel's draw: segment 9, 20,000 chips
  // 777,777 welcome chips and 26,000 from the wheel make 803,777 in total.
  EXPECT_EQ(me().Chip, start + 777'777 + 20'000 + 6'000);
  EXPECT_EQ(me().ContinueBonusCount(), 0);
  EXPECT_EQ(SavedChips(), me().Chip);
  // Starting again shows that the sum was stored, not just held in memory.
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, start + 777'777 + 26'000) << "saved";
}

TEST_F(RewardPopupTest, ShopCountsDownTheRestOfItsCooldownThenPaysOneAdvertThroughTheCountUpPopup) {
  BootIntoLobby();
  const uint64_t before = me().Chip;
  // 2,300 s of a 2,400 s cooldown are over. Of the 100 s left, two frames have passed when the
  // text is read, so it shows 99 whole seconds, 1M39S.
  me().time_shop_bonus_last_time = Now() - 2'300;
  ads->delayFrames = 3;
  lobby()->OnClickShopButton();
  d().frames(2);
  ASSERT_NE(Open<NormalShop>(), nullptr);
  EXPECT_FALSE(Active(InPopup("Shop_popup", "btn_watch")));
  EXPECT_EQ(d().text(InPopup("Shop_popup", "txt_time")), "1M39S");
  EXPECT_FALSE(me().shop_bonus);
  // The clock jumps past the cooldown at once, yet the button stays hidden until 100 s of frames
  // have run: the open shop counts down in frame time.
  d().clock().Advance(100);
  d().seconds(99.0f);
  EXPECT_FALSE(Active(InPopup("Shop_popup", "btn_watch")));
  d().seconds(1.1f);
  ASSERT_TRUE(Active(InPopup("Shop_popup", "btn_watch")));
  EXPECT_FALSE(Active(InPopup("Shop_popup", "txt_time")));
  EXPECT_TRUE(me().shop_bonus);
  ASSERT_TRUE(d().clickDirect(InPopup("Shop_popup", "btn_watch")));
  d().frames(1);
  // The first advert takes three frames, so this second view is asked for before it ends; both are
  // shown but only one pays.
  ASSERT_TRUE(d().clickDirect(InPopup("Shop_popup", "btn_watch")));
  d().frames(8);
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"ShopReward", "ShopReward"}));
  ASSERT_NE(Open<ADBonus>(), nullptr);
  EXPECT_EQ(me().Chip, before + kBonus);
  EXPECT_FALSE(me().shop_bonus);
  EXPECT_EQ(DataManager::Instance()->GetKeyDataInt64("shopbonus"), Now());
  // Covers the 4 s count and the 2 s before the popup closes; the chips were credited when it
  // opened and must not change again.
  d().seconds(7.0f);
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_EQ(me().Chip, before + kBonus);
}

}  // namespace
}  // namespace game_test
