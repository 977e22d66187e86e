// Legacy Animation player, curves and property tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Plays short clips on Animation components frame by frame and checks which events, property
// values and log messages come out. The curve test stands alone; the others share a fixture whose
// fresh() starts a new engine, defines the clips and empties the trace and log. Handler components
// append a line with the frame number to that trace, which is then compared whole, so both the
// order and the timing of events count. A step is 1/64 s: an event at 0.125 s is expected 8 frames
// after its clip was started.
class Recorder : public Component {
 public:
  // Borrowed pointer to the test's trace. Mark writes through it without a check, so it has to be
  // set before a clip fires its first event.
  std::vector<std::string>* out = nullptr;
  void Mark(std::string what) { out->push_back(fmt::format("{}@{}", what, Time::frameCount())); }
  PLAT_EVENTS(Recorder, PLAT_EV_STR(Mark))
};

// Evaluates one curve per row. Times before the first key or after the last take that end key's
// value, NaN takes the first key's value and a curve without keys gives 0. Smooth eases by
// 3u²-2u³: at u = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 gives 1.5625.
TEST(AnimCurveTest, EvaluatesEachInterpolation) {
  using I = AnimCurve::Interp;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    I interp;
    std::vector<AnimKey> keys;
    float t;
    float expected;
  };
  const std::vector<Row> rows = {
      {I::Linear, {{0, 0}, {2, 10}}, -1, 0},
      {I::Linear, {{0, 0}, {2, 10}}, 0.5f, 2.5f},
      {I::Linear, {{0, 0}, {2, 10}}, 3, 10},
      {I::Linear, {{0, 4}, {2, 10}}, nan, 4},
      {I::Constant, {{0, 0}, {1, 5}, {2, 9}}, 0.99f, 0},
      {I::Constant, {{0, 0}, {1, 5}, {2, 9}}, 1, 5},
      {I::Constant, {{0, 0}, {1, 5}, {2, 9}}, 1.5f, 5},
      {I::Constant, {{0, 0}, {1, 5}, {2, 9}}, 2, 9},
      {I::Smooth, {{0, 0}, {1, 10}}, 0.5f, 5},
      {I::Smooth, {{0, 0}, {1, 10}}, 0.25f, 1.5625f},
      // Two keys at one time: a step, the later key from that time on.
      {I::Linear, {{0, 0}, {1, 0}, {1, 10}, {2, 10}}, 0.5f, 0},
      {I::Linear, {{0, 0}, {1, 0}, {1, 10}, {2, 10}}, 1, 10},
      {I::Linear, {{0, 3}, {0, 8}, {1, 8}}, 0, 8},
      {I::Linear, {{1, 7}}, 0, 7},
      {I::Linear, {{1, 7}}, 5, 7},
      {I::Linear, {}, 1, 0},
  };
  // The rows have no names, so the index goes into the failure message to tell which one broke.
  for (size_t i = 0; i < rows.size(); ++i) {
    AnimCurve c{rows[i].keys, rows[i].interp};
    EXPECT_FLOAT_EQ(c.Evaluate(rows[i].t), rows[i].expected) << "row " << i;
  }
}

class AnimationTest : public testing::SceneFixture {
 protected:
  // Runs before each test body, so tests that don't call fresh() themselves still start with a
  // valid lib and an empty trace.
  AnimationTest() { fresh(); }

  void fresh() {
    // The library is looked up through the engine, so the restart has to come first; a pointer
    // fetched earlier would belong to the engine being replaced.
    restart();
    lib = &AnimLibrary::Of(engine());
    // 0.25 s is 16 frames. The events sit on the start, the middle and the exact end, so both ends
    // of a clip that plays once are covered.
    lib->clip("S/On", 0.25f)
        .event(0, "Mark", "on-start")
        .event(0.125f, "Mark", "on-mid")
        .event(0.25f, "Mark", "on-end");
    lib->clip("S/Win", 0.25f).loop().event(0.125f, "Mark", "win-mid");
    // Cleared last, so whatever restarting and defining clips logged doesn't count against the
    // test.
    trace.clear();
    log.clear();
  }
  // Adds the recorder along with the player and connects it to the trace, so the "Mark" events of
  // either clip have a receiver. Both clips are listed, which lets a test start them with
  // Play("On") or Play("Win").
  Animation* makeAnimation(const std::string& name) {
    GameObject* go = create(name);
    go->AddComponent<Recorder>()->out = &trace;
    Animation* a = go->AddComponent<Animation>();
    a->clips = {lib->findClip("S/On"), lib->findClip("S/Win")};
    return a;
  }

