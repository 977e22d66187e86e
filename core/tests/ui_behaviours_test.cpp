// Small UI behaviours: press effects under real pointer events, the object pool's order, the idle
// wobble and the orientation switcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/ObjectPool.h"
#include "core/ui/ScreenRotation.h"
#include "core/ui/UIButtonEffects.h"
#include "core/ui/Wiggle.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/core.h"
#include "plat/device.h"
#include "plat/input.h"
#include "plat/random.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/video.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Vec2;
using plat::Vec3;

// The helpers send presses through the input queue and the event system, so the behaviours are
// reached the way a real pointer reaches them and not by calling their handlers.
class UiBehavioursTest : public plat::testing::SceneFixture {
 protected:
  // An overlay canvas with an event system and a 200 x 100 button image at the screen's centre.
  GameObject* MakeButton() {
    GameObject* canvas = create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::CanvasScaler>();
    create("EventSystem")->AddComponent<plat::EventSystem>();
    GameObject* button = create("button", canvas);
    button->transform().sizeDelta = Vec2(200, 100);
    button->AddComponent<plat::Image>();
    return button;
  }
  // Queues pointer events ("down", "up" at the centre, "off" to a point outside), one per frame.
  void Pointer(const std::string& events) {
    // The button is 200 x 100 around the centre, so it covers x 860 to 1060 and y 490 to 590, and
    // the point (100, 100) is well clear of it.
    const Vec2 centre(960, 540), outside(100, 100);
    // The last position is kept so that a lift happens where the pointer is: in "DOU" the U is
    // sent from outside the button, in "DU" from its centre.
    Vec2 at = centre;
    // D presses at the centre, O slides outside and U lifts. Another letter would queue nothing
    // and only let a frame pass.
    for (char e : events) {
      auto& q = plat::InputQueue::Current();
      if (e == 'D') q.PointerDown(at = centre);
      if (e == 'O') q.PointerMove(at = outside);
      if (e == 'U') q.PointerUp(at);
      // Each event gets a frame of its own, so a press has been handled before the slide or lift
      // that follows it.
      step();
    }
  }
};

