#pragma once
// Audio sources. The simulated state here is the truth: the windowed front end's mixer only mirrors
// it (AudioSource::Live() lists every source in creation order for that).
//
// Playback rules:
// - Play() restarts the clip from 0, or resumes where it was after Pause(). Without a clip it does
//   nothing; on a source that is not active and enabled it logs a warning and does nothing.
// - The playhead advances in the engine's media-clock phase by the frame's UNSCALED step x pitch,
//   so a time scale of 0 does not hold sound. A pitch of 0 or below holds the playhead.
//   A source started (or resumed) during a frame first advances in the next frame, as a sound
//   started mid-frame has not yet played for a whole frame.
// - A non-looping source stops when the playhead reaches the clip's length (time goes back to 0);
//   a looping one wraps.
// - mute only silences: a muted source keeps playing and ends as usual.
// - Disabling the source or deactivating its object stops it. playOnAwake plays it each time it is
//   enabled (as on activation).
// rolloffMode and dopplerLevel are stored only (the game sets them; nothing is positional here).
#include <cstdint>
#include <memory>
#include <vector>

#include "plat/asset.h"
#include "plat/detail/live_registry.h"
#include "plat/detail/playback.h"
#include "plat/object.h"

namespace plat {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1;
  // Playhead in seconds. A value outside [0, length] is taken as 0 at the next advance.
  float time = 0;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused (muted sources count as playing).
  bool isPlaying() const { return playback_.playing(); }
  bool isPaused() const { return playback_.paused(); }
  // Increases at every Play() that starts the clip from 0, so a mirror can tell a restart of a
  // clip that was already playing from the same playback going on.
  std::uint64_t playCount() const { return playCount_; }

  // Every live source of the running engine, in creation order.
  static std::vector<AudioSource*> Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Registry = detail::LiveRegistry<AudioSource, Phase::MediaClocks>;
  friend Registry;
  void Advance(float unscaledDt);  // one media-clock step

  std::weak_ptr<Registry> registry_;
  std::uint64_t playCount_ = 0;
  detail::Playback playback_;
};

}  // namespace plat
