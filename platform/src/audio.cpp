/*
 * Runs an audio source's playhead: Play and Stop reset it, Advance moves it by unscaled frame
 * time, and playback_ holds the playing state that they all consult or change.
 */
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

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning(fmt::format("AudioSource.Play():: cannot play the disabled audio source on '{}'", name()));
    return;
  }
  // The playhead and the count change only if playback_ accepts the start.
  if (playback_.Play()) {
    time = 0;
    ++playCount_;
  }
}

void AudioSource::Stop() {
  playback_.Stop();
  time = 0;
}

void AudioSource::Pause() { playback_.Pause(); }

void AudioSource::UnPause() { playback_.UnPause(); }

void AudioSource::Advance(float unscaledDt) {
  if (!isPlaying()) return;
  if (!clip) {  // the clip was taken away while playing
    Stop();
    return;
  }
  if (!playback_.ClockRunsThisFrame()) return;

  const float length = clip->length;
  if (!(time >= 0 && time <= length)) time = 0;  // also catches NaN
  const float step = unscaledDt * pitch;
  if (step > 0) time += step;  // a pitch of 0, below 0 or NaN holds the playhead
  if (time < length) return;
  if (loop && length > 0) {
    // Keeps the overshoot so that loops stay in step: a clip of 2 s reaching 2.5 s continues at
    // 0.5 s.
    time = std::fmod(time, length);
  } else {
    playback_.End();
    time = 0;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace plat
