// Audio sources: the playhead against unscaled time and pitch, pause/stop, deactivation, the live list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/audio.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Plays a one-second clip on audio sources, steps whole frames and compares the playhead, the
// playing and paused flags and the play count with what is expected. At 64 frames a second and
// pitch 1, the clip runs out on the 64th frame after Play(). Tests that go through a table call
// restart() for each case and then make their objects anew, since those belong to the engine being
// replaced. The clip itself lives in the fixture and serves them all.
constexpr float kFrame = 1.0f / 64.0f;  // the fixture's step

class AudioTest : public testing::SceneFixture {
 protected:
  // Passing null gives a source without a clip. The source keeps only the pointer, so a clip
  // passed in has to outlive its playback.
  AudioSource* source(const AudioClip* clip, std::string name = "speaker") {
    AudioSource* s = add<AudioSource>(std::move(name));
    s->clip = clip;
    return s;
  }
  // A member rather than a local, so the sources' pointers to it stay valid for the whole test,
  // across restarts too.
  AudioClip oneSecond{"se_test", 1.0f, synth::Kind::Blip};
};

struct PlaybackCase {
  const char* name;
  bool loop;
  float pitch;
  bool mute;
  float timeScale;
  int frames;
  bool playing;
  // Expected playhead in seconds, not the time elapsed; 0 once a clip that doesn't loop has ended.
  float time;
};

// The playhead is frames × 1/64 × pitch, whatever the time scale or mute. At pitch 2, 31 frames
// give 62/64 and the 32nd ends the clip. A loop subtracts the length: 80 frames leave 80 - 64 =
// 16.
TEST_F(AudioTest, PlayheadFollowsUnscaledTimeTimesPitch) {
  const std::vector<PlaybackCase> cases = {
      {"one frame before the end", false, 1, false, 1, 63, true, 63 * kFrame},
      {"non-looping clip ends at its length", false, 1, false, 1, 64, false, 0},
      {"pitch 2: one frame before half the length", false, 2, false, 1, 31, true, 62 * kFrame},
      {"pitch 2 ends in half the time", false, 2, false, 1, 32, false, 0},
      {"pitch 0.5 is halfway at the length", false, 0.5f, false, 1, 64, true, 0.5f},
      {"mute keeps playing", true, 1, true, 1, 32, true, 0.5f},
      {"muted non-looping clip still ends", false, 1, true, 1, 64, false, 0},
      {"time scale 0 does not hold audio", false, 1, false, 0, 32, true, 0.5f},
      {"time scale 0 does not keep a clip from ending", false, 1, false, 0, 64, false, 0},
      {"looping clip wraps", true, 1, false, 1, 80, true, 16 * kFrame},
      {"pitch 0 holds the playhead", false, 0, false, 1, 100, true, 0},
  };
  for (const PlaybackCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    AudioSource* s = source(&oneSecond);
    s->loop = c.loop;
    s->pitch = c.pitch;
    s->mute = c.mute;
    // Set before Play(), so the scale applies from the first frame of playback.
    Time::setTimeScale(c.timeScale);
    s->Play();
    step(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(s->time, c.time);
  }
}

// Follows one source through its states. Playing advances it by 0.25 s every 16 frames, pausing
// holds it, and Stop, running out or a new Play from the start sets it back to 0.
TEST_F(AudioTest, PauseKeepsTheTimeAndStopRestarts) {
  AudioSource* s = source(&oneSecond);
  s->Play();
  step(16);
  s->Pause();
  step(16);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time, 0.25f);

  s->Play();  // after Pause: resumes
  step(16);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time, 0.5f);
  // Resuming is not a new start, so the count stays at 1. It rises for Play after Stop and for
  // Play while already playing.
  EXPECT_EQ(s->playCount(), 1u);

  s->Pause();
  // No frame passes between the two calls, so the next 16 frames count in full: 0.5 + 0.25 = 0.75.
  s->UnPause();
  step(16);
  EXPECT_FLOAT_EQ(s->time, 0.75f);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time, 0);
  s->Play();  // after Stop: from the start
  step(16);
  EXPECT_FLOAT_EQ(s->time, 0.25f);
  EXPECT_EQ(s->playCount(), 2u);

  s->Play();  // while playing: from the start again
  EXPECT_FLOAT_EQ(s->time, 0);
  EXPECT_EQ(s->playCount(), 3u);

  step(64);  // ran out
  ASSERT_FALSE(s->isPlaying());
  s->UnPause();  // nothing to resume
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

// Play() in a frame's Update: the clip has not played for that frame yet, so it runs a whole
// length from the next frame on instead of ending one frame early.
class PlayInUpdate : public Component {
 public:
  AudioSource* target = nullptr;
  int atFrame = 0;

 protected:
  void Update() override {
    // Compares for equality, so Play() is called in that one frame; calling it in later frames too
    // would restart the clip each time. The target must be set by then.
    if (Time::frameCount() == atFrame) target->Play();
  }
};

