/*
 * Plays the live `AudioSource`s through SDL_mixer by comparing their state with its own voices
 * each time `Mirror` is called. `Mirror` pairs sources and voices by instance id, then starts,
 * adjusts or halts them. `BufferFor` supplies the samples, converted once per clip and pitch to
 * the device's format, and `Start` and `Halt` take and return channels through the shared
 * `channelBusy_` flags. Chunks borrow the buffers' samples, so voices must be halted before the
 * buffers go. When no device could be opened, `Mirror` does nothing.
 */
#include "plat_sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "plat/audio.h"
#include "plat/log.h"

namespace plat::sdl {

namespace {

constexpr int kMaxChannels = 64;

// Works in hundredths from 5 to 800, so pitches 1.0 and 1.004 share one buffer. Zero and negative
// pitches land on 5, and `Mirror` holds those voices paused.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 8.0f) * 100.0f)); }

int VolumeOf(const AudioSource& s) {
  if (s.mute || !(s.volume > 0)) return 0;
  return static_cast<int>(std::lround(std::min(1.0f, s.volume) * MIX_MAX_VOLUME));
}

}  // namespace

AudioMixer::AudioMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(fmt::format("AudioMixer.AudioMixer():: no audio ({}); the game goes on silent", SDL_GetError()));
    return;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(fmt::format("AudioMixer.AudioMixer():: cannot open the audio device ({}); the game goes on silent",
                             Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  // The device may not have opened exactly as requested, so conversions and offsets use what it
  // reports.
  Mix_QuerySpec(&rate_, &format_, &channels_);
  Mix_AllocateChannels(16);
  channelBusy_.assign(16, false);
}

AudioMixer::~AudioMixer() {
  if (!open_) return;
  // Voices go first because their tails point into the buffers' samples; the chunks are freed
  // while the mixer is still open.
  StopAll();
  Mix_HaltChannel(-1);
  for (Buffer& b : buffers_) Mix_FreeChunk(b.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer::Buffer* AudioMixer::BufferFor(const AudioClip* clip, int pitchKey) {
  for (Buffer& b : buffers_)
    if (b.clip == clip && b.pitchKey == pitchKey && b.name == clip->name) return &b;
  const std::vector<int16_t>& samples = clip->samples();
  if (samples.empty()) return nullptr;
  // Played at pitch p, the clip's samples go by p times faster: resample as if recorded at
  // p times the rate.
  const int srcRate = std::max(1, static_cast<int>(std::lround(clip->frequency * (pitchKey / 100.0))));
  const Uint8 srcChannels = static_cast<Uint8>(std::clamp(clip->channels, 1, 2));
  // A 22050 Hz clip at pitch 2 is declared as 44100 Hz, so a 22050 Hz device gets half the frames
  // and plays it in half the time.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, srcChannels, srcRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
    Log::Warning(fmt::format("AudioMixer.BufferFor():: cannot convert '{}': {}", clip->name, SDL_GetError()));
    return nullptr;
  }
  Buffer b;
  b.clip = clip;
  b.name = clip->name;
  b.pitchKey = pitchKey;
  const size_t bytes = samples.size() * sizeof(int16_t);
  // The conversion works in place and can grow the data up to `len_mult` times, so that room must
  // exist beforehand.
  b.data.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(b.data.data(), samples.data(), bytes);
  cvt.len = static_cast<int>(bytes);
  cvt.buf = b.data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning(fmt::format("AudioMixer.BufferFor():: cannot convert '{}': {}", clip->name, SDL_GetError()));
    return nullptr;
  }
  b.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk points at `b.data` without copying it. It is therefore made after the last resize,
  // and `b` must be moved, not copied, into the list.
  b.chunk = Mix_QuickLoad_RAW(b.data.data(), static_cast<Uint32>(b.data.size()));
  if (!b.chunk) return nullptr;
  ++conversions_;
  buffers_.push_back(std::move(b));
  return &buffers_.back();
}

int AudioMixer::FreeChannel() {
  for (size_t i = 0; i < channelBusy_.size(); ++i)
    if (!channelBusy_[i]) return static_cast<int>(i);
  if (channelBusy_.size() >= kMaxChannels) {
    if (!warnedChannels_) {
      warnedChannels_ = true;
      Log::Warning(fmt::format("AudioMixer.FreeChannel():: more than {} sounds at once; the newest are not heard",
                               kMaxChannels));
    }
    return -1;
  }
  const int n = static_cast<int>(channelBusy_.size());
  // Doubles the channels up to the limit, 16 to 32 to 64. Index `n` is the first new one; the
  // caller marks it busy.
  Mix_AllocateChannels(n * 2 > kMaxChannels ? kMaxChannels : n * 2);
  channelBusy_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), false);
  return n;
}

