/*
 * Draws, settles and shows a spin of the thirty-line reels. Spin fixes the strips, works out the
 * window they will land on and credits its win before any reel moves; S000Reel then brings those
 * same strip cells to rest through LandingPosition. The last reel to land calls OnAllReelsStopped,
 * which leads through CheckPay to ResultStep, where the lines and the stored win are shown. The
 * credit and the display agree only while LandingWindow and S000Reel::Move use the same landing
 * rule.
 */
#include "S000ReelMachine.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "S000Views.h"
#include "plat/time.h"

plat::Ref<Slot> S000ReelMachine::slots;

// ---- the draw ----

void S000ReelMachine::FillUniform(IntGrid& strips, int symbolCount, plat::RandomSource& source) {
  for (int i = 0; i < strips.rows(); ++i)
    for (int k = 0; k < strips.cols(); ++k) strips(i, k) = source.RangeInt(0, symbolCount);
}

// Adding the length before the second remainder keeps the result in 0 .. length - 1 even for a
// negative stop index. On a strip of 8, stop 4 gives position 7 for k = 2 and wraps to 0 for k =
// 3.
int S000ReelMachine::LandingPosition(int stopIndex, int k, int stripLength) {
  if (stripLength <= 0) return 0;
  return ((stopIndex + k + 1) % stripLength + stripLength) % stripLength;
}

IntGrid S000ReelMachine::LandingWindow(const IntGrid& strips, int reelRows) {
  IntGrid window(reelRows, strips.rows());
  // Reel i stops at index i, so with three rows reel 1 lands strip cells 2, 3 and 4 in rows 2, 1
  // and 0, bottom to top.
  for (int i = 0; i < strips.rows(); ++i)
    for (int k = 0; k < reelRows; ++k) window(reelRows - 1 - k, i) = strips(i, LandingPosition(i, k, strips.cols()));
  return window;
}

// ---- set-up ----

void S000ReelMachine::Init(Slot* owner, int index, int payLines) {
  ReelMachine::Init(owner, index, payLines);
  CreateDotPayLinesPool(kDotMargin, kDotDistance, nullptr, kDotDepth);
  if (slotInfo) slotInfo->IsStartSpin = false;
  ChangeState(States::None);
  // Taken only while empty, so another Init does not replace a controller still held; Buttons and
  // Numbers read it.
  if (!slots) slots = owner;
}

void S000ReelMachine::RandomReelSymbols(int mode) {
  if (mode != 0 && mode != 1) return;
  plat::RandomSource& source = mode == 1 ? plat::ResultRandom::Source() : plat::Random::Source();
  FillUniform(reelStrips, Slot::normalSymbolCount, source);
  // A separate pass after the draw, so the mapping cannot disturb the order in which the source is
  // consumed.
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k) reelStrips(i, k) = Slot::GetServerSymbolIndex(reelStrips(i, k));
}

// ---- a spin ----

void S000ReelMachine::Spin() {
  // The strips must be drawn before the window is evaluated, and the win stored before StartSpin,
  // because ResultStep shows spinWin_ without working it out again.
  InitReelSymbol(true);
  RandomReelSymbols(1);
  tempBet = slotInfo ? slotInfo->Bet : 0;
  spinTotalBet_ = slotInfo ? slotInfo->TotalBet : 0;
  // The reels land on the drawn window: its lines are what the stop will show.
  std::vector<WinLine> lines;
  PayTable::DummyCheckPayout(lines, LandingWindow(reelStrips, reelRows));
  // Each winning line pays one bet per line, whatever its symbol or length: three lines at 400 pay
  // 1200.
  spinWin_ = tempBet * static_cast<uint64_t>(lines.size());
  if (myInfo) myInfo->CreditWin(SpinLedger::kBase, spinWin_);
  // From here CanPress and CanLeave in S000 refuse, until ResultStep clears the flag.
  if (slotInfo) slotInfo->IsStartSpin = true;
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  StartSpin();
}

void S000ReelMachine::OnAllReelsStopped() {
  // A report in any state but None is ignored, so the window is not evaluated twice for one stop.
  if (EqualsState(States::None)) ChangeState(States::CheckPay);
}

