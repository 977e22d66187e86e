/*
 * Builds a machine's reels and cells, holds the strips they read and shows the wins on them. Init
 * binds the shared records, loads the pay table, computes the layout and then creates the reels.
 * ResetSpinFlags and InitReelSymbol clear what a spin leaves behind, StartSpin sets the reels
 * going, and OnResponseSuccess copies the result into serverReelStrips (row, column) and into the
 * stretch of reelStrips (reel, position) where each reel stops. The highlighting methods match
 * serverReelStrips against the visible cells and work with a separately created pay-line pool. The
 * strip-table methods turn JSON codes into symbols through a low and a high pool.
 */
#include "engine/machine/ReelMachine.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/TrackingManager.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/machine/Slot.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "plat/csformat.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/time.h"
#include "plat/ui.h"

// Defined here, where ReelSetInfo is a complete type, because the unique_ptr to it must be able to
// delete it.
ReelMachine::ReelMachine() = default;
ReelMachine::~ReelMachine() = default;

// The player and slot records stay owned by DataManager and are null without one, so later code
// checks them before use. ReelSetInfo belongs to this machine and is replaced on each call, which
// drops the earlier win lines.
void ReelMachine::BindRecords(Slot* owner, int index, int payLines) {
  DataManager* data = DataManager::Instance();
  myInfo = data ? data->myInfo.get() : nullptr;
  slotInfo = data ? data->slotInfo.get() : nullptr;
  if (slotInfo) slotInfo->PayLines = payLines;
  reelSetInfo = std::make_unique<ReelSetInfo>();
  slot = owner;
  reelSetIndex = index;
  payTableFault.clear();
}

// The order matters: PayRules and PayTableNumber may read the records bound first, and ReelSetInfo
// and the cells need the start position computed before them.
void ReelMachine::Init(Slot* owner, int index, int payLines) {
  BindRecords(owner, index, payLines);
  std::optional<PayTableRules> checked = PayRules();
  // A machine without a pay table gives a negative number and loads none.
  if (PayTableNumber() < 0) {
    // nothing to load
  } else if (checked) {
    // A limit of 0 stands for the largest bet in the slot's list: bets of 10, 50 and 20 give 50.
    // Without slotInfo it stays 0.
    if (checked->maxBetPerLine == 0 && slotInfo)
      for (uint64_t bet : slotInfo->betList) checked->maxBetPerLine = std::max(checked->maxBetPerLine, bet);
    // An empty string means the table loaded and passed its checks; otherwise the text is kept as
    // the reason the machine is refused.
    payTableFault = PayTable::LoadCheckedPayTable(PayTableNumber(), reelRows, reelCols, payLines, *checked);
    if (!payTableFault.empty())
      Slot::RefuseToOpen(
          fmt::format("{}.Init():: {}; the machine stays closed", plat::TypeNameOf(*this), payTableFault));
  } else {
    PayTable::SetPayTable(PayTableNumber(), reelRows, reelCols, payLines);
  }
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
}

// Without player data this gives -1, which Init takes as having no pay table to load.
int ReelMachine::PayTableNumber() const { return myInfo ? myInfo->SlotIndex : -1; }

// Centres the grid on the machine's origin. Five columns 100 wide with a spacing of 10 span 540,
// so x is -(270 - 50) = -220 and the last column lands at -220 + 4 * 110 = 220. The height counts
// two rows more than the window, as each reel carries two extra cells.
void ReelMachine::SetStartPosition() {
  const float cols = static_cast<float>(reelCols);
  const float slots = static_cast<float>(reelRows + 2);
  startPosition.x = -((symbolSize.x * cols + spacing.x * (cols - 1)) * 0.5f - symbolSize.x * 0.5f);
  startPosition.y = (symbolSize.y * slots + spacing.y * (slots - 1)) * 0.5f - symbolSize.y * 0.5f;
  startPosition.z = 0;
}

// startPosition.y is subtracted, so y grows with the row number. Three visible rows of height 100
// without spacing make five cells and a start of 200: row 0 sits at -200 and row 4 at 200.
plat::Vec2 ReelMachine::GetSymbolPosition(int col, int row) const {
  return {startPosition.x + (symbolSize.x + spacing.x) * static_cast<float>(col),
          (symbolSize.y + spacing.y) * static_cast<float>(row) - startPosition.y};
}

// The two grids are indexed differently: reelStrips by reel and then strip position,
// serverReelStrips by window row and then reel. Reel i begins at strip position i, so the reels
// open staggered.
void ReelMachine::CreateReelDataArray() {
  reelStrips = IntGrid(reelCols, reelStripsLength);
  serverReelStrips = IntGrid(reelRows, reelCols);
  reelStopIndexes.clear();
  for (int i = 0; i < reelCols; ++i) reelStopIndexes.push_back(i);
}

