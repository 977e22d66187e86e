#pragma once
// Machine S011: five reels of three rows stopping on run-length strips reshuffled before every
// base spin; three free-game symbols anywhere start ten free games at once, each adding a drawn
// number of wilds to reels 2 to 5 that stay until the free games end. No choice, no bonus. Its
// values, its state machine, its draws and its sticks are its own; the rest is the family's.
#include <string>
#include <vector>

#include "BoxBonus.h"
#include "S011Draws.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "plat/anim.h"

namespace plat {
struct Registries;
}

class S011 : public VideoSlot {
 public:
  static constexpr int kTestSpinPasses = 100'000;

  S011();
  // Developer loop, reached by no control: `passes` spins at the current bet over a copy of the
  // live strips, reshuffled before each, with ten free games and their wild table per trigger,
  // through the reel machine's own draws. It draws from `random` (the shared source, never the
  // result stream) and changes no strip, chip or record.
  video::SimulatedSpins testSpin(int passes = kTestSpinPasses,
                                 plat::RandomSource& random = plat::Random::Source()) const;
};

class S011ReelMachine : public VideoStateMachine<S011ReelMachine> {
 public:
  enum class States { None = 0, Start = 1, Result = 2, LevelUP = 3, Win = 4, FreeStart = 5, FreeWin = 6 };
  // Wilds placed since the free games began.
  int active_wild_count = 0;

  S011ReelMachine();
  // No drop-in: the controller's delay makes the machine ready.
  void Intro() override {}

 protected:
  // Base spins reshuffle the strips (result stream); free spins refill the filler.
  void SpinStrips() override;
  void DrawBase(plat::RandomSource& results) override;
  void DrawFree(plat::RandomSource& results) override;
  void OnFreeGamesWon() override;
};

// No free-symbol landing sound; after a forced stop only the last reel acts, stopping "se_reelstop".
class S011Reel : public VideoReel {
 public:
  void Landed() override;
};

class S011Symbol : public VideoSymbol {};
class S011ReelLineEffect : public VideoReelLineEffect {};
class S011UIInformation : public VideoUIInformation {};
class S011UIWin : public VideoUIWin {
 public:
  S011UIWin() { wireSkip = false; }
};
class S011PayTable : public VideoPayTable {};
class S011WildSymbol : public VideoWildSymbol {};
class S011FreeWildlMachine : public VideoWildMachine {
 public:
  plat::Ref<S011ReelMachine> reelMachine;  // set by the template; nothing reads it

  S011FreeWildlMachine() { wildSound.clear(); }
};

// The free-spin counter with the decorative sticks, which show their free pictures while the
// free games run.
class S011Animator : public VideoFreeCounter {
 public:
  std::vector<const plat::Sprite*> arr_stick_sprites;
  std::vector<const plat::Sprite*> arr_free_stick_sprites;
  std::vector<plat::Ref<plat::Image>> arr_stick_renderer;

  S011Animator() { changeSpinClip = changeClip; }
  // "free": the free pictures; anything else: the normal ones.
  void ChangeStickSprite(const std::string& str);
  void FreeEnd() override;

  PLAT_EVENTS(S011Animator, PLAT_EV_STR(ChangeStickSprite))
};

// Registers "Prefab/011" with its reel, symbol and wild templates, its clips and its maths entry.
void RegisterS011(plat::Registries& registries);
