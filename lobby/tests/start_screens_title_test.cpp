// The title screen: the video, its skip, the fades to the title machine and the pictures let go
// when the start screens are destroyed; and the intro scene handing over to the lobby scene.
#include "plat/application.h"
#include "plat/render.h"
#include "start_screens_fixture.h"

namespace start_test {
namespace {

constexpr std::string_view kStart = "Canvas/Panel_Title/btn_start";

class TitleTest : public StartScreensTest {
 protected:
  // As the logo's end does on a later run.
  void StartTitle() {
    d().find(kLogo)->SetActive(false);
    gui()->StartTitle();
    d().frames(1);
  }
  plat::VideoPlayer* Video() { return title()->videoPlayer.get(); }
};

TEST_F(TitleTest, TheVideosEndFadesInThenOutToTheSpinningTitleMachine) {
  Boot();
  DataManager::Instance()->Version = "1.4.2";
  StartTitle();
  EXPECT_EQ(d().text("Canvas/Panel_Title/txt_version"), "1.4.2");
  ASSERT_TRUE(Video()->isPlaying());
  const float length = static_cast<float>(Video()->length());
  ASSERT_GT(length, 1.0f);
  d().seconds(length - 0.5f);
  EXPECT_EQ(d().animatorState(kTitle), "Idle");
  EXPECT_TRUE(d().active("Canvas/Panel_Title/video"));

  ASSERT_TRUE(d().waitUntil([&] { return d().animatorState(kTitle) != "Idle"; }, 1.0f));
  EXPECT_EQ(d().animatorState(kTitle), "Title_fade_in");
  EXPECT_FALSE(title()->is_play);
  EXPECT_FALSE(d().active("Canvas/Panel_Title/video"));
  EXPECT_FALSE(d().active("Canvas/Panel_Title/Title_Slot"));

  // FadeOutIn, then FadeOutStart shows the machine and FadeOutEnd spins it.
  ASSERT_TRUE(d().waitUntil([&] { return d().animatorState(kTitle) == "Title_fade_out"; }, 1.0f));
  d().frames(2);
  EXPECT_TRUE(d().active("Canvas/Panel_Title/Title_Slot"));
  EXPECT_EQ(titleSlot()->spins, 0);
  ASSERT_TRUE(d().waitUntil([&] { return titleSlot()->spins > 0; }, 1.5f));
  EXPECT_EQ(titleSlot()->spins, 1);
  EXPECT_TRUE(title()->IsTitleMachineTurning());
  d().frames(2);
  EXPECT_TRUE(d().active(kStart));
  EXPECT_FALSE(d().interactable(kStart));
  titleSlot()->StopReels();
  d().frames(1);
  EXPECT_TRUE(d().interactable(kStart));
}

// The title shows the application's version, the one the options popup shows.
TEST_F(TitleTest, TheTitleShowsTheApplicationsVersion) {
  Boot();
  StartTitle();
  const std::string version = plat::Application::version();
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(d().text("Canvas/Panel_Title/txt_version"), version);
}

TEST_F(TitleTest, SkipFadesOutAtOnce) {
  Boot();
  StartTitle();
  d().seconds(1.0f);
  ASSERT_TRUE(Video()->isPlaying());
  ASSERT_TRUE(Click("Canvas/Panel_Title/btn_skip"));
  EXPECT_EQ(d().animatorState(kTitle), "Title_fade_out");
  EXPECT_FALSE(Video()->isPlaying());
  EXPECT_FALSE(title()->is_play);
  EXPECT_FALSE(d().active("Canvas/Panel_Title/video"));
  // The video's own end no longer matters: no fade-in follows.
  d().seconds(1.5f);
  EXPECT_EQ(titleSlot()->spins, 1);
  d().seconds(Video()->length());
  EXPECT_NE(d().animatorState(kTitle), "Title_fade_in");
  EXPECT_EQ(titleSlot()->spins, 1);
}

TEST_F(TitleTest, WithoutTheTitleMachineTheTitleStillLeadsToTheLobby) {
  Boot(&RegisterBare);
  EXPECT_EQ(d().log().count(plat::LogLevel::Error, "no title machine template 'Prefab/Title_Slot'"), 1);
  StartTitle();
  ASSERT_TRUE(Click("Canvas/Panel_Title/btn_skip"));
  d().seconds(1.5f);
  EXPECT_EQ(d().log().count(plat::LogLevel::Error, "no title machine to spin"), 1);
  ASSERT_TRUE(Click(kStart));
  EXPECT_TRUE(d().active(kLobby));
  EXPECT_FALSE(d().active(kTitle));
}

// Records, as its object is destroyed, whether the picture there had already been let go.
class PictureProbe : public plat::Component {
 public:
  std::shared_ptr<std::vector<bool>> cleared;

 protected:
  void OnDestroy() override {
    bool none = true;
    for (plat::Image* i : gameObject().GetComponents<plat::Image>()) none = none && i->sprite == nullptr;
    for (plat::SpriteRenderer* r : gameObject().GetComponents<plat::SpriteRenderer>())
      none = none && r->sprite == nullptr;
    cleared->push_back(none);
  }
};

TEST_F(TitleTest, DestroyedStartScreensLetTheirPicturesGo) {
  struct Case {
    std::string_view screen;
    std::string_view picture;
    bool showTitle;  // the title's set-up runs only once it is shown
  };
  const Case cases[] = {{kLogo, "Canvas/Panel_Logo/logo", false}, {kTitle, "Canvas/Panel_Title/BG", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Boot();
    if (c.showTitle) StartTitle();
    auto cleared = std::make_shared<std::vector<bool>>();
    plat::GameObject* picture = d().find(c.picture);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetComponent<plat::Image>()->sprite, nullptr);
    picture->AddComponent<PictureProbe>()->cleared = cleared;
    // A sprite renderer two levels down, without an image.
    plat::GameObject* deep = plat::GameObject::Create("deep", plat::GameObject::Create("holder", picture));
    deep->AddComponent<plat::SpriteRenderer>()->sprite = picture->GetComponent<plat::Image>()->sprite;
    deep->AddComponent<PictureProbe>()->cleared = cleared;
    plat::Destroy(d().find(c.screen));
    d().frames(1);
    EXPECT_EQ(*cleared, (std::vector<bool>{true, true}));
  }
}

// The intro scene alone, the lobby scene it hands over to, and the start screens' clips.
void RegisterIntro(plat::Registries& r) { RegisterGui(r); }

TEST(IntroSceneTest, HandsOverToTheLobbySceneOnItsAnimationsEvent) {
  plat::testing::GameDriver d(&RegisterIntro, plat::testing::HeadlessDefaults, std::string(kIntroScene));
  EXPECT_EQ(d.engine().activeScene().name(), kIntroScene);
  // The lobby scene has long finished loading but waits for the intro's animation.
  d.seconds(2.9f);
  EXPECT_EQ(d.engine().activeScene().name(), kIntroScene);
  ASSERT_TRUE(d.waitUntil([&] { return d.engine().activeScene().name() == kLobbyScene; }, 0.2f));
  EXPECT_NE(d.find("Canvas/Panel_Lobby"), nullptr);
  EXPECT_EQ(d.find("Canvas/Intro"), nullptr);
  EXPECT_EQ(d.log().count(plat::LogLevel::Error, "UIIntroScenes"), 0);
}

}  // namespace
}  // namespace start_test
