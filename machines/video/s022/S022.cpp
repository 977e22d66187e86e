/*
 * Runs a ways-paying video slot whose feature is a hold game played on a second reel machine, on
 * top of the shared video slot base classes. At set-up the base machine checks its pay tables,
 * then a coroutine plays simulated spins in batches while the intro waits, and the last batch
 * releases it. Real, forced-win and forced-feature results are all written to the same base result
 * and copied from there into the record. When the feature starts, the base machine activates the
 * hold machine, starts its game, presses spin and then deactivates itself.
 */
#include "S022.h"

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "engine/paytable/PayTable.h"
#include "plat/clock.h"
#include "plat/random.h"
#include "plat/script.h"

namespace {

// Without a sound manager this does nothing; HasInstance is asked first so that Instance is not
// called when there is none.
void Music(std::string_view name) {
  if (SoundManager* s = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr) {
    s->StopBGM();
    s->PlayBGM(name, true);
  }
}

// Gives 0 while there is no data manager or slot info, so the pay table can be filled before a
// game is loaded.
uint64_t TotalBetNow() {
  const DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
  return data && data->slotInfo ? data->slotInfo->TotalBet : 0;
}

}  // namespace

namespace s022 {
namespace {

// The base reel machine's values: nine normal symbols, the strip table reshuffled by the draw, the
// hold game at once instead of free games, and every win shown by the banner.
video::MachineSettings Settings() {
  return {
      .machineNumber = kSlotIndex,
      .draw = {.rows = kRows,
               .reels = kReels,
               .normalCount = 9,
               .wild = kWild,
               .scatter = kFreeSymbol,
               .scatterReels = {true, false, true, false, true},
               .triggerCount = kTriggerCount},
      // The filler: normal symbols, and on reels 1, 3 and 5 symbol 50 in one cell at 20 %, drawn once.
      .filler = {.symbol = 50},
      .choice = {.opens = false},
      .freeGames = {.count = kHoldSpins},
      // Free, bonus or jackpot symbols on two reels before the last make it wait, while the window
      // holds a free symbol.
      .teasers = {.alsoSymbols = {kBonusSymbol, kJackpotSymbol}, .windowSymbol = kFreeSymbol},
      .bigWinOverlay = false,
      .stripTable = true,
      .strips = Strips(),
  };
}

}  // namespace
}  // namespace s022

// ---- pay table ----

std::string S022PayTable::PayRow(const std::string& name, int symbol, uint64_t totalBet) {
  // The pay table is keyed by symbol and run length, so symbol 3 on five reels is looked up as
  // "3_5". Runs without an entry are skipped, and a symbol with no entry at all gives an empty row
  // instead of a bare name.
  const std::map<std::string, int>& pays = PayTable::GetDicPayTable();
  std::string text;
  for (int run = 5; run >= 3; --run)
    if (const auto it = pays.find(fmt::format("{}_{}", symbol, run)); it != pays.end())
      text += fmt::format("   {} = {}", run, Util::AddComma(s022::WaysWin(totalBet, it->second)));
  return text.empty() ? text : name + text;
}

void S022PayTable::ShowPays() {
  // Remembers the bet the rows were written for; Update compares against it and rewrites them only
  // after the bet has changed.
  shownTotalBet_ = TotalBetNow();
  for (size_t s = 0; s < pay_rows.size(); ++s)
    if (plat::Text* row = pay_rows[s].get())
      row->text =
          PayRow(s < symbolNames.size() ? symbolNames[s] : std::to_string(s), static_cast<int>(s), shownTotalBet_);
}

void S022PayTable::OnEnable() {
  VideoPayTable::OnEnable();
  ShowPays();
}

void S022PayTable::Update() {
  VideoPayTable::Update();
  if (TotalBetNow() != shownTotalBet_) ShowPays();
}

// ---- controller ----

int S022::setUpSimulatorSpins = s022::kSetUpSimulatorSpins;

// The set-up is the family's with S022's symbols, bets and buttons, and last the set-up simulator.
S022::S022() {
  normalSymbols = 9;
  specialSymbols = {s022::kWild, s022::kFreeSymbol, s022::kBonusSymbol, 41, 42, 43, 44, 45, 47, 50};
  bets = s022::kBets;
  // The starting point from which customRandom measures elapsed ticks.
  startseed = plat::Clock::Now().ticks;
}

