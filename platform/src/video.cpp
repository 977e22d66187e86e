#include "plat/video.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/time.h"

namespace plat {

namespace detail {

// The live players of one engine, in creation order, advanced by the media-clock hook.
struct VideoRegistry {
  std::vector<VideoPlayer*> players;

  void Advance() {
    const double dt = Time::unscaledDeltaTime();
    // loopPointReached runs game code, which may create or destroy players: walk a copy and skip
    // the ones gone meanwhile (destruction is deferred to the destroy phase, so a pointer in the
    // copy stays valid during this walk; the check keeps that true if that ever changes).
    const std::vector<VideoPlayer*> copy = players;
    for (VideoPlayer* p : copy)
      if (std::find(players.begin(), players.end(), p) != players.end()) p->Advance(dt);
  }
};

}  // namespace detail

namespace {

struct VideoService {
  std::shared_ptr<detail::VideoRegistry> registry;
};

std::shared_ptr<detail::VideoRegistry> RegistryOf(Engine& engine) {
  VideoService& svc = engine.service<VideoService>();
  if (!svc.registry) {
    svc.registry = std::make_shared<detail::VideoRegistry>();
    std::weak_ptr<detail::VideoRegistry> weak = svc.registry;
    engine.addPhaseHook(Phase::MediaClocks, [weak] {
      if (auto r = weak.lock()) r->Advance();
    });
  }
  return svc.registry;
}

}  // namespace

VideoPlayer::VideoPlayer() {
  if (Engine* e = Engine::currentOrNull()) {
    auto registry = RegistryOf(*e);
    registry->players.push_back(this);
    registry_ = registry;
  }
}

VideoPlayer::~VideoPlayer() {
  if (auto r = registry_.lock()) std::erase(r->players, this);
}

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

void VideoPlayer::Advance(double unscaledDt) {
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
