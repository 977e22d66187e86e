/*
 * Runs one reel machine of a stacked slot, either the base machine or one of the free-game
 * machines. Spin clears the previous spin and enters Start, and Update's table steps the states
 * from there. OnResponseSuccess draws serverReelStrips, decides between a feature and line pays,
 * credits the win and leaves its decision as flags in slotInfo, which StepResult later reads to
 * choose what to show. Free machines add their dividends up in the controller, so the machine with
 * the highest index must be evaluated last. Big wins, jackpots and free games are handed on
 * through the controller's ChangeState.
 */
#include "StackedReelMachine.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/SpinInfo.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "engine/paylines/WinLineCycle.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/script.h"
#include "StackedBonusGame.h"
#include "StackedSlot.h"
#include "StackedViews.h"

namespace {

void Play(const char* name) {
  if (SoundManager* s = SoundManager::Instance()) s->Play(name, false);
}
void StopSound(const char* name) {
  if (SoundManager* s = SoundManager::Instance()) s->Stop(name);
}
// Null while no DataManager exists, so callers test the pointer before booking anything.
SpinLedger* Ledger() { return DataManager::HasInstance() ? &DataManager::Instance()->spinLedger : nullptr; }

}  // namespace

// Null when the slot is unset or is not a StackedSlot; callers that can run that early must test
// it.
StackedSlot* StackedReelMachine::Controller() const { return dynamic_cast<StackedSlot*>(slot.get()); }

// ---- set-up ----

void StackedReelMachine::Init(Slot* owner, int index, int paylines) {
  DataManager* data = DataManager::Instance();
  // The machine's own number before the base set-up loads the pay table by it.
  if (data && data->myInfo) data->myInfo->SlotIndex = machineNumber;
  ReelMachine::Init(owner, index, paylines);
  teasers.rules = Teasers();
  // Starts from the pay table's result; the later checks can only clear it, so a single fault is
  // enough to keep it false.
  setUpOk = payTableFault.empty();
  draw.rows = reelRows;
  draw.reels = reelCols;
  // A failed build is logged but leaves setUpOk alone, because the lines can still be evaluated by
  // walking them.
  if (!evaluator.Build(draw))
    plat::Log::Warning(fmt::format("StackedReelMachine.Init():: '{}' has no planned line shapes; lines are walked",
                                   gameObject().name));
  // The separate empty test catches a machine configured with zero columns, where built and
  // expected counts would agree.
  if (static_cast<int>(reels.size()) != reelCols || reels.empty()) {
    Slot::RefuseToOpen(fmt::format(
        "StackedReelMachine.Init():: '{}' built {} of {} reels (template fields 'reelStripsLength', 'reelClone', "
        "'symbolClone'); the machine stays closed",
        gameObject().name, reels.size(), reelCols));
    setUpOk = false;
  }
  // Index 0 takes the first spin record and a free machine takes the record one below its index,
  // so index 1 reads GetSpinInfo(0).
  if (data) spinInfo = index > 0 ? data->GetSpinInfo(index - 1) : data->GetFirstSpinInfo();
  // A free machine's pay lines are drawn when free games start (StackedSlot::OnFreeGamesStart): their
  // dots are thousands of objects the base game would walk every frame for nothing.
  if (index == 0 && basePayLinesAtInit) CreateMainGamePayLines();
  for (const auto& ref : arrReelLineEffect)
    if (StackedReelLineEffect* e = ref.get()) e->SetActive();
  etc_symbol_list = draw.etcSymbols;
  if (!SetFreeReelStripsJson()) setUpOk = false;
  ChangeState(States::Ready);
}

// Only the machine with set index 0 supplies rules; the others return no value.
std::optional<PayTableRules> StackedReelMachine::PayRules() const {
  if (reelSetIndex != 0) return std::nullopt;
  return stacked::PayRules(draw);
}

// Loads the free strips into a local table and moves it into the member once every row has passed,
// so a refused file leaves the earlier strips and index list untouched. The asset name is ignored;
// kFreeSymbolList is the resource read.
bool StackedReelMachine::SetFreeReelStripsJson(const std::string& assetName) {
  (void)assetName;
  const std::string resource = kFreeSymbolList;
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  auto fail = [&](const std::string& why) {
    Slot::RefuseToOpen(fmt::format("StackedReelMachine.SetFreeReelStripsJson():: {}; the machine stays closed", why));
    return false;
  };
  if (!asset) return fail(fmt::format("the table '{}' is missing", resource));
  const auto json = plat::TryParseJson(asset->text, resource);
  if (!json) return fail(fmt::format("'{}' is not JSON", resource));  // the parser logged where
  if (!json->is_array() || json->empty()) return fail(fmt::format("{}: expected a non-empty array of rows", resource));
  const int entries = static_cast<int>(json->size());
  // Indexed by reel first and then by entry, the other way round from serverReelStrips, which is
  // row first.
  IntGrid table(reelCols, entries, 0);
  for (int k = 0; k < entries; ++k) {
    const plat::Json& row = (*json)[static_cast<size_t>(k)];
    if (!row.is_object()) return fail(fmt::format("{} row {} is not an object", resource, k));
    for (int reel = 0; reel < reelCols; ++reel) {
      const std::string key = fmt::format("F{}", reel + 1);
      const auto it = row.find(key);
      // A missing field and a number written with a fraction, such as 3.0, are both refused here.
      if (it == row.end() || !it->is_number_integer())
        return fail(fmt::format("{} row {} has no integer field '{}'", resource, k, key));
      // Read wide: a count beyond int must not wrap round into the range.
      const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(kFreeTableRandom)
                                                    : it->get<int64_t>() >= 0 && it->get<int64_t>() <= kFreeTableRandom;
      // The upper bound itself is allowed: kFreeTableRandom is the code
      // GetJsonReelStripsSymbolIndex answers with a fresh random pick.
      if (!inRange)
        return fail(
            fmt::format("{} row {} field '{}' is {}, outside 0 .. {}", resource, k, key, it->dump(), kFreeTableRandom));
      table(reel, k) = it->get<int>();
    }
  }
  jsonFreeReelStrips = std::move(table);
  // Starts as the identity list 0 to kFreeTableRandom - 1, so codes map to themselves until the
  // first shuffle.
  arrDownSymbolIndex.clear();
  for (int k = 0; k < kFreeTableRandom; ++k) arrDownSymbolIndex.push_back(k);
  return true;
}

