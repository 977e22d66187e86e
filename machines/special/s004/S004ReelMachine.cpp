/*
 * Runs a spin from the click to the shown win. Spin clears the last result and rolls new filler,
 * OnSpinResponseSuccess draws and books the outcome and then lets the reels stop,
 * CheckReelLineEffect updates the live pay table at each landing, and ResultStep settles the bonus
 * and picks what to show. The window in serverReelStrips and the result in draw_ are stored before
 * a reel may stop, and the later steps read them without drawing again. The bonus state is spread
 * over slotInfo and multi_bonus; Bonus() copies it out, and the draw and the result step write
 * their changes back.
 */
#include "S004ReelMachine.h"

#include <fmt/format.h>

#include "S004.h"
#include "SpecialCheats.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/Reel.h"
#include "engine/machine/Slot.h"
#include "plat/anim.h"
#include "plat/log.h"
#include "plat/random.h"

plat::Ref<S004> S004ReelMachine::slots;

namespace {

// Null while no sound manager exists, so callers test the result before they play or stop a sound.
SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }

// Books a drawn spin's credits into the chips, the spin ledger and the spin journal.
struct ChipLedger {
  // Borrowed, not owned: the ledger lives only inside OnSpinResponseSuccess, which has already
  // checked myInfo.
  MyInfo& me;
  void Credit(std::string_view source, uint64_t amount) { me.CreditWin(source, amount); }
  void Feature(std::string_view name) {
    if (DataManager* data = DataManager::Existing()) data->spinLedger.Feature(name);
  }
};

}  // namespace

S004ReelMachine::S004ReelMachine()
    : SpecialReelMachine({.allLines = kAllLinesSeconds,
                          .oneLine = {kOneLineSeconds, false},
                          .cycleOnlyWithLines = false,
                          .autoEndsWinDisplay = true}) {}

void S004ReelMachine::Init(Slot* owner, int index, int payLines) {
  BindRecords(owner, index, payLines);
  if (myInfo) myInfo->SlotIndex = s004::kNumber;
  // A refused pay table ends the set-up here, before the reels, the grids and the pay lines are
  // made.
  if (!PayInfoLoad()) return;
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
  probability_strips = IntGrid(reelRows, reelCols);
  CreatePayLine();
  // The cast gives null for an owner that is not an S004, so the lamp, auto play and win tier
  // calls test `slots` before using it.
  if (!slots || slots.get() != owner) slots = dynamic_cast<S004*>(owner);
  if (slotInfo) slotInfo->RealPaylines = 1;
  if (S004UIInformation* panel = uiInformation.get()) panel->SetWin(0);
  // No bonus yet: the multiplier display and the frames show none.
  multi_bonus = 1;
  // The display is set before the frames, because ChangeReelFrameSprite asks it which multiplier
  // index is on show.
  if (S004PayTableDisPlay* display = uipaytable_display.get()) display->ChangeMultiPayTable(multi_bonus);
  ChangeReelFrameSprite();
  ChangeState(States::None);
}

bool S004ReelMachine::PayInfoLoad() {
  // ReadPayInfo fills both the rows and, when it refuses them, the reason that goes into the
  // message below.
  if (s004::ReadPayInfo(arr_payInfo, payTableFault)) return true;
  Slot::RefuseToOpen(fmt::format("S004ReelMachine.Init():: {}; the machine stays closed", payTableFault));
  return false;
}

// The filler comes from plat::Random while the outcome is drawn from plat::ResultRandom, so
// changing how many filler cells are rolled does not shift the results.
void S004ReelMachine::RandomReelSymbols(int /*mode*/) {
  for (int reel = 0; reel < reelStrips.rows(); ++reel)
    for (int at = 0; at < reelStrips.cols(); ++at)
      reelStrips(reel, at) = Slot::GetServerSymbolIndex(plat::Random::Range(0, s004::kSymbols));
}

void S004ReelMachine::Spin() {
  ResetSpinFlags();
  livePayTable.Clear();
  if (S004PayTableDisPlay* panel = uipaytable_display.get()) {
    panel->AllHideActivePayTable();
    panel->AllHideSpecialPayTable();
  }
  if (S004UIInformation* info = uiInformation.get()) info->AllHidePayInfo();
  // After a bonus the frames still carry its multiplier. ResultStep only resets the display when
  // the bonus games end, so the first spin outside them brings the frames into line.
  if (bonus_game && slotInfo && !slotInfo->IsRemainBonusGames) ChangeReelFrameSprite();
  ShowPanels(true);
  LightJackpot(false);
  const int lines = slotInfo ? slotInfo->RealPaylines : 1;
  for (int line = 0; line < lines; ++line) PlayLamp(line, "payline_on");
  if (S004UIInformation* info = uiInformation.get()) info->SetWin(0);
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  InitReelSymbol(true);
  RandomReelSymbols(0);
  ChangeState(States::Start);
}

