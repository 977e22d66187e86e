#include "plat/audio.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/time.h"

namespace plat {

AudioSource::AudioSource() : registry_(Registry::Join(this)) {}

AudioSource::~AudioSource() { Registry::Leave(registry_, this); }

std::vector<AudioSource*> AudioSource::Live() { return Registry::Live(); }

void AudioSource::MarkStarted() {
  Engine* e = Engine::currentOrNull();
  startedFrame_ = e && e->inFrame() ? Time::frameCount() : -1;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning(fmt::format("AudioSource.Play():: cannot play the disabled audio source on '{}'", name()));
    return;
  }
  if (playing_ && paused_) {
    paused_ = false;
  } else {
    playing_ = true;
    paused_ = false;
    time = 0;
    ++playCount_;
  }
  MarkStarted();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  MarkStarted();
}

void AudioSource::Advance(float unscaledDt) {
  if (!isPlaying()) return;
  if (!clip) {  // the clip was taken away while playing
    Stop();
    return;
  }
  if (startedFrame_ == Time::frameCount()) return;
  startedFrame_ = -1;

  const float length = clip->length;
  if (!(time >= 0 && time <= length)) time = 0;  // also catches NaN
  const float step = unscaledDt * pitch;
  if (step > 0) time += step;  // a pitch of 0, below 0 or NaN holds the playhead
  if (time < length) return;
  if (loop && length > 0) {
    time = std::fmod(time, length);
  } else {
    playing_ = false;
    time = 0;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace plat
