/*
 * Runs the poker machine's round from set-up to win display. A spin refills the filler strips and
 * starts the reels; the response then deals the window, settles it and credits the chips before
 * the reels may stop, so everything after the landing only displays a result already booked. The
 * winning lines in reelSetInfo are the shared record: the settlement fills them, the result step,
 * the line cycle and the line texts read them, and SpinReady clears them. The jackpot flag and the
 * unrounded payout travel the same way in slotInfo.
 */
#include "S003ReelMachine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

#include <fmt/format.h>

#include "S003.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/SpinLedger.h"
#include "core/TrackingManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/Slot.h"
#include "engine/ui/ShownChildren.h"
#include "plat/csformat.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/transform.h"

plat::Ref<S003> S003ReelMachine::slots;

// ---- set-up ----

S003ReelMachine::S003ReelMachine()
    : SpecialReelMachine({.allLines = kAllLinesSeconds,
                          .oneLine = {kOneLineSeconds, true},
                          .cycleOnlyWithLines = true,
                          .autoEndsWinDisplay = true,
                          .levelUpWaits = true,
                          .collectsWithoutOverlay = true}) {}

void S003ReelMachine::Init(Slot* owner, int index, int payLines) {
  BindRecords(owner, index, payLines);
  if (myInfo) myInfo->SlotIndex = s003::kNumber;
  PayTable::PokerSetPayTable(s003::kNumber, reelRows, reelCols, payLines);
  // The table has to be loaded before this check, and a failed check returns before any reel or
  // card is built. HandOfPay recognises a hand by its pay alone, so a wrong price would show and
  // book the wrong hand.
  if (!poker_deal::CheckPayTable(payTableFault)) {
    Slot::RefuseToOpen(fmt::format("S003ReelMachine.Init():: {}; the machine stays closed", payTableFault));
    return;
  }
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
  if (S003UIInformation* panel = uiInformation.get()) panel->SetWin(0);
  // An owner that is not an S003 leaves the reference null, and AutoStep then does nothing.
  if (!slots || slots.get() != owner) slots = dynamic_cast<S003*>(owner);
  ShowLineCountPayLines(0);
  Intro();
  ChangeState(States::None);
}

// Relies on being called reel by reel with rows ascending: row 0 restarts the strip cursor, and
// row 0 of reel 0 also empties the list of placed cards. If a reel's strip begins 7, 3, 12 and 7
// and 12 are already placed, its first card is 3 and the next search skips 12.
int S003ReelMachine::OpeningSymbol(int reel, int row) {
  if (row == 0) {
    openingCursor_ = 0;
    if (reel == 0) stop_index_list.clear();
  }
  const int last = reelStrips.cols() - 1;
  // The search stops at the strip's last card without testing it, so a strip that runs out repeats
  // that card instead of reading past its end.
  while (openingCursor_ < last && std::find(stop_index_list.begin(), stop_index_list.end(),
                                            reelStrips(reel, openingCursor_)) != stop_index_list.end())
    ++openingCursor_;
  const int card = reelStrips(reel, std::min(openingCursor_, last));
  stop_index_list.push_back(card);
  ++openingCursor_;
  return card;
}

void S003ReelMachine::RandomReelSymbols(int) {
  // The deck is numbered 0 to 53 once and then only reordered. Shuffling from whatever order the
  // last use left is as fair as from a sorted deck, so it needs no reset between reels.
  if (deck_.size() != static_cast<size_t>(poker_deal::kDeck)) {
    deck_.resize(poker_deal::kDeck);
    std::iota(deck_.begin(), deck_.end(), 0);
  }
  // A strip longer than the deck keeps its old entries beyond the 54th.
  const int length = std::min(reelStrips.cols(), poker_deal::kDeck);
  for (int reel = 0; reel < reelStrips.rows(); ++reel) {
    poker_deal::Shuffle(deck_, plat::Random::Source());
    for (int k = 0; k < length; ++k) reelStrips(reel, k) = Slot::GetServerSymbolIndex(deck_[static_cast<size_t>(k)]);
  }
}