// The last reel begins at position reelCols - 1 and its window reaches reelRows further, which
// takes reelCols + reelRows positions; the other bound covers the cells of one reel. For 5 reels
// and 3 rows this is max(5, 8) = 8.
int ReelMachine::MinReelStripsLength() const { return std::max(reelRows + 2, reelCols + reelRows); }

// Checks sizes, strip length and templates before touching anything, so a refused build leaves the
// existing reels and strips alone.
void ReelMachine::CreateReelAndSymbol() {
  if (reelRows <= 0 || reelCols <= 0) {
    plat::Log::Error(
        fmt::format("ReelMachine.CreateReelAndSymbol():: '{}' has reelRows {} and reelCols {}; both must "
                    "be positive; no reels built",
                    gameObject().name, reelRows, reelCols));
    return;
  }
  if (reelStripsLength < MinReelStripsLength()) {
    plat::Log::Error(
        fmt::format("ReelMachine.CreateReelAndSymbol():: '{}' field 'reelStripsLength' is {}, shorter "
                    "than reelCols + reelRows and reelRows + 2 allow ({}); no reels built",
                    gameObject().name, reelStripsLength, MinReelStripsLength()));
    return;
  }
  if (!reelClone || !symbolClone) {
    plat::Log::Error(fmt::format("ReelMachine.CreateReelAndSymbol():: '{}' has no {} template; no reels built",
                                 gameObject().name, reelClone ? "symbolClone" : "reelClone"));
    return;
  }
  // Nothing of the machine runs or shows while it is built.
  const bool wasActive = gameObject().activeSelf();
  // Must come after wasActive is read, since the last step restores the machine to that state and
  // not simply to active.
  gameObject().SetActive(false);
  CreateReelDataArray();
  // The strips need symbols before the loop below asks OpeningSymbol for each cell's picture.
  RandomReelSymbols(0);
  reels.clear();
  lastReelIndex = reelCols - 1;
  for (int i = 0; i < reelCols; ++i) {
    Reel* reel = plat::Instantiate(reelClone, &transform());
    // A failed copy ends the build with fewer reels than reelCols, which is why the other methods
    // loop over reels.size() and check for null.
    if (!reel) break;  // logged by Instantiate
    reel->Init(this, i, reelRows, reelStopIndexes[static_cast<size_t>(i)], &transform());
    reels.emplace_back(reel);
    // Two cells more than the window shows, so symbols can move in and out of view while the reel
    // turns.
    for (int r = 0; r < reelRows + 2; ++r) {
      Symbol* cell = plat::Instantiate(symbolClone, &reel->transform());
      if (!cell) break;
      const plat::Vec2 p = GetSymbolPosition(i, r);
      cell->Init(r, OpeningSymbol(i, r), reel->stopIndexCount, p, &reel->transform());
      // Moves to the next strip position and wraps at the end, so a cell's index stays within 0 ..
      // reelStripsLength - 1.
      reel->stopIndexCount = (reel->stopIndexCount + 1) % reelStripsLength;
      reel->AddSymbol(cell);
    }
  }
  gameObject().SetActive(wasActive);
}

// Puts each reel at rest with its full spin duration, undoing the zero that OnClickStopButton
// writes. At most the first reel is marked ready to stop; the others wait for their turn.
void ReelMachine::InitReelSymbol(bool isFirstReelStopReady) {
  for (size_t i = 0; i < reels.size(); ++i) {
    Reel* reel = reels[i].get();
    if (!reel) continue;
    reel->speed = 0;
    reel->spinDuration = spinDuration;
    reel->isStopReady = (i == 0 && isFirstReelStopReady);
    reel->isSpinDelay = false;
    for (const auto& ref : reel->symbolList) {
      if (Symbol* cell = ref.get()) {
        // Rebases the cell's index on the reel's stop position. The change is relative, so a
        // repeated call shifts the cell again unless the reel's stopIndex is 0.
        cell->stopIndex -= reel->stopIndex;
        cell->ChangeState(Symbol::States::Base);
      }
    }
  }
}

