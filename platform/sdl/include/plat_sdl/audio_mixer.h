#pragma once
// Plays the simulated audio sources through SDL2_mixer. The sources (plat/audio.h) are the
// truth; once per frame Mirror() makes the mixer follow them: a channel per sounding source,
// started where its playhead is, restarted on a new Play, paused, resumed, stopped, with its
// volume (0 while muted), loop and pitch (a resampled copy of the clip, made once per clip and
// pitch). Without an audio device the game goes on silent, with one warning.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "plat/asset.h"

namespace plat::sdl {

class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Whether a device is open.
  bool ok() const { return open_; }
  // Follows the running engine's sources.
  void Mirror();
  // Stops everything (the engine is going).
  void StopAll();

  struct Voice {
    std::uint64_t source = 0;  // AudioSource::instanceId()
    int channel = -1;
    const AudioClip* clip = nullptr;
    int pitchKey = 100;  // pitch in hundredths
    std::uint64_t playCount = 0;
    bool loop = false;
    bool loopAfterTail = false;  // started mid-clip: the whole clip loops once the tail ends
    Mix_Chunk* tail = nullptr;   // the part from the start point, over the cached buffer
    int volume = 0;              // 0..128 as given to the mixer
    bool paused = false;
  };
  // Sounding sources in creation order of their first sound.
  const std::vector<Voice>& voices() const { return voices_; }
  // Resampled or converted buffers made so far (one per clip and pitch).
  int conversions() const { return conversions_; }

 private:
  struct Buffer {
    const AudioClip* clip = nullptr;
    std::string name;
    int pitchKey = 100;
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
  };
  Buffer* BufferFor(const AudioClip* clip, int pitchKey);
  void Start(Voice& v, const Buffer& b, float atSeconds);
  void Halt(Voice& v);
  int FreeChannel();

  bool open_ = false;
  int rate_ = 22050;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::vector<Buffer> buffers_;
  std::vector<Voice> voices_;
  std::vector<bool> channelBusy_;
  int conversions_ = 0;
  bool warnedChannels_ = false;
};

}  // namespace plat::sdl
