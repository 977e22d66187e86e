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

void VideoPlayer::MarkStarted() {
  Engine* e = Engine::currentOrNull();
  startedFrame_ = e && e->inFrame() ? Time::frameCount() : -1;
}

void VideoPlayer::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning(fmt::format("VideoPlayer.Play():: cannot play the disabled video player on '{}'", name()));
    return;
  }
  if (playing_ && paused_) {
    paused_ = false;
  } else {
    playing_ = true;
    paused_ = false;
    time = 0;
  }
  MarkStarted();
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  time = 0;
}

void VideoPlayer::Pause() {
  if (playing_) paused_ = true;
}

void VideoPlayer::Advance(float unscaledDt) {
  if (!isPlaying()) return;
  if (!clip) {  // the clip was taken away while playing
    Stop();
    return;
  }
  if (startedFrame_ == Time::frameCount()) return;
  startedFrame_ = -1;

  const double len = clip->length;
  if (!(time >= 0 && time <= len)) time = 0;  // also catches NaN
  if (unscaledDt > 0) time += unscaledDt;
  if (time < len) return;
  if (isLooping && len > 0) {
    time = std::fmod(time, len);
  } else {
    playing_ = false;
    time = len;
  }
  loopPointReached.Invoke(this);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace plat
