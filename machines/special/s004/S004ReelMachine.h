#pragma once
// The reel machine of machine 004: four reels of three rows over random filler strips. The spin's
// click draws the outcome of every row (S004Draw.h) into the window before the reels move; as
// each reel lands, the symbols of the lines not played turn Off and the live pay table lists and
// greys what the played lines can still reach, and when nothing is left the next reel stops at
// once. The last reel to land moves the machine to Result.
//
// Built so far: set-up, the spin start, the draw and its settlement, the line effect. The result
// display (bonus, jackpot, win lines and pay infos), the panels and the template come next.
//
// States: None waits; Start kicks every reel in one frame; Result is set by the last reel to stand.
#include <vector>

#include "S004Draw.h"
#include "S004Game.h"
#include "S004LivePayTable.h"
#include "engine/IntGrid.h"
#include "engine/ReelMachine.h"

class S004ReelMachine : public ReelMachine {
 public:
  enum class States : int { None = 0, Start = 1, CheckPay = 2, Result = 3, BonusWin = 4, Win = 5, WinLine = 6, WinLineEnd = 7 };
  using PayInfo = s004::PayInfo;

  std::vector<PayInfo> arr_payInfo;
  IntGrid probability_strips;
  int multi_bonus = 0;
  int win_bonus_line_index = 0;
  int win_jackpot_line_index = 0;
  // A bonus has been won since the machine was created.
  bool bonus_game = false;
  // What the live pay table shows.
  s004::LivePayTable livePayTable;

  // Set-up: the records (the sound folder "004"), the pay rows read and checked (a bad table
  // keeps the machine closed: payTableFault), the reels, one line played, state None.
  void Init(Slot* owner, int index, int payLines) override;
  // Fills arr_payInfo; false (logged, payTableFault set) when the table is refused.
  bool PayInfoLoad();
  // Every filler cell a random symbol 0 to 9 (presentation draws).
  void RandomReelSymbols(int mode) override;
  // The spin start, before the draw: the per-spin flags, the live pay table emptied, the reels
  // reset, new filler strips, state Start.
  void Spin() override;
  // The draw of the spin's click, after the controller's bonus count-down: the window, the win
  // lines and the pay, the statistics and the chips (the stake was taken at the press), then the
  // reels may stop.
  void OnSpinResponseSuccess();
  // A reel has landed: its symbols on lines not played turn Off, the live pay table is updated,
  // and when nothing is live after reel 0, 1 or 2 the next reel stops at once.
  void CheckReelLineEffect(int reelIndex) override;
  // The symbols on the played lines Base, those on the other lines Off; for one reel, only the
  // lines not played (to Off).
  void DisableOffLinesSymbol();
  void DisableOffLinesSymbol(int reelIndex);
  void OnAllReelsStopped() override { ChangeState(States::Result); }

  bool InState(States s) const { return EqualsState(s); }
  const s004::DrawResult& LastDraw() const { return draw_; }

 protected:
  void Update() override;

 private:
  s004::Window Window() const;
  s004::DrawResult draw_;
};