// Shuffles the code table in place. Swapping keeps every value present exactly once, so two
// different codes never come to share an entry.
void StackedReelMachine::SetSpinRandomIndex() {
  const int n = static_cast<int>(arrDownSymbolIndex.size());
  for (int i = 0; i < n; ++i)
    std::swap(arrDownSymbolIndex[static_cast<size_t>(i)],
              arrDownSymbolIndex[static_cast<size_t>(plat::Random::Range(0, n))]);
}

// Translates a code from the free strips through the current shuffle. If entry 3 holds 7, each
// cell coded 3 gives 7 until the next shuffle, so equal codes stay equal within a spin while the
// value changes between spins.
int StackedReelMachine::GetJsonReelStripsSymbolIndex(int code) {
  // Has to come before the range test: this code equals the list's length and would otherwise fall
  // out as 0.
  if (code == kFreeTableRandom) return plat::Random::Range(0, kFreeTableRandom);
  if (code < 0 || code >= static_cast<int>(arrDownSymbolIndex.size())) return 0;  // refused at set-up
  return arrDownSymbolIndex[static_cast<size_t>(code)];
}

// Fills reelStrips, the passing symbols, and leaves the result window in serverReelStrips alone.
// Modes 0 and 1 act alike; any other mode changes nothing.
void StackedReelMachine::RandomReelSymbols(int mode) {
  if (mode != 0 && mode != 1) return;
  // The filler never shows the last normal symbol.
  const int normal = Slot::normalSymbolCount;
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k)
      reelStrips(i, k) = Slot::GetServerSymbolIndex(plat::Random::Range(0, normal - 1));
}

void StackedReelMachine::CreateMainGamePayLines() {
  CreateDotPayLinesPool(payLineMargin, payLineDots, nullptr, basePayLineZ);
}

void StackedReelMachine::CreateFreePayLinesPool() {
  CreateDotPayLinesPool(payLineMargin, payLineDots, nullptr, freePayLineZ);
}

// May be called repeatedly: once a pool exists the flag turns later calls away. The flag follows
// the pool rather than the attempt, so a creation that gave no pool can be tried again.
void StackedReelMachine::CreatePayLines() {
  if (isFreeGamesPaylines) return;
  CreateFreePayLinesPool();
  isFreeGamesPaylines = payLinesPool.get() != nullptr;
  if (isFreeGamesPaylines) PlaceFreePayLines();
}

// Hangs the pool under this machine's own child of the controller's pay-line parent. Machine
// indexes count from 1 and children from 0, so machine 3 uses child 2; an index outside the
// children leaves the pool where it was created.
void StackedReelMachine::PlaceFreePayLines() {
  StackedSlot* c = Controller();
  plat::Transform* parent = c ? c->paylines_parent.get() : nullptr;
  PayLinesPool* pool = payLinesPool.get();
  if (pool && parent && FreeGameReelMachineIndex >= 1 && FreeGameReelMachineIndex <= parent->childCount()) {
    plat::Transform& child = *parent->GetChild(FreeGameReelMachineIndex - 1);
    pool->transform().SetParent(&child, false);
  }
}

void StackedReelMachine::PaylineDestroy() {
  // The object is destroyed while the reference still leads to it; the reset and the cleared flag
  // then let CreatePayLines build a new pool.
  if (PayLinesPool* pool = payLinesPool.get()) plat::Destroy(&pool->gameObject());
  payLinesPool.reset();
  isFreeGamesPaylines = false;
}

// ---- spin ----

void StackedReelMachine::OnClickSpinButton() {
  plat::Log::Info(fmt::format("{}SlotMachines.OnClickSpinButton()::...", logName));
  Spin();
}

// Clears what the last spin left and sets the new filler before entering Start. The reels
// themselves begin to turn in StepStart, on an Update after the strips are ready.
void StackedReelMachine::Spin() {
  const bool freeGames = slotInfo && slotInfo->IsRemainFreeGames;
  ResetSpinFlags();
  free_symbol_count = bonus_symbol_count = jackpot_symbol_count = 0;
  teasers.Reset();
  for (const auto& ref : arrReelLineEffect)
    if (StackedReelLineEffect* e = ref.get()) e->HideAll();
  if (freeGames)
    for (const auto& ref : arrGoLineBack)
      if (plat::GameObject* go = ref.get()) go->SetActive(true);
  // The one case left out is a free machine spun while no free games remain; its pool is not
  // touched.
  if (!IsFree() || freeGames)
    if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  InitReelSymbol(true);
  ShuffleStrips(freeGames);
  ChangeState(States::Start);
}

// A free spin reshuffles the code table, leaving the loaded strips as they are; a base spin writes
// new filler into reelStrips.
void StackedReelMachine::ShuffleStrips(bool freeGames) {
  if (freeGames)
    SetSpinRandomIndex();
  else
    RandomReelSymbols(1);
}