TEST_F(UiBehavioursTest, ButtonScalerShowsThePressedScaleUntilThePointerIsLifted) {
  struct Case {
    const char* events;  // D down, O slide off, U up
    Vec3 scale;
  };
  // The pressed scale is set as a Vec2, so z is 0 while the button is held; lifting brings all
  // three axes back to 1.
  const Case cases[] = {
      {"D", {0.9f, 0.9f, 0}},
      {"DU", {1, 1, 1}},
      {"DO", {0.9f, 0.9f, 0}},  // sliding off keeps the press
      {"DOU", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    restart();
    GameObject* button = MakeButton();
    button->AddComponent<UIButtonScaler>()->scale = Vec2(0.9f, 0.9f);
    Pointer(c.events);
    EXPECT_EQ(button->transform().localScale, c.scale);
  }
}

TEST_F(UiBehavioursTest, ButtonAnimationFlagsAndTrigger) {
  plat::AnimatorController controller;
  controller.name = "Button";
  // The names and types have to match what UIButtonAnimation sets on the animator. The trigger is
  // read back through GetBool below.
  controller.params = {{"IsPress", plat::AnimParamType::Bool, 0}, {"IsClick", plat::AnimParamType::Trigger, 0}};
  // No transition is set up from this single state, so nothing here uses up the trigger before the
  // test reads it.
  controller.states = {{"Idle", nullptr, 1}};
  struct Case {
    const char* events;
    bool press;
    bool click;
  };
  const Case cases[] = {
      {"D", true, false},
      {"DU", false, true},    // a click: the trigger fires and the press ends
      {"DO", false, false},   // sliding off ends the press look
      {"DOU", false, false},  // and lifting outside is no click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    restart();
    GameObject* button = MakeButton();
    plat::Animator* ani = nullptr;
    {
      // The suspension lasts until the end of this block, by which time the controller and ani are
      // both assigned. Without it the components could start while those are still unset.
      plat::LifecycleSuspension wiring;  // as a template wires it
      button->AddComponent<plat::Button>();
      ani = button->AddComponent<plat::Animator>();
      ani->controller = &controller;
      button->AddComponent<UIButtonAnimation>()->ani = ani;
    }
    // A scale other than 1 makes the reset visible: a lift sets it to 1, while a press or a slide
    // alone leaves 0.8.
    button->transform().localScale = Vec3(0.8f, 0.8f, 1);
    Pointer(c.events);
    EXPECT_EQ(ani->GetBool("IsPress"), c.press);
    EXPECT_EQ(ani->GetBool("IsClick"), c.click);
    // The reset depends on the lift and not on a click, so "DOU" restores the scale although its
    // trigger does not fire.
    const bool lifted = std::string(c.events).find('U') != std::string::npos;
    EXPECT_EQ(button->transform().localScale, lifted ? Vec3(1, 1, 1) : Vec3(0.8f, 0.8f, 1));
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// An empty component that gives the typed Pop something to look up on a copy.
class Fish : public plat::Component {};

GameObject* BuildFish(plat::Builder& b) {
  GameObject* root = b.root("fish");
  b.add<Fish>(root);
  return root;
}

TEST_F(UiBehavioursTest, ObjectPoolHandsOutCopiesInCreationOrderThenNewOnes) {
  const plat::Template fishTemplate("Prefab/fish", &BuildFish);
  GameObject* original = plat::Instantiate(fishTemplate);
  // The original is scaled so that the check for 1 on the copies proves that the pool resets the
  // scale and does not just carry it over.
  original->transform().localScale = Vec3(2, 2, 2);
  GameObject* poolObject = create("pool");
  auto* pool = poolObject->AddComponent<ObjectPool>();
  pool->clone = original;
  pool->Count = 3;
  // The pool fills itself during this frame, after clone and Count have been set; the children do
  // not exist before it.
  step();
  ASSERT_EQ(poolObject->transform().childCount(), 3);
  std::vector<Fish*> copies;
  for (int i = 0; i < 3; ++i) {
    GameObject& copy = poolObject->transform().GetChild(i)->gameObject();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().localScale, Vec3(1, 1, 1));
    copies.push_back(copy.GetComponent<Fish>());
  }
  // The pool is a first-in, first-out queue. It starts as 0, 1, 2; two pops leave 2, and pushing 0
  // back makes it 2, 0.
  EXPECT_EQ(pool->Pop<Fish>(), copies[0]);
  EXPECT_EQ(pool->Pop<Fish>(), copies[1]);
  // A returned fish goes behind the copies still waiting.
  pool->Push(&copies[0]->gameObject());
  EXPECT_EQ(pool->Pop<Fish>(), copies[2]);
  EXPECT_EQ(pool->Pop<Fish>(), copies[0]);
  // The queue is empty now, so this pop makes a fourth fish, which also goes under the pool object
  // with a scale of 1.
  Fish* made = pool->Pop<Fish>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), &poolObject->transform());
  EXPECT_EQ(made->transform().localScale, Vec3(1, 1, 1));

  // A copy destroyed while it waits is not handed out.
  pool->Push(&copies[1]->gameObject());
  pool->Push(&made->gameObject());
  // Copy 1 is at the front of the queue and the made fish behind it, so the next pop has to skip
  // the destroyed entry and not return it or stop at it.
  plat::Destroy(&copies[1]->gameObject());
  step();
  EXPECT_EQ(pool->Pop<Fish>(), made);
}

// Neither filling nor popping may crash without a clone: Pop gives null. The number of errors is
// left open, as long as at least one names the missing field.
TEST_F(UiBehavioursTest, ObjectPoolWithoutATemplateIsALoggedError) {
  auto* pool = create("pool")->AddComponent<ObjectPool>();
  pool->Count = 2;
  step();
  EXPECT_EQ(pool->Pop<Fish>(), nullptr);
  EXPECT_GE(log.count(plat::LogLevel::Error, "clone"), 1);
}