void S003ReelMachine::Intro() {
  int k = 0;
  // The flips run along one row at a time, from the highest row index down to 1, and k counts only
  // cells that exist. With 15 cells the delays go from 0 to 2.8 s, and play is released at 15 x
  // 0.2 + 0.5 = 3.5 s.
  for (int slotRow = reelRows; slotRow >= 1; --slotRow)
    for (const auto& ref : reels) {
      Reel* reel = ref.get();
      if (!reel || slotRow >= reel->GetSymbolCount()) continue;
      Symbol* cell = reel->GetSymbol(slotRow);
      if (!cell) continue;
      auto delay = std::make_unique<TweenDelay>(static_cast<float>(k) * kCardFlipStep);
      // The callback holds a reference and looks the card up again when the delay ends, so a card
      // destroyed meanwhile is skipped.
      plat::Ref<Symbol> target(cell);
      delay->EndEvent([this, target] {
        if (Symbol* s = target.get()) SymbolCardChange(s);
      });
      AddTween(&cell->gameObject(), std::move(delay));
      ++k;
    }
  Later(static_cast<float>(k) * kCardFlipStep + kIntroTail, [this] {
    if (slotInfo) slotInfo->IsReadyPlay = true;
  });
}

void S003ReelMachine::SymbolCardChange(Symbol* symbol) {
  if (auto* card = dynamic_cast<S003Symbol*>(symbol)) card->CardChange();
}

// ---- spin ----

void S003ReelMachine::Spin() {
  ResetSpinFlags();
  PayLineTextEnable();
  if (S003UIInformation* panel = uiInformation.get()) {
    panel->SetWin(0);
    panel->AllHidePayInfo();
  }
  AllHidePayLines();
  // A flag left from the last jackpot would let AllLinesShown hand the buttons back for a later,
  // ordinary win.
  jackpotShown_ = false;
  InitReelSymbol(true);
  RandomReelSymbols(0);
  ChangeState(States::Start);
}

void S003ReelMachine::OnSpinResponseSuccess() {
  SlotInfo* info = slotInfo;
  MyInfo* me = myInfo;
  if (!info || !me || !reelSetInfo) return;
  poker_deal::Deal(plat::ResultRandom::Source(), serverReelStrips, deck_);
  // Read once and used for both the display and the settlement, so a jackpot is settled on the
  // figure shown.
  const uint64_t jackpot = S003::JackpotAmount();
  if (UISingleJackpot* j = uiJackpot.get()) j->Show(jackpot, false);
  const poker_deal::Settlement s =
      poker_deal::Settle(*reelSetInfo, serverReelStrips, info->RealPaylines, info->BetIndex, info->Bet, jackpot);
  if (s.jackpot) info->IsWinJackpot = true;
  // The payout keeps its fraction here, while the credit below, the count-up and the tracking each
  // drop it: 2.5 is stored, 2 is credited and 2 is shown.
  info->WinTotalPayout2 = s.payout;
  if (DataManager* data = DataManager::Existing())
    for (const WinPokerLine& w : reelSetInfo->winPokerLineList)
      data->spinLedger.Feature(poker_deal::HandFeature(poker_deal::HandOfPay(w.Dividend)));
  me->CreditWin(SpinLedger::kBase, s.Chips());
  if (!info->IsAutoPlay)
    if (UIButton* buttons = uiButton.get()) buttons->ChangeState(UIButton::State::Spin);
  SendResultTracking();
  // Raised last, once the window, the winning lines and the payout are all in place for the result
  // step.
  isReadyToStopReels = true;
}

void S003ReelMachine::SendResultTracking() {
  if (!slotInfo || !myInfo) return;
  // The poker win, in whole chips.
  std::map<std::string, plat::Json> entry;
  entry["Normal"] = static_cast<uint64_t>(slotInfo->WinTotalPayout2);
  // The index is padded to two digits, so 3 gives "03SlotResult".
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendTracking(plat::cs::Format("{0:00}SlotResult", myInfo->SlotIndex), entry);
}

