/*
 * Starts a reel after its delay, spins it with the base class and lands it on the window the
 * machine gives. StartSpin runs Delayed as a named routine, which goes on to Spin; Stopping then
 * feeds the result into the moving cells and calls Landed once the column is complete.
 */
#include "VideoReel.h"

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "VideoReelMachine.h"

namespace {
void PlaySound(const std::string& name, bool loop) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(name, loop);
}
void StopSound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Stop(name);
}
}  // namespace

VideoReelMachine* VideoReel::Machine() const { return dynamic_cast<VideoReelMachine*>(reelMachine.get()); }

void VideoReel::StartSpin() {
  // A start that is still waiting is dropped first, so two routines never drive the same reel.
  StopRoutine("Spin");
  if (keepX) {
    plat::Vec3 p = transform().localPosition;
    p.y = 0;
    p.z = 0;
    transform().localPosition = p;
  }
  StartRoutine(Delayed(), "Spin");
}

plat::Routine VideoReel::Delayed() {
  // With the default steps reel 0 waits 0.2 seconds and reel 4 waits 0.1 x 4 + 0.2 = 0.6.
  co_await plat::Seconds{startStep * static_cast<float>(index) + holdSeconds};
  co_await Spin();
}

plat::Routine VideoReel::Spin() {
  // Only the first reel of the first reel set starts the loop, so it plays once however many reels
  // turn.
  if (index == 0)
    if (VideoReelMachine* m = Machine(); m && m->reelSetIndex == 0) PlaySound("se_reelspin", true);
  speed = 0;
  co_await Reel::Spin();
}

void VideoReel::Stopping() {
  VideoReelMachine* m = Machine();
  if (!m) return;
  SlowDownUnlessForced(*m);
  const IntGrid& grid = m->StopGrid();
  const int rowCount = rows();
  const int len = WrapLength();
  bool landed = false;
  MoveCells([&](Symbol& cell, int listPos) {
    const int k = stopSymbolCount;
    if (k < rowCount) {
      // The column fills from the bottom up: with three rows, k = 0, 1, 2 take rows 2, 1, 0. A
      // place outside the grid shows symbol 0.
      const int row = rowCount - 1 - k;
      cell.SetSymbol(grid.Contains(row, index) ? grid(row, index) : 0, k + 1);
      cell.ChangeState(Symbol::States::Base);
      SetStopSymbolIndex(k, listPos);
    } else if (k == rowCount) {
      looping = false;
      landed = true;
      // The filler index moves on before and after the extra cell above the window, so that cell's
      // strip value is not used twice in a row.
      if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
      cell.SetSymbol(StripValue(stopIndexCount), rowCount + 1);
      cell.ChangeState(Symbol::States::Base);
      if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
    }
    ++stopSymbolCount;
  });
  // Called after MoveCells returns, so the landing sounds start when all the cells have been
  // moved.
  if (landed) Landed();
}

int VideoReel::WrapLength() const {
  const int len = Reel::WrapLength();
  // A strip of 30 with 3 blanks wraps at 27; blanks that would leave nothing are ignored and the
  // full length is used.
  return len - blank_count > 0 ? len - blank_count : len;
}

void VideoReel::Landed() {
  VideoReelMachine* m = Machine();
  if (m && m->IsLastReel(index)) StopSound("se_reelspin");
  const std::string sound = LandingSound();
  if (!sound.empty()) PlaySound(sound, false);
}

std::string VideoReel::LandingSound() const {
  VideoReelMachine* m = Machine();
  if (!m) return {};
  if (m->isForcedStopReels) return m->IsLastReel(index) ? "se_reelstop" : std::string();
  if (m->ScatterSoundOn(index)) return fmt::format("se_scatter{}", index);
  return "se_reelstop";
}
