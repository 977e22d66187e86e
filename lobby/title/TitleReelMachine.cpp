/*
 * Builds the title reels from the template's children, runs the spin and reveals the logo and
 * extras. Init sets up the geometry, the reels and the landing symbol; Spin refills the strips and
 * starts every reel. The reels then run by themselves until the last TitleReel::EndSpin sets
 * State::Result. Update picks that state up once, shows the logo and queues ShowExtras behind a
 * delay tween.
 */
#include "lobby/title/TitleReelMachine.h"

#include <memory>

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/machine/Slot.h"
#include "lobby/title/TitleReel.h"
#include "plat/log.h"
#include "plat/random.h"

void TitleReelMachine::Init(Slot* owner, int index, int payLines) {
  (void)payLines;  // nothing is paid on the title
  slot = owner;
  reelSetIndex = index;
  reelSetInfo = std::make_unique<ReelSetInfo>();
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
  // Drawn once per Init and not again in Spin, so a repeated spin lands on the same symbol.
  // TitleSlot::Init registers its symbols before it calls here.
  SymbolIndex = plat::Random::Range(0, Slot::normalSymbolCount);
  ChangeState(State::None);
}

void TitleReelMachine::CreateReelAndSymbol() {
  const std::string& name = gameObject().name;
  if (reelCols < 1 || reelRows < 1) {
    plat::Log::Error(
        fmt::format("TitleReelMachine.CreateReelAndSymbol():: '{}' has reelCols {} and reelRows {}; "
                    "no reels built",
                    name, reelCols, reelRows));
    return;
  }
  // Every cell reads its own strip entry below, so three rows need at least five entries. The
  // check also keeps the modulo by reelStripsLength away from zero.
  if (reelStripsLength < reelRows + 2) {
    plat::Log::Error(
        fmt::format("TitleReelMachine.CreateReelAndSymbol():: '{}' reelStripsLength {} is shorter than "
                    "reelRows + 2 ({}); no reels built",
                    name, reelStripsLength, reelRows + 2));
    return;
  }
  // The reels and cells come from the template; check them all before anything changes.
  const int cells = reelRows + 2;
  // The first pass only collects pointers, so a bad child leaves the machine as it was.
  std::vector<TitleReel*> found;
  std::vector<std::vector<Symbol*>> foundCells;
  for (int i = 0; i < reelCols; ++i) {
    plat::Transform* child = i < transform().childCount() ? transform().GetChild(i) : nullptr;
    TitleReel* reel = child ? child->gameObject().GetComponent<TitleReel>() : nullptr;
    if (!reel) {
      plat::Log::Error(
          fmt::format("TitleReelMachine.CreateReelAndSymbol():: '{}' child {} is not a reel "
                      "(reelCols {}); no reels built",
                      name, i, reelCols));
      return;
    }
    std::vector<Symbol*> list;
    for (int j = 0; j < cells; ++j) {
      plat::Transform* c = j < reel->transform().childCount() ? reel->transform().GetChild(j) : nullptr;
      Symbol* cell = c ? c->gameObject().GetComponent<Symbol>() : nullptr;
      if (!cell) {
        plat::Log::Error(
            fmt::format("TitleReelMachine.CreateReelAndSymbol():: '{}' reel {} child {} is not a symbol "
                        "(reelRows {} need {} cells); no reels built",
                        name, i, j, reelRows, cells));
        return;
      }
      list.push_back(cell);
    }
    found.push_back(reel);
    foundCells.push_back(std::move(list));
  }

  // Every early return lies above this line, so a machine switched off here is switched on again
  // at the end.
  gameObject().SetActive(false);
  // RandomReelSymbols takes its bounds from reelStrips itself, so the arrays have to be made
  // before it runs.
  CreateReelDataArray();
  RandomReelSymbols(0);
  reels.clear();
  // RollingSoundStopReel depends on this: five reels give 4 and so reel 2, two reels give 1 and so
  // reel 1.
  lastReelIndex = reelCols - 1;
  for (int i = 0; i < reelCols; ++i) {
    TitleReel* reel = found[static_cast<size_t>(i)];
    reel->Init(this, i, reelRows, reelStopIndexes[static_cast<size_t>(i)], &transform());
    reels.emplace_back(reel);
    // Before the spin the reel rests shifted down by a random amount, its window still full.
    const float offset = static_cast<float>(plat::Random::Range(300, 600));
    // stopIndexCount moves on by one per cell, wrapping at the strip's length. After five cells it
    // stands five entries further, and RestShiftedDown continues from there.
    for (int j = 0; j < cells; ++j) {
      Symbol* cell = foundCells[static_cast<size_t>(i)][static_cast<size_t>(j)];
      cell->Init(j, reelStrips(i, j), reel->stopIndexCount, GetSymbolPosition(i, j), &reel->transform());
      reel->stopIndexCount = (reel->stopIndexCount + 1) % reelStripsLength;
      reel->AddSymbol(cell);
    }
    // Comes after the cell loop because it moves the cells that AddSymbol has put in the reel.
    reel->RestShiftedDown(offset);
  }
  gameObject().SetActive(true);
}