TEST_F(UiBehavioursTest, WiggleSwingsOutToARandomPointAndBack) {
  auto source = std::make_unique<plat::ScriptedSource>();
  // The source is moved into the config below, so this plain pointer is kept to feed it and to
  // read its tape later; it owns nothing.
  plat::ScriptedSource* draws = source.get();
  // Three draws make one point, each multiplied by the distance on its axis. The first three give
  // (10, -10, 0), so the star swings to (110, -10, 0); the last three give (5, 10, 2), which is
  // (105, 10, 2) from the start.
  for (float v : {1.0f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f}) draws->PushFloat(v);
  plat::EngineConfig cfg = DefaultConfig();
  cfg.random = std::move(source);
  restart(std::move(cfg));

  GameObject* obj = create("star");
  obj->transform().localPosition = Vec3(100, 0, 0);
  auto* wiggle = obj->AddComponent<Wiggle>();
  wiggle->curve.keys = {{0, 0}, {1, 1}};
  wiggle->distance = Vec3(10, 20, 4);
  wiggle->speed = 1;  // 64 frames
  std::vector<Vec3> seen;
  for (int frame = 1; frame <= 66; ++frame) {
    step();
    // The first frame stands at progress 0, so the quarters of the 64-frame cycle fall on frames
    // 17, 33, 49 and 65: halfway out, fully out, halfway back and home.
    if (frame == 17 || frame == 33 || frame == 49 || frame == 65 || frame == 66)
      seen.push_back(obj->transform().position());
  }
  const Vec3 expected[] = {{105, -5, 0}, {110, -10, 0}, {105, -5, 0}, {100, 0, 0}, {100, 0, 0}};
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_TRUE(plat::Approximately(seen[i], expected[i])) << i << ": " << plat::ToString(seen[i]);
  EXPECT_EQ(wiggle->toPos, Vec3(105, 10, 2)) << "a new point once the cycle is over";
  // Six draws are two points of three axes, so nothing is drawn in the frames between.
  ASSERT_EQ(draws->tape().size(), 6u);
  EXPECT_EQ(draws->tape()[0].lo, -1);
  EXPECT_EQ(draws->tape()[0].hi, 1);
}

TEST_F(UiBehavioursTest, WiggleWithoutASpeedStaysStill) {
  GameObject* obj = create("star");
  auto* wiggle = obj->AddComponent<Wiggle>();
  wiggle->speed = 0;
  wiggle->distance = Vec3(10, 10, 10);
  step(10);
  EXPECT_EQ(obj->transform().position(), Vec3(0, 0, 0));
  // The error appears once over the ten frames and not once per frame.
  EXPECT_EQ(log.count(plat::LogLevel::Error, "speed"), 1);
}

TEST_F(UiBehavioursTest, ScreenRotationWaitsForTheDeviceThenSwitchesAndHides) {
  // The scaler is not assigned to the rotation anywhere in this test; the component has to find it
  // by itself during the first step.
  auto* scaler = create("Canvas")->AddComponent<plat::CanvasScaler>();
  GameObject* obj = create("rotation");
  auto* rotation = obj->AddComponent<ScreenRotation>();
  step();
  EXPECT_FALSE(obj->activeSelf()) << "it hides itself at start";
  EXPECT_EQ(rotation->canvasScaler.get(), scaler);

  int called = 0;
  // The call comes while the object is still hidden, so the request has to survive until SetActive
  // starts the waiting.
  rotation->RotationStart(ScreenRotation::Rotation::Height, [&] { ++called; });
  obj->SetActive(true);
  plat::InputQueue::Current().SetDeviceOrientation(plat::DeviceOrientation::LandscapeLeft);
  auto& device = plat::DeviceLog::Current();
  // 130 frames are just over two seconds, enough for the second vibration but not for a third. The
  // device is held the wrong way, so neither the resolution nor the callback may change yet.
  step(130);
  EXPECT_EQ(device.count(plat::DeviceEventKind::Vibrate), 2) << "once a second while waiting";
  EXPECT_EQ(called, 0);
  EXPECT_EQ(scaler->referenceResolution, Vec2(1920, 1080));

  plat::InputQueue::Current().SetDeviceOrientation(plat::DeviceOrientation::Portrait);
  step();
  EXPECT_EQ(scaler->referenceResolution, Vec2(1080, 1920));
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::Portrait);
  // The switch and the callback are a frame apart: the resolution changes in the first step after
  // the device turns, and the callback runs in the second.
  step();
  EXPECT_EQ(called, 1);
  // 2.8 s are 179.2 frames, so after 179 the object is still shown and the 180th hides it.
  step(179);
  EXPECT_TRUE(obj->activeSelf());
  step();
  EXPECT_FALSE(obj->activeSelf()) << "hidden 2.8 s after the switch";
  EXPECT_EQ(called, 1);

  // This takes effect at once, with no step in between, and works although the object is hidden.
  rotation->ReturnRotation();
  EXPECT_EQ(scaler->referenceResolution, Vec2(1920, 1080));
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
}

