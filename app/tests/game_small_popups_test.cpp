// The profile, options, social-login offer, confirmations and placeholder popups, opened from
// the lobby (and the machine) as a player opens them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "engine/machine/Slot.h"
#include "core/SlotInfo.h"
#include "game_popups_fixture.h"
#include "lobby/PopupTemplates.h"
#include "lobby/RewardPopups.h"
#include "lobby/SmallPopups.h"
#include "lobby/UILoading.h"
#include "plat/application.h"
#include "plat/resources.h"
#include "plat/template.h"

namespace game_test {
namespace {

// The template path is given in full because the tests both read and type into this one field.
constexpr std::string_view kName = "Canvas/Panel_Popup/Profile_popup/nickname";
// Erases the five letters of "Guest" in the name field before typing.
constexpr std::string_view kErase = "\b\b\b\b\b";

// The helpers here sit on top of the popup fixture, which supplies the booted game, the driver,
// the player's record and the fake social login that the tests below share.
class SmallPopupTest : public PopupGameTest {
 protected:
  // Looks for an exact name among the sounds playing at this moment, so a short effect has to be
  // asked for right after the press that starts it.
  bool Playing(std::string_view sound) {
    const std::vector<std::string> now = d().playingSounds();
    return std::find(now.begin(), now.end(), sound) != now.end();
  }
  // The `**` step matches at whatever depth the button lies under the lobby panel, so a test needs
  // only the button's own name.
  std::string Lobby(std::string_view button) { return "Canvas/Panel_Lobby/**/" + std::string(button); }
};

// A level table of `rows` rows, row k needing 1,000 x k experience.
std::string LevelTable(int rows) {
  // The comma goes before each row except the first, so LevelTable(2) gives
  // [{"EXP":1000,"BC":10},{"EXP":2000,"BC":10}] and zero rows give an empty array.
  std::string json = "[";
  for (int k = 1; k <= rows; ++k) json += fmt::format("{}{{\"EXP\":{},\"BC\":10}}", k > 1 ? "," : "", 1'000 * k);
  return json + "]";
}

TEST_F(SmallPopupTest, ProfileShowsThePlayerKeepsABlankNameOutAndStoresANewNameOnClose) {
  BootIntoLobby();
  // Set before the popup opens, so stat_0 has a count large enough to show the thousands comma:
  // 1234 reads "1,234".
  me().GetSpinData().SpinCount = 1'234;
  ASSERT_TRUE(d().click(Lobby("btn_profile")).invoked);
  ASSERT_NE(Open<ProfilePopup>(), nullptr);
  d().frames(1);
  EXPECT_EQ(d().text(kName), "Guest");
  EXPECT_EQ(d().text("Canvas/Panel_Popup/Profile_popup/chip_text"), Util::AddComma(me().Chip));
  EXPECT_EQ(d().text("Canvas/Panel_Popup/Profile_popup/stat_0"), "1,234");
  ASSERT_TRUE(d().type(kName, std::string(kErase) + "   "));
  EXPECT_EQ(d().text(kName), "Guest") << "three spaces give way to the stored name";
  // The refused blank has put "Guest" back in the field, so the same five backspaces clear it
  // exactly before the new name goes in.
  ASSERT_TRUE(d().type(kName, std::string(kErase) + "Captain"));
  EXPECT_EQ(me().NickName(), "Guest") << "stored only on close";
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/Profile_popup/btn_close").invoked);
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_EQ(me().NickName(), "Captain");
  // The restart tells a name written to the saved data from one held only in memory.
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->NickName(), "Captain");
}

TEST_F(SmallPopupTest, ProfilePictureTogglesChangeThePictureShown) {
  BootIntoLobby();
  lobby()->OnClickProfileButton();
  auto* profile = Open<ProfilePopup>();
  ASSERT_NE(profile, nullptr);
  d().frames(1);
  // Picture 1 is the starting choice, so pressing toggle 3 below is a real change and toggle 1 is
  // the one that must go off.
  EXPECT_EQ(profile->profile_sprite_index, 1);
  EXPECT_TRUE(profile->arr_toggles[1]->isOn());
  // Each choice shows the picture it picks.
  ASSERT_EQ(profile->arr_toggles.size(), profile->arr_profile_sprites.size());
  // The sizes were asserted equal first, so k is a valid index into both lists. Toggle k must show
  // sprite k, because the choice is kept as an index into the sprites.
  for (size_t k = 0; k < profile->arr_toggles.size(); ++k) {
    const plat::Transform* face = profile->arr_toggles[k]->transform().Find("face");
    ASSERT_NE(face, nullptr) << "toggle " << k;
    const plat::Image* picture = face->gameObject().GetComponent<plat::Image>();
    ASSERT_NE(picture, nullptr) << "toggle " << k;
    EXPECT_TRUE(face->gameObject().activeInHierarchy()) << "toggle " << k;
    EXPECT_EQ(picture->sprite, profile->arr_profile_sprites[k]) << "toggle " << k;
  }
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/Profile_popup/pictures/toggle_3").invoked);
  EXPECT_EQ(profile->profile_sprite_index, 3);
  EXPECT_EQ(profile->user_img->sprite, profile->arr_profile_sprites[3]);
  EXPECT_FALSE(profile->arr_toggles[1]->isOn()) << "one picture at a time";
}

TEST_F(SmallPopupTest, TheHiddenNicknameCodeSetsTheTesterLevelAndChipsButIsNeverTheName) {
  struct Case {
    const char* what;
    int tableRows;
    uint64_t maxExp;
  };
  // With 60 rows, row 50 exists and needs 1,000 x 50 = 50,000 experience. With 40 rows there is no
  // row 50, and the experience needed is expected to be 0 while the level still becomes 50.
  for (const Case& c : {Case{"level 50 in the table", 60, 50'000}, Case{"beyond the table", 40, 0}}) {
    SCOPED_TRACE(c.what);
    // Written before the boot, so that the game starts with this case's table.
    writeResource("Json/level_Info.json", LevelTable(c.tableRows));
    BootIntoLobby();
    lobby()->OnClickProfileButton();
    d().frames(1);
    // The code is typed between other letters, so it has to be recognised inside a longer text;
    // the whole text is then dropped and the stored name stays "Guest".
    ASSERT_TRUE(d().type(kName, std::string(kErase) + "my" + std::string(ProfilePopup::kTesterCode) + "!"));
    ASSERT_TRUE(d().click("Canvas/Panel_Popup/Profile_popup/btn_close").invoked);
    EXPECT_EQ(me().Level, 50);
    EXPECT_EQ(me().MaxExp, c.maxExp);
    EXPECT_EQ(me().Chip, 100'000'000'000u);
    // Checks the saved record as well as the live count. The amount is beyond 32 bits, so both
    // must hold it in 64.
    EXPECT_EQ(SavedChips(), 100'000'000'000u);
    EXPECT_EQ(me().GetLocalData().local_level, 50);
    EXPECT_EQ(me().NickName(), "Guest");
    // The code must not appear in the log at any of these three levels, which would happen if the
    // typed name were logged as it stands.
    EXPECT_EQ(d().log().count(plat::LogLevel::Info, std::string(ProfilePopup::kTesterCode)), 0);
    EXPECT_EQ(d().log().count(plat::LogLevel::Warning, std::string(ProfilePopup::kTesterCode)), 0);
    EXPECT_EQ(d().log().count(plat::LogLevel::Error, std::string(ProfilePopup::kTesterCode)), 0);
  }
}

TEST_F(SmallPopupTest, MusicSwitchedOffStopsTheMusicAtOnceAndStaysOffAfterARestart) {
  BootIntoLobby();
  d().frames(2);
  // The music has to be heard here first, or its absence after the toggle would prove nothing.
  ASSERT_TRUE(Playing("local/bgm_lobby"));
  ASSERT_TRUE(d().click(Lobby("btn_option")).invoked);
  ASSERT_NE(Open<GameOption>(), nullptr);
  EXPECT_TRUE(Playing("000/se_popup"));
  d().frames(1);
  EXPECT_EQ(d().text("Canvas/Panel_Popup/GameOption/version_text"), "v" + plat::Application::version());
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/toggle_music").invoked);
  d().frames(1);
  EXPECT_FALSE(Playing("local/bgm_lobby"));
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/toggle_sound").invoked);
  // The switch acts on the sound manager at once, while the player's stored setting waits for the
  // popup to close.
  EXPECT_FALSE(SoundManager::Instance()->IsEffectOn);
  EXPECT_TRUE(me().IsMusic()) << "stored only on close";
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_close").invoked);
  EXPECT_FALSE(me().IsMusic());
  EXPECT_FALSE(me().IsSFX());
  d().restart();
  // Gives the start-up time to begin its own music, so silence afterwards comes from the stored
  // setting and not from looking too early.
  d().seconds(3.0f);
  EXPECT_FALSE(SoundManager::Instance()->IsBgmOn());
  EXPECT_FALSE(Playing("local/bgm_logo"));
}

TEST_F(SmallPopupTest, OptionsOpenTheWebPagesTheSupportPopupAndTheSocialLoginOnlyWithoutAnId) {
  BootIntoLobby();
  lobby()->OnClickOption();
  d().frames(1);
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_terms").invoked);
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_privacy").invoked);
  const std::string host(GameOption::kWebHost);
  // Compares the whole list, so the pages must open in this order and no other address may have
  // been opened.
  EXPECT_EQ(d().device().urls(),
            (std::vector<std::string>{host + "/social/Terms_of_Services.html", host + "/social/Privacy_Policy.html"}));
  me().SetFaceBookID("someone");
  // Counted from here, so logins made earlier in the test do not matter, only whether this press
  // adds one.
  const int logins = social->loginCalls;
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_facebook").invoked);
  EXPECT_EQ(social->loginCalls, logins) << "already linked";
  me().SetFaceBookID(std::nullopt);
  const uint64_t chips = me().Chip;
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_facebook").invoked);
  // The login's answer may arrive some frames after the press, so the chips are compared only once
  // it has had time to land.
  d().frames(3);
  EXPECT_EQ(social->loginCalls, logins + 1);
  EXPECT_EQ(me().Chip, chips) << "no bonus on this path";
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameOption/btn_support").invoked);
  ASSERT_NE(Open<CustomerSupport>(), nullptr);
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/CustomerSupport_Popup/btn_close").invoked);
  // No popup is left once support closes, so the options popup does not come back from beneath it.
  EXPECT_FALSE(gui()->IsPopup());
}

TEST_F(SmallPopupTest, TheLoginOfferPaysItsBonusOnASuccessfulLoginAndStaysOpenOnAFailedOne) {
  BootIntoLobby();
  const uint64_t chips = me().Chip;
  ASSERT_TRUE(d().click(Lobby("btn_facebook")).invoked);
  ASSERT_NE(Open<FaceBookLogin>(), nullptr);
  // The cancelled login comes first because the offer must survive it: the second press uses the
  // same open popup.
  social->outcome = plat::testing::FakeSocialSdk::Outcome::Cancelled;
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/Facebook_LogIn_Popup/btn_connect").invoked);
  d().frames(3);
  EXPECT_NE(Open<FaceBookLogin>(), nullptr);
  social->outcome = plat::testing::FakeSocialSdk::Outcome::Success;
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/Facebook_LogIn_Popup/btn_connect").invoked);
  d().frames(3);
  ASSERT_NE(Open<FaceBookBonus>(), nullptr);
  // The starting chips were read before both attempts, so exactly one bonus of 1,500,000 also
  // shows that the cancelled login paid nothing.
  EXPECT_EQ(me().Chip, chips + 1'500'000);
  EXPECT_EQ(me().FaceBookID(), social->userId);
}

TEST_F(SmallPopupTest, TheBackKeyAsksBeforeQuittingAndYesQuits) {
  BootIntoLobby();
  d().pressBack();
  ASSERT_NE(Open<GameClose>(), nullptr);
  EXPECT_TRUE(Playing("000/se_popup"));
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameClose/btn_no").invoked);
  EXPECT_FALSE(gui()->IsPopup());
  // Checked between the two answers, so the quit request seen at the end can only come from Yes.
  EXPECT_FALSE(d().device().quitRequested());
  d().pressBack();
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/GameClose/btn_yes").invoked);
  EXPECT_TRUE(d().device().quitRequested());
}

TEST_F(SmallPopupTest, TheLeaveMachineConfirmationPlacedInAMachineLeavesOnYesAndHidesOnNo) {
  BootIntoLobby();
  // Entering a machine takes many frames. The wait below also needs the loading cover to be
  // hidden, not just the machine to be current.
  gui()->CreateSlot(test_machine::kNumber);
  ASSERT_TRUE(
      d().waitUntil([&] { return gui()->IsInGame() && !gui()->ui_loading->etc_obj->activeInHierarchy(); }, 10.0f));
  const plat::Template* t = plat::Resources::Load<plat::Template>(kReturnLobbyTemplate);
  ASSERT_NE(t, nullptr);
  // The confirmation is placed by hand under the running machine, so its path is taken from the
  // created object instead of being written out.
  plat::GameObject* part = plat::Instantiate(*t, &gui()->CurrentSlot()->transform());
  ASSERT_NE(part, nullptr);
  const std::string path = plat::testing::GameDriver::PathOf(part);
  d().frames(1);
  ASSERT_TRUE(d().click(path + "/btn_no").invoked);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_TRUE(gui()->IsInGame());
  // No only hides the object and does not destroy it, so the same one can be shown again to try
  // Yes.
  part->SetActive(true);
  d().frames(1);
  ASSERT_TRUE(d().click(path + "/btn_yes").invoked);
  ASSERT_TRUE(d().waitUntil([&] { return !gui()->IsInGame() && gui()->IsLobby(); }, 10.0f));
  // A slot index of -1 is what the player's record holds once no machine is being played.
  EXPECT_EQ(me().SlotIndex, -1);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

TEST_F(SmallPopupTest, PlaceholderPopupsShowTheirTemplateAndClose) {
  BootIntoLobby();
  ASSERT_TRUE(d().click(Lobby("btn_event")).invoked);
  ASSERT_NE(Open<DummyPopup>(), nullptr);
  EXPECT_EQ(d().text("Canvas/Panel_Popup/Dummy_Popup/popup_name_text"), "EVENTS")
      << "a title for the player, not the button's id";
  ASSERT_TRUE(d().click("Canvas/Panel_Popup/Dummy_Popup/btn_close").invoked);
  // Each pair is a lobby button and the popup template it must open. Every round ends with no
  // popup open, so the next button is pressed from a clear lobby.
  for (const auto& [button, popup] : std::vector<std::pair<const char*, const char*>>{
           {"btn_friends", "Friends_popup"}, {"btn_inbox", "Inbox_popup"}, {"btn_mission", "Mission_popup"}}) {
    SCOPED_TRACE(popup);
    ASSERT_TRUE(d().click(Lobby(button)).invoked);
    ASSERT_NE(Open<PlaceholderPopup>(), nullptr);
    ASSERT_TRUE(d().click(InPopup(popup, "btn_close")).invoked);
    EXPECT_FALSE(gui()->IsPopup());
  }
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

// FREE does nothing but sound: it is drawn in the look of a button that does not act, and a press
// opens nothing.
TEST_F(SmallPopupTest, TheFreeButtonLooksInertAndOpensNothing) {
  BootIntoLobby();
  const plat::Button* free = d().find(Lobby("btn_ads"))->GetComponent<plat::Button>();
  ASSERT_NE(free, nullptr);
  ASSERT_NE(free->image(), nullptr);
  // Only the colour marks the button as inert. The press below is still delivered to it, which is
  // why invoked is expected to be true.
  EXPECT_EQ(free->image()->color, free->disabledColor);
  const uint64_t chips = me().Chip;
  ASSERT_TRUE(d().click(Lobby("btn_ads")).invoked);
  // Thirty frames leave time for a popup or a payment that would come late, not just on the frame
  // of the press.
  d().frames(30);
  EXPECT_FALSE(gui()->IsPopup());
  EXPECT_EQ(me().Chip, chips);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

}  // namespace
}  // namespace game_test
