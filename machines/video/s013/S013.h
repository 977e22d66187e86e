#pragma once
// Machine S013: five reels of three rows drawn cell by cell at the press, in the cabinet style:
// no music, the reels stop on plain symbols and an overlay then reveals the wilds; three
// free-game symbols on reels 1 to 3 give ten free games with more wilds, and three bonus symbols
// on reels 1, 3 and 5 the fish bonus. Its values, its draw, its reveal and its teasers are its
// own; the rest is the family's.
#include <string>
#include <vector>

#include "BoxBonus.h"
#include "S013Bonus.h"
#include "S013Draws.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "engine/machine/Seat.h"
#include "plat/anim.h"

namespace plat {
struct Registries;
}

class S013 : public VideoSlot {
 public:
  // The count-down of a cash-out, and the waits before the machine leaves and after a join.
  static constexpr float kLeaveAfter = 2.5f;
  static constexpr float kJoinWait = 0.5f;
  static constexpr float kJoinReady = 1.1f;
  // A cash-out is under way (until the machine leaves, or a join brings the credits back).
  bool check_cash_out = false;
  // The join control: live only while a cash-out it can call off is under way.
  plat::Ref<plat::Button> btn_join;

  S013();
  // Needs the machine ready: the credits count down to 0 over 1 s (the saved chips unchanged) and
  // 2.5 s after the press the machine leaves for the lobby.
  void OnClickCashOutButton() override;
  // Only while a cash-out is under way, once: the leave is called off, and 0.5 s later the credits
  // count back up with "zoom_in" and the information buttons on; 1.1 s after that the machine is
  // ready again.
  void OnClickJoinButton();
  // Developer loop, reached by no control: a million draws of R(0, 10,000) from the shared source
  // that keep nothing.
  void testSpin() const;

 protected:
  // JOIN is greyed while the seat holds it (a spin's reels still turning under the cash-out).
  void LateUpdate() override;

 private:
  void ShowJoin();
  // Seated from the start: the machine is ready at once, and a join only calls a cash-out off.
  Seat seat_{Seat::State::Seated};
};

class S013ReelMachine : public VideoStateMachine<S013ReelMachine> {
 public:
  enum class States {
    None = 0,
    Start = 1,
    ShowWildSymbol = 2,
    Result = 3,
    LevelUP = 4,
    Win = 5,
    FreeStart = 6,
    FreeWin = 7,
    WinBonus = 8,
    WinBonusEnd = 9
  };
  // The reveal's clip ("IsShow"); the overlay shows kRevealShow after it starts, the result
  // follows kRevealResult after it starts.
  plat::Ref<plat::Animator> enter_show_ani;
  static constexpr float kRevealShow = 3.0f;
  static constexpr float kRevealResult = 3.5f;
  bool is_show_wild_symbol = false;
  // This spin's draw.
  s013::Spin spin;

  // The fish bonus's panel above the reels.
  plat::Ref<S013BonusGame> fishBonus;

  S013ReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  void OnSpinResponseSuccess() override;
  // The reels always stop on the window with its wilds hidden.
  const IntGrid& StopGrid() const override { return tempServerReelStript; }
  bool ScatterSoundOn(int) const override { return false; }
  void OnAllReelsStopped() override;
  void Intro() override {}

 protected:
  std::string GetBigWinSoundFor(WinType type) const override;
  // Every spin hides the overlay and redraws the filler.
  void SpinStrips() override;
  void DrawBase(plat::RandomSource& results) override;
  void DrawFree(plat::RandomSource& results) override;

 private:
  void StepShowWildSymbol();
  void StepWinBonus();

 public:
  // The machine's own states' steps (the others are the family's).
  static constexpr video::OwnStep<S013ReelMachine, States> kOwnSteps[] = {
      {States::ShowWildSymbol, &S013ReelMachine::StepShowWildSymbol},
      {States::WinBonus, &S013ReelMachine::StepWinBonus},
  };
};

// Lands silently in free games, but for the last reel after a forced stop.
class S013Reel : public VideoReel {
 public:
  void Landed() override;
};

class S013Symbol : public VideoSymbol {};
class S013ReelLineEffect : public VideoReelLineEffect {};
class S013UIInformation : public VideoUIInformation {};
class S013UIWin : public VideoUIWin {
 public:
  S013UIWin() {
    wireSkip = false;
    closeOnlyBySkip = true;
  }
};
class S013PayTable : public VideoPayTable {};
class S013WildSymbol : public VideoWildSymbol {};
class S013FreeWildlMachine : public VideoWildMachine {
 public:
  plat::Ref<S013ReelMachine> reelMachine;  // set by the template; nothing reads it

  S013FreeWildlMachine() { wildSound.clear(); }
};
// The free-game counter's operations do nothing in this machine.
class S013Animator : public VideoFreeCounter {
 public:
  void FreeStart() override {}
  void ChangeFreeCountSprite() override {}
  void FreeEnd() override {}
};

// Registers "Prefab/013" with its reel, symbol and wild templates, its clips and its maths entry.
void RegisterS013(plat::Registries& registries);
