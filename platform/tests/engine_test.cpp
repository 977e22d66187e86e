// The frame loop: phase order, time, the main-thread queue, quitting, pausing, prefs flushing,
// async operations, hooks, services and the engine's defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plat/core.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace plat {
namespace {

using Journal = std::vector<std::string>;
// Points at the running fixture's journal and is null outside a test. Note() dereferences it
// without a check, so components and hooks may log only while an EngineTest exists.
Journal* g_journal = nullptr;
void Note(std::string s) { g_journal->push_back(std::move(s)); }

class Phased : public Component {
 public:
  // Waits before it logs, so starting the routine writes nothing and each resumed frame adds a
  // single "routine".
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      Note("routine");
    }
  }

 protected:
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override {
    Note("late");
    // Destroys its own object during LateUpdate of frame 1. The "destroy" entry is expected only
    // after MediaClocks, which shows that destruction is deferred to the Destroy phase.
    if (Time::frameCount() == 1) Destroy(&gameObject());
  }
  void OnDestroy() override { Note("destroy"); }
};

class CountingOp : public AsyncOperation {
 public:
  explicit CountingOp(int frames) : frames_(frames) {}
  int advances = 0;

 protected:
  // Completes itself on call number frames_; with 3 frames the progress goes 1/3, 2/3, 1. The
  // advances count stays readable so a test can tell whether the engine kept calling after
  // completion.
  void Advance() override {
    ++advances;
    Note("async");
    SetProgress(static_cast<float>(advances) / static_cast<float>(frames_));
    if (advances == frames_) Complete();
  }

 private:
  int frames_;
};

class EngineTest : public testing::SceneFixture {
 protected:
  EngineTest() { g_journal = &journal; }
  // The engine goes down here, not in the base destructor, because OnDestroy, OnApplicationQuit
  // and service destructors still call Note(). The journal member must be alive at that point, and
  // it is destroyed before the base destructor runs.
  ~EngineTest() override {
    shutdown();
    g_journal = nullptr;
  }
  Journal journal;
};

TEST_F(EngineTest, OneFrameRunsThePhasesInOrder) {
  // Entry p - 1 names phase p, since phases count from 1. A new or reordered phase needs the same
  // change here and in the expected journal.
  const char* names[] = {"Time",    "MainQueue",  "Input",       "Async",   "Start",      "Update", "Routines",
                         "Animate", "LateUpdate", "MediaClocks", "Destroy", "PrefsFlush", "Render"};
  for (int p = 1; p <= kPhaseCount; ++p)
    engine().addPhaseHook(static_cast<Phase>(p), [name = names[p - 1]] { Note(name); });
  Phased* c = add<Phased>("phased");
  c->StartRoutine(c->Loop(), "loop");
  engine().Post([] { Note("post"); });
  // Five frames are more than the single step below, so the operation is still unfinished when the
  // journal is compared.
  engine().StartAsync(std::make_unique<CountingOp>(5));
  journal.clear();
  step();
  // Each hook's name follows the work of its phase ("post" before "MainQueue", "start" before
  // "Start"), so hooks run at the end of their phase.
  EXPECT_EQ(journal, (Journal{"Time",       "post",        "MainQueue", "Input",   "async",      "Async",   "start",
                              "Start",      "update",      "Update",    "routine", "Routines",   "Animate", "late",
                              "LateUpdate", "MediaClocks", "destroy",   "Destroy", "PrefsFlush", "Render"}));
}