void StackedReelMachine::StartSpin() {
  const bool freeGames = slotInfo && slotInfo->IsRemainFreeGames;
  for (size_t i = 0; i < reels.size(); ++i) {
    // In free games only the first and the last reel are started. With lastReelIndex 4, reels 1 to
    // 3 are skipped.
    if (freeGames && i != 0 && static_cast<int>(i) != lastReelIndex) continue;
    if (Reel* reel = reels[i].get()) reel->StartSpin();
  }
}

// Draws the base window with any requested test feature.
void StackedReelMachine::DrawBase(plat::RandomSource& results) {
  StackedSlot* c = Controller();
  stacked::Cheats cheats;
  if (c) {
    cheats = {c->is_free_cheat, c->is_bonus_cheat, c->is_jackpot_cheat};
    // Cleared as soon as they are copied, so a requested feature applies to one draw and not to
    // the spins after it.
    c->is_free_cheat = c->is_bonus_cheat = c->is_jackpot_cheat = false;
  }
  stacked::DrawBaseWindow(results, draw, cheats, serverReelStrips);
}

stacked::Feature StackedReelMachine::TriggerOf(const stacked::SpecialCounts& counts) const {
  return stacked::Trigger(draw, counts, *reelSetInfo);
}

// Grades the win by whole multiples of the total bet. The division drops the remainder, so a win
// of 950 on a total bet of 100 is graded as 9; a zero total bet gives 0 instead of dividing by it.
WinType StackedReelMachine::SpinWinType() const {
  const uint64_t ratio = slotInfo->TotalBet == 0 ? 0 : slotInfo->WinTotalPayout / slotInfo->TotalBet;
  return GetWinType(static_cast<int64_t>(ratio));
}

// OnResponseSuccess ignores the returned value: PayLines works from reelSetInfo->divided, so that
// field is what must be right after this call.
int StackedReelMachine::EvaluateLines() { return stacked::LineDividend(evaluator, serverReelStrips, *reelSetInfo); }

void StackedReelMachine::DrawFree(plat::RandomSource& results) {
  stacked::DrawFreeWindow(results, draw, serverReelStrips);
}

// Settles the whole spin before the reels stop: draw the window, choose a test win, a feature or
// the lines, credit the result, then let the reels stop. Nothing moves on screen to show the win
// here; StepResult does that from the flags.
void StackedReelMachine::OnResponseSuccess() {
  StackedSlot* c = Controller();
  // PayLines and the feature branches below use these pointers without testing them again.
  if (!spinInfo || !slotInfo || !myInfo || !c || !reelSetInfo) {
    plat::Log::Error(fmt::format("StackedReelMachine.OnResponseSuccess():: '{}' is not set up; nothing is drawn",
                                 gameObject().name));
    return;
  }
  SpinLedger* ledger = Ledger();
  plat::RandomSource& results = plat::ResultRandom::Source();
  const bool freeSpin = slotInfo->IsRemainFreeGames;
  spinInfo->symbolList.clear();
  if (freeSpin) {
    DrawFree(results);
  } else {
    DrawBase(results);
  }
  if (!freeSpin) {
    if (!slotInfo->IsAutoPlay)
      if (UIButton* b = uiButton.get()) b->ChangeState(UIButton::State::Spin);
    if (UISingleJackpot* j = uiJackpot.get()) j->Show(slotInfo->GetTotalJackpot(0), false);
  }
  // Cleared on every spin because the feature branches evaluate no lines; without this a feature
  // spin would keep the previous spin's lines and dividend.
  reelSetInfo->winLineList.clear();
  reelSetInfo->divided = 0;
  // A requested test win replaces the drawn window with symbol 0 everywhere and skips the feature
  // check, so it pays as a plain line win.
  if (c->is_win_cheat) {
    c->is_win_cheat = false;
    for (int row = 0; row < serverReelStrips.rows(); ++row)
      for (int reel = 0; reel < serverReelStrips.cols(); ++reel) serverReelStrips(row, reel) = 0;
    PayTable::CheckEtcPayout(reelSetInfo->winLineList, serverReelStrips, 5, 2);
    int threshold = arr_big_win[0];
    if (c->win_cheat == WinType::MegaBigWin) threshold = arr_big_win[1];
    if (c->win_cheat == WinType::SuperBigWin) threshold = arr_big_win[2];
    // Set after the line check so that this figure is the one PayLines pays. One above the
    // threshold, on every line: a threshold of 10 with 50 lines gives 550, which is 11 total bets
    // when the total bet is 50 line bets.
    reelSetInfo->divided = slotInfo->PayLines * (threshold + 1);
    PayLines();
  } else {
    CheckAllSpecialSymbol();
    const stacked::SpecialCounts counts{free_symbol_count, bonus_symbol_count, jackpot_symbol_count};
    // A free spin is always treated as having no feature, so it goes straight to its lines and
    // cannot start another round. On a base spin a feature window takes a branch that pays no
    // lines.
    switch (freeSpin ? stacked::Feature::None : TriggerOf(counts)) {
      case stacked::Feature::FreeGames:
        slotInfo->IsInteractable = false;
        // The round's running total begins here; PayLines adds each winning free machine's pay to
        // it.
        slotInfo->FreeGamesTotalPayout = 0;
        slotInfo->OldFreeGamesCount = 0;
        slotInfo->FreeGamesCount = FreeGamesWon(counts);
        slotInfo->IsWinFreeGames = true;
        if (ledger) ledger->Feature(kFreeGames);
        plat::Log::Info(fmt::format("{}ReelMachines.SetReelSeverData():: Start Free Games...", logName));
        break;
      // Nothing is credited in this branch. The flag sends StepResult to WinBonus, and
      // StepWinBonus opens the bonus game.
      case stacked::Feature::Bonus:
        slotInfo->IsWinBonusGames = true;
        if (ledger) ledger->Feature(kBonus);
        break;
      case stacked::Feature::Jackpot: {
        slotInfo->IsInteractable = false;
        slotInfo->IsWinJackpot = true;
        plat::Log::Info(fmt::format("{}ReelMachines.SetReelSeverData():: Start Jackpot...", logName));
        // Read once, so the amount shown as the spin's win and the amount credited are the same.
        const uint64_t jackpot = slotInfo->GetTotalJackpot(0);
        slotInfo->WinTotalPayout = jackpot;
        if (ledger) ledger->Feature(kJackpot);
        myInfo->CreditWin(kJackpot, jackpot);
        break;
      }
      case stacked::Feature::None:
        EvaluateLines();
        PayLines();
        break;
    }
  }
  // The big reel reads the final window (a test win's included), row by row.
  if (freeSpin)
    for (int row = 0; row < serverReelStrips.rows(); ++row)
      for (int reel = 0; reel < serverReelStrips.cols(); ++reel)
        spinInfo->symbolList.push_back(serverReelStrips(row, reel));
  // Staggers the stops by machine index. With a base of 2.0 and a step of 0.5, machine 1 spins for
  // 2.5 and machine 3 for 3.5, plus the extra on the first free spin.
  if (freeSpin)
    if (Reel* first = GetReel(0))
      first->spinDuration = freeReelBase + freeReelStep * static_cast<float>(FreeGameReelMachineIndex) +
                            (c->fristFreeGame ? c->firstFreeSpinExtra : 0.0f);
  free_symbol_count = bonus_symbol_count = jackpot_symbol_count = 0;
  if (sendResultTracking) SendResultTracking();
  // Set last, after the window, the flags and the credit are complete, so the reels cannot stop on
  // a half-settled result.
  isReadyToStopReels = true;
}

