/*
 * Turns a column of symbol cells and lands it on the machine's result. The routines drive
 * everything once a frame: Spinning moves the cells until the stop conditions hold, Stopping lands
 * them one by one, the bounce steps follow, and EndSpin reports to the machine. The steps talk
 * through shared members: looping ends the current phase, isSpinning tells whether the reel still
 * turns, stopSymbolCount counts landings and bounceDepth holds the overshoot. Each phase sets
 * looping again before it starts, because the one before cleared it.
 */
#include "engine/reels/Reel.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/time.h"

void Reel::Init(int reelIndex, int row) {
  // Empties the list without destroying the cells, which CleanUp does. Cells have to be added with
  // AddSymbol after Init.
  symbolList.clear();
  index = reelIndex;
  // The size of this table is the reel's row count, since rows() reads it from here. A negative
  // row gives a reel without rows.
  stopSymbolIndexes.assign(static_cast<size_t>(std::max(row, 0)), 0);
}

void Reel::Init(ReelMachine* owner, int reelIndex, int row, int stopIndexValue, plat::Transform* parent) {
  symbolList.clear();
  index = reelIndex;
  stopSymbolIndexes.assign(static_cast<size_t>(std::max(row, 0)), 0);
  reelMachine = owner;
  if (DataManager* data = DataManager::Instance()) slotInfo = data->slotInfo.get();
  // Without an owner this stays null, and MoveCells then moves nothing.
  reelSetInfo = owner ? owner->GetReelSetInfo() : nullptr;
  transform().SetParent(parent, false);
  transform().localPosition = {0, 0, 0};
  transform().localScale = {1, 1, 1};
  gameObject().name = fmt::format("Reel{}", reelIndex + 1);
  stopIndex = stopIndexValue;
  stopIndexCount = 0;
}

// Null without a machine, so callers ask again in each call instead of keeping the pointer across
// frames.
const IntGrid* Reel::strips() const {
  const ReelMachine* m = reelMachine.get();
  return m ? &m->GetReelStrips() : nullptr;
}

const IntGrid* Reel::window() const {
  const ReelMachine* m = reelMachine.get();
  return m ? &m->GetServerReelStrips() : nullptr;
}

int Reel::StripValue(int position) const {
  const IntGrid* s = strips();
  // The column test must come before the modulo below, which would otherwise divide by zero.
  if (!s || s->cols() == 0 || !s->Contains(index, 0)) return static_cast<int>(SymbolType::Blank);
  const int len = s->cols();
  // The second modulo brings negative positions into range: with 20 strip cells, position -1 gives
  // (-1 + 20) % 20 = 19.
  return (*s)(index, ((position % len) + len) % len);
}

// Null for a position outside the list, and also for an entry whose cell is gone, so callers test
// the result.
Symbol* Reel::GetSymbol(int position) const {
  if (position < 0 || position >= GetSymbolCount()) return nullptr;
  return symbolList[static_cast<size_t>(position)].get();
}

void Reel::SetStopSymbolIndex(int position) {
  const int cells = GetSymbolCount();
  if (cells == 0) return;
  const int rowCount = rows();
  // With 3 rows, 5 cells and position 0, rows 2, 1 and 0 get cells 1, 2 and 3, which leaves cells
  // 0 and 4 for the hidden slots.
  for (int k = 0; k < rowCount; ++k) {
    // From the bottom row (rowCount - 1) up.
    stopSymbolIndexes[static_cast<size_t>(rowCount - 1 - k)] = (position + 1 + k) % cells;
  }
}

void Reel::SetStopSymbolIndex(int landedCount, int position) {
  const int row = rows() - 1 - landedCount;
  if (row < 0 || row >= rows()) return;
  stopSymbolIndexes[static_cast<size_t>(row)] = position;
}

Symbol* Reel::GetStopSymbol(int row) const {
  if (row < 0 || row >= rows()) return nullptr;
  return GetSymbol(stopSymbolIndexes[static_cast<size_t>(row)]);
}

