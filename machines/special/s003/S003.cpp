/*
 * Drives the poker machine's controls around a reel machine that plays and shows the spin. The
 * constructor fills the config, BindReels hands the reel machine its widgets, and WireButtons ties
 * each button place to a handler. The handlers work through the flags and counts in SlotInfo: the
 * pay table and Cash Out clear IsReadyPlay to hold other presses off, and line changes store
 * RealPaylines before the bet and the covers are refreshed from it. After each frame's update the
 * buttons are greyed by the same conditions the presses obey. The simulation stands apart: it
 * deals and settles through poker_deal and tallies into its own data.
 */
#include "S003.h"

#include <algorithm>
#include <utility>

#include "S003Deal.h"
#include "S003ReelMachine.h"
#include "S003Views.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/ui/InfoButtons.h"
#include "engine/ui/ShownChildren.h"
#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/log.h"

// Ascending, since a bet press moves an index along the list. The 22 bets are per line, so the
// stake runs from 1,000 on one line to 15,000,000 x 9 = 135,000,000.
const std::vector<uint64_t> S003::kBets{
    1'000,   3'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,
    125'000, 150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// Symbols 0 to 51 are the plain cards, and 52 and 53 the two jokers, the same numbers the fresh
// deck is dealt from.
S003::S003() {
  using enum RoundStep;
  // The result: the reel machine's, then the experience, the save and the level bar; a pending
  // level-up bonus holds the machine.
  static constexpr RoundRow kResult[] = {{Track}, {Parts},    {Result},      {Experience},
                                         {Save},  {UserInfo}, {LevelUpWait}, {StopReleased}};
  config = {.index = s003::kNumber,
            .keepsJackpot = true,
            .bets = kBets,
            .normalSymbols = 52,
            .specialSymbols = {52, 53},
            .closedAtSetUp = true,
            .startLines = 1,
            .numberLength = kNumberLength,
            .betSound = "se_betting",
            .maxBetSound = "se_betting",
            .result = kResult};
}

// ---- the developer's simulation ----

void S003::Test(plat::RandomSource& results, int windows) {
  // Without a SlotInfo the run uses poker_deal::kLines lines at the lowest bet, 1,000.
  const SlotInfo* info = slotInfo();
  const int lines = info ? info->RealPaylines : poker_deal::kLines;
  const int betIndex = info ? info->BetIndex : 0;
  const uint64_t bet = info ? info->Bet : kBets.front();
  IntGrid window;
  std::vector<int> deck;
  ReelSetInfo reelSet;
  for (int k = 0; k < windows; ++k) {
    poker_deal::Deal(results, window, deck);
    const poker_deal::Settlement s = poker_deal::Settle(reelSet, window, lines, betIndex, bet, JackpotAmount());
    ++data.spin_count;
    // The stake is counted whether or not the window wins. A million windows at the top stake add
    // up to 1.35e14, which a double still holds exactly.
    data.total_bet += static_cast<double>(bet) * lines;
    if (s.sum > 0) ++data.hitrate;
    if (s.jackpot) ++data.jackpot;
    data.normal_win += static_cast<double>(s.Chips());
    for (const WinPokerLine& w : reelSet.winPokerLineList) CheckPay(w.Dividend);
  }
}

void S003::CheckPay(float pay) {
  // The pointers stand in the order of the hand codes: a pay of 3 is hand 1 and raises TK. A new
  // order of codes needs the same order here.
  int* const counts[poker_deal::kHands] = {&data.O,    &data.TK, &data.T,  &data.S,  &data.F,
                                           &data.FOUR, &data.FH, &data.SF, &data.RSF};
  ++*counts[poker_deal::HandOfPay(pay)];
}

// ---- set-up ----

ReelMachine* S003::Reels() const { return reelMachine.get(); }

void S003::BindReels(SlotInfo&) {
  S003ReelMachine* reels = reelMachine.get();
  reels->uiNumber = uiNumber;
  reels->uiButton = uiButton;
  reels->uiJackpot = uiJackpot;
}

void S003::SetUp(SlotInfo&) {
  if (UIButton* buttons = uiButton.get()) buttons->Set();
  if (UISingleJackpot* j = uiJackpot.get()) j->Init(JackpotAmount(), S003ReelMachine::kJackpotLength, true);
  if (SoundManager::HasInstance()) SoundManager::Instance()->PlayBGM("bgm_normalgame", 1.0f, 1.0f, true, false);
  // The machine opens on one line, so this puts all four covers up.
  SetDisableSymbol();
  if (UIButton* buttons = uiButton.get()) buttons->SetSeparateAuto();
}

void S003::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // The position is the button's index in arrInfoButton, and Refused switches on the same numbers:
  // 1 and 4 are both the lobby, 6 to 8 the bets, 9 to 11 the lines. Move an entry and its case
  // must move too.
  const plat::Action info[] = {
      [this] { OnClickUserInfoButton(); },   [this] { OnClickLobbyButton(); },
      [this] { OnClickInfoButton(); },       [this] { OnClickShopButton(); },
      [this] { OnClickLobbyButton(); },      [this] { OnClickShowPaytable(); },
      [this] { OnClickMaxBetButton(); },     [this] { OnClickBetUpButton(); },
      [this] { OnClickBetDownButton(); },    [this] { OnClickMaxPayLinesButton(); },
      [this] { OnClickPayLinesUpButton(); }, [this] { OnClickPayLinesDownButton(); },
  };
  WireInfoButtons(*buttons, *this, info);
  // In arrSpinButton's order: spin, auto, stop.
  const plat::Action spin[] = {[this] { OnClickSpinButton(); }, [this] { OnClickAutoButton(); },
                               [this] { OnClickStopButton(); }};
  for (size_t k = 0; k < 3; ++k)
    if (plat::Button* button = buttons->arrSpinButton[k].get()) button->onClick.AddListener(spin[k]);
  if (plat::Button* hide = paytable_hide_btn.get()) hide->onClick.AddListener([this] { OnClickHidePaytable(); });
}