// Turns the dividend into credits. Base spins pay at once. In free games each machine credits its
// own pay, and the last one sets the spin's total: with bet 10 and dividends 20, 0 and 35 from a
// zero sum, the credits are 200, 0 and 350 and the total is 550.
void StackedReelMachine::PayLines() {
  StackedSlot* c = Controller();
  const int divided = reelSetInfo->divided;
  const uint64_t bet = slotInfo->Bet;
  auto bigWinCheck = [&] {
    const WinType type = SpinWinType();
    // Relies on the win types being declared in rising order.
    if (type < WinType::BigWin) return;
    slotInfo->IsGreaterThanWin = true;
    if (SpinLedger* ledger = Ledger()) ledger->BigWin(type, slotInfo->WinTotalPayout);
  };
  if (slotInfo->IsRemainFreeGames) {
    // A negative dividend counts as 0; cast directly to an unsigned type it would become an
    // enormous pay.
    c->free_spin_dividend += static_cast<uint64_t>(divided > 0 ? divided : 0);
    reelSetInfo->WinPayout = bet * static_cast<uint64_t>(divided > 0 ? divided : 0);
    myInfo->CreditWin(kFreeGames, reelSetInfo->WinPayout);
    if (divided <= 0) {
      // An empty list is what sends StepResult to its no-win branch.
      reelSetInfo->winLineList.clear();
    } else {
      slotInfo->FreeGamesTotalPayout += reelSetInfo->WinPayout;
      // Overwritten by each winning machine in turn, so it ends as the last winner, the one that
      // plays the win sound and shows the panel or popup for all.
      c->WinLastReelSetIndex = reelSetIndex;
    }
    // The sum is complete only at the last machine, so the big-win test waits for it and sees the
    // combined win, not one machine's share.
    if (FreeGameReelMachineIndex == static_cast<int>(c->arrReelMachines.size())) {
      slotInfo->WinTotalPayout = c->free_spin_dividend * bet;
      bigWinCheck();
    }
    return;
  }
  slotInfo->WinTotalPayout = bet * static_cast<uint64_t>(divided > 0 ? divided : 0);
  myInfo->CreditWin(SpinLedger::kBase, slotInfo->WinTotalPayout);
  // The base machine's own set index, so StepResult's test for the last winner holds and the win
  // sound plays.
  c->WinLastReelSetIndex = 0;
  bigWinCheck();
}

// Counts from the drawn window into the three members. OnResponseSuccess copies them for the
// trigger and zeroes them again before it ends.
void StackedReelMachine::CheckAllSpecialSymbol() {
  if (!reelSetInfo) return;
  free_symbol_count = bonus_symbol_count = jackpot_symbol_count = 0;
  const stacked::SpecialCounts c = stacked::CountSpecials(serverReelStrips, *reelSetInfo);
  free_symbol_count = c.free;
  bonus_symbol_count = c.bonus;
  jackpot_symbol_count = c.jackpot;
}

bool StackedReelMachine::CheckReelSpecialSymbol(int reelIndex, int symbolIndex) const {
  return PayTable::CheckReelSpecialSymbol(serverReelStrips, symbolIndex, reelIndex);
}

std::vector<teaser::Rule> StackedReelMachine::Teasers() {
  const teaser::Effect once{0, "se_rwe", false};
  teaser::Rule freeGames{{teaser::Count{{stacked::kFreeSymbol}, {0, 1, 2}, {}, 2}}, {}, 2, once};
  teaser::Rule lastReel{
      {teaser::Count{{stacked::kBonusSymbol}, {0, 2, 4}, {}, 2}, teaser::Count{{stacked::kJackpotSymbol}, {}, {}, 4}},
      {},
      -1,
      once};
  // The second rule shares the first one's effect settings except for the clip.
  lastReel.effect.clip = 2;
  return {freeGames, lastReel};
}