void TitleReelMachine::RandomReelSymbols(int mode) {
  (void)mode;
  // The grid's first index is the reel and its second the position on that reel's strip.
  for (int i = 0; i < reelStrips.rows(); ++i) {
    // A draw the strips do not use, kept so the random sequence has its usual shape.
    if (plat::Random::Range(0, 100) < 30) (void)plat::Random::Range(0, reelStripsLength);
    for (int j = 0; j < reelStrips.cols(); ++j)
      reelStrips(i, j) = Slot::GetServerSymbolIndex(plat::Random::Range(0, Slot::normalSymbolCount));
  }
}

void TitleReelMachine::Spin() {
  if (reels.empty()) {
    plat::Log::Warning(fmt::format("TitleReelMachine.Spin():: '{}' has no reels to spin", gameObject().name));
    return;
  }
  if (!IsStoppedAllReels()) return;  // one spin at a time
  InitReelSymbol(true);
  RandomReelSymbols(0);
  StartSpin();
}

void TitleReelMachine::StartSpin() {
  // All reels are started in the same call; the stagger comes from the wait in TitleReel::Spin.
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->StartSpin();
}

// An index outside the list gives nullptr, so a machine with fewer effects than reels still spins.
plat::GameObject* TitleReelMachine::ReelLineEffect(int reelIndex) const {
  if (reelIndex < 0 || reelIndex >= static_cast<int>(arr_reelLine_effect.size())) return nullptr;
  return arr_reelLine_effect[static_cast<size_t>(reelIndex)].get();
}

void TitleReelMachine::Update() {
  if (!EqualsState(State::Result)) return;
  // Leaving Result first makes this block run once per spin; otherwise each frame would add
  // another delay tween.
  ChangeState(State::None);
  if (plat::GameObject* logo = gamelogo_obj.get()) logo->SetActive(true);
  auto delay = std::make_unique<TweenDelay>(kExtrasDelay);
  delay->EndEvent(plat::Bind(this, &TitleReelMachine::ShowExtras));
  AddTween(&gameObject(), std::move(delay));
}

void TitleReelMachine::ShowExtras() {
  if (plat::GameObject* extras = etc.get()) extras->SetActive(true);
  SoundManager::Instance()->PlayBGM(kTitleMusic, 1.0f, 1.0f, true, false);
}

void TitleReelMachine::OnDisable() {
  // This reel's isSpinning stays true from StartSpin to EndSpin, which covers the time the loop
  // can be playing. HasInstance is asked first because the sound manager may be absent when the
  // object is disabled.
  const Reel* stopper = GetReel(RollingSoundStopReel());
  if (stopper && stopper->isSpinning && SoundManager::HasInstance()) SoundManager::Instance()->Stop(kRollingSound);
}
