#pragma once
// The video player. Clips carry only a length (the front end draws a titled progress panel in the
// target image), so playback is a clock:
// - Play() starts from 0, or resumes after Pause(). Without a clip it does nothing; on a player
//   that is not active and enabled it logs a warning and does nothing.
// - The clock advances in the engine's media-clock phase by the frame's UNSCALED step, like a
//   free-running video clock: a time scale of 0 does not hold it. A player started (or resumed)
//   during a frame first advances in the next frame.
// - At the clip's end loopPointReached fires; a looping player wraps and goes on, any other one
//   stops there (isPlaying() false, time stays at the length until the next Play or Stop).
// - Stop() rewinds to 0. Disabling the player or deactivating its object stops it. playOnAwake
//   plays it each time it is enabled.
#include <cstdint>
#include <memory>

#include "plat/asset.h"
#include "plat/event.h"
#include "plat/detail/live_registry.h"
#include "plat/detail/playback.h"
#include "plat/object.h"

namespace plat {

class Image;  // plat/ui.h: where the front end draws the video

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  const VideoClip* clip = nullptr;
  bool isLooping = false;
  bool playOnAwake = false;
  Image* target = nullptr;
  // Clock in seconds. A value outside [0, length] is taken as 0 at the next advance.
  double time = 0;
  // Raised (with this player) each time the clock reaches the clip's end.
  Event<VideoPlayer*> loopPointReached;

  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const { return playback_.playing(); }
  bool isPaused() const { return playback_.paused(); }
  // The clip's length in seconds; 0 without a clip.
  double length() const { return clip ? clip->length : 0.0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Registry = detail::LiveRegistry<VideoPlayer, Phase::MediaClocks>;
  friend Registry;
  void Advance(float unscaledDt);  // one media-clock step

  std::weak_ptr<Registry> registry_;
  detail::Playback playback_;
};

}  // namespace plat