void Reel::ChangeAllSymbolState(Symbol::States state) {
  for (const auto& ref : symbolList)
    if (Symbol* s = ref.get()) s->ChangeState(state);
}

void Reel::InitAllSymbolStopIndex() {
  for (const auto& ref : symbolList)
    if (Symbol* s = ref.get()) s->stopIndex = 0;
}

float Reel::GetSpeed(float currentSpeed) {
  // At time scale 1 a frame of 0.02 s moves the cells by exactly the speed. From 0.04 s on the cap
  // of twice the speed holds, so a long frame cannot throw the cells arbitrarily far.
  return std::min(plat::Time::timeScale() * plat::Time::deltaTime() * currentSpeed * 50.0f, 2.0f * currentSpeed);
}

float Reel::SetStopPosition(int slot, ReelDirection direction) const {
  const ReelMachine* m = reelMachine.get();
  if (!m || !reelSetInfo) return 0;
  const float fslot = static_cast<float>(slot);
  // Slot 0 lies at -BeginPos and each further slot one symbol plus spacing higher: with BeginPos
  // 200, height 100 and no spacing, slots 0, 1 and 2 lie at -200, -100 and 0.
  if (direction == ReelDirection::Vertical) return (m->symbolSize.y + m->spacing.y) * fslot - reelSetInfo->BeginPos;
  if (direction == ReelDirection::Horizontal) return -reelSetInfo->BeginPos - (m->symbolSize.x + m->spacing.x) * fslot;
  return 0;
}

void Reel::AdjustStopPosition() {
  for (const auto& ref : symbolList) {
    Symbol* s = ref.get();
    if (!s) continue;
    plat::Vec3 p = s->transform().localPosition;
    p.y = SetStopPosition(s->stopIndex, ReelDirection::Vertical);
    s->transform().localPosition = p;
  }
}

void Reel::CleanUp() {
  // The game objects must go first, as the list holds the references needed to reach them.
  for (const auto& ref : symbolList)
    if (Symbol* s = ref.get()) plat::Destroy(&s->gameObject());
  symbolList.clear();
}

void Reel::SpeedUp(const ReelMachine& machine) {
  // The limit is tested before the step, so one frame can exceed it: with step 3 and maxSpeed 10
  // the speeds run 9, 12, 10.
  if (speed < machine.maxSpeed)
    speed += machine.speed;
  else
    speed = machine.maxSpeed;
  fixedSpeed = GetSpeed(speed);
}

void Reel::SlowDown(const ReelMachine& machine) {
  if (speed > machine.minSpeed)
    speed -= machine.speed;
  else
    speed = machine.minSpeed;
  fixedSpeed = GetSpeed(speed);
}

void Reel::SlowDownUnlessForced(const ReelMachine& machine) {
  if (!machine.isForcedStopReels) {
    SlowDown(machine);
    return;
  }
  speed = machine.maxSpeed;
  fixedSpeed = GetSpeed(speed);
}

int Reel::WrapLength() const {
  const IntGrid* s = strips();
  return s ? s->cols() : 0;
}

void Reel::Spinning() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  // Must come before MoveCells, which moves by the fixedSpeed set here.
  SpeedUp(*m);
  const int len = WrapLength();
  MoveCells([&](Symbol& cell, int) {
    cell.SetSymbol(StripValue(stopIndexCount), 0);
    cell.ChangeState(Symbol::States::Spin);
    // Advances once per re-entering cell, not per frame, so the strip's order is kept when several
    // cells wrap in one frame. WrapLength is virtual, so a family can cycle through a shorter
    // stretch.
    if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  });
}