void S022::Init() {
  VideoSlot::Init();
  const VideoReelMachine* reels = reelMachine.get();
  // VideoSlot::Init must come first, because the faults and the machine are read here; a faulty or
  // absent machine gets no simulator.
  if (!reels || !reels->payTableFault.empty() || !reels->setupFault.empty() || !reels->stripFault.empty()) return;
  simulatorSpinsLeft = std::max(setUpSimulatorSpins, 0);
  if (simulatorSpinsLeft > 0) StartRoutine(SetUpSimulator(), "SetUpSimulator");
}

// A few hundred spins a frame, so that the loading page and the machine go on being drawn; the
// intro starts in the frame the last of them is played.
plat::Routine S022::SetUpSimulator() {
  // The machine is looked up again on each pass, since it may be gone after a frame's wait. With
  // 700 spins left and a limit of 300 a frame, the batches would be 300, 300 and 100.
  while (simulatorSpinsLeft > 0) {
    auto* reels = dynamic_cast<S022ReelMachine*>(reelMachine.get());
    if (!reels) co_return;
    const int spins = std::min(simulatorSpinsLeft, kSimulatorSpinsPerFrame);
    reels->SimulateSpins(spins);
    simulatorSpinsLeft -= spins;
    if (simulatorSpinsLeft > 0) co_await plat::NextFrame{};
  }
  if (auto* reels = dynamic_cast<S022ReelMachine*>(reelMachine.get())) reels->StartIntro();
}

// Gives 0 to 33. The call count makes calls within one tick differ, and the sum is unsigned so
// that it wraps without signed overflow. The remainder can be negative after the cast, hence the
// sign flip. With no ticks elapsed and a count of 1, 82537 + 3276895 = 3359432, which leaves 28.
int S022::customRandom() {
  ++call_count;
  const uint64_t x = static_cast<uint64_t>(plat::Clock::Now().ticks) + static_cast<uint64_t>(call_count) -
                     static_cast<uint64_t>(startseed);
  const auto v = static_cast<int64_t>(x * 82537u + 3276895u);
  return static_cast<int>(v % 34 < 0 ? -(v % 34) : v % 34);
}

// The hold machine takes the spin while free games remain; without slot info or a hold machine the
// base machine does.
VideoReelMachine* S022::SpinMachine() const {
  const SlotInfo* info = slotInfo();
  if (info && info->IsRemainFreeGames)
    if (S022FreeReelMachine* hold = freeReelMachine.get()) return hold;
  return reelMachine.get();
}

// ---- base reel machine ----

S022ReelMachine::S022ReelMachine() { settings = s022::Settings(); }

std::optional<PayTableRules> S022ReelMachine::PayRules() const { return s022::PayRules(); }

std::vector<int> S022ReelMachine::StripSymbols(bool) const { return s022::StripSymbols(); }

void S022ReelMachine::CreateReelAndSymbol() {
  VideoReelMachine::CreateReelAndSymbol();
  for (size_t i = 0; i < reels.size() && i < blankCounts.size(); ++i)
    if (auto* reel = dynamic_cast<VideoReel*>(reels[i].get())) reel->blank_count = blankCounts[i];
  // The strips are rebuilt from the same blank counts the reels have just received, so that the
  // draw and the reels agree.
  settings.strips = s022::Strips(blankCounts);
}

void S022ReelMachine::SetUpLines() {
  if (S022FreeReelMachine* hold = freeReelMachine.get()) hold->Init(slot.get(), 0, 0);
  if (slotInfo) slotInfo->PayLines = s022::kWays;
  PayTable::SetAllLinePayLines(reelRows, reelCols);
  if (!payTableFault.empty()) return;
  // The ways check runs only if no fault is set yet, so an earlier fault is not overwritten.
  payTableFault = s022::WaysPayFault();
  if (!payTableFault.empty())
    Slot::RefuseToOpen(fmt::format("S022ReelMachine.Init():: {}; the machine stays closed", payTableFault));
}

void S022ReelMachine::DrawBase(plat::RandomSource& results) {
  s022::BaseSpin(results, settings.strips, jsonReelStrips, slotInfo ? slotInfo->TotalBet : 0, *reelSetInfo, base);
  TakeBase();
}