// Mode 0 fills the strips mostly with normal symbols, mode 1 draws from every mapped symbol alike,
// and another mode leaves them unchanged. Draws are client indexes and are stored as server
// indexes, the form the spin result uses.
void ReelMachine::RandomReelSymbols(int mode) {
  const int mapped = Slot::SymbolCount();
  const int normal = Slot::normalSymbolCount;
  if (mode == 0) {
    for (int i = 0; i < reelStrips.rows(); ++i) {
      // Three reels in ten on average get one chosen position for a special symbol; -1 matches no
      // position. With 10 normal symbols of 12 mapped, that position draws 10 or 11 and the rest
      // draw 0 to 9.
      const int special = plat::Random::Range(0, 100) < 30 ? plat::Random::Range(0, reelStripsLength) : -1;
      for (int k = 0; k < reelStrips.cols(); ++k) {
        // A machine without specials fills the chosen position with a normal symbol.
        const int client =
            (k == special && mapped > normal) ? plat::Random::Range(normal, mapped) : plat::Random::Range(0, normal);
        reelStrips(i, k) = Slot::GetServerSymbolIndex(client);
      }
    }
  } else if (mode == 1) {
    for (int i = 0; i < reelStrips.rows(); ++i)
      for (int k = 0; k < reelStrips.cols(); ++k)
        reelStrips(i, k) = Slot::GetServerSymbolIndex(plat::Random::Range(0, mapped));
  }
}

// Redraws the strips but keeps each blank where it is, so the pattern of blanks and symbols
// survives. The upper bound is exclusive, so the last mapped symbol is left out: with 12 mapped,
// the draw is 0 to 10.
void ReelMachine::NextRandomReelSymbols() {
  const int mapped = Slot::SymbolCount();
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k)
      if (reelStrips(i, k) != static_cast<int>(SymbolType::Blank))
        reelStrips(i, k) = Slot::GetServerSymbolIndex(plat::Random::Range(0, mapped - 1));
}

// Clears the flags and counters of the previous spin. The win lines and their highlights are not
// touched here; ResetWinLinesAndSymbols and PaylineReset deal with those.
void ReelMachine::ResetSpinFlags() {
  if (reelSetInfo) {
    reelSetInfo->IsDoneSpin = false;
    reelSetInfo->PreSpecialSymbolCount = 0;
    reelSetInfo->SpecialSymbolCount = 0;
  }
  if (slotInfo) slotInfo->IsResponseError = false;
  isForcedStopReels = false;
  isReadyToStopReels = false;
  isCheckAutoPlay = false;
  isPlayRainbowSound = false;
  checkAutoPlayTimer = 0;
  tempBet = 0;
}

void ReelMachine::StartSpin() {
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->StartSpin();
}

// Expects spinInfo to hold the result, and logs and leaves both grids unchanged when there is
// none.
void ReelMachine::OnResponseSuccess() {
  if (!spinInfo) {
    plat::Log::Error(fmt::format("ReelMachines.OnResponseSuccess():: '{}' has no spin result", gameObject().name));
    return;
  }
  const std::vector<int>& list = spinInfo->symbolList;
  if (reelCols <= 0) return;
  // The result lists the window row by row: with 5 columns, entry 7 is row 1, column 2. Cells
  // missing from a short list keep their earlier value; a list that is too long is logged and cut
  // at the window.
  for (size_t k = 0; k < list.size(); ++k) {
    const int row = static_cast<int>(k) / reelCols;
    const int col = static_cast<int>(k) % reelCols;
    if (!serverReelStrips.Contains(row, col)) {
      plat::Log::Error(
          fmt::format("ReelMachines.OnResponseSuccess():: result of {} cells does not fit the {}x{} window",
                      list.size(), reelRows, reelCols));
      break;
    }
    serverReelStrips(row, col) = list[k];
  }
  for (size_t i = 0; i < reels.size(); ++i) {
    const Reel* reel = reels[i].get();
    if (!reel) continue;
    const int len = reelStrips.cols();
    if (len <= 0 || !reelStrips.Contains(static_cast<int>(i), 0)) continue;
    // The reels read the strip modulo its length, so the window is written the same way: a reel
    // whose stop index plus rows passes the end shows the result, not a stale strip symbol.
    for (int w = 0; w < reelRows; ++w) {
      // Row 0 takes the highest strip position and the bottom row the one just after stopIndex.
      // With stopIndex 30, 3 rows and a length of 32, rows 0, 1 and 2 go to positions 1, 0 and 31.
      // The second modulo keeps a negative index in range.
      const int target = ((reel->stopIndex + reelRows - w) % len + len) % len;
      reelStrips(static_cast<int>(i), target) = serverReelStrips(w, static_cast<int>(i));
    }
  }
}

