#pragma once
// The reel machine of machine 004: four reels of three rows over random filler strips. The spin's
// click draws the outcome of every row (S004Draw.h) into the window before the reels move; as
// each reel lands, the symbols of the lines not played turn Off and the live pay table lists and
// greys what the played lines can still reach, and when nothing is left the next reel stops at
// once. The last reel to land moves the machine to Result.
//
// Once the reels stand, the result step shows a bonus (its row after 1.5 s, then the reel frames
// of its multiplier), a jackpot (its row, the jackpot counter counting up, play again after 2 s)
// or the win lines with their amounts; the win display then cycles: all lines 2.2 s, each line
// alone 1.1 s, all again, until the next spin. In auto play the display ends after its first
// stretch and the controller spins again.
//
// The family's states (SpecialReelMachine.h), with BonusWin its own: 1.5 s on the bonus row.
#include <vector>

#include "S004Draw.h"
#include "S004Views.h"
#include "S004Game.h"
#include "S004LivePayTable.h"
#include "SpecialReelMachine.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/SlotSpinData.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/ui.h"

class S004;

class S004ReelMachine : public SpecialReelMachine {
 public:
  using PayInfo = s004::PayInfo;

  static constexpr float kBonusSeconds = 1.5f;
  static constexpr float kAllLinesSeconds = 2.2f;
  static constexpr float kOneLineSeconds = 1.1f;
  static constexpr float kJackpotSeconds = 2.0f;
  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kCoinSoundSeconds = 1.5f;

  S004ReelMachine();

  // The controller: auto play and the line lamps go through it. Set at set-up when unset or when
  // the controller it named has gone.
  static plat::Ref<S004> slots;
  plat::Ref<UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;
  plat::Ref<S004UIInformation> uiInformation;
  plat::Ref<UISingleJackpot> uiJackpot;
  plat::Ref<S004PayTableDisPlay> uipaytable_display;
  // The reel frames and side frames, one per reel, and their pictures per multiplier display.
  std::vector<plat::Ref<plat::Image>> arr_reel_frame;
  std::vector<plat::Ref<plat::Image>> arr_side_reel_frame;
  std::vector<const plat::Sprite*> arr_reel_frame_sprites;
  std::vector<const plat::Sprite*> arr_side_reel_frame_sprites;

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
  // The pay lines' ribbons, sized by the canvas's scale factor.
  void CreatePayLine() { CreateScaledPayLinesPool(); }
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
  // The reel frames for the multiplier display on show (no children for the no-bonus display).
  void ChangeReelFrameSprite();
  // Line `winLine`'s symbols to `state`: a line of scattered 0s (its start reel is kReels) only
  // the 0s of its row, any other the run from its start reel.
  void ShowWinSymbol(const WinLine& winLine, Symbol::States state) override;
  using ReelMachine::ShowWinSymbol;
  // Every win line drawn with its lamp at "payline_win" and its symbols Win, the rest Off.
  void ShowAllWinLineAndSymbol() override;
  const WinLine* ShowOneWinLineAndSymbol(int winLineCount) override;
  // The row of the spin's jackpot line (or bonus line) to `state`; for the bonus, the rest Off.
  void ShowJackpotWin(Symbol::States state);
  void ShowBonusWin(Symbol::States state);

  const s004::DrawResult& LastDraw() const { return draw_; }

  // The developer's simulation, which nothing in play calls: `draws` base spins drawn from
  // `results` on the lines played now, in line bets: spins, stakes, hits (a spin that pays), the
  // pays with those of the top and bottom lines halved, jackpots, bonuses won, 8-8-8-8 and
  // 100-dividend rows.
  SlotSpinData test(plat::RandomSource& results, int draws = 100'000) const;

 protected:
  void ResultStep() override;
  // BonusWin: the bonus row and the reel frames of its multiplier, then play goes on.
  void StepOwn(States state) override;
  // The pay table panels, the pay amounts and the line ribbons go.
  void AllLinesShown() override;
  // The controller's auto step.
  void AutoStep(bool afterWin) override;
  UIButton* Buttons() const override { return uiButton.get(); }
  UINumber* Numbers() const override { return uiNumber.get(); }

 private:
  s004::Window Window() const;
  // The bonus games' state as the records hold it now.
  s004::BonusState Bonus() const;
  void ShowRow(int line, Symbol::States state);
  void OffNotWinning();
  // The live pay table's panel and its overlay shown or hidden.
  void ShowPanels(bool shown);
  // The jackpot counter's win animation (the animator's "IsJackpot").
  void LightJackpot(bool lit);
  // What a result shows of its win: a line win plays "se_reelwin" and counts with the coin sounds,
  // a jackpot alone counts with "se_credit"; the jackpot row lit, the lines' pay infos shown.
  struct WinShow {
    bool lineWin = true;
    bool jackpotRow = false;
    bool payInfos = false;
  };
  // The win lines shown (ShowAllWinLineAndSymbol) and the spin's win counted up.
  void ShowWin(WinShow show);
  void PlayLamp(int line, const char* clip);
  s004::DrawResult draw_;
};
