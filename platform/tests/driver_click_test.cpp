// GameDriver plays a small screen the way a player would: clicks through the event system (a
// popup's backdrop takes them until it is closed), a held button, typing, the back key, a swipe,
// and a button whose animation ends by hiding a panel and playing a sound.
#include <gtest/gtest.h>

#include "game_driver.h"
#include "plat/anim.h"
#include "plat/audio.h"
#include "plat/resources.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace plat {
namespace {

// Hides its panel and plays the click sound when the panel's hide clip ends.
class PanelHider : public Component {
 public:
  Ref<AudioSource> sound;
  void Hidden() {
    if (AudioSource* s = sound.get()) s->Play();
    gameObject().SetActive(false);
  }
  PLAT_EVENTS(PanelHider, PLAT_EV(Hidden))
};

// Records when a press starts and ends.
class HoldProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  int downFrame = -1, upFrame = -1;
  void OnPointerDown(PointerEventData&) override { downFrame = Time::frameCount(); }
  void OnPointerUp(PointerEventData&) override { upFrame = Time::frameCount(); }
};

// Reads the back key and the first touch the way the game's screens do.
class InputProbe : public Component {
 public:
  int backPresses = 0, backHeldFrames = 0;
  Vec2 touchStart, touchEnd;

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++backPresses;
    if (Input::GetKey(KeyCode::Escape)) ++backHeldFrames;
    if (Input::touchCount() > 0) {
      const Touch t = Input::GetTouch(0);
      if (t.phase == TouchPhase::Began) touchStart = t.position;
      if (t.phase == TouchPhase::Ended) touchEnd = t.position;
    }
  }
};

void BuildScreen(Scene&) {
  Builder b;
  GameObject* canvas = GameObject::Create("Canvas");
  b.add<Canvas>(canvas);
  b.add<CanvasScaler>(canvas);
  b.add<EventSystem>(GameObject::Create("EventSystem"));
  b.add<InputProbe>(GameObject::Create("Probe"));
  AudioSource* sound = b.add<AudioSource>(GameObject::Create("Sound"));
  sound->clip = Resources::Load<AudioClip>("Sounds/local/se_button");

  Image* panel = ui::image(b, canvas, "Panel", {0, 400, 600, 100}, nullptr);
  auto* anim = b.add<Animator>(&panel->gameObject());
  anim->controller = b.anims().findController("Panel");
  b.add<PanelHider>(&panel->gameObject())->sound = sound;

  Button* play = ui::button(b, canvas, "btn_play", {-600, 0, 200, 100}, "PLAY");
  Ref<Animator> animRef = anim;
  play->onClick.AddListener([animRef] {
    if (Animator* a = animRef.get()) a->SetTrigger("IsHide");
  });
  b.add<HoldProbe>(&ui::button(b, canvas, "btn_spin", {600, 0, 200, 100}, "SPIN")->gameObject());
  ui::button(b, canvas, "btn_locked", {-600, -300, 200, 100}, "LOCKED")->interactable = false;
  ui::input(b, canvas, "nick", {0, 250, 400, 80}, "Name", 8);
  ui::text(b, canvas, "label", {0, -300, 400, 80}, "Hello");

  Image* popup = ui::image(b, canvas, "Popup", {0, 0, 1920, 1080}, nullptr, {0, 0, 0, 0.7f});
  Ref<GameObject> popupRef = &popup->gameObject();
  ui::button(b, &popup->gameObject(), "btn_close", {0, -200, 200, 100}, "CLOSE")->onClick.AddListener([popupRef] {
    if (GameObject* p = popupRef.get()) p->SetActive(false);
  });
}