// Sends the total win under one key. A bonus game takes precedence over free games when both
// remain, and slot 7 is reported as "07SlotResult".
void ReelMachine::SendResultTracking() {
  if (!slotInfo || !myInfo) return;
  std::map<std::string, plat::Json> entry;
  const char* key = slotInfo->IsRemainBonusGames ? "Bonus" : slotInfo->IsRemainFreeGames ? "Free" : "Normal";
  entry[key] = slotInfo->WinTotalPayout;
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendTracking(plat::cs::Format("{0:00}SlotResult", myInfo->SlotIndex), entry);
}

// After a stop press this is true just for the rightmost reel still spinning. With reels 2 to 4
// turning, reel 4 gets true and reels 2 and 3 get false.
bool ReelMachine::IsForcedStopReels(int reelIndex) const {
  if (!isForcedStopReels) return false;
  int rightmost = -1;
  for (size_t i = 0; i < reels.size(); ++i)
    if (const Reel* r = reels[i].get(); r && r->isSpinning) rightmost = static_cast<int>(i);
  return reelIndex == rightmost;
}

// Gives null for an index outside the built reels, so callers can pass any column and test the
// result.
Reel* ReelMachine::GetReel(int reelIndex) const {
  if (reelIndex < 0 || reelIndex >= static_cast<int>(reels.size())) return nullptr;
  return reels[static_cast<size_t>(reelIndex)].get();
}

// Takes the reel first and the window row second, the reverse of serverReelStrips. Null when the
// reel does not exist.
Symbol* ReelMachine::VisibleCell(int reelIndex, int row) const {
  const Reel* reel = GetReel(reelIndex);
  return reel ? reel->GetStopSymbol(row) : nullptr;
}

void ReelMachine::ChangeAllSymbolState(Symbol::States state) {
  for (int i = 0; i < static_cast<int>(reels.size()); ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r)) cell->ChangeState(state);
}

// Turns every visible cell On or Off by comparing the stored result, not the cell itself, with
// symbolNum. It is therefore meaningful once OnResponseSuccess has filled the grid.
void ReelMachine::ShowWinSymbol(int symbolNum) {
  for (int i = 0; i < static_cast<int>(reels.size()); ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r))
        cell->ChangeState(serverReelStrips.Contains(r, i) && serverReelStrips(r, i) == symbolNum ? Symbol::States::On
                                                                                                 : Symbol::States::Off);
}

// Changes just the cells that IsWinSymbol reports, so the winners must have been marked
// beforehand.
void ReelMachine::ChangeWinSymbol(Symbol::States state) {
  for (int i = 0; i < static_cast<int>(reels.size()); ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r); cell && cell->IsWinSymbol()) cell->ChangeState(state);
}

// A shape row holds, for each reel, the window row the line crosses. The win runs from the left: a
// SameCount of 3 changes the cells on reels 0, 1 and 2 and leaves the rest of the line alone.
void ReelMachine::ShowWinSymbol(const WinLine& winLine, Symbol::States state) {
  const IntGrid* shapes = PayTable::payLines;
  if (!shapes || winLine.Line < 0 || winLine.Line >= shapes->rows()) {
    plat::Log::Error(
        fmt::format("ReelMachine.ShowWinSymbol():: line {} is not in the machine's pay-line shapes", winLine.Line));
    return;
  }
  for (int i = 0; i < reelCols && i < winLine.SameCount && i < shapes->cols(); ++i)
    if (Symbol* cell = VisibleCell(i, (*shapes)(winLine.Line, i))) cell->ChangeState(state);
}

void ReelMachine::ShowAllWinLineAndSymbol() {
  if (!reelSetInfo) return;
  for (const WinLine& line : reelSetInfo->winLineList) {
    if (PayLinesPool* pool = payLinesPool.get()) pool->Show(line.Line);
    ShowWinSymbol(line, Symbol::States::Win);
  }
  // Runs after all lines have marked their cells; dimming inside the loop above could turn off a
  // cell that a later line needs.
  for (int i = 0; i < static_cast<int>(reels.size()); ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r); cell && !cell->IsWinSymbol()) cell->ChangeState(Symbol::States::Off);
}

// Hides the lines named in winLineList, so it has to run before that list is cleared or replaced;
// PaylineReset hides the whole pool without needing it.
void ReelMachine::ResetWinLinesAndSymbols() {
  if (PayLinesPool* pool = payLinesPool.get(); pool && reelSetInfo)
    for (const WinLine& line : reelSetInfo->winLineList) pool->Hide(line.Line);
  ChangeAllSymbolState(Symbol::States::Base);
}