// Gives the teaser a copy of the window in which special symbols whose feature flag is off become
// -1, so they cannot raise the tension for a feature that is not on offer. The result window keeps
// its symbols. Without set info the grid is empty.
IntGrid StackedReelMachine::TeaserCells() const {
  IntGrid cells = serverReelStrips;
  if (!reelSetInfo) return {};
  const ReelSetInfo& set = *reelSetInfo;
  for (int row = 0; row < cells.rows(); ++row)
    for (int reel = 0; reel < cells.cols(); ++reel) {
      int& cell = cells(row, reel);
      if ((cell == stacked::kFreeSymbol && !set.HasFreeGameSymbol) ||
          (cell == stacked::kBonusSymbol && !set.HasBonusGameSymbol) ||
          (cell == stacked::kJackpotSymbol && !set.HasJackpotSymbol))
        cell = -1;
    }
  return cells;
}

// Decides whether a reel keeps turning longer for the teaser. A forced stop and free games both
// rule it out before the teaser rules are asked.
bool StackedReelMachine::CheckReelSpinDelay(int reelIndex) {
  if (isForcedStopReels || (slotInfo && slotInfo->IsRemainFreeGames) || !reelSetInfo) return false;
  return teasers.Waits(reelIndex, lastReelIndex, TeaserCells());
}

void StackedReelMachine::OnClickStopButton() {
  plat::Log::Info(fmt::format("{}SlotMachines.OnClickStopButton()::...", logName));
  ReelMachine::OnClickStopButton();
}

void StackedReelMachine::SetForcedStopReels() {
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->SetForcedStopReel(Symbol::States::Base);
  StopSound("se_reelspin");
}

std::string StackedReelMachine::GetBigWinSound(WinType type) const {
  switch (type) {
    case WinType::BigWin:
      return "se_bigwin";
    case WinType::MegaBigWin:
      return "se_superwin";
    case WinType::SuperBigWin:
      return "se_megawin";
    default:
      return {};
  }
}

// ---- symbols and lines ----

namespace {
// Visits every symbol a reel holds, not only the visible rows, and skips empty references.
template <class F>
void EachCell(const std::vector<plat::Ref<Reel>>& reels, F f) {
  for (const auto& ref : reels)
    if (const Reel* reel = ref.get())
      for (const auto& cell : reel->symbolList)
        if (Symbol* s = cell.get()) f(*s);
}
}  // namespace

// Lights the visible cells showing the given symbol, then dims the rest. Cells are looked up by
// reel and row but the window by row and reel, hence the swapped indexes.
void StackedReelMachine::ShowWinSymbol(int symbolNum) {
  for (int i = 0; i < static_cast<int>(reels.size()); ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r);
          cell && serverReelStrips.Contains(r, i) && serverReelStrips(r, i) == symbolNum)
        cell->ChangeState(Symbol::States::Win);
  // Must follow the lighting pass, since IsWinSymbol is how the lit cells are told apart.
  EachCell(reels, [](Symbol& s) {
    if (!s.IsWinSymbol()) s.ChangeState(Symbol::States::Off);
  });
}

// Shows all winning lines first and dims once afterwards. Dimming inside the loop would switch off
// symbols that a later line still has to light.
void StackedReelMachine::ShowAllWinLineAndSymbol() {
  if (!reelSetInfo) return;
  for (const WinLine& line : reelSetInfo->winLineList) {
    if (PayLinesPool* pool = payLinesPool.get()) pool->Show(line.Line);
    ReelMachine::ShowWinSymbol(line, Symbol::States::Win);
  }
  EachCell(reels, [](Symbol& s) {
    if (!s.IsWinSymbol()) s.ChangeState(Symbol::States::Off);
  });
}

// Hides just the lines named in winLineList, so it has to run before OnResponseSuccess clears that
// list for the next spin.
void StackedReelMachine::ResetWinLinesAndSymbols() {
  if (PayLinesPool* pool = payLinesPool.get(); pool && reelSetInfo)
    for (const WinLine& line : reelSetInfo->winLineList) pool->Hide(line.Line);
  EachCell(reels, [](Symbol& s) { s.ChangeState(Symbol::States::Base); });
}

void StackedReelMachine::ResetSpin() {
  for (const auto& ref : arrReelLineEffect)
    if (StackedReelLineEffect* e = ref.get()) e->HideAll();
  ResetWinLinesAndSymbols();
}

void StackedReelMachine::ResetFreeStart() { ResetSpin(); }

// Also switches the line backs off; Spin turns them on again at the next free spin.
void StackedReelMachine::ResetFreeSpin() {
  for (const auto& ref : arrGoLineBack)
    if (plat::GameObject* go = ref.get()) go->SetActive(false);
  ResetWinLinesAndSymbols();
}

void StackedReelMachine::WinFreeGameHideSymbol() {
  EachCell(reels, [](Symbol& s) { s.ChangeState(Symbol::States::Etc); });
}

// Runs when the big-win popup finishes. The machine is marked done here and not when the popup
// opens, so the free spin is not over while the popup is up.
void StackedReelMachine::FreeGameBigWin() {
  if (reelSetInfo) reelSetInfo->IsDoneSpin = true;
  ChangeState(States::Waiting);
}

bool StackedReelMachine::IsDoneSpin() const { return reelSetInfo && reelSetInfo->IsDoneSpin; }
bool StackedReelMachine::IsWin() const { return reelSetInfo && reelSetInfo->divided > 0; }