// The window is all zeros and the dividend is set by hand rather than counted from it: a threshold
// of 2 gives 1000 * 3 = 3000.
void S022ReelMachine::ForceWin(int threshold) {
  base.window = IntGrid(reelRows, reelCols, 0);
  s022::WaysDividend(base.window, *reelSetInfo);
  base.holdGame = false;
  base.divided = 1000 * (threshold + 1);
  TakeBase();
}

void S022ReelMachine::ForceFree() {
  s022::ForceHoldGame(*reelSetInfo, base);
  TakeBase();
}

uint64_t S022ReelMachine::WinOf(int divided) const { return s022::WaysWin(slotInfo ? slotInfo->TotalBet : 0, divided); }

// Must follow every change to base, or the record keeps the previous result. The hold game is
// recorded as free games won.
void S022ReelMachine::TakeBase() {
  record.window = base.window;
  record.divided = base.divided;
  record.freeGamesWon = base.holdGame;
}

void S022ReelMachine::ReActivate() { ChangeState(States::ReActive); }

// Rows count from 1 up to and including reelRows; missing reels and cells are left out, so callers
// need no null check.
std::vector<Symbol*> S022ReelMachine::WindowCells() const {
  std::vector<Symbol*> cells;
  for (int r = 1; r <= reelRows; ++r)
    for (const auto& ref : reels)
      if (Reel* reel = ref.get())
        if (Symbol* cell = reel->GetSymbol(r)) cells.push_back(cell);
  return cells;
}

void S022ReelMachine::Intro() {
  introWaits_ = S022::setUpSimulatorSpins > 0;
  if (!introWaits_) {
    VideoReelMachine::Intro();
    return;
  }
  // The window stands empty, as the intro's first picture shows it, until the simulator ends.
  for (Symbol* cell : WindowCells()) cell->gameObject().SetActive(false);
}

// Does nothing unless Intro has held back. It calls the base class's intro directly, as this
// class's own would hide the cells again while the simulator count is positive.
void S022ReelMachine::StartIntro() {
  if (!introWaits_) return;
  introWaits_ = false;
  for (Symbol* cell : WindowCells()) cell->gameObject().SetActive(true);
  VideoReelMachine::Intro();
}

// Results go into scratch objects, not into base, record or reelSetInfo, so the simulated spins do
// not replace a drawn result.
void S022ReelMachine::SimulateSpins(int spins) {
  plat::RandomSource& random = plat::ResultRandom::Source();
  for (int n = 0; n < spins; ++n)
    s022::SimulateSpin(random, settings.strips, jsonReelStrips, scratchWindow_, scratchInfo_);
}

void S022ReelMachine::StepFreeStart() {
  if (!WaitForSeconds(settings.freeGames.startWait)) return;
  // Leaving the step first keeps the start from being queued again on the next pass.
  Enter(Step::None);
  Music("bgm_freegame");
  Later(0, [this] {
    if (S022FreeReelMachine* hold = freeReelMachine.get()) {
      hold->gameObject().SetActive(true);
      hold->StartGame();
    }
    PressSpin();
    gameObject().SetActive(false);
  });
}

void S022ReelMachine::StepReActive() {
  Enter(Step::None);
  // Only auto play goes on by itself, after half a second.
  if (slotInfo && slotInfo->IsAutoPlay) Later(0.5f, [this] { AutoContinuation(); });
}

namespace s022 {

// A waiting pick in the hold game comes first and is answered with its first button; with no such
// button the base machine's path is used. Any other kind of slot gives an empty path.
std::string AnswerPath(const Slot& machine) {
  const auto* slot = dynamic_cast<const S022*>(&machine);
  if (!slot) return {};
  if (const S022FreeReelMachine* hold = slot->freeReelMachine.get(); hold && hold->PickWaiting())
    if (const plat::Button* first = hold->arr_bonus_btn.empty() ? nullptr : hold->arr_bonus_btn.front().get())
      return plat::script::PathOf(first->gameObject());
  const VideoReelMachine* reels = slot->reelMachine.get();
  return reels ? reels->AnswerPath() : std::string();
}

}  // namespace s022
