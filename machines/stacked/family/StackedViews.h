#pragma once
// The small components of the stacked-reel machines' templates: the reel that accelerates,
// scrolls, lands on the drawn window and bounces (base machine, free machines and big reel alike),
// the symbol cell, the per-reel line effect, the win panel with its count-ups and the effect
// animator the templates' animations call.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reels/Reel.h"
#include "engine/reels/Symbol.h"
#include "engine/ui/UIInformation.h"
#include "engine/ui/UIPayTable.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/render.h"
#include "plat/routine.h"
#include "plat/ui.h"

class StackedReel : public Reel {
 public:
  // Next position in the free-game spinning table.
  int free_stop_index_count = 0;

  // Back to the reel's rest, after StartStagger() x index (at once in free games) up by spinUp over
  // 0.2 s, then the Spin routine.
  void StartSpin() override;
  plat::Routine Spin() override { return SpinFromRest(); }
  // Lands the window and bounces (the base reel's LandAndBounce).
  plat::Routine Stop() override { return LandAndBounce(); }
  void Spinning() override;
  void Stopping() override;
  // The landing sounds, then down by bounce + spinUp over 0.1 s and BounceUp.
  void BounceDown() override;
  // The cells snap onto their slots, then up, down and up again back to rest, and EndSpin.
  void BounceUp() override;
  void EndSpin() override;

  // The sounds of the landing; a machine changes them here.
  virtual void LandingSounds();
  // The special-stop test of members that sound one: this reel landed a special symbol, and
  // either the window holds a free symbol and enough specials came before (p = the count before
  // this spin's specials: p > 0 on reels 1 to 3, p > 1 on reels 1 to 4, p > 2 on reel 5), or it
  // holds no free symbol but a jackpot symbol and every reel up to this one landed a special.
  bool CheckSound() const;

 protected:
  // The base reels' start delay per reel index (the family's: 0.1 s).
  virtual float StartStagger() const { return 0.1f; }
  // Hands the stop on once this reel has spun its time (the family's: the engine's rule; a free
  // machine's first reel hands it to the last).
  virtual void HandOver(ReelMachine& m);
  // The last reel hands nothing on.
  void HandOver() override;
  // The state a cell takes as it wraps round while the reel spins.
  virtual Symbol::States WrapState() const { return Symbol::States::Base; }
  // A cell landing: k counts the landed cells, bottom row first, the one after the window last.
  virtual void Land(Symbol& cell, int k) {
    (void)k;
    cell.ChangeState(Symbol::States::Base);
  }
  // The reel slows down onto the window after a stop press too (the family's: it runs at full speed).
  virtual bool SlowsAfterStopPress() const { return false; }
  // This reel spins a free machine in free games (its cells take the free spinning table).
  bool OnFreeMachine() const;
  bool InFreeGames() const;
  // The filler: the symbol a cell takes as it re-enters at the top while the reel spins, and once
  // the window has landed (at strip position `position`).
  virtual int EnteringSymbol();
  virtual int AfterWindowSymbol(int position);
  void Move(float dy, float seconds, bool cubic, plat::Action then);
};

// Plays the trigger "Jump2" on the shown picture's animator (or, without one, the cell's) when the
// cell starts to win.
class StackedSymbol : public Symbol {
 public:
  void ChangeState(States newState) override;
};

// A per-reel highlight driven by three animator flags.
class StackedReelLineEffect : public plat::Component {
 public:
  enum class EffectType { None = 0, Freegame = 1, Jackpot = 2, Rainbow = 3 };
  plat::Ref<plat::Animator> animator;

  virtual void HideAll();
  void SetActive();
  virtual void Show(EffectType type);
  virtual void Hide(EffectType type);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Set(EffectType type, bool on);
};

// The win panel: the spin win and, in free games, the running free-game total.
class StackedUIInformation : public UIInformation {
 public:
  static constexpr int kWinLength = 19;
  static constexpr int kFreeLength = 16;
  static constexpr float kFreeWinSeconds = 1.5f;

  plat::Ref<plat::Text> win_text;
  plat::Ref<plat::Text> free_win_text;
  plat::Ref<plat::Animator> count_ani;
  plat::Ref<plat::Image> free_game_count;
  // The turning free-count digit of members that show one: the current and the next digit's
  // pictures and the digit sprites.
  plat::Ref<plat::SpriteRenderer> crrent_free_count;
  plat::Ref<plat::SpriteRenderer> next_free_count;
  std::vector<const plat::Sprite*> arr_free_count_img;

  // Stops a running count-up and shows `win` at once.
  void SetWin(uint64_t win);
  void InitFreeGames() override;
  void SpinWin(uint64_t win, bool isNumberCount, float duration, std::string countingSound) override;
  plat::Routine UpdateSpinWin() override;
  void FreeWin(uint64_t win, std::string countingSound) override;
  plat::Routine UpdateFreeWin() override;
  void ShowFreeGameInfo();
  void HideFreeGameInfo();
  // Free-game count hooks; S012 shows no count.
  virtual void ShowFreeGameCount() {}
  virtual void SetAniCount() {}
  virtual void FirstFreeGameCount() {}
  virtual void FreeGameCount(int count) { (void)count; }

 private:
  static void Write(const plat::Ref<plat::Text>& text, std::string value);
};

// The paged pay table: its first page lists what each normal symbol's runs pay in line bets, read
// from the loaded pay table each time it opens; the arrows move only on clicks and the opening.
class StackedPayTable : public UIPayTable {
 public:
  StackedPayTable() { arrowsFollowDrag = false; }
  std::vector<plat::Ref<plat::Text>> pay_rows;  // one per normal symbol (server index = row)
  std::vector<std::string> symbolNames;

 protected:
  void OnEnable() override;
};

// The effect animator the template's animation events call; the controller never does.
class StackedAnimator : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;

  void Hide();
  void FreeGameReady();
  void DoorAni(bool width);
  // The line effect of `count` matching symbols (1 .. 5), with its sound.
  void LineEffectShow(int count);

 protected:
  void Awake() override;
};