// Finishes a level-up and returns play to where it was: the spin button in manual play, the
// controller's AutoPlay state otherwise. StepLevelUP has already put this machine in Ready.
void StackedReelMachine::LevelUp() {
  StackedSlot* c = Controller();
  if (!slotInfo) return;
  // The overlay's collect pays, books, clears and saves the stored bonuses.
  if (UIButton* b = uiButton.get()) b->CheckLevelUp(nullptr, "");
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits("");
  slotInfo->IsReadyPlay = true;
  UIButton* b = uiButton.get();
  if (!slotInfo->IsAutoPlay) {
    if (b) b->ChangeState(UIButton::State::EnableSpin);
    return;
  }
  ChangeState(States::Ready);
  if (b) b->ChangeState(UIButton::State::EnableAuto);
  if (c) c->ChangeState(StackedSlot::States::AutoPlay);
}

// The number tells StepReadyPopup where play came from: 0 after a spin without lines or a bonus, 1
// when there were no lines to cycle, 2 after the last line and 3 after the full win display.
void StackedReelMachine::SetReadyPopup(int tt) {
  type_ready = tt;
  ChangeState(States::ReadyPopup);
}

void StackedReelMachine::StartBonus() {
  if (StackedBonusGame* bonus = bonusGame.get()) {
    bonus->gameObject().SetActive(true);
    bonus->ShowBonusIntro();
  }
}

std::string StackedReelMachine::AnswerPath() const {
  const StackedBonusGame* bonus = bonusGame.get();
  return bonus ? bonus->PickPath() : std::string();
}

// ---- result display ----

void StackedReelMachine::StepResult() {
  StackedSlot* c = Controller();
  UIButton* buttons = uiButton.get();
  const bool freeGames = slotInfo->IsRemainFreeGames;
  // The branches below test free games, bonus, jackpot and lines in that order, and the first that
  // holds decides the state.
  const bool feature = slotInfo->IsWinFreeGames || slotInfo->IsWinBonusGames || slotInfo->IsWinJackpot;
  if (feature || slotInfo->IsGreaterThanWin) {
    if (buttons) buttons->ChangeState(UIButton::State::FreeBonusStop, slotInfo->IsAutoPlay);
  } else if (!slotInfo->IsAutoPlay && !freeGames) {
    if (buttons) buttons->ChangeState(UIButton::State::Stop);
    slotInfo->IsInteractable = true;
  }
  slotInfo->IsStartSpin = true;
  GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr;
  // True for the machine PayLines recorded as the last winner, so that several winning free
  // machines give one sound and one panel update.
  const bool last = c && c->WinLastReelSetIndex == reelSetIndex;
  auto sound = [](const std::string& name) {
    if (!name.empty()) Play(name.c_str());
  };
  if (slotInfo->IsWinFreeGames) {
    slotInfo->IsFreeGamesPlayBgm = true;
    sound(freeStopSound);
    ShowWinSymbol(stacked::kFreeSymbol);
    ChangeState(States::WinFree);
  } else if (slotInfo->IsWinBonusGames) {
    // Cleared at once, whereas the free-games and jackpot flags stay up until StepWinFree and
    // StepWinJackpotEnd.
    slotInfo->IsWinBonusGames = false;
    sound(bonusStopSound);
    ShowWinSymbol(stacked::kBonusSymbol);
    ChangeState(States::WinBonus);
  } else if (slotInfo->IsWinJackpot) {
    sound(jackpotStopSound);
    ShowWinSymbol(stacked::kJackpotSymbol);
    ChangeState(States::WinJackpot);
  } else if (!reelSetInfo->winLineList.empty()) {
    if (last) sound(winSound);
    tempBet = slotInfo->Bet;
    if (freeGames) {
      // Names the base class's version on purpose: this class's own one would also dim every
      // symbol outside the lines.
      ReelMachine::ShowAllWinLineAndSymbol();
      if (last)
        if (StackedUIInformation* panel = uiInformation.get())
          panel->FreeWin(slotInfo->FreeGamesTotalPayout, "se_credit");
      if (!slotInfo->IsGreaterThanWin && gui && normalWinBanner) gui->ShowNormalWinPopup(slotInfo->WinTotalPayout, 30);
      ChangeState(States::FreeResult);
    } else {
      ShowAllWinLineAndSymbol();
      if (slotInfo->IsGreaterThanWin) {
        // The line cycle starts again from the first line whenever lines are shown later.
        reelSetInfo->WinLineCount = 0;
        OnBaseWinShown(true);
        ChangeState(States::Ready);
        // The controller presents the big win while this machine rests in Ready.
        if (c) c->ChangeState(StackedSlot::States::BigWin);
      } else {
        OnBaseWinShown(false);
        if (StackedUIInformation* panel = uiInformation.get()) panel->SpinWin(slotInfo->WinTotalPayout, true, 1.0f, "");
        if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits("se_credit");
        ResetTimer();
        if (gui && normalWinBanner) gui->ShowNormalWinPopup(slotInfo->WinTotalPayout, 30);
        ChangeState(States::Win);
      }
    }
  } else if (!freeGames) {
    // A level-up bonus paid while the reels spun shows now they have stopped.
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits("se_credit");
    // A held level-up goes before the next spin; otherwise the ready step decides about autoplay.
    if (c && c->LevelUpHeld())
      ChangeState(States::LevelUP);
    else
      SetReadyPopup(0);
  } else {
    // This machine has no line of its own, so it is dimmed when the controller reports a win.
    if (c && c->IsWin()) ChangeAllSymbolState(Symbol::States::Off);
    reelSetInfo->IsDoneSpin = true;
    ChangeState(States::Waiting);
  }
}