void S004ReelMachine::OnSpinResponseSuccess() {
  if (!slotInfo || !myInfo || arr_payInfo.size() < static_cast<size_t>(s004::kDrawnRows)) return;
  // A copy for the draw to update. The won flag and the multiplier go back to the records below;
  // the running flag and the games left are not changed until ResultStep settles the bonus.
  s004::BonusState bonus = Bonus();
  // An armed win tier (by a direct call: the panel offers none here) forces a win of whatever tier.
  S004* owner = slots.get();
  const bool forceWin = owner && special::TakeWinCheat(*owner);
  draw_ = s004::DrawSpin(bonus, slotInfo->RealPaylines, arr_payInfo, plat::ResultRandom::Source(), forceWin);
  slotInfo->IsWinBonusGames = bonus.bonusWon;
  slotInfo->IsWinJackpot = draw_.jackpot;
  multi_bonus = bonus.multiBonus;
  // A negative line means the spin has no such row; the stored index then keeps its old value.
  if (draw_.bonusLine >= 0) win_bonus_line_index = draw_.bonusLine;
  if (draw_.jackpotLine >= 0) win_jackpot_line_index = draw_.jackpotLine;
  for (int row = 0; row < s004::kRows && row < reelRows; ++row)
    for (int reel = 0; reel < s004::kReels && reel < reelCols; ++reel)
      probability_strips(row, reel) = draw_.window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
  // CheckReelLineEffect and ShowWinSymbol read this grid, so it has to hold the drawn window
  // before the first reel lands.
  serverReelStrips = probability_strips;
  reelSetInfo->winLineList = draw_.WinLineList();
  reelSetInfo->divided = draw_.divided;
  // IsRemainBonusGames still says how this spin was played, because ResultStep changes it only
  // after the reels stand. The count here and the booking below depend on that.
  s004::CountSpin(myInfo->GetSpinData(), slotInfo->IsRemainBonusGames, draw_);
  slotInfo->WinTotalPayout = s004::Payout(draw_, slotInfo->Bet);
  ChipLedger ledger{*myInfo};
  s004::BookDraw(ledger, draw_, slotInfo->Bet, slotInfo->IsRemainBonusGames);
  // Kept last: a landing reel reads the window, and the result step reads the win lines and the
  // pay stored above.
  SetReadyToStopReels();
}

s004::BonusState S004ReelMachine::Bonus() const {
  // slotInfo must not be null here; both callers check it first.
  return {.bonusWon = slotInfo->IsWinBonusGames,
          .running = slotInfo->IsRemainBonusGames,
          .gamesLeft = slotInfo->FreeGamesCount,
          .multiBonus = multi_bonus};
}

s004::Window S004ReelMachine::Window() const {
  // Starts zero-filled, so a cell the strips do not cover stays 0. The double bounds keep a grid
  // smaller than the window from being read past its end.
  s004::Window w{};
  for (int row = 0; row < s004::kRows && row < serverReelStrips.rows(); ++row)
    for (int reel = 0; reel < s004::kReels && reel < serverReelStrips.cols(); ++reel)
      w[static_cast<size_t>(row)][static_cast<size_t>(reel)] = serverReelStrips(row, reel);
  return w;
}

void S004ReelMachine::CheckReelLineEffect(int reelIndex) {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  DisableOffLinesSymbol(reelIndex);
  // The live list is updated first, since the panel calls and the early stop rule below both work
  // from its new content.
  const size_t first = livePayTable.ReelStopped(Window(), lines, reelIndex);
  if (S004PayTableDisPlay* panel = uipaytable_display.get()) {
    panel->Show(livePayTable, first, PayTable::GetDicPayTable());
    panel->ShowSpecialPayTable(Window(), lines, reelIndex);
  }
  if (s004::StopsNextReelAtOnce(reelIndex, livePayTable.LiveCount()))
    if (Reel* next = GetReel(reelIndex + 1)) next->spinDuration = 0;
}

void S004ReelMachine::DisableOffLinesSymbol() {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  for (int line = 0; line < s004::kLines; ++line)
    for (int reel = 0; reel < reelCols; ++reel)
      if (Symbol* cell = VisibleCell(reel, s004::RowOfLine(line)))
        cell->ChangeState(line < lines ? Symbol::States::Base : Symbol::States::Off);
}

