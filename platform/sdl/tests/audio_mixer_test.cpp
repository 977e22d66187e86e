// The mixer follows the simulated sources: a channel per sounding source, volume and mute,
// pause and resume, stop, a resampled buffer per (clip, pitch), many sounds at once, and no
// device at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat/audio.h"
#include "plat_sdl/audio_mixer.h"
#include "scene_fixture.h"

namespace plat::sdl {
namespace {

// The clip is a function-local static, so each call gives the same object and its address stays
// good for the sources that keep it. Sources built on it therefore share one clip.
const AudioClip& Blip() {
  static const AudioClip clip("test/blip", 1.0f, synth::Kind::Blip);
  return clip;
}
const AudioClip& Music() {
  static const AudioClip clip("test/bgm", 2.0f, synth::Kind::Loop);
  return clip;
}

class AudioMixerTest : public testing::SceneFixture {
 protected:
  // The driver is chosen before the test body makes its mixer, because SDL reads the variable when
  // audio is opened. The dummy driver needs no sound hardware.
  AudioMixerTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // The source keeps a pointer to the clip, so the clip has to outlive it; a temporary must not be
  // passed here.
  AudioSource* Source(const char* name, const AudioClip& clip) {
    AudioSource* s = add<AudioSource>(name);
    s->clip = &clip;
    return s;
  }
  // A frame of the game, then the mixer follows it.
  void Frame(AudioMixer& m) {
    // The game steps first, so the mixer sees the state this frame ended with.
    step();
    m.Mirror();
  }
};

TEST_F(AudioMixerTest, ChannelsFollowPlayVolumeMutePauseAndStop) {
  AudioMixer m;
  ASSERT_TRUE(m.ok());
  AudioSource* fx = Source("fx", Blip());
  AudioSource* bgm = Source("bgm", Music());
  bgm->loop = true;
  fx->Play();
  bgm->Play();
  Frame(m);
  ASSERT_EQ(m.voices().size(), 2u);
  // The channel numbers are copied because the voices go away later, while the checks after Stop
  // and SetActive still ask SDL_mixer about those channels.
  const int fxCh = m.voices()[0].channel, bgmCh = m.voices()[1].channel;
  ASSERT_GE(fxCh, 0);
  ASSERT_NE(fxCh, bgmCh);
  EXPECT_TRUE(m.voices()[1].loop);

  struct Step {
    const char* what;
    void (*change)(AudioSource&);
    int playing;  // Mix_Playing of the fx channel
    int paused;
    int volume;
  };
  // The steps build on one another and their order matters. Volume 0.5 is 64 of SDL_mixer's 128
  // and comes back after the mute; a paused channel still counts as playing; volume 3 is held at
  // 128.
  const std::vector<Step> steps = {
      {"half volume", [](AudioSource& s) { s.volume = 0.5f; }, 1, 0, 64},
      {"muted keeps playing silently", [](AudioSource& s) { s.mute = true; }, 1, 0, 0},
      {"unmuted", [](AudioSource& s) { s.mute = false; }, 1, 0, 64},
      {"paused", [](AudioSource& s) { s.Pause(); }, 1, 1, 64},
      {"resumed", [](AudioSource& s) { s.UnPause(); }, 1, 0, 64},
      {"volume above 1 is full", [](AudioSource& s) { s.volume = 3; }, 1, 0, 128},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change(*fx);
    Frame(m);
    EXPECT_EQ(Mix_Playing(fxCh), st.playing);
    EXPECT_EQ(Mix_Paused(fxCh), st.paused);
    // A volume of -1 asks for the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(fxCh, -1), st.volume);
  }
  fx->Stop();
  Frame(m);
  ASSERT_EQ(m.voices().size(), 1u);
  EXPECT_EQ(m.voices()[0].channel, bgmCh);
  EXPECT_EQ(Mix_Playing(fxCh), 0);
  bgm->gameObject().SetActive(false);
  Frame(m);
  EXPECT_TRUE(m.voices().empty());
  EXPECT_EQ(Mix_Playing(bgmCh), 0);
}

TEST_F(AudioMixerTest, APitchGetsItsOwnBufferOnceAndARestartIsFollowed) {
  AudioMixer m;
  ASSERT_TRUE(m.ok());
  AudioSource* a = Source("a", Blip());
  AudioSource* b = Source("b", Blip());
  a->Play();
  Frame(m);
  EXPECT_EQ(m.conversions(), 1);
  b->pitch = 2;
  b->Play();
  Frame(m);
  EXPECT_EQ(m.conversions(), 2);
  a->pitch = 2;  // mid-play: the same pitch's buffer, from where it is
  Frame(m);
  EXPECT_EQ(m.conversions(), 2);
  ASSERT_EQ(m.voices().size(), 2u);
  EXPECT_EQ(m.voices()[0].pitchKey, 200);
  EXPECT_TRUE(m.voices()[0].tail) << "restarted mid-clip";
  const std::uint64_t before = m.voices()[1].playCount;
  b->Play();
  Frame(m);
  EXPECT_EQ(m.voices()[1].playCount, before + 1);
  EXPECT_EQ(Mix_Playing(m.voices()[1].channel), 1);
  // A pitch of 0 holds the playhead: the channel holds too.
  b->pitch = 0;
  Frame(m);
  EXPECT_EQ(Mix_Paused(m.voices()[1].channel), 1);
}

TEST_F(AudioMixerTest, ManySoundsAtOnceEachGetAChannel) {
  AudioMixer m;
  ASSERT_TRUE(m.ok());
  std::vector<AudioSource*> sources;
  // Forty is well above the 8 channels SDL_mixer opens with by default, so the mixer has to have
  // made room for more.
  for (int i = 0; i < 40; ++i) sources.push_back(Source("s", Blip()));
  for (AudioSource* s : sources) s->Play();
  Frame(m);
  ASSERT_EQ(m.voices().size(), 40u);
  std::vector<int> channels;
  for (const auto& v : m.voices()) channels.push_back(v.channel);
  // Sorting puts equal channels side by side for adjacent_find, and puts a failed -1 at the front.
  std::sort(channels.begin(), channels.end());
  EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end());
  EXPECT_GE(channels.front(), 0);
  EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(AudioMixerTest, WithoutADeviceTheGameGoesOnSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    AudioMixer m;
    EXPECT_FALSE(m.ok());
    AudioSource* s = Source("fx", Blip());
    s->Play();
    Frame(m);
    EXPECT_TRUE(m.voices().empty());
    // The source's own playback goes on without a device, so game code that waits for a sound to
    // end is not affected.
    EXPECT_TRUE(s->isPlaying());
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "the game goes on silent"), 1) << log.dump();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace plat::sdl
