// The tween driver's pass: delayed-callback timing, chains, end events, driver lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Time;
using plat::Vec3;

// Frames last 1/64 s at time scale 1, a value binary floats hold exactly. Sums of frames therefore
// reach a delay without rounding, and the tests can compare frame numbers and positions for
// equality.
class TweenDriverTest : public plat::testing::SceneFixture {
 protected:
  // A delayed callback on obj that records the frame it runs in.
  void Delay(GameObject* obj, float seconds, std::vector<int>& calls) {
    auto d = std::make_unique<TweenDelay>(seconds);
    d->EndEvent([&calls] { calls.push_back(Time::frameCount()); });
    AddTween(obj, std::move(d));
  }
};

TEST_F(TweenDriverTest, DelayedCallbackRunsOnTheFrameItsTimeIsReached) {
  struct Case {
    const char* name;
    float delay;
    float timeScale;
    int inactiveFrames;  // the object is inactive for the first n frames
    int destroyAtFrame;  // 0: never destroyed
    int expectFrame;     // 0: never runs (within 200 frames)
  };
  // A callback runs in the first frame whose summed time is at least the delay. For 0.49 s, 31
  // frames give 0.484 and are too few, so it runs at 32 just as for 0.5 s. At time scale 0.5 a
  // frame adds 1/128 s, hence 64; with 10 inactive frames the 32 begin later, hence 42.
  const Case cases[] = {
      {"zero runs on the first pass", 0.0f, 1.0f, 0, 0, 1},
      {"negative runs on the first pass", -1.0f, 1.0f, 0, 0, 1},
      {"one frame", 1.0f / 64, 1.0f, 0, 0, 1},
      {"half a second at 1/64", 0.5f, 1.0f, 0, 0, 32},
      {"just under half a second", 0.49f, 1.0f, 0, 0, 32},
      {"time is scaled", 0.5f, 0.5f, 0, 0, 64},
      {"time scale 0 never runs", 0.5f, 0.0f, 0, 0, 0},
      {"inactive object stands still", 0.5f, 1.0f, 10, 0, 42},
      {"destroying the object cancels", 0.5f, 1.0f, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarting sets the frame count back, so expectFrame counts from the start of the case.
    restart();
    Time::setTimeScale(c.timeScale);
    GameObject* obj = create("obj");
    std::vector<int> calls;
    Delay(obj, c.delay, calls);
    EXPECT_TRUE(calls.empty()) << "nothing runs inside AddTween";
    if (c.inactiveFrames > 0) obj->SetActive(false);
    plat::Ref<GameObject> ref(obj);
    for (int f = 1; f <= 200; ++f) {
      // Switched on again before the step, so exactly inactiveFrames passes are missed.
      if (f == c.inactiveFrames + 1 && c.inactiveFrames > 0) ref->SetActive(true);
      if (f == c.destroyAtFrame) plat::Destroy(ref.get());
      step();
    }
    if (c.expectFrame == 0) {
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_EQ(calls, std::vector<int>{c.expectFrame});
      ASSERT_TRUE(ref.get());
      EXPECT_EQ(ref->GetComponent<Tweener>(), nullptr) << "an emptied driver removes itself";
    }
  }
}

TEST_F(TweenDriverTest, SecondAddTweenAppendsToTheSameDriver) {
  GameObject* obj = create("obj");
  Tweener* first = AddTween(obj, std::make_unique<TweenDelay>(1.0f));
  Tweener* second = AddTween(obj, std::make_unique<TweenDelay>(2.0f));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(obj->GetComponents<Tweener>().size(), 1u);
  EXPECT_EQ(first->tween.size(), 2u);
}

TEST_F(TweenDriverTest, CallbacksDueInTheSameFrameRunInAddOrder) {
  GameObject* obj = create("obj");
  std::vector<std::string> order;
  for (const char* name : {"a", "b", "c"}) {
    // The delays differ but fall due together: 0.24 s lies between 15 and 16 frames, and 0.25 s is
    // exactly 16. Order of adding decides, not the length of the delay.
    auto d = std::make_unique<TweenDelay>(name[0] == 'b' ? 0.25f : 0.24f);
    d->EndEvent([&order, name] { order.push_back(name); });
    AddTween(obj, std::move(d));
  }
  step(16);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

// Records its start and draws so that the order of chain start and end event is visible.
class Probe : public TweenT<float> {
 public:
  Probe(std::string name, float duration, std::vector<std::string>& log)
      : TweenT<float>(duration, nullptr), name_(std::move(name)), log_(log) {}
  void Init() override { log_.push_back(name_ + ".init"); }
  // delay0_1 is the progress from 0 to 1; four characters of its text are kept, so 0.5 is logged
  // as "draw 0.50".
  void draw() override { log_.push_back(name_ + ".draw " + std::to_string(delay0_1).substr(0, 4)); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST_F(TweenDriverTest, NextStartsBeforeTheEndEventAndIsSteppedInTheSamePass) {
  GameObject* obj = create("obj");
  std::vector<std::string> log;
  auto a = std::make_unique<Probe>("a", 1.0f / 64, log);
  a->Next(std::make_unique<Probe>("b", 2.0f / 64, log));
  a->EndEvent([&log] { log.push_back("a.end"); });
  Tweener* driver = AddTween(obj, std::move(a));
  EXPECT_EQ(log, (std::vector<std::string>{"a.init", "a.draw 0.00"}));
  log.clear();
  step();
  // One pass of 1/64 s completes a. Its successor b is started and drawn at 0 before a's end event
  // runs, and the same pass then steps b too, which takes it to half of its 2/64 s.
  EXPECT_EQ(log, (std::vector<std::string>{"a.draw 1.00", "b.init", "b.draw 0.00", "a.end", "b.draw 0.50"}));
  ASSERT_EQ(driver->tween.size(), 1u) << "the finished tween has left the list";
}

TEST_F(TweenDriverTest, ZeroDelayStartsItsMoveOnTheFirstPassAndAdvancesItThere) {
  GameObject* obj = create("reel");
  auto bounce = std::make_unique<TweenDelay>(0.0f);
  bounce->Next(std::make_unique<TweenMoveTo>(0.0f, -64.0f, 0.0f, 1.0f, nullptr));
  AddTween(obj, std::move(bounce));
  // The move reads its start when the delay ends, not when the delay was added.
  obj->transform().localPosition = Vec3(0, 10, 0);
  step();
  // The move covers -64 in 1 s, so 1 per frame. Starting from 10 and advanced in the first pass it
  // stands at 9, and after 64 passes at -54.
  EXPECT_EQ(obj->transform().localPosition, Vec3(0, 9, 0));
  step(63);
  EXPECT_EQ(obj->transform().localPosition, Vec3(0, -54, 0));
}

TEST_F(TweenDriverTest, ChainedMoveAndBounceStartsEachLegWhereTheLastEnded) {
  GameObject* obj = create("reel");
  // Next takes ownership, so the chain is put together from its last leg to its first.
  auto up = std::make_unique<TweenMoveTo>(0.0f, 8.0f, 0.0f, 4.0f / 64, nullptr);
  auto down = std::make_unique<TweenMoveTo>(0.0f, -8.0f, 0.0f, 2.0f / 64, nullptr);
  down->Next(std::move(up));
  auto start = std::make_unique<TweenDelay>(0.0f);
  start->Next(std::move(down));
  AddTween(obj, std::move(start));
  std::vector<float> ys;
  for (int f = 0; f < 7; ++f) {
    step();
    ys.push_back(obj->transform().localPosition.y);
  }
  // Down moves 4 a frame and up 2. In the second frame down reaches -8 and up is started and
  // stepped in the same pass, so the frame ends at -6 and -8 is not seen.
  EXPECT_EQ(ys, (std::vector<float>{-4, -6, -4, -2, 0, 0, 0}));
  EXPECT_EQ(obj->GetComponent<Tweener>(), nullptr);
}

TEST_F(TweenDriverTest, RepeatingTimerKeepsItsDriverAndCountsTheCurrentFrame) {
  GameObject* obj = create("obj");
  std::vector<int> calls;
  std::function<void()> tick = [&] {
    calls.push_back(Time::frameCount());
    // Adding from inside the end event fills the list again before the driver is found empty, so
    // the same driver goes on; the third call adds nothing and lets it end.
    if (calls.size() < 3) {
      auto d = std::make_unique<TweenDelay>(0.25f);
      d->EndEvent(tick);
      AddTween(obj, std::move(d));
    }
  };
  auto d = std::make_unique<TweenDelay>(0.25f);
  d->EndEvent(tick);
  plat::Ref<Tweener> driver = AddTween(obj, std::move(d));
  step(40);
  EXPECT_EQ(calls, (std::vector<int>{16, 31}));
  EXPECT_NE(driver.get(), nullptr);
  EXPECT_EQ(obj->GetComponents<Tweener>().size(), 1u);
  step(20);
  // 16 frames of 1/64 s, then 15 more each time: the re-added delay gets the frame it was added in.
  EXPECT_EQ(calls, (std::vector<int>{16, 31, 46}));
  EXPECT_EQ(driver.get(), nullptr) << "removed once the third delay ended";
}

TEST_F(TweenDriverTest, DriverThatEmptiesWhileAddingToAnotherObjectDestroysItself) {
  GameObject* a = create("a");
  GameObject* b = create("b");
  std::vector<int> calls;
  auto d = std::make_unique<TweenDelay>(1.0f / 64);
  d->EndEvent([&] { Delay(b, 0.0f, calls); });
  plat::Ref<Tweener> driverA = AddTween(a, std::move(d));
  step();
  EXPECT_EQ(driverA.get(), nullptr);
  EXPECT_NE(b->GetComponent<Tweener>(), nullptr);
  EXPECT_TRUE(calls.empty()) << "a driver made during a frame first passes in the next frame";
  step();
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(TweenDriverTest, AddTweenAfterTheDriverEmptiedInTheSameFrameMakesANewDriver) {
  GameObject* a = create("a");
  GameObject* b = create("b");
  std::vector<int> calls;
  plat::Ref<Tweener> driverA = AddTween(a, std::make_unique<TweenDelay>(1.0f / 64));
  // b's driver passes after a's in frame 1, when a's driver has just emptied.
  auto d = std::make_unique<TweenDelay>(1.0f / 64);
  d->EndEvent([&] { Delay(a, 0.0f, calls); });
  AddTween(b, std::move(d));
  step();
  EXPECT_EQ(driverA.get(), nullptr);
  // The new delay must not land in the emptied driver, which will not pass again; it gets a driver
  // of its own, whose first pass is in frame 2.
  Tweener* fresh = a->GetComponent<Tweener>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->tween.size(), 1u);
  step();
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(TweenDriverTest, EndEventThatDestroysItsObjectLetsThePassFinish) {
  GameObject* obj = create("popup");
  std::vector<std::string> order;
  auto close = std::make_unique<TweenDelay>(1.0f / 64);
  close->EndEvent([&] {
    order.push_back("close");
    // Destroying the object does not cut the pass short: the tween due in the same frame still
    // runs its end event, while the one due a frame later never does.
    plat::Destroy(obj);
  });
  auto same = std::make_unique<TweenDelay>(1.0f / 64);
  same->EndEvent([&] { order.push_back("same frame"); });
  auto later = std::make_unique<TweenDelay>(2.0f / 64);
  later->EndEvent([&] { order.push_back("later"); });
  AddTween(obj, std::move(close), std::move(same), std::move(later));
  plat::Ref<GameObject> ref(obj);
  step(4);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"close", "same frame"}));
}

TEST_F(TweenDriverTest, FlushJumpsToTheEndOnTheNextPass) {
  GameObject* obj = create("obj");
  bool ended = false;
  // Left alone it would need 128 passes; Flush brings it to its end in the second.
  auto move = std::make_unique<TweenMoveTo>(0.0f, 100.0f, 0.0f, 2.0f, nullptr);
  move->EndEvent([&] { ended = true; });
  Tweener* driver = AddTween(obj, std::move(move));
  step();
  EXPECT_FALSE(ended);
  driver->Flush();
  step();
  EXPECT_EQ(obj->transform().localPosition, Vec3(0, 100, 0));
  EXPECT_TRUE(ended);
}

TEST_F(TweenDriverTest, PausedDriverStandsStill) {
  GameObject* obj = create("obj");
  std::vector<int> calls;
  Delay(obj, 2.0f / 64, calls);
  Tweener* driver = obj->GetComponent<Tweener>();
  driver->Pause();
  step(10);
  EXPECT_TRUE(calls.empty());
  driver->Resume();
  step(2);
  // Ten paused frames add no time, so the two frames of delay end at 12.
  EXPECT_EQ(calls, std::vector<int>{12});
}

TEST_F(TweenDriverTest, YoyoAndRepeatLegs) {
  struct Case {
    const char* name;
    int yoyo;
    int repeat;
    std::vector<float> scales;  // x scale after each pass, 2 passes per leg
  };
  // A leg takes 2 passes between scales 1 and 2. Yoyo(n) with n above 0 plays the leg forward and
  // back n times, so 2 gives four legs. Repeat(1) plays the last leg once more from its own start:
  // after a yoyo that is the way back, which begins again at 2 and gives 1.5 and 1.
  const Case cases[] = {
      {"one leg", 0, 0, {1.5f, 2}},
      {"yoyo 1 ends at the start", 1, 0, {1.5f, 2, 1.5f, 1}},
      {"yoyo 2", 2, 0, {1.5f, 2, 1.5f, 1, 1.5f, 2, 1.5f, 1}},
      {"repeat 1 runs the leg twice", 0, 1, {1.5f, 2, 1.5f, 2}},
      {"repeat after yoyo repeats the backward leg", 1, 1, {1.5f, 2, 1.5f, 1, 1.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    GameObject* obj = create("obj");
    bool ended = false;
    auto scale = std::make_unique<TweenScale>(2.0f, 2.0f, 2.0f, 2.0f / 64, nullptr);
    scale->Yoyo(c.yoyo).Repeat(c.repeat).EndEvent([&] { ended = true; });
    AddTween(obj, std::move(scale));
    std::vector<float> seen;
    for (size_t f = 0; f < c.scales.size(); ++f) {
      // Checked before each pass, so an end event fired after an earlier leg would be caught; it
      // belongs to the whole run.
      EXPECT_FALSE(ended);
      step();
      seen.push_back(obj->transform().localScale.x);
    }
    EXPECT_EQ(seen, c.scales);
    EXPECT_TRUE(ended);
  }
}

TEST_F(TweenDriverTest, AddTweenWithoutAnObjectIsALoggedError) {
  bool ran = false;
  auto d = std::make_unique<TweenDelay>(0.0f);
  d->EndEvent([&] { ran = true; });
  // The tween has been moved into the call, so without an object it is dropped together with its
  // end event; the null return and one logged error tell the caller.
  EXPECT_EQ(AddTween(nullptr, std::move(d)), nullptr);
  step(2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Tweener.AddTween()"), 1);
}

}  // namespace