void S004ReelMachine::DisableOffLinesSymbol(int reelIndex) {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  // Begins at the first line not played, so symbols on played lines keep their state, and with all
  // lines played the loop does nothing.
  for (int line = lines; line < s004::kLines; ++line)
    if (Symbol* cell = VisibleCell(reelIndex, s004::RowOfLine(line))) cell->ChangeState(Symbol::States::Off);
}

void S004ReelMachine::PlayLamp(int line, const char* clip) {
  if (S004* owner = slots.get()) owner->PlayLamp(line, clip);
}

void S004ReelMachine::AutoStep(bool /*afterWin*/) {
  if (S004* owner = slots.get()) owner->StartAutoStep();
}

void S004ReelMachine::ShowPanels(bool shown) {
  if (S004PayTableDisPlay* panel = uipaytable_display.get()) {
    panel->SetActivePaytable(shown);
    panel->SetDisableObj(shown);
  }
}

void S004ReelMachine::LightJackpot(bool lit) {
  // The animator is looked up on the counter's own object, so it has to be attached there and not
  // to a child.
  if (UISingleJackpot* j = uiJackpot.get())
    if (plat::Animator* ani = j->gameObject().GetComponent<plat::Animator>()) ani->SetBool("IsJackpot", lit);
}

// ---- reel frames ----

void S004ReelMachine::ChangeReelFrameSprite() {
  // Without a display, index 0 is used. An index outside a picture list gives that frame a null
  // sprite instead of reading past the list.
  const int i = uipaytable_display ? uipaytable_display->GetMultiIndex() : 0;
  const auto pick = [i](const std::vector<const plat::Sprite*>& sprites) {
    return i >= 0 && static_cast<size_t>(i) < sprites.size() ? sprites[static_cast<size_t>(i)] : nullptr;
  };
  for (size_t reel = 0; reel < arr_reel_frame.size(); ++reel) {
    plat::Image* frame = arr_reel_frame[reel].get();
    plat::Image* side = reel < arr_side_reel_frame.size() ? arr_side_reel_frame[reel].get() : nullptr;
    if (frame) frame->sprite = pick(arr_reel_frame_sprites);
    if (side) side->sprite = pick(arr_side_reel_frame_sprites);
    if (!frame) continue;
    plat::Transform& t = frame->transform();
    for (int k = 0; k < t.childCount(); ++k) {
      // For the no-bonus display this is false for each child, so all of them are hidden. For a
      // bonus display i, only child i gets past the next line, and it is switched on.
      const bool shown = k == i && i != s004::kNoMultiDisplay;
      if (i != s004::kNoMultiDisplay && k != i) continue;  // the other children stay as they are
      if (plat::Transform* child = t.GetChild(k)) child->gameObject().SetActive(shown);
      // The side frame's children are paired with the frame's by index, and the loop runs over the
      // frame's children; a side frame with fewer is left alone past its end.
      if (side && k < side->transform().childCount())
        if (plat::Transform* child = side->transform().GetChild(k)) child->gameObject().SetActive(shown);
    }
  }
}

// ---- win display ----

void S004ReelMachine::OffNotWinning() {
  // Works from what the cells report about themselves, so the winning rows must be set to Win
  // before this is called, or they are dimmed too.
  for (int reel = 0; reel < reelCols; ++reel)
    for (int row = 0; row < reelRows; ++row)
      if (Symbol* cell = VisibleCell(reel, row); cell && !cell->IsWinSymbol()) cell->ChangeState(Symbol::States::Off);
}

void S004ReelMachine::ShowWinSymbol(const WinLine& winLine, Symbol::States state) {
  if (winLine.Line < 0 || winLine.Line >= s004::kLines) return;
  const int row = s004::RowOfLine(winLine.Line);
  for (int reel = 0; reel < reelCols; ++reel) {
    Symbol* cell = VisibleCell(reel, row);
    if (!cell) continue;
    // A start index equal to reelCols cannot be a real reel, so it marks the scattered case, in
    // which the drawn window decides which cells are lit. Otherwise the run is lit: StartIndex 1
    // with SameCount 2 lights reels 1 and 2.
    const bool scattered = winLine.StartIndex == reelCols;
    const bool lit = scattered ? serverReelStrips.Contains(row, reel) && serverReelStrips(row, reel) == 0
                               : reel >= winLine.StartIndex && reel < winLine.StartIndex + winLine.SameCount;
    if (lit) cell->ChangeState(state);
  }
}