const std::vector<WinPokerLine>& S003ReelMachine::WinLines() const {
  // A static empty list, because the caller receives a reference that must outlive this call. The
  // other branch returns the live list, which SpinReady empties.
  static const std::vector<WinPokerLine> kNone;
  return reelSetInfo ? reelSetInfo->winPokerLineList : kNone;
}

// ---- result ----

void S003ReelMachine::ResultStep() {
  SlotInfo* info = slotInfo;
  if (!info) {
    ChangeState(States::None);
    return;
  }
  const bool jackpot = info->IsWinJackpot;
  ResultButtons(jackpot);
  // A jackpot goes on to the win display whatever the list holds; only a spin with neither jackpot
  // nor winning line finishes here.
  if (!jackpot && WinLines().empty()) {
    FinishSpin(false);
    return;
  }
  if (!jackpot) {
    PlaySound("se_reelwin");
    PayLineTextDisable();
  }
  ShowAllWinLineAndSymbol();
  CountWin(uiInformation.get(), static_cast<uint64_t>(info->WinTotalPayout2), kCountSeconds, "se_credit");
  ResetTimer();
  if (jackpot) {
    const double base = info->baseJackpotList.empty() ? 0.0 : info->baseJackpotList[0];
    // The display drops from the amount won to the starting jackpot at this bet. The base loses
    // its fraction before the multiplication: base 100.7 at bet 10 shows 1000, not 1007.
    if (UISingleJackpot* j = uiJackpot.get()) j->Show(info->Bet * static_cast<uint64_t>(base), true);
    // The settlement only ever sets this flag, so it must be cleared here or the next result would
    // count as a jackpot too.
    info->IsWinJackpot = false;
    // The buttons come back once the win has shown; play then goes on as after any win.
    jackpotShown_ = true;
  }
  ChangeState(States::Win);
}

void S003ReelMachine::AllLinesShown() {
  SlotInfo* info = slotInfo;
  if (!info || !jackpotShown_) return;
  jackpotShown_ = false;
  if (UIButton* buttons = uiButton.get())
    buttons->ChangeState(info->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  if (!info->IsAutoPlay) info->IsInteractable = true;
}

void S003ReelMachine::WinLinesCycled() {
  if (S003UIInformation* panel = uiInformation.get()) panel->AllHidePayInfo();
}

void S003ReelMachine::AutoStep(bool afterWin) {
  Later(kAutoDelay, [this, afterWin] {
    S003* owner = slots.get();
    // Everything is looked up again when the delay ends, as the chips, the bet and auto play
    // itself may have changed in the meantime.
    if (!owner || !slotInfo || !myInfo) return;
    if (slotInfo->IsAutoPlay && myInfo->Chip < slotInfo->TotalBet) {
      owner->OnClickAutoButton();
      ChangeState(afterWin && !WinLines().empty() ? States::WinLine : States::None);
      return;
    }
    // Runs also when auto play was switched off within the half second.
    owner->OnClickSpinButton();
    if (afterWin) AllHidePayLines();
  });
}

void S003ReelMachine::LevelUpCollected() {
  UIButton* buttons = uiButton.get();
  // Outside auto play only the controls come back and the state stays as it is; in auto play the
  // state returns to None before the next spin is requested.
  if (!slotInfo->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableSpin);
    slotInfo->IsInteractable = true;
    return;
  }
  if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
  ChangeState(States::None);
  ContinueAuto(false);
}

// ---- win display ----

void S003ReelMachine::ShowWinSymbol(const WinPokerLine& winLine, Symbol::States state) {
  const IntGrid& shapes = PayTable::poker_payLines9;
  if (winLine.Line < 0 || winLine.Line >= shapes.rows()) return;
  for (int c = 0; c < reelCols && c < shapes.cols(); ++c) {
    // A shape's row is the line, its column the reel and its value the window row. IndexList holds
    // reels: with 0 and 3 in it, those two cells take `state` and reels 1, 2 and 4 are the line's
    // other cards.
    Symbol* cell = VisibleCell(c, shapes(winLine.Line, c));
    if (!cell) continue;
    if (std::find(winLine.IndexList.begin(), winLine.IndexList.end(), c) != winLine.IndexList.end())
      cell->ChangeState(state);
    else if (!cell->IsWinSymbol())
      cell->ChangeState(Symbol::States::On);
  }
}