// ---- bets and lines ----

bool S003::BetPressOpen() {
  // A press refused here leaves the last result on show, because SpinReady runs only past the
  // guard.
  if (!IsGuardOpen()) return false;
  if (S003ReelMachine* reels = reelMachine.get()) reels->SpinReady();
  return true;
}

// Child k of tf_paylines is on while line k + 1 is not played. Going up from 3 lines hides child 3
// and stores 4; going down from 4 stores 3, shows child 3 again and passes 2, the zero-based index
// of the last line still played. At either end of the range only the covers are refreshed.
void S003::ChangePayLines(bool up) {
  SlotInfo* info = slotInfo();
  S003ReelMachine* reels = reelMachine.get();
  if (!info) return;
  const int n = info->RealPaylines;
  if (up && n < info->PayLines) {
    shown_children::Show(tf_paylines.get(), n, false);
    if (reels) reels->ShowOnePlusPayLines(n);
    info->RealPaylines = n + 1;
    // The bet index stays the same; the call is for the new line count, which is why RealPaylines
    // is stored before it.
    ChangeBetting(info->BetIndex);
  } else if (!up && n > 1) {
    info->RealPaylines = n - 1;
    shown_children::Show(tf_paylines.get(), n - 1, true);
    if (reels) reels->ShowLineCountPayLines(n - 2);
    ChangeBetting(info->BetIndex);
  }
  SetDisableSymbol();
}

void S003::SetDisableSymbol() {
  // The covers in their order (reels 2 to 5's top row, their bottom row, reel 1's top cell, its
  // bottom cell) and the lines played from which each is lifted.
  static constexpr int kLiftedFrom[] = {2, 3, 4, 7};
  const SlotInfo* info = slotInfo();
  // A count outside 1 to 9 leaves the covers as they are.
  if (!info || info->RealPaylines < 1 || info->RealPaylines > kPayLines) return;
  // With 3 lines played, covers 0 and 1 are lifted (3 is not below 2 or 3) and covers 2 and 3
  // stay; from 7 lines on none is left.
  for (int k = 0; k < 4; ++k) shown_children::Show(disabel_symbol_panel.get(), k, info->RealPaylines < kLiftedFrom[k]);
}

// Does not change the line count itself: SetDisableSymbol reads RealPaylines, so the caller must
// have raised it already.
void S003::ShowAllLines() {
  shown_children::ShowAll(tf_paylines.get(), false);
  if (S003ReelMachine* reels = reelMachine.get()) reels->AllShowPayLines();
  SetDisableSymbol();
}

// ---- pay table, lobby, cash out ----

void S003::OnClickShowPaytable() {
  SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay) return;
  // Cleared before the slide starts, so a second press cannot move the root twice; it stays
  // cleared until the table has slid back.
  info->IsReadyPlay = false;
  if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = false;
  MoveRoot(-kPayTableMove, [this] {
    if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = true;
    if (S003ReelMachine* reels = reelMachine.get()) reels->SpinReady();
    if (plat::Animator* ani = paytable_ani.get()) ani->SetBool("IsShow", true);
  });
}

void S003::OnClickHidePaytable() {
  // Hiding has no IsReadyPlay check, so the disabled button is what keeps it to one press per
  // showing. The two moves are equal and opposite and must stay paired, or the root ends up
  // displaced.
  if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = false;
  if (plat::Animator* ani = paytable_ani.get()) ani->SetBool("IsShow", false);
  MoveRoot(kPayTableMove, [this] {
    if (SlotInfo* info = slotInfo()) info->IsReadyPlay = true;
  });
}