TEST_F(AudioTest, ClipStartedDuringAFrameRunsItsWholeLength) {
  AudioSource* s = source(&oneSecond);
  PlayInUpdate* p = add<PlayInUpdate>("player");
  p->target = s;
  p->atFrame = 3;
  step(3);
  EXPECT_TRUE(s->isPlaying());
  // Started in frame 3, but that frame adds nothing to the playhead.
  EXPECT_FLOAT_EQ(s->time, 0);
  // If frame 3 had counted, the clip would end within these 63 frames; it must take the 64th.
  step(63);
  EXPECT_TRUE(s->isPlaying());
  step(1);
  EXPECT_FALSE(s->isPlaying());
}

struct SilenceCase {
  const char* name;
  // Receives the source and its parent object, so a case can silence the source from either level.
  std::function<void(AudioSource&, GameObject& parent)> act;
};

TEST_F(AudioTest, DeactivationOrDisablingStopsIt) {
  const std::vector<SilenceCase> cases = {
      {"object deactivated", [](AudioSource& s, GameObject&) { s.gameObject().SetActive(false); }},
      {"parent deactivated", [](AudioSource&, GameObject& parent) { parent.SetActive(false); }},
      {"component disabled", [](AudioSource& s, GameObject&) { s.setEnabled(false); }},
      {"paused, then deactivated",
       [](AudioSource& s, GameObject&) {
         s.Pause();
         s.gameObject().SetActive(false);
       }},
  };
  for (const SilenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    GameObject* parent = create("parent");
    // A child object, so that deactivating the parent has to reach the source through the
    // hierarchy.
    AudioSource* s = create("speaker", parent)->AddComponent<AudioSource>();
    s->clip = &oneSecond;
    // Looping rules out that the clip merely ran out; only the action under test can end it.
    s->loop = true;
    s->Play();
    step(8);
    c.act(*s, *parent);
    step(8);
    EXPECT_FALSE(s->isPlaying());
    // Being switched off acts like Stop, not Pause: the paused flag is cleared and the position is
    // lost, also for a source paused beforehand.
    EXPECT_FALSE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time, 0);

    // Back on: it stays silent (no playOnAwake) and plays from the start when asked.
    parent->SetActive(true);
    // All three switches are turned on regardless of the case, which saves tracking which one the
    // action turned off.
    s->gameObject().SetActive(true);
    s->setEnabled(true);
    step(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    step(4);
    EXPECT_FLOAT_EQ(s->time, 4 * kFrame);
  }
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEachActivation) {
  // Inactive at first, so playOnAwake is set before the first activation.
  GameObject* go = create("speaker", nullptr, false);
  AudioSource* s = go->AddComponent<AudioSource>();
  s->clip = &oneSecond;
  s->playOnAwake = true;
  step(4);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  // Checked without a step in between: activation itself starts playback.
  EXPECT_TRUE(s->isPlaying());
  step(4);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Four frames had played before the switch, so 0 shows a restart rather than a resume.
  EXPECT_FLOAT_EQ(s->time, 0);
}

TEST_F(AudioTest, PlayWithoutClipOrOnAnInactiveSourceDoesNothing) {
  AudioSource* noClip = source(nullptr, "no_clip");
  noClip->Play();
  step(2);
  EXPECT_FALSE(noClip->isPlaying());
  EXPECT_EQ(noClip->playCount(), 0u);
  // Checked before the inactive source is used, because that one does warn. A missing clip is
  // passed over silently.
  EXPECT_EQ(log.warnings(), 0);

  AudioSource* off = source(&oneSecond, "switched_off");
  off->gameObject().SetActive(false);
  off->Play();
  step(2);
  EXPECT_FALSE(off->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Warning, "switched_off"), 1) << log.dump();

  // A clip taken away while playing ends the playback instead of reading a dangling length.
  AudioSource* taken = source(&oneSecond, "taken");
  // Playing normally first; the clip is then removed between two frames, and the next frame has to
  // cope with the null pointer.
  taken->Play();
  step(2);
  taken->clip = nullptr;
  step(1);
  EXPECT_FALSE(taken->isPlaying());
}

TEST_F(AudioTest, LiveListsSourcesInCreationOrderUntilDestroyed) {
  AudioSource* a = source(&oneSecond, "a");
  GameObject* holder = create("b");
  // Two sources on one object are listed separately, in the order they were added.
  AudioSource* b1 = holder->AddComponent<AudioSource>();
  AudioSource* b2 = holder->AddComponent<AudioSource>();
  AudioSource* c = source(&oneSecond, "c");
  EXPECT_EQ(AudioSource::Live(), (std::vector<AudioSource*>{a, b1, b2, c}));

  // Takes both of the holder's sources with it, which leaves a and c in their old order.
  Destroy(holder);
  EXPECT_EQ(AudioSource::Live().size(), 4u);  // destruction takes effect at the end of the frame
  step(1);
  EXPECT_EQ(AudioSource::Live(), (std::vector<AudioSource*>{a, c}));

  restart();  // a new engine starts with none
  EXPECT_TRUE(AudioSource::Live().empty());
}

}  // namespace
}  // namespace plat
