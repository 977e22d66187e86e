/*
 * Shows the free machines' draws as one reel and decides nothing itself: it rolls no result and
 * pays no win. A press fills the strip with random symbols and sets Start, and Update then sets
 * the reel turning. OnResponseSuccess writes the drawn symbols where the reel will land and only
 * then lets it stop, so the spin records must be filled before it is called. The controller, not
 * this class, sets Result once the free machines have stopped.
 */
#include "StackedReelMachineBig.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SpinInfo.h"
#include "engine/machine/Slot.h"
#include "plat/log.h"
#include "plat/random.h"
#include "StackedReelMachine.h"
#include "StackedSlot.h"

StackedSlot* StackedReelMachineBig::Controller() const { return dynamic_cast<StackedSlot*>(slot.get()); }

void StackedReelMachineBig::Init(Slot* owner, int index, int paylines) {
  ReelMachine::Init(owner, index, paylines);
  if (DataManager* data = DataManager::Instance()) spinInfo = data->GetFirstSpinInfo();
  if (reelSetInfo) reelSetInfo->HasSpecialReel = true;
  ChangeState(States::Ready);
}

void StackedReelMachineBig::RandomReelSymbols(int mode) {
  (void)mode;
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k)
      reelStrips(i, k) = Slot::GetServerSymbolIndex(plat::Random::Range(1, 8));
}

void StackedReelMachineBig::OnClickSpinButton() {
  plat::Log::Info("S001SlotMachines.OnClickSpinButton()::...");
  Spin();
}

void StackedReelMachineBig::Spin() {
  isReadyToStopReels = false;
  isForcedStopReels = false;
  InitReelSymbol(true);
  RandomReelSymbols(1);
  ChangeState(States::Start);
}

void StackedReelMachineBig::OnResponseSuccess() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  // One symbol fills the whole row: entry 1 of record k is used for each reel. A missing record,
  // or one with fewer than two entries, gives 0.
  for (int k = 0; k < serverReelStrips.rows(); ++k) {
    const SpinInfo* record = data->GetSpinInfo(k);
    const int symbol = record && record->symbolList.size() > 1 ? record->symbolList[1] : 0;
    for (int reel = 0; reel < serverReelStrips.cols(); ++reel) serverReelStrips(k, reel) = symbol;
  }
  const int len = reelStrips.cols();
  for (size_t i = 0; i < reels.size(); ++i) {
    const Reel* reel = reels[i].get();
    if (!reel) continue;
    // The result sits above the stop position, as the reel lands on it; the strip is long enough.
    for (int row = 0; row < serverReelStrips.rows(); ++row) {
      // With three rows and stopIndex 20, row 0 goes to strip cell 23, row 1 to 22 and row 2 to
      // 21.
      const int at = reel->stopIndex + serverReelStrips.rows() - row;
      if (at < len) reelStrips(static_cast<int>(i), at) = serverReelStrips(row, static_cast<int>(i));
    }
  }
  const StackedSlot* c = Controller();
  // The controller keeps fristFreeGame set until the first free spin has landed, so only that spin
  // gets the extra time.
  if (Reel* first = GetReel(0))
    first->spinDuration = firstStop + (c && c->fristFreeGame ? c->firstFreeSpinExtra : 0.0f);
  isReadyToStopReels = true;
}

void StackedReelMachineBig::SetForcedStopReels() {
  // A reel that has already landed is skipped, so a second call leaves it as it stands.
  for (const auto& ref : reels)
    if (Reel* reel = ref.get(); reel && reel->isSpinning) {
      reel->isSpinning = false;
      reel->SetForcedStopReel(Symbol::States::Base);
    }
}

void StackedReelMachineBig::ResetFreeSpin() {
  StackedSlot* c = Controller();
  if (!c) return;
  for (int k = 0; k < reelRows; ++k)
    if (Symbol* cell = VisibleCell(0, k); cell && !c->IsWin(k) && cell->Equals(Symbol::States::Off))
      cell->ChangeState(Symbol::States::Base);
}

void StackedReelMachineBig::FreeGameVideoPlay() {
  if (plat::Animator* a = ani.get()) a->Play("Intro_Video");
}

void StackedReelMachineBig::Update() {
  // clang-format off
  static constexpr statesteps::Row<StackedReelMachineBig, States, void> kSteps[] = {
      {States::Ready, nullptr},
      {States::Start, &StackedReelMachineBig::StepStart},
      {States::Spin, nullptr},
      {States::End, nullptr},
      {States::Result, &StackedReelMachineBig::StepResult},
  };
  // clang-format on
  statesteps::RunFrame(*this, kSteps);
}

void StackedReelMachineBig::StepStart() {
  StartSpin();
  ChangeState(States::Spin);
}

void StackedReelMachineBig::StepResult() {
  // The controller's IsWin(k) counts free machines from 0, the same number as the row here.
  // Without a win the rows keep their state.
  if (StackedSlot* c = Controller(); c && c->IsWin())
    for (int k = 0; k < reelRows; ++k)
      if (!c->IsWin(k))
        if (Symbol* cell = VisibleCell(0, k)) cell->ChangeState(Symbol::States::Off);
  ChangeState(States::Ready);
}