// Changes the cells outside the window, found as those whose position in the reel's list is not
// among its stopSymbolIndexes.
void ReelMachine::SideSymbolChange(Symbol::States state) {
  for (const auto& ref : reels) {
    const Reel* reel = ref.get();
    if (!reel) continue;
    for (int k = 0; k < reel->GetSymbolCount(); ++k) {
      bool visible = false;
      for (int pos : reel->stopSymbolIndexes) visible = visible || pos == k;
      if (!visible)
        if (Symbol* cell = reel->GetSymbol(k)) cell->ChangeState(state);
    }
  }
}

// Shows one win, as when stepping through them. An index outside the list gives null, which tells
// the caller there is no such line. The returned pointer refers into winLineList and must not be
// kept once that list changes.
const WinLine* ReelMachine::ShowOneWinLineAndSymbol(int winLineCount) {
  if (!reelSetInfo || winLineCount < 0 || winLineCount >= static_cast<int>(reelSetInfo->winLineList.size()))
    return nullptr;
  const WinLine& line = reelSetInfo->winLineList[static_cast<size_t>(winLineCount)];
  if (PayLinesPool* pool = payLinesPool.get()) pool->ShowOneLine(line.Line);
  // Marks this line's cells without resetting others, so cells lit for an earlier line keep their
  // state until the caller resets them.
  ShowWinSymbol(line, Symbol::States::Win);
  return &line;
}

// True when exactly one of the given strip position and the result's bottom row is blank. The
// bottom row is written at the lowest position of the window, so on a strip that alternates blanks
// and symbols this tells whether the given symbol may stand next to it.
bool ReelMachine::CheckReelStripsOrder(int index, int stopIndexCount) const {
  if (!reelStrips.Contains(index, stopIndexCount) || !serverReelStrips.Contains(reelRows - 1, index)) return false;
  const bool a = reelStrips(index, stopIndexCount) == static_cast<int>(SymbolType::Blank);
  const bool b = serverReelStrips(reelRows - 1, index) == static_cast<int>(SymbolType::Blank);
  return a != b;
}

// Also rewinds WinLineCount, so stepping through the wins can begin again from the first line.
void ReelMachine::PaylineReset() {
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  if (reelSetInfo) reelSetInfo->WinLineCount = 0;
}

// A press before isReadyToStopReels is ignored. Otherwise the remaining duration of each reel
// drops to 0, and the flag lets IsForcedStopReels single out the last reel. ResetSpinFlags clears
// both flags.
void ReelMachine::OnClickStopButton() {
  if (!isReadyToStopReels) return;
  isForcedStopReels = true;
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->spinDuration = 0;
}

// An ordinary win gives an empty name, so callers must allow for there being no sound.
std::string ReelMachine::GetBigWinSound(WinType type) const {
  switch (type) {
    case WinType::BigWin:
      return "se_bigwin";
    case WinType::MegaBigWin:
      return "se_megawin";
    case WinType::SuperBigWin:
      return "se_superwin";
    default:
      return {};
  }
}

// Meant to be polled once per frame until it returns true, which also resets the timer for the
// next wait. The frame that reaches the limit still returns false: waiting 1 second at 0.5 per
// frame gives false, false, true. The timer is shared, so two waits must not overlap.
bool ReelMachine::WaitForSeconds(float seconds) {
  if (timer < seconds) {
    timer += plat::Time::deltaTime();
    return false;
  }
  timer = 0;
  return true;
}

// Returns the cell of the lowest-numbered row holding the symbol on this reel, or null when the
// result has none there.
Symbol* ReelMachine::GetSymbol(int reelIndex, int symbolNum) const {
  for (int r = 0; r < reelRows; ++r)
    if (serverReelStrips.Contains(r, reelIndex) && serverReelStrips(r, reelIndex) == symbolNum)
      if (Symbol* cell = VisibleCell(reelIndex, r)) return cell;
  return nullptr;
}

// The single-reel form: other reels keep their state, and the caller picks the states for matching
// and non-matching cells.
void ReelMachine::ShowWinSymbol(int reelIndex, int symbolNum, Symbol::States winState, Symbol::States loseState) {
  for (int r = 0; r < reelRows; ++r)
    if (Symbol* cell = VisibleCell(reelIndex, r))
      cell->ChangeState(serverReelStrips.Contains(r, reelIndex) && serverReelStrips(r, reelIndex) == symbolNum
                            ? winState
                            : loseState);
}

// Asks whether each reel has been cleared to stop, which may be true while some still turn;
// IsStoppedAllReels asks whether they have come to rest. Both are true when no reels were built.
bool ReelMachine::IsStoppingAllReels() const {
  for (const auto& ref : reels)
    if (const Reel* r = ref.get(); r && !r->isStopReady) return false;
  return true;
}

