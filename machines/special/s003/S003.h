#pragma once
// Machine 003, the poker machine: five reels of three rows of playing cards. Each spin deals
// fifteen cards from a freshly shuffled deck of 54 (two jokers, wild) into the window, and each of
// the 1 to 9 played lines is paid as a five-card poker hand from "Json/Poker_SymbolWin_Info". A
// jackpot display grows by a tenth of every stake.
//
// The press takes the stake, deals, pays and saves in the same click, before a reel moves; the
// reel machine (S003ReelMachine) then shows the result. Lines and bets are chosen with the
// information buttons; covers hide the cells that no played line reads.
#include <cstdint>
#include <vector>

#include "SpecialSlot.h"
#include "engine/ui/InfoButtons.h"
#include "engine/machine/SlotSpinData.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/random.h"
#include "plat/transform.h"
#include "plat/ui.h"
#include "S003Number.h"

class S003ReelMachine;

class S003 : public SpecialSlot {
 public:
  static constexpr int kPayLines = 9;
  static constexpr int kNumberLength = 30;
  static constexpr float kPayTableMove = 1215;
  static constexpr float kCashOutFirstDelay = 1.5f;
  static constexpr float kCashOutSecondDelay = 1.0f;
  // Bets per line; every bet is open at every level.
  static const std::vector<uint64_t> kBets;

  plat::Ref<S003ReelMachine> reelMachine;
  plat::Ref<plat::Animator> paytable_ani;
  plat::Ref<plat::Button> paytable_hide_btn;
  SlotSpinData data;
  plat::Ref<plat::Transform> tf_paylines;
  plat::Ref<plat::Transform> disabel_symbol_panel;

  S003();
  void ChangePayLines(bool up) override;
  void OnClickLobbyButton() override;
  void OnClickAutoButton() override;
  void OnClickStopButton() override;
  void OnClickCashOutButton() override;
  // The deal reads none of the test panel's win tiers: the panel offers none.
  bool ProducesTestWin(WinType) const override { return false; }
  // The covers over the cells no played line reads, by the lines played.
  void SetDisableSymbol();
  void OnClickShowPaytable();
  void OnClickHidePaytable();
  // The developer's simulation: deals `windows` windows from `results` and settles each on the
  // lines and bet chosen now, tallying spins, stakes, hits, wins and hands into `data`. Nothing in
  // play calls it.
  void Test(plat::RandomSource& results, int windows = 1'000'000);
  // Counts one hand into `data` by its line pay: 0.5 one pair, 3 three of a kind, 5 two pair, 10
  // straight, 15 flush, 20 four of a kind, 30 full house, 50 straight flush; any other pay is the
  // royal straight flush.
  void CheckPay(float pay);

 protected:
  void LateUpdate() override;
  ReelMachine* Reels() const override;
  void BindReels(SlotInfo& info) override;
  void SetUp(SlotInfo& info) override;
  void WireButtons() override;
  void BetChanged() override { ShowLiveControls(); }
  // Ready and no hold running; clears the last result display.
  bool BetPressOpen() override;
  void ShowAllLines() override;
  void ReelResult() override;

 private:
  // Greys each information button and SPIN while its press cannot act now (the opening, the pay
  // table's view, a bet or line change that would change nothing with no result on show) and AUTO
  // once Cash Out is pressed, and gives back those it greyed once they can; the spin states' own
  // greying is left alone.
  void ShowLiveControls();
  bool Refused(size_t infoButton);

  // The buttons ShowLiveControls greyed: the twelve information buttons, then SPIN and AUTO.
  static constexpr size_t kSpinPlace = 12;
  static constexpr size_t kAutoPlace = 13;
  GreyedButtons greyed_{14};
};
