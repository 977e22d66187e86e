#pragma once
// The small pieces a cabinet's reel machine drives: the reel, which winds up, turns, lands on the
// drawn column and bounces; the light strip over each reel; the symbol cell, which plays its
// picture's clips by display state; and the win display.
#include <cstdint>
#include <string>

#include "core/SlotTypes.h"
#include "engine/reels/ClipSymbol.h"
#include "engine/reels/Reel.h"
#include "engine/ui/UIInformation.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/routine.h"

class CabinetReel : public Reel {
 public:
  static constexpr const char* kSpinSound = "se_reelspin";
  static constexpr const char* kStopSound = "se_reelstop";
  static constexpr float kWindUpSeconds = 0.2f;
  static constexpr float kStartStagger = 0.1f;
  static constexpr float kBounceDownSeconds = 0.07f;
  static constexpr float kBounceUpSeconds = 0.12f;

  // The landing plays "se_reelstop" (a machine without a stop sound clears it).
  bool stopSound = true;

  void StartSpin() override;
  plat::Routine Spin() override { return SpinFromRest(); }
  // Lands the window and bounces (the base reel's LandAndBounce).
  plat::Routine Stop() override { return LandAndBounce(); }
  void Spinning() override;
  void Stopping() override;
  void BounceDown() override;
  void BounceUp() override;

 protected:
  // The result may land only where blanks and symbols keep alternating.
  bool StopsHere(ReelMachine& machine) override;
};

class CabinetReelLineEffect : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;

  void Hide();
  void Show();
  void Show(WinType winType);
  void ShowFree();
  void SpecialShow();

 protected:
  void Awake() override;

 private:
  void Play(const char* state);
};

// A cabinet's symbol cell: the blank keeps no state and plays nothing; the win clip is
// "symbol{n}_win_ani" with the picture index of the symbol shown.
class CabinetSymbol : public ClipSymbol {
 public:
  void ChangeState(States newState) override;

 protected:
  std::string WinClip() const override;
};

class CabinetUIInformation : public UIInformation {
 public:
  static constexpr int kNumberLength = 19;
  static constexpr int kSkipLength = 16;

  plat::Ref<plat::Text> win_text;

  void SetWin(uint64_t win);
  void InitFreeGames() override;
  void SpinWin(uint64_t win, bool isNumberCount, float duration, std::string countingSound) override;
  plat::Routine UpdateSpinWin() override;
  void SkipWin() override;

 private:
  void Show(std::string text);
};