void AudioMixer::Halt(Voice& v) {
  if (v.channel >= 0) {
    Mix_HaltChannel(v.channel);
    channelBusy_[static_cast<size_t>(v.channel)] = false;
  }
  if (v.tail) Mix_FreeChunk(v.tail);  // frees the chunk only: the samples belong to the buffer
  v.tail = nullptr;
  v.channel = -1;
  v.loopAfterTail = false;
}

void AudioMixer::Start(Voice& v, const Buffer& b, float atSeconds) {
  Halt(v);
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
  // The playhead is in clip seconds; the buffer holds the clip at the device rate after pitch.
  const double pitch = b.pitchKey / 100.0;
  // At 3 s with pitch 1.5 and 22050 Hz this is 2 s, or 44100 frames. Cutting to whole frames
  // before multiplying by the frame size keeps left and right samples aligned.
  size_t offset = static_cast<size_t>(std::max(0.0, atSeconds / pitch * rate_)) * static_cast<size_t>(frameBytes);
  if (offset >= b.data.size()) offset = 0;
  Mix_Chunk* chunk = b.chunk;
  if (offset > 0) {
    v.tail = Mix_QuickLoad_RAW(const_cast<Uint8*>(b.data.data()) + offset, static_cast<Uint32>(b.data.size() - offset));
    if (v.tail) chunk = v.tail;
  }
  const int ch = FreeChannel();
  // Without a channel the voice counts as needing a restart, so the next `Mirror` tries again from
  // the source's time at that moment.
  if (ch < 0) return;
  v.loopAfterTail = v.loop && v.tail;
  // Looping the tail would repeat just the end of the clip, so it plays once and `Mirror` then
  // loops the whole clip.
  const int loops = v.loop && !v.tail ? -1 : 0;
  if (Mix_PlayChannel(ch, chunk, loops) < 0) {
    if (v.tail) Mix_FreeChunk(v.tail);
    v.tail = nullptr;
    return;
  }
  v.channel = ch;
  channelBusy_[static_cast<size_t>(ch)] = true;
  Mix_Volume(ch, v.volume);
  v.paused = false;
}

void AudioMixer::Mirror() {
  if (!open_) return;
  std::vector<Voice> next;
  const std::vector<AudioSource*> live = AudioSource::Live();
  std::vector<bool> kept(voices_.size(), false);
  for (AudioSource* s : live) {
    const bool sounding = s->clip && (s->isPlaying() || s->isPaused()) && s->isActiveAndEnabled();
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == s->instanceId(); });
    if (!sounding) continue;  // an old voice is halted below
    Voice v;
    if (it != voices_.end()) {
      // The copy takes over the channel and the tail; `kept` stops the old entry from being halted
      // below, which would cut the sound.
      v = *it;
      kept[static_cast<size_t>(it - voices_.begin())] = true;
    }
    v.source = s->instanceId();
    const int key = PitchKey(s->pitch);
    v.volume = VolumeOf(*s);
    const bool restart = it == voices_.end() || v.playCount != s->playCount() || v.clip != s->clip ||
                         v.pitchKey != key || v.loop != s->loop || v.channel < 0;
    if (restart) {
      v.clip = s->clip;
      v.pitchKey = key;
      v.playCount = s->playCount();
      v.loop = s->loop;
      if (Buffer* b = BufferFor(s->clip, key)) Start(v, *b, s->time);
    } else if (v.loopAfterTail && !Mix_Playing(v.channel)) {
      // The part after the start point has played; the whole clip loops from here.
      if (Buffer* b = BufferFor(s->clip, key)) {
        Mix_FreeChunk(v.tail);
        v.tail = nullptr;
        v.loopAfterTail = false;
        Mix_PlayChannel(v.channel, b->chunk, -1);
      }
    }
    if (v.channel >= 0) {
      Mix_Volume(v.channel, v.volume);
      const bool hold = s->isPaused() || !(s->pitch > 0);
      if (hold && !v.paused) Mix_Pause(v.channel);
      if (!hold && v.paused) Mix_Resume(v.channel);
      v.paused = hold;
    }
    next.push_back(v);
  }
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!kept[i]) Halt(voices_[i]);
  voices_ = std::move(next);
}

void AudioMixer::StopAll() {
  // Converted buffers stay, so a later `Mirror` can start the sources again without converting.
  for (Voice& v : voices_) Halt(v);
  voices_.clear();
}

}  // namespace plat::sdl