bool ReelMachine::IsStoppedAllReels() const {
  for (const auto& ref : reels)
    if (const Reel* r = ref.get(); r && r->isSpinning) return false;
  return true;
}

// Counts the thresholds strictly below the dividend, so reaching one exactly stays in the lower
// class. With thresholds of, say, 10, 20 and 30, a dividend of 20 is a BigWin and 21 a MegaBigWin;
// passing three or more gives SuperBigWin.
WinType ReelMachine::GetWinType(int64_t dividend) const {
  int n = 0;
  for (int threshold : arr_big_win)
    if (static_cast<int64_t>(threshold) < dividend) ++n;
  switch (n) {
    case 0:
      return WinType::Win;
    case 1:
      return WinType::BigWin;
    case 2:
      return WinType::MegaBigWin;
    default:
      return WinType::SuperBigWin;
  }
}

// The pool hangs beside the machine under its parent, not below it, so it would outlive the
// machine unless destroyed here.
void ReelMachine::OnDestroy() {
  if (PayLinesPool* pool = payLinesPool.get()) plat::Destroy(&pool->gameObject());
  payLinesPool.reset();
}

// Replaces the current pool and returns the new one, or null after logging with the caller's name.
// The old pool goes first, so a failure leaves the machine without lines. A non-null result also
// assures the callers that PayTable::payLines exists, which they dereference unchecked.
PayLinesPool* ReelMachine::NewPayLinesPool(const char* operation, float z) {
  if (PayLinesPool* old = payLinesPool.get()) plat::Destroy(&old->gameObject());
  payLinesPool.reset();
  if (!PayTable::payLines) {
    plat::Log::Error(fmt::format("ReelMachine.{}():: '{}' has no pay-line shapes; no pay lines drawn", operation,
                                 gameObject().name));
    return nullptr;
  }
  const plat::Template* t = plat::Resources::Load<plat::Template>("Prefab/PayLinesPool");
  if (!t) {
    plat::Log::Error(
        fmt::format("ReelMachine.{}():: template 'Prefab/PayLinesPool' is missing; no pay lines drawn", operation));
    return nullptr;
  }
  PayLinesPool* pool = plat::Instantiate(plat::Prefab<PayLinesPool>{t});
  if (!pool) return nullptr;  // logged by Instantiate
  pool->transform().localPosition = {0, 0, z};
  pool->transform().localScale = {1, 1, 1};
  // The lines draw in the machine's place among the screens, over its reels and under every popup,
  // rather than after every screen: the pool joins the reel machine's parent, where it stands.
  if (plat::Transform* holder = transform().parent()) pool->transform().SetParent(holder, true);
  payLinesPool = pool;
  return pool;
}

// Needs the reels built, since the lines are drawn from them, and Init must create the lines
// before they are drawn. Without slotInfo the count is 0.
void ReelMachine::CreatePayLinesPool(float margin, float z, float lineHeight) {
  if (PayLinesPool* pool = NewPayLinesPool("CreatePayLinesPool", z)) {
    pool->Init(slotInfo ? slotInfo->PayLines : 0, lineHeight);
    pool->DrawPayLines(reels, *PayTable::payLines, margin);
  }
}

void ReelMachine::CreateOneColorPayLinesPool(plat::Color color, float margin, float z, float lineHeight) {
  if (PayLinesPool* pool = NewPayLinesPool("CreateOneColorPayLinesPool", z)) {
    pool->OneColorInit(slotInfo ? slotInfo->PayLines : 0, color, lineHeight);
    pool->DrawPayLines(reels, *PayTable::payLines, margin);
  }
}

// Differs from CreatePayLinesPool in starting from black and in handing the depth on to
// DrawPayLines2.
void ReelMachine::CreatePayLinesPool2(float margin, float z, float lineHeight) {
  if (PayLinesPool* pool = NewPayLinesPool("CreatePayLinesPool2", z)) {
    pool->Init(slotInfo ? slotInfo->PayLines : 0, plat::Color::black(), lineHeight);
    pool->DrawPayLines2(z, reels, *PayTable::payLines, margin);
  }
}

// The tests run in order, and exactly 1 is matched before the ranges: 1.5 takes the second row,
// 0.9 the third and 0.7 the last. Rows without an offset keep the position NewPayLinesPool gave.
ReelMachine::ScaledPayLines ReelMachine::ScaledPayLinesFor(float canvasScaleFactor) {
  if (canvasScaleFactor == 1) return {230, 6, 0.5f, std::nullopt};
  if (canvasScaleFactor > 1) return {130, 8, 0.5f, plat::Vec2{-240, -120}};
  if (canvasScaleFactor >= 0.8f) return {110, 4, 0.6f, plat::Vec2{-77, -55}};
  return {130, 4, 0.6f, std::nullopt};
}