TEST_F(EngineTest, FrameTimeClampsThenScales) {
  struct Row {
    float maxDelta, scale, dt;
    float delta, unscaled;
  };
  // Delta is min(dt, maxDelta) * scale, while unscaled keeps the raw dt. In the fourth row 0.5 is
  // clamped to 1/3 and doubled to 2/3; scaling first would give 1.0 and then clamp to 1/3.
  const Row rows[] = {
      {1.0f / 3, 1, 0.25f, 0.25f, 0.25f},  {1.0f / 3, 1, 1.0f, 1.0f / 3, 1.0f},  // a long frame is clamped
      {1.0f / 3, 0, 0.25f, 0, 0.25f},       // time scale 0 freezes scaled time only
      {1.0f / 3, 2, 0.5f, 2.0f / 3, 0.5f},  // clamp first, then scale
      {0.1f, 0.5f, 0.05f, 0.025f, 0.05f},
  };
  // The totals are summed in double from the float deltas, as the engine must do too for the
  // comparisons below to hold.
  double time = 0, unscaled = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dt);
    Time::maximumDeltaTime = r.maxDelta;
    Time::setTimeScale(r.scale);
    engine().Step(r.dt);
    time += Time::deltaTime();
    unscaled += r.dt;
    EXPECT_FLOAT_EQ(Time::deltaTime(), r.delta);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), r.unscaled);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), time);
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), unscaled);
  }
  EXPECT_EQ(Time::frameCount(), 5);

  // A negative or NaN scale is refused and the last row's 0.5 stays; a negative step counts as
  // zero time. The three bad calls leave three errors in the log.
  Time::setTimeScale(-1);
  Time::setTimeScale(NAN);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  engine().Step(-1);
  EXPECT_EQ(Time::unscaledDeltaTime(), 0);
  EXPECT_EQ(log.errors(), 3);
  log.clear();
}

TEST_F(EngineTest, EngineStartsFromZeroTimeAndDefaults) {
  // Moves the scale and the frame count away from their defaults first, so the checks after the
  // restart can fail if anything carries over.
  Time::setTimeScale(0);
  step(3);
  restart();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(Time::maximumDeltaTime, 1.0f / 3);
}

TEST_F(EngineTest, PostedCallbacksRunInOrderAndThoseQueuedMeanwhileWait) {
  engine().Post([] { Note("a"); });
  engine().Post([this] {
    Note("b");
    // Queued while the queue is being run in frame 1, so it waits for frame 2 and logs "c@2".
    // Running it at once would let a callback that reposts itself hold up the frame.
    engine().Post([] { Note("c@" + std::to_string(Time::frameCount())); });
  });
  step(2);
  EXPECT_EQ(journal, (Journal{"a", "b", "c@2"}));
}

TEST_F(EngineTest, QuitFromUpdateFinishesTheFrameThenStops) {
  struct Quitter : Component {
    void Update() override {
      if (Time::frameCount() == 2) Application::Quit();
    }
    void LateUpdate() override { Note("late@" + std::to_string(Time::frameCount())); }
    void OnApplicationQuit() override { Note("quit"); }
    void OnDestroy() override { Note("destroy"); }
  };
  add<Quitter>("q");
  EXPECT_TRUE(Application::isPlaying());
  step(5);
  // Quit is called in Update of frame 2, yet "late@2" still appears before "quit" and "destroy".
  // The three remaining steps do nothing, so the frame count stays at 2.
  EXPECT_EQ(journal, (Journal{"late@1", "late@2", "quit", "destroy"}));
  EXPECT_FALSE(Application::isPlaying());
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FALSE(engine().RunUntil([] { return false; }, 10));
}

TEST_F(EngineTest, RunSecondsAndRunUntilCountFrames) {
  seconds(0.5f);
  // Half a second is 32 frames, so the default fixed delta is 1/64 s. The later 0.25 s adds 16
  // frames, from 40 to 56.
  EXPECT_EQ(Time::frameCount(), 32);
  EXPECT_TRUE(engine().RunUntil([] { return Time::frameCount() == 40; }, 1.0f));
  EXPECT_EQ(Time::frameCount(), 40);
  EXPECT_FALSE(engine().RunUntil([] { return false; }, 0.25f));
  EXPECT_EQ(Time::frameCount(), 56);

  EngineConfig cfg = DefaultConfig();
  cfg.fixedDelta = 1.0f / 60;
  restart(std::move(cfg));
  seconds(1.0f);
  EXPECT_EQ(Time::frameCount(), 60);
}

TEST_F(EngineTest, StaticResetsRunWhenTheEngineGoes) {
  static int cache = 0;
  // A function-local static registers the reset once per process, even if the test is repeated.
  static const bool registered = RegisterStaticReset([] { cache = 0; });
  (void)registered;
  cache = 42;
  restart();
  EXPECT_EQ(cache, 0);
}

TEST_F(EngineTest, PauseReachesActiveEnabledComponentsOnChange) {
  struct Pausable : Component {
    void OnApplicationPause(bool paused) override { Note(name() + (paused ? " paused" : " resumed")); }
  };
  add<Pausable>("on");
  add<Pausable>("disabled")->setEnabled(false);
  create("off", nullptr, false)->AddComponent<Pausable>();
  engine().SetPaused(true);
  // Repeats the current state, so no second "on paused" may follow.
  engine().SetPaused(true);
  engine().SetPaused(false);
  EXPECT_EQ(journal, (Journal{"on paused", "on resumed"}));
}