// Chooses the next state from type_ready and the autoplay setting, then asks for that state to be
// run in the same frame.
statesteps::Frame StackedReelMachine::StepReadyPopup() {
  StackedSlot* c = Controller();
  const bool autoPlay = slotInfo->IsAutoPlay;
  switch (type_ready) {
    case 0:
      ChangeState(States::Ready);
      if (autoPlay && c) c->ChangeState(StackedSlot::States::AutoPlay);
      break;
    case 1:
      ChangeState(autoPlay ? States::AutoPlay : States::Ready);
      break;
    case 2:
      if (autoPlay) {
        ChangeState(States::AutoPlay);
      } else {
        // In manual play the full display comes back after the last line. Win leads to WinLine and
        // WinLine back here, so the winning lines repeat until another state is set, for instance
        // by a new spin.
        reelSetInfo->WinLineCount = 0;
        ShowAllWinLineAndSymbol();
        ChangeState(States::Win);
      }
      break;
    case 3:
      if (autoPlay) {
        ChangeState(States::Ready);
        if (c) c->ChangeState(StackedSlot::States::AutoPlay);
      } else {
        ChangeState(States::WinLine);
      }
      break;
    default:
      ChangeState(States::Ready);
      break;
  }
  return statesteps::Frame::GoOn;
}

void StackedReelMachine::Update() {
  // The steps read both records without testing them.
  if (!slotInfo || !reelSetInfo) return;
  // clang-format off
  static constexpr statesteps::Row<StackedReelMachine, States> kSteps[] = {
      {States::Ready, nullptr},
      {States::AutoPlay, nullptr},
      {States::Start, &StackedReelMachine::StepStart},
      {States::Spin, nullptr},
      {States::End, &StackedReelMachine::StepEnd},
      {States::Waiting, nullptr},
      {States::Result, &StackedReelMachine::StepShowResult},
      {States::WinJackpot, &StackedReelMachine::StepWinJackpot},
      {States::WinJackpotEnd, &StackedReelMachine::StepWinJackpotEnd},
      {States::WinBonus, &StackedReelMachine::StepWinBonus},
      {States::WinBonusEnd, &StackedReelMachine::StepWinBonusEnd},
      {States::WinFree, &StackedReelMachine::StepWinFree},
      {States::WinFreeEnd, &StackedReelMachine::StepWinFreeEnd},
      {States::FreeResult, &StackedReelMachine::StepFreeResult},
      {States::Win, &StackedReelMachine::StepWin},
      {States::WinLine, &StackedReelMachine::StepWinLines},
      {States::WinLineEnd, &StackedReelMachine::StepWinLines},
      {States::LevelUP, &StackedReelMachine::StepLevelUP},
      {States::ReadyPopup, &StackedReelMachine::StepReadyPopup},
  };
  // clang-format on
  // A ready step goes on at once with the state it chose.
  statesteps::RunFrame(*this, kSteps, 2);
}

// Spin has no step of its own in the table, so the reels are started once and not again each
// frame.
statesteps::Frame StackedReelMachine::StepStart() {
  StartSpin();
  ChangeState(States::Spin);
  return statesteps::Frame::Done;
}

// A base machine goes on to its result. A free machine reports that its reels have stopped and
// rests in Waiting, which has no step, until its state is set to Result.
statesteps::Frame StackedReelMachine::StepEnd() {
  if (slotInfo->IsRemainFreeGames) {
    isStopAllReels = true;
    ChangeState(States::Waiting);
  } else {
    ChangeState(States::Result);
  }
  return statesteps::Frame::Done;
}

statesteps::Frame StackedReelMachine::StepShowResult() {
  StepResult();
  return statesteps::Frame::Done;
}

statesteps::Frame StackedReelMachine::StepWinJackpot() {
  if (WaitForSeconds(1)) {
    ChangeState(States::WinJackpotEnd);
    ChangeWinSymbol(Symbol::States::Win);
  }
  return statesteps::Frame::Done;
}

statesteps::Frame StackedReelMachine::StepWinJackpotEnd() {
  if (WaitForSeconds(1)) {
    // Dropped before the hand-over; left up, it would send the next StepResult into the jackpot
    // branch again.
    slotInfo->IsWinJackpot = false;
    for (const auto& ref : arrReelLineEffect)
      if (StackedReelLineEffect* e = ref.get()) e->HideAll();
    ChangeState(States::Ready);
    if (StackedSlot* c = Controller()) c->ChangeState(StackedSlot::States::Jackpot);
  }
  return statesteps::Frame::Done;
}

// Lets the winning symbols show for two seconds, then opens the bonus game. The machine idles in
// Ready while the picks are made.
statesteps::Frame StackedReelMachine::StepWinBonus() {
  if (WaitForSeconds(2)) {
    StartBonus();
    ChangeState(States::Ready);
  }
  return statesteps::Frame::Done;
}