void Reel::Stopping() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SlowDown(*m);
  const IntGrid* win = window();
  const int rowCount = rows();
  // The list position of each re-entering cell is recorded.
  MoveCells([&](Symbol& cell, int listPos) {
    // Landings so far in this stop. The count lives in a member because they spread over several
    // frames, and Stop or LandAndBounce resets it.
    const int k = stopSymbolCount;
    const int windowRow = rowCount - 1 - k;
    int symbol = 0;
    if (k < rowCount - 1 && win && win->Contains(windowRow, index))
      symbol = (*win)(windowRow, index);
    else
      symbol = StripValue(stopIndex + k + 1);
    cell.SetSymbol(symbol, k + 1);
    cell.ChangeState(Symbol::States::Base);
    // With 3 rows, landings 0, 1 and 2 are recorded for rows 2, 1 and 0. The fourth cell fills the
    // hidden slot above the window and ends the loop.
    if (k < rowCount)
      SetStopSymbolIndex(k, listPos);
    else
      looping = false;
    ++stopSymbolCount;
  });
}

void Reel::SetForcedStopReel(Symbol::States state) {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  int strip = stopIndex;
  speed = 0;
  // List position k becomes slot k here, so the bottom row is shown by cell 1, in line with the
  // window rows read below.
  SetStopSymbolIndex(0);
  const IntGrid* win = window();
  const int rowCount = rows();
  const int cells = GetSymbolCount();
  for (int k = 0; k < cells; ++k) {
    Symbol* cell = GetSymbol(k);
    if (!cell) continue;
    plat::Vec3 p = cell->transform().localPosition;
    p.y = (m->symbolSize.y + m->spacing.y) * static_cast<float>(k) - m->startPosition.y;
    cell->transform().localPosition = p;
    int symbol = 0;
    // With 3 rows and 5 cells, k = 1, 2 and 3 read window rows 2, 1 and 0. The first and last
    // cells are hidden and take strip symbols.
    const int windowRow = rowCount - k;
    if (k == 0 || k == cells - 1 || !win || !win->Contains(windowRow, index))
      symbol = StripValue(strip);
    else
      symbol = (*win)(windowRow, index);
    cell->SetSymbol(symbol, strip);
    cell->ChangeState(state);
    if (len > 0) strip = (strip + 1) % len;
  }
}

void Reel::StartSpin() {
  StopRoutine("Spin");  // a spin started again before it ended starts over
  StartRoutine(Spin(), "Spin");
}

plat::Routine Reel::Spin() {
  isSpinning = true;
  looping = true;
  while (looping) {
    // Fetched again on each pass, because the machine may have gone while the routine waited for
    // the frame.
    const ReelMachine* m = reelMachine.get();
    if (!m) co_return;
    CountDownSpin();
    Spinning();
    // The wait is skipped once the reel may stop, so HandOver and Stop follow without a NextFrame
    // between them.
    if (m->isReadyToStopReels && isStopReady && spinDuration <= 0)
      looping = false;
    else
      co_await plat::NextFrame{};
  }
  HandOver();
  co_await Stop();
}

plat::Routine Reel::SpinFromRest() {
  if (const ReelMachine* m = reelMachine.get(); m && m->IsLastReel(index) && m->reelSetIndex == 0)
    if (SoundManager* sound = SoundManager::Existing()) sound->Play("se_reelspin", true);
  speed = 0;
  isSpinning = true;
  co_await SpinLoop(true);
}

plat::Routine Reel::SpinLoop(bool forResult) {
  looping = true;
  while (looping && isSpinning) {
    ReelMachine* m = reelMachine.get();
    if (!m) co_return;
    CountDownSpin();
    Spinning();
    // StopsHere comes last, so an override is asked only in frames where all the other conditions
    // already hold.
    if ((!forResult || m->isReadyToStopReels) && isStopReady && spinDuration <= 0 && StopsHere(*m)) {
      looping = false;
      HandOver();
    }
    co_await plat::NextFrame{};
  }
  LeaveLoop();
}

void Reel::LeaveLoop() {
  if (isSpinning)
    StartRoutine(Stop(), "Stop");
  else
    BounceDown();
}