TEST_F(UiBehavioursTest, ClickEventRelaysDownAndUpToTheStoredCallbacks) {
  struct Case {
    const char* events;
    bool setDown, setUp;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"D", true, true, {"down"}},
      {"DU", true, true, {"down", "up"}},
      {"DOU", true, true, {"down", "up"}},  // lifted off the object: still its pointer up
      {"DU", false, true, {"up"}},          // an unset callback is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    restart();
    std::vector<std::string> calls;
    auto* relay = MakeButton()->AddComponent<ClickEvent>();
    // An empty Action stands for a callback that is not set. The lambdas write to a list made anew
    // for each row, so calls from one row cannot show up in the next.
    relay->SetAction(c.setDown ? plat::Action([&] { calls.push_back("down"); }) : plat::Action(),
                     c.setUp ? plat::Action([&] { calls.push_back("up"); }) : plat::Action());
    Pointer(c.events);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(UiBehavioursTest, PlainPopHandsOutTheObjectAndLeavesANewCopyUnparented) {
  const plat::Template fishTemplate("Prefab/fish", &BuildFish);
  GameObject* original = plat::Instantiate(fishTemplate);
  original->transform().localScale = Vec3(2, 2, 2);
  GameObject* poolObject = create("pool");
  auto* pool = poolObject->AddComponent<ObjectPool>();
  pool->clone = original;
  // With a single copy the second Pop already finds the queue empty and has to make a new object.
  pool->Count = 1;
  step();
  GameObject* first = &poolObject->transform().GetChild(0)->gameObject();
  EXPECT_EQ(pool->Pop(), first);
  GameObject* made = pool->Pop();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), nullptr);
  // The plain Pop hands the new copy over as cloned, with the original's scale of 2 and no parent,
  // unlike Pop<Fish>, which resets the scale and puts it under the pool.
  EXPECT_EQ(made->transform().localScale, Vec3(2, 2, 2));
}

TEST_F(UiBehavioursTest, ScreenRotationStartWaitsForItsVideoThenLoops) {
  auto* scaler = create("Canvas")->AddComponent<plat::CanvasScaler>();
  GameObject* obj = create("rotation");
  auto* rotation = obj->AddComponent<ScreenRotation>();
  step();
  const plat::VideoClip clip("turn_device", 0.5);
  GameObject* screen = create("video");
  auto* player = screen->AddComponent<plat::VideoPlayer>();
  rotation->videoPlayer = player;
  rotation->start_video = &clip;
  rotation->Init();
  EXPECT_EQ(player->clip, &clip);
  // Init loads the timer with the clip's length of 0.5 s but leaves the state at None, so the test
  // sets Start itself.
  EXPECT_FLOAT_EQ(rotation->timer, 0.5f);
  EXPECT_EQ(rotation->state, ScreenRotation::State::None);

  obj->SetActive(true);
  rotation->rotation = ScreenRotation::Rotation::Height;  // the Loop then waits for portrait
  plat::InputQueue::Current().SetDeviceOrientation(plat::DeviceOrientation::LandscapeLeft);
  rotation->state = ScreenRotation::State::Start;
  // 40 frames are 0.625 s, longer than the clip, so the state would have moved on if the timer ran
  // without is_play.
  step(40);
  EXPECT_EQ(rotation->state, ScreenRotation::State::Start) << "nothing runs until the video plays";
  rotation->is_play = true;
  player->Play();
  // 20 frames are about 0.31 s of the 0.5 s clip; the next 20 bring the total to 0.625 s and cross
  // its end.
  step(20);
  EXPECT_EQ(rotation->state, ScreenRotation::State::Start) << "the video still runs";
  step(20);
  EXPECT_EQ(rotation->state, ScreenRotation::State::Loop);
  EXPECT_FALSE(rotation->is_play);
  EXPECT_FALSE(screen->activeSelf());
  // The clip ends about 32 frames in, so some 8 of the 40 frames have come off the one-second
  // clock, which leaves it near 0.88.
  EXPECT_GT(rotation->timer, 0.8f) << "the Loop's one-second vibration clock started";

  // Called directly, the switch does not wait for the device, which is still held in landscape
  // here.
  rotation->SetRotation();
  EXPECT_EQ(scaler->referenceResolution, Vec2(1080, 1920));
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::Portrait);
}

}  // namespace