void S003ReelMachine::ShowAllWinLineAndSymbol() {
  const uint64_t bet = slotInfo ? slotInfo->Bet : 0;
  for (const WinPokerLine& w : WinLines()) {
    ShowPayLines(w.Line);
    if (S003UIInformation* panel = uiInformation.get()) panel->ShowPayInfo(w.Line, w.Dividend, bet);
    ShowWinSymbol(w, Symbol::States::Win);
  }
  // Dimming waits until every line has marked its cards, since a cell one line leaves out may
  // belong to a later one.
  for (int c = 0; c < reelCols; ++c)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(c, r); cell && !cell->IsWinSymbol()) cell->ChangeState(Symbol::States::Off);
}

const WinLine* S003ReelMachine::ShowOneWinLineAndSymbol(int k) {
  const std::vector<WinPokerLine>& lines = WinLines();
  if (k < 0 || k >= static_cast<int>(lines.size())) return nullptr;
  const WinPokerLine& w = lines[static_cast<size_t>(k)];
  AllHidePayLines();
  ShowPayLines(w.Line);
  if (S003UIInformation* panel = uiInformation.get())
    panel->ShowOnePayInfo(w.Line, w.Dividend, slotInfo ? slotInfo->Bet : 0);
  ShowWinSymbol(w, Symbol::States::Win);
  return nullptr;
}

void S003ReelMachine::SpinReady() {
  // Without winning lines nothing is touched, not even the state, so a second call after the list
  // is cleared has no effect.
  if (WinLines().empty()) return;
  if (S003UIInformation* panel = uiInformation.get()) {
    panel->AllHidePayInfo();
    panel->SetWin(0);
  }
  PayLineTextEnable();
  ChangeAllSymbolState(Symbol::States::Base);
  // The argument is the last line's index, not a count: 5 played lines show drawings 0 to 4.
  ShowLineCountPayLines(slotInfo ? slotInfo->RealPaylines - 1 : 0);
  if (reelSetInfo) {
    reelSetInfo->winPokerLineList.clear();
    reelSetInfo->WinLineCount = 0;
  }
  jackpotShown_ = false;
  ChangeState(States::None);
}

// ---- line drawings and texts ----

void S003ReelMachine::ShowPayLines(int line) { shown_children::Show(tf_payline.get(), line, true); }

void S003ReelMachine::ShowOnePlusPayLines(int line) { ShowPayLines(line); }

void S003ReelMachine::ShowLineCountPayLines(int last) {
  shown_children::ShowEach(tf_payline.get(), [last](int k) { return k <= last; });
}

void S003ReelMachine::AllShowPayLines() { shown_children::ShowAll(tf_payline.get(), true); }

bool S003ReelMachine::AllPayLinesShown() const { return shown_children::AllShown(tf_payline.get()); }

void S003ReelMachine::AllHidePayLines() { shown_children::ShowAll(tf_payline.get(), false); }

void S003ReelMachine::PayLineTextEnable() {
  const int played = slotInfo ? slotInfo->RealPaylines : 0;
  for (int k = 0; k < played && k < static_cast<int>(arr_paylines_text.size()); ++k)
    if (plat::Text* t = arr_paylines_text[static_cast<size_t>(k)].get()) t->color = plat::Color::white();
}

void S003ReelMachine::PayLineTextDisable() {
  const int played = slotInfo ? slotInfo->RealPaylines : 0;
  const std::vector<WinPokerLine>& lines = WinLines();
  for (int k = 0; k < played && k < static_cast<int>(arr_paylines_text.size()); ++k) {
    const bool won = std::any_of(lines.begin(), lines.end(), [k](const WinPokerLine& w) { return w.Line == k; });
    if (plat::Text* t = arr_paylines_text[static_cast<size_t>(k)].get(); t && !won) t->color = plat::Color::gray();
  }
}
