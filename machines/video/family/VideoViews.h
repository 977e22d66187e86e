#pragma once
// The screen views the five-reel video machines share: the symbol's animation flags, the
// anticipation effect over the last reels, the information bar's win line, the total-win panel
// that ends free games and bonuses, the three-page pay table, the wild overlay that keeps free-game
// wilds on screen, and the free-spin counter. Each machine derives its own classes from these and
// gives them its values.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reels/Symbol.h"
#include "engine/ui/UIInformation.h"
#include "engine/ui/UIPayTable.h"
#include "engine/ui/UIResultWin.h"
#include "plat/anim.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/template.h"
#include "plat/ui.h"

class SlotInfo;

// A reel cell whose states set the flags "IsWin" and "IsOff" on the animator of the picture shown.
class VideoSymbol : public Symbol {
 public:
  // Only records the state, setting no flag (machines whose cells have no win clips).
  bool recordOnly = false;
  // A request for Base when the cell already is Base changes nothing either.
  bool repeatBaseIgnored = false;

  // Nothing for a blank cell, nor for the state it already has unless that is Spin, or Base
  // while repeatBaseIgnored is off.
  void ChangeState(States newState) override;
};

// Animators over the reels, each with the flag "IsShow" (the teaser over the last reel).
class VideoReelLineEffect : public plat::Component {
 public:
  std::vector<plat::Ref<plat::Animator>> arr_ani;

  void Show(int index);
  void Hide(int index);
  void AllHide();
};

// The information bar's win line: the spin's win, counted up or shown at once.
class VideoUIInformation : public UIInformation {
 public:
  plat::Ref<plat::Text> win_text;
  static constexpr int kLength = 19;

  void SetWin(uint64_t win);
  void SpinWin(uint64_t win, bool isNumberCount, float duration, std::string countingSound) override;
  plat::Routine UpdateSpinWin() override;
  void InitFreeGames() override;
  // The figure the win line shows now, counted or standing.
  uint64_t ShownWin() const { return shownWin_; }

 private:
  void ShowWin(uint64_t win, bool counting);
  uint64_t shownWin_ = 0;
};

// The total-win panel shown when free games or a bonus end (the engine's result popup); a total
// counted up by itself stands 1.5 s before the panel closes.
class VideoUIWin : public UIResultWin {
 public:
  VideoUIWin() { holdAfterCount = kSkipFlagDelay; }
};

// The pay-table pages: the engine's table, except that a drag moves the title and the dots only
// (the arrows change only on their clicks and when the pages are shown).
class VideoPayTable : public UIPayTable {
 public:
  VideoPayTable() { arrowsFollowDrag = false; }
  // The first page's rows, one per symbol (server index = row), each filled from the loaded pay
  // table when the table opens: the symbol's name and what each run length pays per line bet.
  std::vector<plat::Ref<plat::Text>> pay_rows;
  std::vector<std::string> symbolNames;
  // The pays are thousandths of the total bet (shown as multiples of it), not line-bet multiples.
  bool paysInThousandths = false;

 protected:
  void OnEnable() override;
};

// One overlay wild; it asks only for Win, which sets "IsWin".
class VideoWildSymbol : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;
  Symbol::States states = Symbol::States::Base;

  void ChangeState(Symbol::States state);

 protected:
  void Awake() override;
};

// The wild overlay: one wild per window cell (cell = row + rows x reel, row 0 on top), made once,
// shown as free-game wilds land and hidden when the machine asks.
class VideoWildMachine : public plat::Component {
 public:
  plat::Vec2 size{};
  int rows = 3;
  int reels = 5;
  float scale = 0.8f;
  // One overlay a reel instead of one a cell: `reelOverlays` of them over the reels from
  // `firstReel` (from 0), shown for the entries reel - firstReel. 0: one a cell.
  int reelOverlays = 0;
  int firstReel = 1;
  // Played once when new wilds land (none: silent).
  std::string wildSound = "se_wild";
  plat::Prefab<VideoWildSymbol> clone_wild_symbol;
  std::vector<plat::Ref<VideoWildSymbol>> wild_symbol_list;
  std::vector<plat::Ref<VideoWildSymbol>> active_wild_list;

  // Shows the overlays of `cells` (cells row + rows x reel, or reel entries); one already shown
  // stays as it is.
  void ShowWild(const std::vector<int>& cells);
  void HideWild();
  int ActiveWildCount() const { return static_cast<int>(active_wild_list.size()); }
  // The cells shown now, in the order they were shown.
  std::vector<int> ShownCells() const;

 protected:
  void Awake() override;
};

// The free-spin counter: picture k shows k + 1 free spins left, picture 10 the opening one.
class VideoFreeCounter : public plat::Component {
 public:
  plat::Ref<plat::Animator> free_ani;
  std::vector<const plat::Sprite*> arr_free_count_sprites;
  std::vector<plat::Ref<plat::Image>> arr_free_count_img;
  SlotInfo* slotInfo = nullptr;
  // The machine's clip names.
  std::string appearClip = "freespin_count_appear";
  std::string offClip = "freespin_off";
  std::string changeClip = "freespin_count_change";
  // The clip ChangeFreeSpin plays (empty: the appear clip).
  std::string changeSpinClip;

  virtual void FreeStart();
  virtual void ChangeFreeCountSprite();
  virtual void FreeEnd();
  // The free games are over: the count pictures hide (no picture says none are left) until the
  // next picture is shown.
  void ShowNoneLeft();
  void ChangeFreeSpin();
  void LastFreeSpin();

 protected:
  void Awake() override;

 private:
  void ShowPicture(int index);
};