void S004ReelMachine::ShowAllWinLineAndSymbol() {
  if (!reelSetInfo) return;
  for (const WinLine& line : reelSetInfo->winLineList) {
    if (PayLinesPool* pool = payLinesPool.get()) pool->Show(line.Line);
    PlayLamp(line.Line, "payline_win");
    ShowWinSymbol(line, Symbol::States::Win);
  }
  OffNotWinning();
}

const WinLine* S004ReelMachine::ShowOneWinLineAndSymbol(int winLineCount) {
  // An index past the list gives null. A returned pointer refers into winLineList, which the next
  // draw replaces, so it must not be kept across spins.
  if (!reelSetInfo || winLineCount < 0 || winLineCount >= static_cast<int>(reelSetInfo->winLineList.size()))
    return nullptr;
  const WinLine& line = reelSetInfo->winLineList[static_cast<size_t>(winLineCount)];
  if (PayLinesPool* pool = payLinesPool.get()) pool->ShowOneLine(line.Line);
  if (S004UIInformation* info = uiInformation.get()) info->ShowOnePayInfo(line.Line);
  ShowWinSymbol(line, Symbol::States::Win);
  return &line;
}

void S004ReelMachine::ShowRow(int line, Symbol::States state) {
  const int row = s004::RowOfLine(line);
  for (int reel = 0; reel < reelCols; ++reel)
    if (Symbol* cell = VisibleCell(reel, row)) cell->ChangeState(state);
}

void S004ReelMachine::ShowJackpotWin(Symbol::States state) { ShowRow(win_jackpot_line_index, state); }

void S004ReelMachine::ShowBonusWin(Symbol::States state) {
  ShowRow(win_bonus_line_index, state);
  OffNotWinning();
}

// ---- result ----

void S004ReelMachine::ResultStep() {
  SlotInfo* info = slotInfo;
  if (!info || !reelSetInfo) {
    ChangeState(States::None);
    return;
  }
  ResultButtons(info->IsWinJackpot || info->IsWinBonusGames);
  // The landings only dimmed the lines not played; this pass also puts the played ones back to
  // Base before any win is lit.
  DisableOffLinesSymbol();
  s004::BonusState bonus = Bonus();
  // SettleBonus works on the copy, so all four fields are written back at once, before the
  // branches below show anything.
  const s004::BonusStep step = s004::SettleBonus(bonus);
  info->IsWinBonusGames = bonus.bonusWon;
  info->IsRemainBonusGames = bonus.running;
  info->FreeGamesCount = bonus.gamesLeft;
  multi_bonus = bonus.multiBonus;
  UINumber* numbers = uiNumber.get();
  if (step == s004::BonusStep::Started) {
    // Nothing here clears this flag again; it tells Spin that the frames may need to go back to
    // the no-bonus look.
    bonus_game = true;
    if (S004PayTableDisPlay* display = uipaytable_display.get()) display->ChangeMultiPayTable(multi_bonus);
    // A jackpot row before the bonus row pays in the same spin: shown and counted like the lines.
    if (!reelSetInfo->winLineList.empty() || info->WinTotalPayout > 0) {
      ShowWin({.lineWin = true, .jackpotRow = draw_.jackpot});
    } else if (numbers) {
      numbers->UpdateWinCredits(std::string());  // level-up bonuses credited in the response
    }
    // The bonus row and its frames are not shown yet: StepOwn does that when this state has lasted
    // kBonusSeconds.
    ChangeState(States::BonusWin);
    return;
  }
  // The spin's own win is not shown in this pass. The state stays Result, and with the settled
  // bonus written back the next pass reaches the jackpot, no-win or line-win branch.
  if (step == s004::BonusStep::Ended) {
    if (S004PayTableDisPlay* display = uipaytable_display.get()) display->ChangeMultiPayTable(1);
    return;  // the step runs again next frame, outside the bonus games
  }
  if (info->IsWinJackpot) {
    ShowWin({.lineWin = false, .jackpotRow = true});
    LightJackpot(true);
    if (UISingleJackpot* j = uiJackpot.get()) {
      // The base is cut to a whole number before multiplying: a base of 200.7 with a bet of 50
      // shows 10,000. An empty list counts as 0.
      const double base = info->baseJackpotList.empty() ? 0.0 : info->baseJackpotList[0];
      j->Show(info->Bet * static_cast<uint64_t>(base), true);
    }
    // Leaving Result keeps this step from showing the jackpot again on each frame while the
    // callback below waits.
    ChangeState(States::None);
    Later(kJackpotSeconds, [this] {
      // Fetched again, because the records may have gone by the time the callback runs.
      SlotInfo* i = slotInfo;
      if (!i) return;
      UIButton* b = uiButton.get();
      if (i->IsAutoPlay) {
        if (b) b->ChangeState(UIButton::State::EnableAuto);
        ContinueAuto(false);
      } else if (b) {
        b->ChangeState(UIButton::State::EnableSpin);
      }
      ChangeState(States::None);
    });
    return;
  }
  if (reelSetInfo->winLineList.empty()) {
    ShowPanels(false);
    if (numbers) numbers->UpdateWinCredits(std::string());  // level-up bonuses credited in the response
    FinishSpin(false);
    return;
  }
  ShowWin({.lineWin = true, .payInfos = true});
  ChangeState(States::Win);
}

