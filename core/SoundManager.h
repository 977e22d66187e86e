#pragma once
// The single audio player: effects on a ring of 15 channels, music on one channel, clips loaded
// by name from "Sounds/local/" (shared) or "Sounds/<machine number>/" and cached, and the
// player's music and effect switches.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "plat/anim.h"
#include "plat/object.h"

namespace plat {
class AudioClip;
class AudioSource;
}  // namespace plat

class SoundManager : public MonoSingleton<SoundManager> {
 public:
  static constexpr int numberOfChannels = 15;

  bool isDontDestroy = true;
  bool isDebugLog = false;
  // The effect switch; applied from the player record at start-up.
  bool IsEffectOn = false;

  // ---- effects (nothing while IsEffectOn is false) ----
  void Play(std::string_view soundName, float volume, float pitch, bool loop, bool isLocal);
  void Play(std::string_view soundName, bool loop) { Play(soundName, 1.0f, 1.0f, loop, false); }
  void Play(std::string_view soundName, float volume, bool loop) { Play(soundName, volume, 1.0f, loop, false); }
  void PlayLocal(std::string_view soundName, bool loop) { Play(soundName, 1.0f, 1.0f, loop, true); }
  void PlayLocal(std::string_view soundName, float volume, bool loop) { Play(soundName, volume, 1.0f, loop, true); }
  // A clip given directly: the next channel, no cache.
  void Play(const plat::AudioClip* sound, float volume, float pitch, bool loop, bool isLocal);
  void PlayLocal(const plat::AudioClip* sound, float volume, bool loop) { Play(sound, volume, 1.0f, loop, true); }

  // Stops the effect channels playing a clip whose name is a tail of `soundName` (a ".mp3",
  // ".ogg" or ".wav" ending is cut first).
  void Stop(std::string_view soundName);
  void StopAll();
  void Pause();
  void Resume();
  void Mute();

  // ---- music ----
  void PlayBGM(std::string_view soundName, float volume, float pitch, bool loop, bool isLocal);
  void PlayBGM(std::string_view soundName, bool loop) { PlayBGM(soundName, 1.0f, 1.0f, loop, false); }
  void PlayBGM(std::string_view soundName, float volume, bool loop) { PlayBGM(soundName, volume, 1.0f, loop, false); }
  void PlayLocalBGM(std::string_view soundName, bool loop) { PlayBGM(soundName, 1.0f, 1.0f, loop, true); }
  void PlayLocalBGM(std::string_view soundName, float volume, bool loop) {
    PlayBGM(soundName, volume, 1.0f, loop, true);
  }
  // Stops the music; its name stays, so ResumeBGM starts it again from the beginning.
  void StopBGM();
  void PauseBGM();
  // Continues after PauseBGM, restarts after StopBGM; only while music is switched on.
  void ResumeBGM();
  void MuteBGM();
  bool IsPlayingBGM(std::string_view soundName) const;

  // The music switch. Off stops the music at once; on stores the flag, then resumes the music
  // when one is set.
  bool IsBgmOn() const { return isBgmOn; }
  void SetIsBgmOn(bool on);

  // Stops everything, empties the machine caches and forgets the music, so the next PlayBGM
  // loads again. The shared cache stays.
  void Clear();
  void LobbyCache(std::string_view soundName);
  void InsertSound(std::string_view name, const plat::AudioClip* clip);
  void InsertBGM(std::string_view name, const plat::AudioClip* clip);

  // Debug lines, only with isDebugLog.
  void Log(std::string_view msg) const;
  // Not-found messages go here and are dropped: a missing clip plays nothing, silently.
  void LogError(std::string_view msg) const { (void)msg; }

  void Init() override;
  void Dispose() override;

  // For tests and tools: the channels, the channel the next effect uses, the music channel and name.
  const std::vector<plat::Ref<plat::AudioSource>>& Channels() const { return channels; }
  int ChannelIndex() const { return channelIndex; }
  int CurrentIndex() const { return currentIndex; }
  plat::AudioSource* BgmSource() const;
  const std::string& BgmSoundName() const { return bgmSoundName; }

 private:
  using ClipCache = std::map<std::string, const plat::AudioClip*, std::less<>>;
  static const plat::AudioClip* LoadClip(std::string_view soundName, bool isLocal);
  void PlayOnNextChannel(const plat::AudioClip* clip, float volume, float pitch, bool loop, std::string_view name);

  std::vector<plat::Ref<plat::AudioSource>> channels;
  int channelIndex = 0;
  int currentIndex = 0;
  ClipCache lobby_clip;
  ClipCache slot_clip;
  ClipCache lobby_bgms;
  ClipCache slot_bgms;
  plat::Ref<plat::AudioSource> bgmAudioSource;
  const plat::AudioClip* bgmAudioClip = nullptr;
  std::string bgmSoundName;
  bool isBgmOn = true;
};

// Lets animation events play, loop and stop sounds by name.
class AnimationSoundPlayer : public plat::Component {
 public:
  void Play(const std::string& str);
  void LoopPlay(const std::string& str);
  void Stop(const std::string& str);
  PLAT_EVENTS(AnimationSoundPlayer, PLAT_EV_STR(Play), PLAT_EV_STR(LoopPlay), PLAT_EV_STR(Stop))
};