void S003::OnClickLobbyButton() {
  const SlotInfo* info = slotInfo();
  // On this machine IsStartSpin is true between spins and false during one, as the auto button's
  // mid-spin branch shows. The lobby therefore opens only when ready and at rest.
  if (!info || !info->IsReadyPlay || !info->IsStartSpin) return;
  if (GUIManager* gui = GUIManager::Existing()) {
    gui->DestroySlot();
    gui->ShowTimeLoading(-1, 2.0f, nullptr);
  }
}

void S003::OnClickCashOutButton() {
  SlotInfo* info = slotInfo();
  if (!info || info->IsCheckAutoPlay || check_cash_out) return;
  PlayButtonSound();
  BeginCashOut();
  // Not set again on this path: the seat's last step is Close.
  info->IsReadyPlay = false;
  RunSeat({{kCashOutFirstDelay, [this] { PlayTicket("ticket_out_animation"); }}, {kCashOutSecondDelay, Close}});
}

// ---- controls drawn live ----

void S003::LateUpdate() {
  // The base goes first, so the greying is judged on the state it leaves.
  Slot::LateUpdate();
  ShowLiveControls();
}

// True when a press of that information button would do nothing now. It repeats the handlers' own
// conditions, so a change to a handler's guard belongs here as well.
bool S003::Refused(size_t infoButton) {
  SlotInfo* info = slotInfo();
  const S003ReelMachine* reels = reelMachine.get();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay) return true;
  // A bet or line press clears a result on show, so it acts then whatever it changes.
  const bool resultShown = reels && !reels->WinLines().empty();
  // The size is made an int before the subtraction, so an empty list gives -1 and bet up is
  // refused instead of the index wrapping round.
  const int last = static_cast<int>(info->betList.size()) - 1;
  switch (infoButton) {
    case 1:
    case 4:
      return !info->IsStartSpin;
    case 6:
      return !resultShown && GetLimitBet() == info->BetIndex;
    case 7:
      return !resultShown && info->BetIndex >= last;
    case 8:
      return !resultShown && info->BetIndex <= 0;
    case 9:
      // At the full line count the press still has something to do while not all lines are drawn,
      // so it stays live until they are.
      return !resultShown && info->RealPaylines >= info->PayLines && reels && reels->AllPayLinesShown();
    case 10:
      return !resultShown && info->RealPaylines >= info->PayLines;
    case 11:
      return !resultShown && info->RealPaylines <= 1;
    // The profile, information, shop and pay table buttons depend only on the common conditions
    // above.
    default:
      return false;
  }
}

void S003::ShowLiveControls() {
  UIButton* buttons = uiButton.get();
  const SlotInfo* info = slotInfo();
  if (!buttons || !info) return;
  // Capped at twelve because places 12 and 13 of greyed_ belong to SPIN and AUTO.
  const size_t count = std::min(buttons->arrInfoButton.size(), kSpinPlace);
  // The profile button is greyed here only while not ready; the others come back only beside it,
  // so that a result that leaves the information buttons off (a jackpot) keeps them all off.
  for (size_t k = 0; k < count; ++k) {
    // Read anew on each pass: place 0 may just have been given back, and the others can then
    // follow in the same frame.
    const plat::Button* profile = buttons->arrInfoButton[0].get();
    greyed_.Show(buttons->arrInfoButton[k].get(), k, Refused(k), k == 0 || (profile && profile->interactable));
  }
  greyed_.Show(buttons->arrSpinButton[UIButton::kSpin].get(), kSpinPlace, !info->IsReadyPlay);
  // Once Cash Out is pressed the machine is leaving: auto play switched on would never spin.
  greyed_.Show(buttons->arrSpinButton[UIButton::kAuto].get(), kAutoPlace, check_cash_out && !info->IsAutoPlay);
}

// ---- spin ----

void S003::ReelResult() { reelMachine->OnSpinResponseSuccess(); }

void S003::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  PlayButtonSound();
  SlotInfo* info = slotInfo();
  if (!info || PopupOpen()) return;
  UIButton* buttons = uiButton.get();
  if (info->IsAutoPlay) {
    // Switching off stops only the next spin; one already running plays to its end.
    info->IsAutoPlay = false;
    if (buttons) {
      buttons->ChangeState(info->IsStartSpin ? UIButton::State::AutoStop : UIButton::State::AutoSpinStop);
      // Mid-spin the stop button takes the spin button's place until the result, as in a spin
      // played by hand: a spin press could not act before then.
      if (!info->IsStartSpin) buttons->ChangeState(UIButton::State::Spin);
    }
    return;
  }
  // Set before the press below, so that the spin it starts already counts as auto play.
  info->IsAutoPlay = true;
  if (buttons) buttons->ChangeState(UIButton::State::AutoPlay);
  OnClickSpinButton();
}

void S003::OnClickStopButton() {
  plat::Log::Info("Slot.OnClickStopButton()::...");
  // The hold may claim the press, and then the reels are not told to stop.
  if (!SpinButtonHold::PressStop()) return;
  if (S003ReelMachine* reels = reelMachine.get()) reels->OnClickStopButton();
}