// Closes the bonus after a second: win shown, bonus panel dismissed, buttons restored, and then
// either the held level-up or the ready step.
statesteps::Frame StackedReelMachine::StepWinBonusEnd() {
  if (!WaitForSeconds(1)) return statesteps::Frame::Done;
  if (StackedUIInformation* panel = uiInformation.get()) panel->SetWin(Slot::SpinWon());
  // The bonus's panel kept its total up to here.
  if (StackedBonusGame* bonus = bonusGame.get()) bonus->Dismiss();
  if (UIButton* b = uiButton.get())
    b->ChangeState(slotInfo->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  // The controls come back with the spin button (the back key included).
  slotInfo->IsInteractable = true;
  if (StackedSlot* c = Controller(); c && c->LevelUpHeld()) {
    ChangeState(States::LevelUP);
    return statesteps::Frame::Done;
  }
  SetReadyPopup(0);
  return statesteps::Frame::GoOn;
}

statesteps::Frame StackedReelMachine::StepWinFree() {
  if (WaitForSeconds(1)) {
    // Cleared here so that the next result, a free spin's, is not taken for a new trigger.
    slotInfo->IsWinFreeGames = false;
    ChangeState(States::WinFreeEnd);
    ChangeWinSymbol(Symbol::States::Win);
  }
  return statesteps::Frame::Done;
}

statesteps::Frame StackedReelMachine::StepWinFreeEnd() {
  if (WaitForSeconds(winFreeEndSeconds)) {
    ChangeState(States::Ready);
    if (StackedSlot* c = Controller()) c->ChangeState(StackedSlot::States::FreeGames);
  }
  return statesteps::Frame::Done;
}

// One machine shows the big win for all of them: the last winner. The others mark themselves done
// and wait.
statesteps::Frame StackedReelMachine::StepFreeResult() {
  if (!WaitForSeconds(1)) return statesteps::Frame::Done;
  if (StackedSlot* c = Controller(); slotInfo->IsGreaterThanWin && c && c->WinLastReelSetIndex == reelSetIndex) {
    const uint64_t ratio = slotInfo->TotalBet == 0 ? 0 : slotInfo->WinTotalPayout / slotInfo->TotalBet;
    const WinType type = GetWinType(static_cast<int64_t>(ratio));
    SoundManager* s = SoundManager::Instance();
    if (freeBigWinMusic && s) s->StopBGM();
    // Copied so that the callback resumes the music by the same choice that stopped it, even if
    // the setting changes while the popup is open.
    const bool music = freeBigWinMusic;
    if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
      gui->ShowWinPopup(
          type, slotInfo->WinTotalPayout, music ? GetBigWinSound(type) : std::string(),
          [this, music] {
            if (SoundManager* sm = SoundManager::Instance(); sm && music) sm->ResumeBGM();
            FreeGameBigWin();
          },
          true);
    // Rests without being done; the popup's callback calls FreeGameBigWin, which completes the
    // spin.
    ChangeState(States::Ready);
  } else {
    reelSetInfo->IsDoneSpin = true;
    ChangeState(States::Waiting);
  }
  return statesteps::Frame::Done;
}

// After two seconds the full display gives way to a held level-up, or else to the next spin in
// autoplay or the line-by-line cycle in manual play.
statesteps::Frame StackedReelMachine::StepWin() {
  if (!WaitForSeconds(2)) return statesteps::Frame::Done;
  if (StackedSlot* c = Controller(); c && c->LevelUpHeld()) {
    ChangeState(States::LevelUP);
    return statesteps::Frame::Done;
  }
  reelSetInfo->WinLineCount = 0;
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  SetReadyPopup(3);
  return statesteps::Frame::GoOn;
}

// Serves both WinLine and WinLineEnd, with WinLineCount as the position in the list. Code 1 leaves
// the cycle for good; code 2 can bring back the full display.
statesteps::Frame StackedReelMachine::StepWinLines() {
  // Without lines the ready step runs in this frame; after the last line in the next.
  const winlines::Step step = winlines::StepWinLines<States>(
      *this, reelSetInfo->WinLineCount, static_cast<int>(reelSetInfo->winLineList.size()), {1, false},
      [this] { SetReadyPopup(1); }, [this] { SetReadyPopup(2); });
  return step == winlines::Step::Empty ? statesteps::Frame::GoOn : statesteps::Frame::Done;
}

statesteps::Frame StackedReelMachine::StepLevelUP() {
  ChangeState(States::Ready);
  // The overlay covers the reels; no line is left drawn over it.
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
    gui->ShowLevelUpPopup([this] { LevelUp(); });
  else
    LevelUp();
  return statesteps::Frame::Done;
}

namespace {
// Visits the cells a reel stops on rather than its whole strip, skipping positions outside the
// symbol list.
template <class F>
void EachResultCell(const Reel& reel, F f) {
  for (int position : reel.stopSymbolIndexes)
    if (position >= 0 && static_cast<size_t>(position) < reel.symbolList.size())
      if (Symbol* s = reel.symbolList[static_cast<size_t>(position)].get()) f(*s);
}
}  // namespace

// On a single reel, holds the result cells that match the symbol and dims the others. An index
// outside the reels or an empty reel is ignored.
void StackedReelMachine::ReelChangeSymbol(int reelIndex, int symbolIndex) {
  if (reelIndex < 0 || static_cast<size_t>(reelIndex) >= reels.size() || !reels[static_cast<size_t>(reelIndex)]) return;
  EachResultCell(*reels[static_cast<size_t>(reelIndex)], [symbolIndex](Symbol& s) {
    s.ChangeState(s.Equals(symbolIndex) ? Symbol::States::Hold : Symbol::States::Off);
  });
}

// The index is an exclusive end: 2 changes reels 0 and 1, and 0 or less changes none.
void StackedReelMachine::ReelsChangeSymbol(int reelIndex, Symbol::States states) {
  for (size_t i = 0; i < reels.size() && static_cast<int>(i) < reelIndex; ++i)
    if (const Reel* reel = reels[i].get()) EachResultCell(*reel, [states](Symbol& s) { s.ChangeState(states); });
}

void StackedReelMachine::ShowReelBackground(int reelIndex) {
  // Only reels 1 and 5 have a back, stored at 0 and 1. Any other index becomes the array's size,
  // which the next test turns away.
  const size_t k = reelIndex == 1 ? 0 : reelIndex == 5 ? 1 : arrGoLineBack.size();
  if (k >= arrGoLineBack.size()) return;
  if (plat::GameObject* back = arrGoLineBack[k].get(); back && back->activeSelf()) back->SetActive(false);
}