  AnimLibrary* lib = nullptr;
  std::vector<std::string> trace;
};

TEST_F(AnimationTest, PlayStopAndEvents) {
  struct Op {
    enum Kind { Play, Stop, Step, Playing, TimeScale } kind;
    std::string name;
    // Frame count for Step and the new scale for TimeScale; the other kinds ignore it.
    int n = 0;
  };
  auto play = [](std::string n) { return Op{Op::Play, std::move(n), 0}; };
  auto frames = [](int n) { return Op{Op::Step, {}, n}; };
  const Op playing{Op::Playing, {}, 0};
  const Op stop{Op::Stop, {}, 0};
  struct Case {
    std::string name;
    std::vector<Op> ops;
    std::vector<std::string> expected;
    std::string warning = {};
  };
  // Expected lines mix events with the results of Play and Playing probes. Frames count from the
  // start of the case, not from Play: switching to Win after 2 frames puts its middle event at 2 +
  // 8 = 10. A second Play("On") at frame 4 leaves on-mid at 8, where a rewind would move it to 12.
  // Ten frozen frames after frame 4 push on-mid from 8 to 18.
  const std::vector<Case> cases = {
      {"a Once clip fires start, middle and end, then stops",
       {play("On"), playing, frames(15), playing, frames(1), playing, frames(10)},
       {"play(On)=1", "playing=S/On@0", "on-start@1", "on-mid@8", "playing=S/On@15", "on-end@16", "playing=-@16"}},
      {"the full name plays too", {play("S/On"), playing}, {"play(S/On)=1", "playing=S/On@0"}},
      {"an unknown clip is refused",
       {play("Off"), playing, frames(2)},
       {"play(Off)=0", "playing=-@0"},
       "no clip 'Off' on 'obj'"},
      {"a loop fires on every pass until stopped",
       {play("Win"), frames(30), stop, playing, frames(20)},
       {"play(Win)=1", "win-mid@8", "win-mid@24", "playing=-@30"}},
      {"playing the clip already playing does not rewind it",
       {play("On"), frames(4), play("On"), frames(5)},
       {"play(On)=1", "on-start@1", "play(On)=1", "on-mid@8"}},
      {"playing another clip switches at once",
       {play("On"), frames(2), play("Win"), frames(8), playing},
       {"play(On)=1", "on-start@1", "play(Win)=1", "win-mid@10", "playing=S/Win@10"}},
      {"a stopped clip plays again from its start",
       {play("On"), frames(4), stop, play("On"), frames(1)},
       {"play(On)=1", "on-start@1", "play(On)=1", "on-start@5"}},
      {"time scale 0 freezes the clip",
       {play("On"), frames(4), Op{Op::TimeScale, {}, 0}, frames(10), Op{Op::TimeScale, {}, 1}, frames(4)},
       {"play(On)=1", "on-start@1", "on-mid@18"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own engine, because the expected frame numbers count from 0.
    fresh();
    Animation* a = makeAnimation("obj");
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::Play:
          // The result is recorded before any later step, so a refused Play shows up as 0 in its
          // place among the events.
          trace.push_back(fmt::format("play({})={}", op.name, a->Play(op.name) ? 1 : 0));
          break;
        case Op::Stop:
          a->Stop();
          break;
        case Op::Step:
          step(op.n);
          break;
        case Op::TimeScale:
          Time::setTimeScale(static_cast<float>(op.n));
          break;
        case Op::Playing: {
          std::string what = "-";
          // Asks about each clip by its full name. "-" remains when none is playing, and the check
          // below holds isPlaying() to the same answer.
          for (const AnimClip* clip : a->clips)
            if (a->IsPlaying(clip->name)) what = clip->name;
          EXPECT_EQ(a->isPlaying(), what != "-");
          trace.push_back(fmt::format("playing={}@{}", what, Time::frameCount()));
          break;
        }
      }
    }
    // One comparison covers missing, extra, late and reordered events.
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(log.errors(), 0) << log.dump();
    // A case without a warning text demands a log free of warnings, so an unexpected one fails it
    // even when the trace matches.
    if (c.warning.empty()) {
      EXPECT_EQ(log.warnings(), 0) << log.dump();
    } else {
      EXPECT_EQ(log.count(LogLevel::Warning, c.warning), 1) << log.dump();
    }
  }
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEveryEnable) {
  // Created inactive, so the clip and playAutomatically are in place before the first enable
  // happens.
  GameObject* go = create("obj", nullptr, false);
  go->AddComponent<Recorder>()->out = &trace;
  Animation* a = go->AddComponent<Animation>();
  a->clip = lib->findClip("S/On");
  a->playAutomatically = true;
  step(2);
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  step(20);
  // Frame 22 by now, and the clip ended at frame 18. Switching off and on therefore has to start
  // it anew, which gives on-start at 23.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("On"));
  step(1);
  // Enabled after frame 2, so the clip's events at 0, 8 and 16 frames land on 3, 10 and 18; the
  // start event fires in the first frame evaluated.
  EXPECT_EQ(trace, (std::vector<std::string>{"on-start@3", "on-mid@10", "on-end@18", "on-start@23"}));
}

