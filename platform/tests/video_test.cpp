// The video player's clock: length, loop or stop at the end, unscaled time, pause/stop, the
// shipped video manifest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/core.h"
#include "plat/resources.h"
#include "plat/video.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// The length of one step(). A power of two is exact in binary, so adding up frames brings no
// rounding error and times can be compared closely.
constexpr double kFrame = 1.0 / 64.0;

class VideoTest : public testing::SceneFixture {
 protected:
  // Every player made here adds to the same loopPoints counter. The clip is passed as a pointer
  // and may be null.
  VideoPlayer* player(const VideoClip* clip) {
    VideoPlayer* p = add<VideoPlayer>("video");
    p->clip = clip;
    p->loopPointReached.AddListener([this](VideoPlayer*) { ++loopPoints; });
    return p;
  }
  VideoClip oneSecond{"intro", 1.0};
  int loopPoints = 0;
};

struct ClockCase {
  const char* name;
  bool looping;
  // Set through Time::setTimeScale(); the video's clock must ignore it.
  float timeScale;
  int frames;
  bool playing;
  double time;
  int loopPoints;
};

// One second is 64 frames. Looping for 80 frames passes the end once and stands at frame 16; 200 =
// 3 * 64 + 8 gives three passes and frame 8. Without looping the time stays at the full length and
// the end is reported once, however many frames follow.
TEST_F(VideoTest, ClockStopsOrLoopsAtTheLength) {
  const std::vector<ClockCase> cases = {
      {"just before the end", false, 1, 63, true, 63 * kFrame, 0},
      {"stops at the end, showing the last frame", false, 1, 64, false, 1.0, 1},
      {"stays stopped", false, 1, 100, false, 1.0, 1},
      {"time scale 0 does not hold the clock", false, 0, 64, false, 1.0, 1},
      {"looping wraps and goes on", true, 1, 80, true, 16 * kFrame, 1},
      {"looping reports every pass", true, 1, 200, true, 8 * kFrame, 3},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The counter belongs to the test class, so it is cleared by hand for each case.
    loopPoints = 0;
    VideoPlayer* p = player(&oneSecond);
    p->isLooping = c.looping;
    Time::setTimeScale(c.timeScale);
    EXPECT_DOUBLE_EQ(p->length(), 1.0);
    p->Play();
    step(c.frames);
    EXPECT_EQ(p->isPlaying(), c.playing);
    EXPECT_DOUBLE_EQ(p->time, c.time);
    EXPECT_EQ(loopPoints, c.loopPoints);
  }
}

// 16 frames are 0.25 s. The 16 paused frames add nothing, so playing 16 more reaches 0.5. Stop()
// rewinds at once, without a step.
TEST_F(VideoTest, PauseResumesStopRewindsAndEndedVideoRestarts) {
  VideoPlayer* p = player(&oneSecond);
  p->Play();
  step(16);
  p->Pause();
  step(16);
  EXPECT_TRUE(p->isPaused());
  EXPECT_DOUBLE_EQ(p->time, 0.25);
  p->Play();
  step(16);
  EXPECT_DOUBLE_EQ(p->time, 0.5);

  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time, 0);

  p->Play();
  step(64);
  ASSERT_FALSE(p->isPlaying());
  p->Play();  // an ended video starts over
  EXPECT_TRUE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time, 0);

  p->gameObject().SetActive(false);  // hidden: stopped
  EXPECT_FALSE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time, 0);
}

// A length of 0 must not count as an end reached: no loop point is reported.
TEST_F(VideoTest, WithoutClipNothingPlays) {
  VideoPlayer* p = player(nullptr);
  EXPECT_DOUBLE_EQ(p->length(), 0);
  p->Play();
  step(4);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(loopPoints, 0);
}

// Reads the real manifest, so changing the title video's length there means changing the 6.0 here.
TEST_F(VideoTest, ShippedManifestHoldsTheTitleVideo) {
  const VideoClip* title = Resources::Load<VideoClip>("Video/title");
  ASSERT_NE(title, nullptr) << log.dump();
  EXPECT_DOUBLE_EQ(title->length, 6.0);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

}  // namespace
}  // namespace plat