void RegisterScreen(Registries& r) {
  AnimLibrary& L = r.anims;
  L.clip("Panel/Idle", 1.0f).loop();
  L.clip("Panel/Hide", 0.5f).alpha("", {{0, 1}, {0.5f, 0}}).event(0.5f, "Hidden");
  L.controller("Panel")
      .trigger("IsHide")
      .state("Idle", "Panel/Idle")
      .state("Hide", "Panel/Hide")
      .any("Hide", If("IsHide"))
      .defaultState("Idle");
  r.scenes.add("Screen", &BuildScreen);
}

TEST(GameDriverClicks, APlayerClosesThePopupThenPlaysThePanelOut) {
  testing::GameDriver d(&RegisterScreen);
  d.frames(1);

  struct Click {
    const char* path;
    bool invoked;
    const char* hit;
  };
  const std::vector<Click> first = {
      {"Canvas/btn_play", false, "Canvas/Popup"},  // the backdrop takes it
      {"Canvas/btn_locked", false, "Canvas/Popup"},      {"Canvas/Popup/btn_close", true, "Canvas/Popup/btn_close"},
      {"Canvas/btn_locked", false, "Canvas/btn_locked"},  // reached, but not interactable
      {"Canvas/btn_play", true, "Canvas/btn_play"},
  };
  for (const Click& c : first) {
    SCOPED_TRACE(c.path);
    const testing::ClickResult r = d.click(c.path);
    EXPECT_EQ(r.invoked, c.invoked);
    EXPECT_EQ(r.hitPath, c.hit);
  }
  EXPECT_FALSE(d.active("Canvas/Popup"));
  EXPECT_EQ(d.animatorState("Canvas/Panel"), "Hide");
  EXPECT_TRUE(d.playingSounds().empty());
  ASSERT_TRUE(d.waitUntil([&] { return !d.active("Canvas/Panel"); }, 2.0f));
  EXPECT_EQ(d.playingSounds(), std::vector<std::string>{"local/se_button"});
  d.seconds(0.5f);
  EXPECT_TRUE(d.playingSounds().empty());

  EXPECT_FALSE(d.interactable("Canvas/btn_locked"));
  EXPECT_TRUE(d.interactable("Canvas/btn_play"));
  EXPECT_FALSE(d.clickDirect("Canvas/btn_locked"));
  EXPECT_EQ(d.text("Canvas/label"), "Hello");
  EXPECT_EQ(d.log().errors(), 0) << d.log().dump();
}

TEST(GameDriverClicks, HoldTypeBackSwipeAndOrientationReachTheGame) {
  testing::GameDriver d(&RegisterScreen);
  d.frames(1);
  EXPECT_FALSE(d.type("Canvas/nick", "x"));  // the popup covers the field
  d.click("Canvas/Popup/btn_close");

  const int before = Time::frameCount();
  const testing::ClickResult held = d.hold("Canvas/btn_spin", 1.0f);
  auto* probe = d.component<HoldProbe>("Canvas/btn_spin");
  EXPECT_TRUE(held.invoked);
  EXPECT_EQ(probe->downFrame, before + 1);
  EXPECT_EQ(probe->upFrame - probe->downFrame, 60);  // a second at 60 frames per second

  EXPECT_TRUE(d.type("Canvas/nick", "Ada Lovelace"));
  EXPECT_EQ(d.text("Canvas/nick"), "Ada Love");                       // the field's limit is 8
  EXPECT_FALSE(d.component<InputField>("Canvas/nick")->isFocused());  // Return ended the edit

  auto* in = d.component<InputProbe>();
  d.pressBack(3);
  EXPECT_EQ(in->backPresses, 1);
  EXPECT_EQ(in->backHeldFrames, 3);

  d.swipe(300);
  EXPECT_EQ(in->touchStart, (Vec2{960, 540}));
  EXPECT_EQ(in->touchEnd, (Vec2{960, 840}));

  d.setDeviceOrientation(DeviceOrientation::Portrait);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);
  d.frames(1);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
  EXPECT_EQ(d.log().errors(), 0) << d.log().dump();
}

}  // namespace
}  // namespace plat