// Needs slotInfo and reelSetInfo, which ResultStep has checked before each call.
void S004ReelMachine::ShowWin(WinShow show) {
  S004UIInformation* panel = uiInformation.get();
  if (show.lineWin) {
    PlaySound("se_reelwin");
    tempBet = slotInfo->Bet;
  }
  // The jackpot row is lit before the lines, because ShowAllWinLineAndSymbol ends by dimming the
  // cells that do not count as winning.
  if (show.jackpotRow) ShowJackpotWin(Symbol::States::Win);
  ShowAllWinLineAndSymbol();
  if (panel && show.payInfos)
    for (const WinLine& w : reelSetInfo->winLineList) panel->ShowPayInfo(w.Line, static_cast<float>(w.Dividend));
  CountWin(panel, slotInfo->WinTotalPayout, kCountSeconds, show.lineWin ? "se_coincollect" : "se_credit");
  if (show.lineWin) {
    // The coins' background sound runs for a while beside the count.
    if (SoundManager* s = Sound()) s->Play("se_coincollect_bg", false);
    // The callback captures nothing and asks for the sound manager afresh, so it does no harm if
    // the manager or this machine has gone by then.
    Later(kCoinSoundSeconds, [] {
      if (SoundManager* s = Sound()) s->Stop("se_coincollect_bg");
    });
  }
  ResetTimer();
}

void S004ReelMachine::StepOwn(States state) {
  // Entered repeatedly while the state lasts; until the wait is over it returns without touching
  // anything.
  if (state != States::BonusWin || !WaitForSeconds(kBonusSeconds)) return;
  // What ShowWin lit is cleared first, so that only the bonus row stands out.
  ResetWinLinesAndSymbols();
  ShowBonusWin(Symbol::States::Win);
  // The frames can follow now because ResultStep has already given the display the new multiplier.
  ChangeReelFrameSprite();
  // In auto play the auto button the result disabled comes back, so that auto play can be
  // switched off again (as after a jackpot).
  if (UIButton* buttons = uiButton.get())
    buttons->ChangeState(slotInfo && slotInfo->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  FinishSpin(false);
}

void S004ReelMachine::AllLinesShown() {
  ShowPanels(false);
  if (S004UIInformation* panel = uiInformation.get()) panel->AllHidePayInfo();
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
}

SlotSpinData S004ReelMachine::test(plat::RandomSource& results, int draws) const {
  SlotSpinData data;
  const s004::SpinRecord spin{.lines = slotInfo ? slotInfo->RealPaylines : s004::kLines};
  const auto pay = [](int line, int dividend) { return line == 0 ? dividend : dividend / 2.0; };
  for (int k = 0; k < draws; ++k) {
    const s004::DrawResult r = s004::Draw(spin, arr_payInfo, results);
    ++data.spin_count;
    data.total_bet += spin.lines;
    // A count of paying spins, not a ratio; divide it by spin_count to get the rate.
    if (r.sum > 0) ++data.hitrate;
    if (r.bonusWon) ++data.win_free_count;
    // The jackpot row's pay is added here on its own, apart from the win lines summed below.
    if (r.jackpot) {
      ++data.jackpot;
      data.normal_win += pay(r.jackpotLine, s004::kJackpotDividend);
    }
    for (const WinLine& w : r.WinLineList()) {
      data.normal_win += pay(w.Line, w.Dividend);
      if (w.Dividend == s004::kEightsDividend) ++data.dividend80;
      if (w.Dividend == s004::kHundredDividend) ++data.dividend100;
    }
  }
  return data;
}
