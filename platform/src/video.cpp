/*
 * Keeps the clock of a video clip: Play starts it, Advance adds unscaled time, and the clip's end
 * either wraps round or stops playback, with loopPointReached sent both times.
 */
#include "plat/video.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/time.h"

namespace plat {

VideoPlayer::VideoPlayer() : registry_(Registry::Join(this)) {}

VideoPlayer::~VideoPlayer() { Registry::Leave(registry_, this); }

void VideoPlayer::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning(fmt::format("VideoPlayer.Play():: cannot play the disabled video player on '{}'", name()));
    return;
  }
  if (playback_.Play()) time = 0;
}

void VideoPlayer::Stop() {
  playback_.Stop();
  time = 0;
}

void VideoPlayer::Pause() { playback_.Pause(); }

void VideoPlayer::Advance(float unscaledDt) {
  if (!isPlaying()) return;
  if (!clip) {  // the clip was taken away while playing
    Stop();
    return;
  }
  if (!playback_.ClockRunsThisFrame()) return;

  const double len = clip->length;
  if (!(time >= 0 && time <= len)) time = 0;  // also catches NaN
  if (unscaledDt > 0) time += unscaledDt;
  if (time < len) return;
  if (isLooping && len > 0) {
    // The remainder is kept: 10.5 s in a 10 s clip goes on at 0.5.
    time = std::fmod(time, len);
  } else {
    playback_.End();
    time = len;
  }
  // Sent last, so a handler that calls Play or Stop has the final word.
  loopPointReached.Invoke(this);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace plat