// Hides its own object from an event; later events of that evaluation must not reach it.
class SelfHider : public Component {
 public:
  std::vector<std::string> calls;
  void HideSelf() {
    calls.push_back("HideSelf");
    gameObject().SetActive(false);
  }
  void After() { calls.push_back("After"); }
  PLAT_EVENTS(SelfHider, PLAT_EV(HideSelf), PLAT_EV(After))
};

TEST_F(AnimationTest, EventsStopOnceAHandlerDeactivatesThePlayer) {
  // Two events share the time 0.125 s, so the first handler hides the object while the second
  // event of the same evaluation is still due.
  lib->clip("H/Hide", 0.25f).event(0.125f, "HideSelf").event(0.125f, "After").event(0.25f, "After");
  GameObject* go = create("obj");
  SelfHider* h = go->AddComponent<SelfHider>();
  Animation* a = go->AddComponent<Animation>();
  a->clip = lib->findClip("H/Hide");
  a->Play("Hide");
  step(20);
  // Twenty frames go past the clip's end at 16, yet neither After arrives, because the player was
  // hidden at frame 8.
  EXPECT_EQ(h->calls, (std::vector<std::string>{"HideSelf"}));
  go->SetActive(true);
  step(20);
  // No second HideSelf: enabling again doesn't start the clip over. There is also just one After;
  // if the one dropped at 0.125 s were delivered late as well as the one at 0.25 s, there would be
  // two.
  EXPECT_EQ(h->calls, (std::vector<std::string>{"HideSelf", "After"}));
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// From an event of its own player: wakes one object, hides another and makes a new player.
class Switcher : public Component {
 public:
  GameObject* wake = nullptr;
  GameObject* hide = nullptr;
  std::function<void()> make;
  // Runs in the middle of a frame's evaluation of players, so it changes the set of players while
  // they are being gone through. All three members must be set before the event fires.
  void Go() {
    wake->SetActive(true);
    hide->SetActive(false);
    make();
  }
  PLAT_EVENTS(Switcher, PLAT_EV(Go))
};

// Marks events with the name of the object they reached.
class NamedRecorder : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void Mark(std::string what) { out->push_back(fmt::format("{}:{}@{}", gameObject().name, what, Time::frameCount())); }
  PLAT_EVENTS(NamedRecorder, PLAT_EV_STR(Mark))
};

TEST_F(AnimationTest, AFrameEvaluatesThePlayersLiveOnArrivalInCreationOrder) {
  lib->clip("G/Go", 0.25f).event(0.125f, "Go");
  // Builds an object whose player starts S/On on enable, in addition to the explicit Play for one
  // that is active from the outset. Creation order matters here, since it is the order of
  // evaluation under test.
  auto player = [&](const std::string& name, bool active) {
    GameObject* go = create(name, nullptr, active);
    go->AddComponent<NamedRecorder>()->out = &trace;
    Animation* a = go->AddComponent<Animation>();
    a->clip = lib->findClip("S/On");
    a->playAutomatically = true;
    if (active) a->Play("On");  // already enabled: playAutomatically acts from the next enable
    return a;
  };
  // Made before the others, so its event at frame 8 fires ahead of their turn in that frame.
  GameObject* first = create("first");
  Switcher* sw = first->AddComponent<Switcher>();
  Animation* go = first->AddComponent<Animation>();
  go->clip = lib->findClip("G/Go");
  go->Play("Go");
  Animation* shown = player("shown", true);
  Animation* woken = player("woken", false);
  sw->wake = &woken->gameObject();
  sw->hide = &shown->gameObject();
  sw->make = [&] { player("made", true); };

  // shown is hidden at frame 8 before its turn, so its on-mid due then is missing. woken already
  // advances in frame 8, which puts its middle at 15; made first advances in frame 9, which puts
  // its middle at 16. Their end events, at 23 and 24, lie beyond these 20 frames.
  step(20);
  // At frame 8 the first player wakes a later one (evaluated in that frame, as it is reached) and
  // hides another (not evaluated); the player it makes starts in the next frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"shown:on-start@1", "woken:on-start@8", "made:on-start@9",
                                             "woken:on-mid@15", "made:on-mid@16"}));
  EXPECT_EQ(log.errors(), 0) << log.dump();

  // Disabled and enabled again, a player keeps its place: creation order, not enable order.
  trace.clear();
  for (Animation* a : {woken, shown}) a->gameObject().SetActive(false);
  shown->gameObject().SetActive(true);
  woken->gameObject().SetActive(true);
  // made is still playing but its next event is due at frame 24, so frame 21 shows just the two
  // restarted players.
  step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"shown:on-start@21", "woken:on-start@21"}));
}

