#pragma once
// Play, pause and stop state shared by audio sources and video players. Playback (re)started during
// a frame first advances in the next frame, so a clip started in Update runs its whole length.
#include "plat/engine.h"
#include "plat/time.h"

namespace plat::detail {

class Playback {
 public:
  bool playing() const { return playing_ && !paused_; }
  bool paused() const { return playing_ && paused_; }

  // Resumes a paused playback, or starts one from the beginning: true when it starts anew.
  bool Play() {
    const bool restart = !paused();
    playing_ = true;
    paused_ = false;
    MarkStarted();
    return restart;
  }
  void Stop() { playing_ = paused_ = false; }
  void Pause() {
    if (playing_) paused_ = true;
  }
  void UnPause() {
    if (!paused()) return;
    paused_ = false;
    MarkStarted();
  }
  // Playback ran out (it stays stopped until the next Play).
  void End() { playing_ = false; }
  // False in the frame playback (re)started; the clock moves from the next frame on.
  bool ClockRunsThisFrame() {
    if (startedFrame_ == Time::frameCount()) return false;
    startedFrame_ = -1;
    return true;
  }

 private:
  void MarkStarted() {
    Engine* e = Engine::currentOrNull();
    startedFrame_ = e && e->inFrame() ? Time::frameCount() : -1;
  }

  int startedFrame_ = -1;  // frame in which playback (re)started, -1 between frames
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace plat::detail
