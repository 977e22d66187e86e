#pragma once
// The reel machine of machine 003: five card reels of three rows. It flips the opening cards, deals
// each spin's window before the reels move, and once the last reel stands shows the winning lines,
// the cards of each hand, the hand's name and amount per line and the win count-up; the display
// then cycles (all lines 2 s, each line 1 s, all again), opens the level-up overlay and keeps auto
// play going.
//
// The family's states (SpecialReelMachine.h); the result step is the machine's own, the line
// cycle steps through the poker lines, and a pending level-up opens its overlay before play goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "S003Deal.h"
#include "S003Views.h"
#include "SpecialReelMachine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "engine/paytable/WinLine.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "S003Number.h"

class S003;

class S003ReelMachine : public SpecialReelMachine {
 public:
  static constexpr float kCardFlipStep = 0.2f;
  static constexpr float kIntroTail = 0.5f;
  static constexpr float kAllLinesSeconds = 2.0f;
  static constexpr float kOneLineSeconds = 1.0f;
  static constexpr float kAutoDelay = 0.5f;
  static constexpr float kCountSeconds = 1.0f;
  static constexpr int kJackpotLength = 21;

  S003ReelMachine();

  // The controller, for auto play and the level-up credits; outlives a destroyed machine and is
  // set again at set-up.
  static plat::Ref<S003> slots;
  plat::Ref<UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;
  plat::Ref<S003UIInformation> uiInformation;
  plat::Ref<UISingleJackpot> uiJackpot;
  std::vector<int> stop_index_list;
  plat::Ref<plat::Transform> tf_payline;
  std::vector<plat::Ref<plat::Text>> arr_paylines_text;

  // Set-up: the poker table and its check, the reels with 25 distinct opening cards and the flip.
  // A table without a pay for every hand keeps the machine closed (payTableFault).
  void Init(Slot* owner, int index, int payLines) override;
  // The 25 opening cards all differ: each reel takes its strip's cards from the start, skipping
  // those already placed on any reel.
  int OpeningSymbol(int reel, int row) override;
  // New filler strips: each reel the first reelStripsLength cards of a freshly shuffled deck.
  void RandomReelSymbols(int mode) override;
  void Spin() override;
  void SendResultTracking() override;
  void ShowAllWinLineAndSymbol() override;
  void OnAllReelsStopped() override { ChangeState(States::Result); }

  // The deal and the settlement in the press: window, jackpot display, line pays, chips.
  void OnSpinResponseSuccess();
  void Intro();
  void SymbolCardChange(Symbol* symbol);
  // Clears the last result's display (bet, line and pay-table changes).
  void SpinReady();
  void ShowOnePlusPayLines(int line);
  void ShowLineCountPayLines(int last);
  void AllShowPayLines();
  void AllHidePayLines();
  void ShowPayLines(int line);
  void PayLineTextEnable();
  void PayLineTextDisable();
  // The k-th winning hand alone (its drawing, info and cards); the poker lines have no WinLine,
  // so nullptr.
  const WinLine* ShowOneWinLineAndSymbol(int k) override;
  // The hand's cards on the line to `state`, the line's other cards On unless already On or Win.
  void ShowWinSymbol(const WinPokerLine& winLine, Symbol::States state);
  using ReelMachine::ShowWinSymbol;
  // A ribbon pool of the nine poker lines, sized by the canvas's scale factor. Nothing calls it:
  // the machine shows its lines with the template's own line pictures (ShowPayLines).
  void CreatePayLine() { CreateScaledPayLinesPool(); }

  const std::vector<WinPokerLine>& WinLines() const;
  // Every line's drawing is shown.
  bool AllPayLinesShown() const;

 protected:
  void ResultStep() override;
  // After the all-lines show: the buttons a jackpot held come back.
  void AllLinesShown() override;
  void LineCycleStarts() override { AllHidePayLines(); }
  void WinLinesCycled() override;
  int WinLineTotal() const override { return static_cast<int>(WinLines().size()); }
  // Half a second on: a spin, or auto play ended when the chips run short (the lines then cycle
  // after a win). The lines of a win are hidden after the spin starts.
  void AutoStep(bool afterWin) override;
  UIButton* Buttons() const override { return uiButton.get(); }
  UINumber* Numbers() const override { return uiNumber.get(); }
  // Play resumes: the spin button outside auto play, else the next auto spin.
  void LevelUpCollected() override;

 private:
  std::vector<int> deck_;
  int openingCursor_ = 0;
  // The result was a jackpot: the buttons come back after its 2 s.
  bool jackpotShown_ = false;
};
