/*
 * Plays effects and music through SoundManager and checks which clip sits on which channel, how
 * sounds are stopped, switched off and forgotten, and what animation events do. The fixture writes
 * small clip manifests as resources, restarts the app on them and chooses machine 17, so that Play
 * and PlayBGM look in Sounds/017 while PlayLocal and PlayLocalBGM look in Sounds/local. Sounds
 * started without seconds() between them overlap and fill the channels in turn. Results are read
 * from the audio sources themselves, through playing() for effects and BgmSource() for the music.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core_fixture.h"
#include "plat/audio.h"

namespace {

using core_test::CoreFixture;

class SoundManagerTest : public CoreFixture {
 protected:
  // The manifests have to be written before restartApp, and the machine number set after it, since
  // myInfo belongs to the app that is running.
  SoundManagerTest() {
    std::string local = R"([{"name":"se_button","length":0.25,"kind":"blip"},)"
                        R"({"name":"se_short","length":0.1,"kind":"blip"},)"
                        R"({"name":"bgm_lobby","length":12,"kind":"loop"})";
    // Adds fx01 to fx16, one more than there are channels, each 5 s long so that none ends while a
    // test fills the channels. The doubled braces come out of fmt as single ones.
    for (int i = 1; i <= 16; ++i) local += fmt::format(R"(,{{"name":"fx{:02}","length":5,"kind":"blip"}})", i);
    writeResource("Sounds/local/clips.json", local + "]");
    writeResource("Sounds/000/clips.json", R"([{"name":"se_button","length":0.25,"kind":"blip"}])");
    // The three effect names overlap: win is the tail of both others, but se_win is not a tail of
    // se_bigwin. The test of Stop depends on this.
    writeResource("Sounds/017/clips.json", R"([{"name":"se_win","length":5,"kind":"blip"},)"
                                           R"({"name":"win","length":5,"kind":"blip"},)"
                                           R"({"name":"se_bigwin","length":5,"kind":"blip"},)"
                                           R"({"name":"bgm_normalgame","length":12,"kind":"loop"}])");
    restartApp();
    DataManager::Instance();
    sound = SoundManager::Instance();
    DataManager::Instance()->myInfo->SlotIndex = 17;
  }

  // Names of the clips playing on the effect channels, "-" for an idle channel.
  std::vector<std::string> playing() const {
    std::vector<std::string> out;
    for (const auto& ref : sound->Channels()) {
      const plat::AudioSource* c = ref.get();
      out.push_back(c && c->isPlaying() && c->clip ? c->clip->name : "-");
    }
    return out;
  }
  int playingCount() const {
    int n = 0;
    for (const auto& name : playing()) n += name != "-";
    return n;
  }

  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, ChannelsAreChildrenNamedByNumber) {
  ASSERT_EQ(sound->Channels().size(), 15u);
  EXPECT_EQ(sound->Channels()[0]->gameObject().name, "AudioSource(Channel1)");
  EXPECT_EQ(sound->Channels()[14]->gameObject().name, "AudioSource(Channel15)");
  EXPECT_EQ(sound->BgmSource()->gameObject().name, "AudioSource(BGM)");
  EXPECT_TRUE(sound->BgmSource()->loop);
  EXPECT_TRUE(sound->IsEffectOn);  // from the first-run record
  EXPECT_TRUE(sound->IsBgmOn());
}

TEST_F(SoundManagerTest, SixteenEffectsInOneFrameReuseTheSuccessor) {
  for (int i = 1; i <= 15; ++i) sound->PlayLocal(fmt::format("fx{:02}", i), false);
  // CurrentIndex is the channel last played on, ChannelIndex the one the next effect would take.
  EXPECT_EQ(sound->CurrentIndex(), 14);
  EXPECT_EQ(sound->ChannelIndex(), 0);  // all busy: the successor of channel 14
  sound->PlayLocal("fx16", false);
  EXPECT_EQ(sound->CurrentIndex(), 0);
  EXPECT_EQ(playing()[0], "fx16");  // fx01 was cut off
  EXPECT_EQ(playing()[14], "fx15");
  EXPECT_EQ(sound->ChannelIndex(), 1);
}

TEST_F(SoundManagerTest, AFinishedChannelIsPickedAgain) {
  sound->PlayLocal("se_short", false);
  EXPECT_EQ(sound->ChannelIndex(), 1);
  seconds(0.3f);  // se_short has ended on channel 0
  // The search starts after the channel last used, not at the lowest idle one: fx01 goes to
  // channel 1 although channel 0 is free, and fx14 to channel 14.
  for (int i = 1; i <= 14; ++i) sound->PlayLocal(fmt::format("fx{:02}", i), false);
  EXPECT_EQ(sound->CurrentIndex(), 14);
  EXPECT_EQ(sound->ChannelIndex(), 0);
  sound->PlayLocal("fx15", false);
  EXPECT_EQ(sound->CurrentIndex(), 0);
  EXPECT_EQ(playingCount(), 15);
}

// A clip stops when its own name is a tail of the name given, after a sound ending such as .mp3 is
// removed. Stopping "se_win" therefore ends win as well as se_win, but not se_bigwin.
TEST_F(SoundManagerTest, StopMatchesClipNamesThatEndTheName) {
  struct Case {
    const char* stop;
    std::vector<std::string> left;  // still playing, in channel order
  };
  const std::vector<Case> cases = {
      {"se_win", {"se_bigwin"}},
      {"se_win.mp3", {"se_bigwin"}},
      {"se_win.WAV", {"se_bigwin"}},                 // the ending is compared in lower case
      {"se_win.x", {"se_win", "win", "se_bigwin"}},  // not a sound ending: nothing ends that name
      {"bigwin", {"se_win", "se_bigwin"}},           // "win" is a tail of it
      {"se_bigwin", {"se_win"}},                     // both "win" and "se_bigwin" are tails
      {"lose", {"se_win", "win", "se_bigwin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    sound->StopAll();
    // Three effects per case go evenly into the fifteen channels, so a case never wraps from
    // channel 14 to 0 and channel order stays play order.
    for (const char* name : {"se_win", "win", "se_bigwin"}) sound->Play(name, false);
    sound->Stop(c.stop);
    std::vector<std::string> left;
    for (const auto& name : playing())
      if (name != "-") left.push_back(name);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(SoundManagerTest, SwitchesOff) {
  sound->IsEffectOn = false;
  sound->PlayLocal("se_button", false);
  EXPECT_EQ(playingCount(), 0);
  sound->IsEffectOn = true;

  sound->SetIsBgmOn(false);
  sound->PlayLocalBGM("bgm_lobby", true);
  EXPECT_EQ(sound->BgmSoundName(), "bgm_lobby");  // set up, not played
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
  sound->ResumeBGM();  // never plays music that is switched off
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
  // No new play call is needed: switching the music on starts the clip that was set up while it
  // was off.
  sound->SetIsBgmOn(true);
  EXPECT_TRUE(sound->IsPlayingBGM("bgm_lobby"));
  sound->SetIsBgmOn(false);
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
}

TEST_F(SoundManagerTest, MusicStopResumeAndMissingClips) {
  sound->PlayLocalBGM("bgm_lobby", true);
  // The count goes up when the clip is started from the beginning and stays the same when it goes
  // on after a pause, which isPlaying alone cannot tell apart.
  const auto starts = sound->BgmSource()->playCount();
  seconds(1.0f);
  sound->PlayLocalBGM("bgm_missing", true);  // not found: the music goes on
  EXPECT_TRUE(sound->IsPlayingBGM("bgm_lobby"));
  sound->PlayLocalBGM("bgm_lobby", true);  // the same name again restarts it
  EXPECT_EQ(sound->BgmSource()->playCount(), starts + 1);

  sound->PauseBGM();
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
  sound->ResumeBGM();
  EXPECT_EQ(sound->BgmSource()->playCount(), starts + 1);  // continued
  sound->StopBGM();
  sound->ResumeBGM();
  EXPECT_EQ(sound->BgmSource()->playCount(), starts + 2);  // started again from the beginning
  EXPECT_TRUE(sound->IsPlayingBGM("bgm_lobby"));
}

TEST_F(SoundManagerTest, AMachineWithoutItsSoundManifestIsNamedOnce) {
  DataManager::Instance()->myInfo->SlotIndex = 33;
  sound->PlayBGM("bgm_normalgame", true);
  sound->Play("se_win", false);
  sound->PlayBGM("bgm_other", true);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "machine 33's sound manifest \"Sounds/033/clips.json\" is missing"), 1)
      << log.dump();
  EXPECT_EQ(log.errors(), 1) << log.dump();
  DataManager::Instance()->myInfo->SlotIndex = 17;
  sound->PlayBGM("bgm_normalgame", true);
  EXPECT_EQ(log.errors(), 1) << "a machine with its manifest is not reported";
}

TEST_F(SoundManagerTest, ClearForgetsTheMachineSoundsAndTheMusic) {
  sound->Play("se_win", false);
  sound->PlayLocal("se_button.wav", false);  // cut before the "." for the path
  sound->PlayBGM("bgm_normalgame", true);
  EXPECT_EQ(playingCount(), 2);
  sound->Clear();
  EXPECT_EQ(playingCount(), 0);
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
  EXPECT_EQ(sound->BgmSoundName(), "");

  // After leaving a machine (number -1) machine sounds come from the lobby's folder "000" again,
  // which has no machine's sounds.
  DataManager::Instance()->myInfo->SlotIndex = -1;
  // Played a moment ago from Sounds/017; it stays silent now, which shows that Clear dropped the
  // clip and did not leave it to be found by name.
  sound->Play("se_win", false);
  sound->PlayBGM("bgm_normalgame", true);
  EXPECT_EQ(playingCount(), 0);
  EXPECT_FALSE(sound->BgmSource()->isPlaying());
  sound->Play("se_button", false);
  EXPECT_EQ(playing()[sound->CurrentIndex()], "se_button");
  sound->PlayLocal("se_button.wav", false);  // the shared cache stays
  EXPECT_EQ(playingCount(), 2);
  // A clip absent from a manifest that exists is not logged as an error, unlike a missing
  // manifest.
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(SoundManagerTest, AnimationEventsPlayAndStop) {
  auto* player = add<AnimationSoundPlayer>("anim");
  EXPECT_TRUE(player->InvokeAnimationEvent("LoopPlay", std::string("se_win")));
  EXPECT_TRUE(sound->Channels()[0]->loop);
  EXPECT_EQ(playing()[0], "se_win");
  EXPECT_TRUE(player->InvokeAnimationEvent("Stop", std::string("se_win")));
  EXPECT_EQ(playingCount(), 0);
  EXPECT_FALSE(player->InvokeAnimationEvent("Pause", std::string("se_win")));
}

TEST_F(SoundManagerTest, DisposeStopsAndRemovesTheChannels) {
  sound->PlayLocalBGM("bgm_lobby", true);
  // Refs read as null once their object is destroyed, so they can be checked after shutdown, when
  // sound must no longer be used.
  plat::Ref<plat::AudioSource> bgm(sound->BgmSource());
  plat::Ref<plat::AudioSource> first(sound->Channels()[0].get());
  shutdown();
  EXPECT_EQ(bgm.get(), nullptr);
  EXPECT_EQ(first.get(), nullptr);
}

}  // namespace