// Takes the Alpha track of objects that have one (the UI and render modules register theirs).
class Fader : public Component {
 public:
  // Starts outside the track's range of 0 to 1, so a value that was never written can't pass for a
  // written one.
  float alpha = -1;
};
// Returns false for an object without a Fader, which reports that the value was not taken here.
bool WriteFaderAlpha(GameObject& go, float v, const Sprite*) {
  Fader* f = go.GetComponent<Fader>();
  if (!f) return false;
  f->alpha = v;
  return true;
}

TEST_F(AnimationTest, TracksWriteTheirPropertiesAtClipTime) {
  AnimPropertyWriters::Register(AnimProp::Alpha, &WriteFaderAlpha);
  AnimPropertyWriters::Register(AnimProp::Alpha, &WriteFaderAlpha);  // once is enough
  // One second is 64 frames, so a track from 0 to 64 reads as the frame number. The enabled and
  // active tracks are steps: the recorder stays on until frame 16 and the child until frame 32.
  lib->clip("M/Move", 1.0f)
      .posX("", {{0, 0}, {1, 64}})
      .rotZ("", {{0, 0}, {1, 90}})
      .scale("", {{0, 1}, {1, 2}})
      .alpha("", {{0, 1}, {1, 0}})
      .enabled("", "Recorder", {{0, 1}, {0.25f, 0}})
      .active("Child", {{0, 1}, {0.5f, 0}})
      .posY("Child", {{0, 0}, {1, 32}})
      .fill("Missing", {{0, 1}});
  ASSERT_EQ(log.errors(), 0) << log.dump();
  GameObject* go = create("obj");
  Recorder* rec = go->AddComponent<Recorder>();
  rec->out = &trace;
  Fader* fader = go->AddComponent<Fader>();
  GameObject* child = create("Child", go);
  Animation* a = go->AddComponent<Animation>();
  a->clips = {lib->findClip("M/Move")};
  a->Play("Move");

  struct Row {
    int frames;  // total frames so far; clip time = frames / 64
    float x, rot, scale, alpha, childY;
    bool recorderEnabled, childActive;
  };
  const std::vector<Row> rows = {
      {8, 8, 11.25f, 1.125f, 0.875f, 4, true, true},
      {16, 16, 22.5f, 1.25f, 0.75f, 8, false, true},
      {31, 31, 43.59375f, 1.484375f, 0.515625f, 15.5f, false, true},
      {32, 32, 45, 1.5f, 0.5f, 16, false, false},
      {80, 64, 90, 2, 0, 32, false, false},  // held at the end; inactive objects are still written
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(fmt::format("frame {}", r.frames));
    // Rows hold totals, so they must be in ascending order; only the difference is stepped. The
    // last row steps 48 frames, 16 of them past the clip's end.
    step(r.frames - Time::frameCount());
    const Transform& t = go->transform();
    EXPECT_FLOAT_EQ(t.localPosition.x, r.x);
    EXPECT_NEAR(t.localEulerAngles().z, r.rot, 1e-3);
    EXPECT_FLOAT_EQ(t.localScale.x, r.scale);
    EXPECT_FLOAT_EQ(t.localScale.y, r.scale);
    EXPECT_FLOAT_EQ(fader->alpha, r.alpha);
    EXPECT_EQ(rec->enabled(), r.recorderEnabled);
    EXPECT_EQ(child->activeSelf(), r.childActive);
    EXPECT_FLOAT_EQ(child->transform().localPosition.y, r.childY);
  }
  EXPECT_FALSE(a->isPlaying());
  // A missing target warns once, not every frame.
  EXPECT_EQ(log.count(LogLevel::Warning, "no object 'Missing' under 'obj'"), 1) << log.dump();
  // Also shows that nothing else warned, including the second registration of the same writer.
  EXPECT_EQ(log.warnings(), 1) << log.dump();
}

}  // namespace
}  // namespace plat