// Falls back to 1 when there is no canvas, which selects the first row of ScaledPayLinesFor.
float ReelMachine::CanvasScaleFactor() {
  const plat::GameObject* canvas = plat::GameObject::Find("Canvas");
  const plat::Canvas* c = canvas ? canvas->GetComponent<plat::Canvas>() : nullptr;
  return c ? c->scaleFactor() : 1.0f;
}

void ReelMachine::CreateScaledPayLinesPool(const ScaledPayLines& size) {
  constexpr float kDepth = 1;
  PayLinesPool* pool = NewPayLinesPool("CreateScaledPayLinesPool", kDepth);
  if (!pool) return;
  plat::Transform& t = pool->transform();
  t.localScale = {size.scale, size.scale, 1};
  // Set after the pool has joined its parent, so the offset is in the parent's coordinates.
  if (size.at) t.localPosition = {size.at->x, size.at->y, kDepth};
  pool->Init(slotInfo ? slotInfo->PayLines : 0, size.lineHeight);
  pool->DrawPayLines(reels, *PayTable::payLines, size.margin);
}

void ReelMachine::CreateDotPayLinesPool(float margin, float distance, const plat::Sprite* sprite, float z) {
  if (PayLinesPool* pool = NewPayLinesPool("CreateDotPayLinesPool", z)) {
    pool->Init(slotInfo ? slotInfo->PayLines : 0, distance, sprite);
    pool->DrawDotPayLines(z, reels, *PayTable::payLines, margin);
  }
}

// ---- strip tables ----

namespace {

// Why a code cannot be served by pools of the given sizes, or empty when it can.
std::string CodeProblem(int code, int downCount, int upCount) {
  // Codes 0 and 10 draw at random from the low and high pool, 1 to 9 and 11 to 19 name a place in
  // them. Code 14 asks for the fourth high symbol and fails with a pool of 3. Other codes use no
  // pool and pass.
  if (code == 0 && downCount <= 0) return "code 0 draws from an empty low pool";
  if (code == 10 && upCount <= 0) return "code 10 draws from an empty high pool";
  if (code >= 1 && code <= 9 && code > downCount)
    return fmt::format("code {} needs {} low symbols, the pool has {}", code, code, downCount);
  if (code >= 11 && code <= 19 && code - 10 > upCount)
    return fmt::format("code {} needs {} high symbols, the pool has {}", code, code - 10, upCount);
  return {};
}

}  // namespace

// Reads a whole table or nothing: rows are gathered in a local grid that replaces `out` at the
// end, so a bad row far down leaves the old strips intact. Negative pool sizes turn the code check
// off.
bool ReelMachine::ReadStripTable(const char* operation, const std::string& resource, int downCount, int upCount,
                                 IntGrid& out, std::string_view keyPrefix, int firstReel) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    plat::Log::Error(fmt::format("ReelMachine.{}():: strip table '{}' is missing; the strips stay as they were",
                                 operation, resource));
    return false;
  }
  const auto json = plat::TryParseJson(asset->text, resource);
  if (!json) return false;  // logged by the parser, naming the resource
  if (!json->is_array() || json->empty()) {
    plat::Log::Error(
        fmt::format("ReelMachine.{}():: {}: expected a non-empty array of strip rows, found {}; the "
                    "strips stay as they were",
                    operation, resource, json->is_array() ? "an empty array" : json->type_name()));
    return false;
  }
  const bool checkCodes = downCount >= 0 && upCount >= 0;
  const int rows = static_cast<int>(json->size());
  IntGrid table(reelCols, rows, 0);
  for (int k = 0; k < rows; ++k) {
    const plat::Json& row = (*json)[static_cast<size_t>(k)];
    const std::string where = fmt::format("{} row {}", resource, k);
    if (!row.is_object()) {
      plat::Log::Error(fmt::format("ReelMachine.{}():: {} is {}, not an object; the strips stay as they were",
                                   operation, where, row.type_name()));
      return false;
    }
    for (int i = 0; i < reelCols; ++i) {
      // The field name is the prefix plus the reel number counted from firstReel: with prefix "R"
      // and firstReel 1, reel 0 reads "R1".
      const std::string key = fmt::format("{}{}", keyPrefix, i + firstReel);
      const auto code = plat::JsonField<int>(row, key, where);
      if (!code) {
        plat::Log::Error(fmt::format("ReelMachine.{}():: {} has no integer field '{}'; the strips stay as they were",
                                     operation, where, key));
        return false;
      }
      if (const std::string problem = checkCodes ? CodeProblem(*code, downCount, upCount) : std::string();
          !problem.empty()) {
        plat::Log::Error(fmt::format("ReelMachine.{}():: {}: field '{}': {}; the strips stay as they were", operation,
                                     where, key, problem));
        return false;
      }
      table(i, k) = *code;
    }
  }
  out = std::move(table);
  return true;
}