void S000ReelMachine::StepOwn(States state) {
  if (state != States::CheckPay) return;
  for (int i = 0; i < reelCols; ++i)
    for (int r = 0; r < reelRows; ++r) {
      const Reel* reel = GetReel(i);
      const Symbol* cell = reel ? reel->GetStopSymbol(r) : nullptr;
      // A missing reel or cell becomes Blank rather than leaving the last spin's symbol in the
      // grid.
      serverReelStrips(r, i) = cell ? cell->Index : static_cast<int>(SymbolType::Blank);
    }
  if (reelSetInfo) PayTable::DummyCheckPayout(reelSetInfo->winLineList, serverReelStrips);
  ChangeState(States::Result);
}

void S000ReelMachine::ResultStep() {
  // Changed before the early return, so the machine leaves Result even without slotInfo or myInfo.
  ChangeState(States::LevelUp);
  if (!slotInfo || !myInfo) return;
  slotInfo->IsStartSpin = false;
  const uint64_t lines = reelSetInfo ? reelSetInfo->winLineList.size() : 0;
  // Credited and saved at the press; shown now.
  const uint64_t win = spinWin_;
  Slot* owner = slot.get();
  if (lines > 0) {
    ShowAllWinLineAndSymbol();
    if (S000UIInformation* panel = uIInformation.get()) panel->SpinWin(win, true, 1.0f, std::string());
    if (owner && owner->uiNumber) owner->uiNumber->UpdateWinCredits(std::string());
  }
  // Undoes the greying done by the Started step of the press, on winning and losing spins alike.
  if (owner && owner->uiButton)
    if (plat::Button* spin = owner->uiButton->arrSpinButton[UIButton::kSpin].get()) spin->interactable = true;
  // The bet may step while the reels turn: until the next press or step the bet and total bet
  // shown are the ones this spin was played at, beside its win.
  if (UINumber* numbers = Numbers()) {
    numbers->SetBet(tempBet, 0);
    numbers->SetTotalBet(spinTotalBet_, 0);
  }
}

bool S000ReelMachine::SetReelStripsJson(int /*downCount*/, int /*upCount*/, const std::string& assetName) {
  const std::string resource = fmt::format("Json/{}", assetName.empty() ? "Slot_Normal_SymbolList" : assetName);
  return ReadStripTable("SetReelStripsJson", resource, -1, -1, jsonReelStrips, "N", 1);
}

UIButton* S000ReelMachine::Buttons() const {
  const Slot* owner = slots.get();
  return owner ? owner->uiButton.get() : nullptr;
}

UINumber* S000ReelMachine::Numbers() const {
  const Slot* owner = slots.get();
  return owner ? owner->uiNumber.get() : nullptr;
}

// ---- reel ----

void S000Reel::StartSpin() {
  isSpinning = true;
  looping = true;
  stopSymbolCount = 0;
  if (const ReelMachine* m = reelMachine.get(); m && m->IsLastReel(index))
    SoundManager::Instance()->Play(kSpinSound, true);
  // An earlier spin routine is ended first, so two never move the same cells.
  StopRoutine("Spin");
  StartRoutine(Spin(), "Spin");
}

void S000Reel::Move(bool stopping) {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  if (stopping)
    SlowDown(*m);
  else
    SpeedUp(*m);
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  const int rowCount = rows();
  MoveCells([&](Symbol& cell, int listPos) {
    if (!stopping) {
      // While turning, cells take strip values in sequence from stopIndexCount.
      cell.SetSymbol(StripValue(stopIndexCount), 0);
    } else {
      // With three rows, k = 0 .. 2 take slots 1 .. 3, k = 3 takes slot 4 and ends the looping,
      // and later cells get slot 0. StartSpin must have reset the count to 0.
      const int k = stopSymbolCount++;
      // Slots 1 .. rows + 1: the window bottom row first, then the hidden slot above it.
      const int slot = k <= rowCount ? k + 1 : 0;
      // Counted from stopIndex, not from the running stopIndexCount, so the landed window does not
      // depend on how long the reel turned.
      cell.SetSymbol(StripValue(S000ReelMachine::LandingPosition(stopIndex, k, len)), slot);
      if (k < rowCount) SetStopSymbolIndex(k, listPos);
      if (k == rowCount) looping = false;
    }
    cell.ChangeState(Symbol::States::Base);
    if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  });
}

void S000Reel::Spinning() { Move(false); }

void S000Reel::Stopping() { Move(true); }

void S000Reel::BounceDown() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->Stop(kSpinSound);
    sound->Play(kStopSound, false);
  }
  // Cleared before the machine is asked whether all reels stand, so the last one to land makes the
  // report.
  isSpinning = false;
  AdjustStopPosition();
  if (ReelMachine* m = reelMachine.get(); m && m->IsStoppedAllReels()) m->OnAllReelsStopped();
}