plat::Routine Reel::Stop() {
  // Index 0 is the hidden slot below the window, where a cell that does not re-enter during the
  // landing belongs.
  InitAllSymbolStopIndex();
  stopSymbolCount = 0;
  looping = true;
  while (looping) {
    if (!reelMachine) co_return;
    Stopping();
    // No wait after the last landing, so the depth below is measured on the positions that landing
    // left.
    if (looping) co_await plat::NextFrame{};
  }
  // The cells stand just below their slots by this frame's movement at most.
  bounceDepth = 0;
  if (const Symbol* first = GetSymbol(0)) {
    // One cell can stand for all because they move by equal amounts. A slot at -200 with the cell
    // at -205 gives a depth of 5, from which the bounce carries on without a jump.
    bounceDepth = SetStopPosition(first->stopIndex, ReelDirection::Vertical) - first->transform().localPosition.y;
    bounceDepth = std::max(bounceDepth, 0.0f);
  }
  for (;;) {
    const ReelMachine* m = reelMachine.get();
    if (!m) co_return;
    // BounceDown caps the depth at exactly this value, so the test is met however the steps fall.
    if (bounceDepth >= static_cast<float>(m->bounce)) break;
    co_await plat::NextFrame{};
    BounceDown();
  }
  while (bounceDepth > 0) {
    co_await plat::NextFrame{};
    if (!reelMachine) co_return;
    BounceUp();
  }
  // Snaps the cells onto their slots before EndSpin tells the machine that the reel stands.
  AdjustStopPosition();
  EndSpin();
}

plat::Routine Reel::LandAndBounce() {
  InitAllSymbolStopIndex();
  stopSymbolCount = 0;
  looping = true;
  while (looping && isSpinning) {
    if (!reelMachine) co_return;
    Stopping();
    co_await plat::NextFrame{};
  }
  BounceDown();
}

void Reel::PlaceBelowSlots() {
  for (const auto& ref : symbolList) {
    Symbol* cell = ref.get();
    if (!cell) continue;
    plat::Vec3 p = cell->transform().localPosition;
    // Computed from the slot each time rather than from the last position, so rounding does not
    // build up over the bounce.
    p.y = SetStopPosition(cell->stopIndex, ReelDirection::Vertical) - bounceDepth;
    cell->transform().localPosition = p;
  }
}

void Reel::BounceDown() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  // With a bounce of 30 and a step of 8 the depth runs 8, 16, 24, 30.
  bounceDepth = std::min(bounceDepth + GetSpeed(m->minSpeed), static_cast<float>(m->bounce));
  PlaceBelowSlots();
}

void Reel::BounceUp() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  // Clamped to exactly 0, which ends the loop in Stop.
  bounceDepth = std::max(bounceDepth - GetSpeed(m->minSpeed), 0.0f);
  PlaceBelowSlots();
}

void Reel::HandOverStop() {
  ReelMachine* m = reelMachine.get();
  if (!m) return;
  Reel* next = m->GetReel(index + 1);
  if (!next) return;
  // After a forced stop CheckReelSpinDelay is not called at all, and the neighbour gets 0 seconds.
  const bool suspense = !m->isForcedStopReels && m->CheckReelSpinDelay(index);
  HandOverStopTo(*next, m->isForcedStopReels ? 0 : suspense ? m->spinDelay : m->stopDuration, suspense);
}

void Reel::HandOverStopTo(Reel& next, float seconds, bool suspense) {
  next.isSpinDelay = suspense;
  next.spinDuration = seconds;
  next.isStopReady = true;
  next.stopHandedFrame_ = plat::Time::frameCount();
}

// spinDuration goes on falling below 0 while the reel waits its turn; isStopReady holds the reel
// until a hand-over sets a new duration.
void Reel::CountDownSpin() {
  // A stop handed over earlier in this frame waits its full time.
  if (plat::Time::frameCount() != stopHandedFrame_) spinDuration -= plat::Time::deltaTime();
}

void Reel::EndSpin() {
  // Cleared first, so that the machine calls below find this reel already standing.
  isSpinning = false;
  looping = false;
  ReelMachine* m = reelMachine.get();
  if (!m) return;
  m->CheckReelLineEffect(index);
  if (!m->IsStoppedAllReels()) return;
  if (m->isForcedStopReels) m->SetForcedStopReels();
  m->OnAllReelsStopped();
}