TEST_F(EngineTest, PrefsAreSavedAtTheEndOfAFrameWithAChangeAndAtQuit) {
  auto store = std::make_shared<MemoryPrefsStore>();
  EngineConfig cfg = DefaultConfig();
  cfg.prefs = store;
  restart(std::move(cfg));
  struct Writer : Component {
    void Update() override {
      if (Time::frameCount() == 2) PlayerPrefs::SetString("k", "v");
    }
  };
  add<Writer>("w");
  step(1);
  EXPECT_EQ(store->saveCount(), 0);
  step(1);
  EXPECT_EQ(store->saveCount(), 1);
  EXPECT_EQ(store->saved().at("k"), "v");
  step(3);
  EXPECT_EQ(store->saveCount(), 1);
  // Written between frames with no step after it, so only the save at shutdown can store it and
  // bring the count to 2.
  PlayerPrefs::SetString("k", "w");
  shutdown();
  EXPECT_EQ(store->saveCount(), 2);
  EXPECT_EQ(store->saved().at("k"), "w");
  restart(EngineConfig{.prefs = store});  // "restart the app"
  EXPECT_EQ(PlayerPrefs::GetString("k"), "w");
}

TEST_F(EngineTest, DefaultClockFollowsUnscaledTimeAndRandomIsSeeded) {
  const DateTimeUtc base = Clock::Now();
  EXPECT_EQ(base, engine().config().simClockBase);
  Time::setTimeScale(0);
  seconds(2.0f);
  // Two seconds pass on the clock although the time scale is 0.
  EXPECT_EQ(Clock::Now().ticks - base.ticks, 2 * DateTimeUtc::kTicksPerSecond);

  std::vector<int> first, second;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000));
  restart();
  for (int i = 0; i < 5; ++i) second.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, second);
}

TEST_F(EngineTest, AsyncOperationsAdvanceFromTheNextFrame) {
  step(2);
  CountingOp* op = engine().StartAsync(std::make_unique<CountingOp>(3));
  int done = 0;
  // The raw pointer stays in use after completion, so the engine, which owns the operation, has to
  // keep it alive past its last Advance().
  op->OnCompleted([&] { ++done; });
  const float progress[] = {1.0f / 3, 2.0f / 3, 1.0f};
  for (float want : progress) {
    step();
    EXPECT_FLOAT_EQ(op->progress(), want);
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(done, 1);
  step(3);
  EXPECT_EQ(op->advances, 3);
}

TEST_F(EngineTest, HooksCanBeRemovedFromInsideAndServicesLiveWithTheEngine) {
  // Declared before the hook because the lambda captures it by reference and reads it when it
  // runs, after the assignment.
  Engine::HookId id = 0;
  id = engine().addPhaseHook(Phase::Update, [&] {
    Note("hook");
    engine().removePhaseHook(id);
  });
  step(3);
  EXPECT_EQ(journal, (Journal{"hook"}));

  struct Service {
    int value = 0;
    ~Service() { Note("service gone"); }
  };
  engine().service<Service>().value = 7;
  EXPECT_EQ(engine().service<Service>().value, 7);
  // Unlike service(), findService() does not create the service, which is why it returns null
  // after the restart.
  EXPECT_NE(engine().findService<Service>(), nullptr);
  restart();
  EXPECT_EQ(engine().findService<Service>(), nullptr);
  EXPECT_EQ(journal.back(), "service gone");
}

TEST_F(EngineTest, DataFolderIsTheConfiguredOneCreatedOnFirstUse) {
  testing::TempDir dir;
  EngineConfig cfg = DefaultConfig();
  cfg.dataDir = dir / "nested" / "data";
  cfg.version = "2.3.4";
  restart(std::move(cfg));
  // Restarting with the path set must not create folders; the call to persistentDataPath() below
  // makes both levels.
  EXPECT_FALSE(std::filesystem::exists(dir / "nested"));
  EXPECT_EQ(Application::persistentDataPath(), dir / "nested" / "data");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "nested" / "data"));
  EXPECT_EQ(Application::version(), "2.3.4");
}

}  // namespace
}  // namespace plat