bool ReelMachine::SetReelStripsJson(int downCount, int upCount, const std::string& assetName) {
  if (downCount < 0 || upCount < 0) {
    plat::Log::Error(
        fmt::format("ReelMachine.SetReelStripsJson():: pool sizes must not be negative (downCount {}, "
                    "upCount {}); the strips stay as they were",
                    downCount, upCount));
    return false;
  }
  const std::string name =
      assetName.empty() ? fmt::format("Slot{}_Normal_ReelTable_Info", myInfo ? myInfo->SlotIndex : -1) : assetName;
  const std::string resource = fmt::format("Json/Slot_Reel_Stript_Info/ReelStript_Info_{}", name);
  if (!ReadStripTable("SetReelStripsJson", resource, downCount, upCount, jsonReelStrips)) return false;
  // The pools change after the table has loaded, so a failed read keeps the old table with its
  // matching pools. Sizes 8 and 4 give low symbols 0 to 7 and high symbols 8 to 11, unshuffled
  // until SetSpinRandomIndex runs.
  arrDownSymbolIndex.clear();
  arrUpSymbolIndex.clear();
  for (int k = 0; k < downCount; ++k) arrDownSymbolIndex.push_back(k);
  for (int k = 0; k < upCount; ++k) arrUpSymbolIndex.push_back(downCount + k);
  return true;
}

// Fills its own grid and leaves the pools alone, so free-game codes are resolved through the pools
// SetReelStripsJson set.
bool ReelMachine::SetFreeReelStripsJson(const std::string& assetName) {
  const std::string name =
      assetName.empty() ? fmt::format("Slot{}_Free_ReelTable_Info", myInfo ? myInfo->SlotIndex : -1) : assetName;
  // Free tables may be read before the pools are set, so their codes are checked when looked up.
  return ReadStripTable("SetFreeReelStripsJson", fmt::format("Json/{}", name), -1, -1, jsonFreeReelStrips);
}

// Shuffles each pool within itself, so low codes still give low symbols and high codes high ones.
// Codes 1 to 9 and 11 to 19 then mean the same symbol wherever they occur, until the next shuffle.
void ReelMachine::SetSpinRandomIndex() {
  for (std::vector<int>* pool : {&arrDownSymbolIndex, &arrUpSymbolIndex}) {
    const int n = static_cast<int>(pool->size());
    for (int i = 0; i < n; ++i)
      std::swap((*pool)[static_cast<size_t>(i)], (*pool)[static_cast<size_t>(plat::Random::Range(0, n))]);
  }
}

// Resolves a table code to a symbol. Codes 0 and 10 draw anew on each call, so two cells with code
// 0 may differ, while a numbered code follows the current shuffle.
int ReelMachine::GetJsonReelStripsSymbolIndex(int code) {
  const int down = static_cast<int>(arrDownSymbolIndex.size());
  const int up = static_cast<int>(arrUpSymbolIndex.size());
  if (const std::string problem = CodeProblem(code, down, up); !problem.empty()) {
    // Only a table read before the pools were set (or changed since) gets here: a blank, never
    // a value outside the pools.
    plat::Log::Error(fmt::format("ReelMachine.GetJsonReelStripsSymbolIndex():: '{}': {}; a blank is shown",
                                 gameObject().name, problem));
    return static_cast<int>(SymbolType::Blank);
  }
  if (code == 0) return plat::Random::Range(0, down);
  // Relies on the high symbols being numbered directly after the low ones, as SetReelStripsJson
  // does: with 8 low and 4 high, the draw is 8 to 11.
  if (code == 10) return plat::Random::Range(down, down + up);
  if (code >= 1 && code <= 9) return arrDownSymbolIndex[static_cast<size_t>(code - 1)];
  if (code >= 11 && code <= 19) return arrUpSymbolIndex[static_cast<size_t>(code - 11)];
  // A code outside 0 to 19 is taken as the symbol itself and returned unchanged.
  return code;
}
