#include "S002.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "engine/DoubleUpJoin.h"
#include "engine/DoubleUpJoinTemplates.h"
#include "engine/PayTable.h"
#include "engine/UICoinDirection.h"
#include "engine/UINumber.h"
#include "engine/Slot.h"
#include "plat/log.h"

namespace s002 {

stacked::Feature Trigger(const stacked::SpecialCounts& counts, const ReelSetInfo& info) {
  const int specials = counts.free + counts.jackpot;
  if (info.HasFreeGameSymbol && specials >= 3) return stacked::Feature::FreeGames;
  if (info.HasJackpotSymbol && specials >= 5) return stacked::Feature::Jackpot;
  return stacked::Feature::None;
}

}  // namespace s002

// ---- controller ----

S002::S002() {
  normalSymbols = 8;
  specialSymbols = {PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol};
  // No bet table of its own: the slot record's stays.
  bets.clear();
  openingSeconds = s002::kOpeningSeconds;
  loopingSounds = {"se_credit", "se_reelspin", "se_rainbow", "se_rotation"};
}

void S002::Init() {
  StackedSlot::Init();
  // The window is laid once the machine's reels have their first strips.
  if (StackedReelMachine* base = reelMachine.get()) base->SetInitSymbol();
}

void S002::OnOpeningEnd() {
  if (StackedReelMachine* base = reelMachine.get()) base->CreateMainGamePayLines();
}

void S002::OpenOffer(uint64_t win, int flag) {
  // The follow-up is bound to the machine: the card game may outlive it.
  plat::Action follow = plat::Bind(this, &S002::OnOfferDone);
  GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr;
  auto* offer = gui ? dynamic_cast<DoubleUpJoin*>(gui->CreatePopup(kDoubleUpJoinPopup)) : nullptr;
  if (!offer) {
    plat::Log::Error("S002.OpenOffer():: the popup 'DoubleUp_Join' cannot be opened; the game goes on");
    follow();
    return;
  }
  offer->Init(PopupParams{std::vector<std::any>{win, follow, flag}});
}

void S002::OnBasePress() {
  const SlotInfo* info = slotInfo();
  if (!coin_move_trans.get())
    if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
      if (plat::GameObject* direction = gui->panel_Direction.get())
        if (plat::Transform* coin = direction->transform().Find("coin_move")) coin_move_trans = coin;
  plat::Transform* path = coin_move_trans.get();
  if (!info || !path) return;
  // Within the flight's range, so that a high bet index flies the most coins without a warning.
  UICoinDirection::Insert(path, std::clamp(info->BetIndex + 1, 1, UICoinDirection::MAXIMUM_COIN));
}

void S002::OnOfferDone() {
  // The offer (or the card game after it) leaves the chips final: the credits show them as they
  // are, with no count-up of a win that is already in them.
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateDisplayCredits();
  OnWinPopupButton();
}

void S002::PresentFreeGamesEnd() {
  ChangeState(States::None);
  const SlotInfo* info = slotInfo();
  OpenOffer(info ? info->FreeGamesTotalPayout : 0, 1);
}

void S002::ShowBigWin() {
  SlotInfo* info = slotInfo();
  if (StackedReelMachine* base = reelMachine.get()) base->ResetSpin();
  OpenOffer(info ? info->WinTotalPayout : 0, 0);
}

// ---- reel machine ----

S002ReelMachine::S002ReelMachine() {
  machineNumber = s002::kPayTable;
  logName = "S002";
  freeGames = s002::kMaxFreeGames;
  basePayLinesAtInit = false;
  // Runs of three or more pay; no symbol pays a shorter run.
  draw.etcSymbols.clear();
}

void S002ReelMachine::Init(Slot* owner, int index, int payLines) {
  StackedReelMachine::Init(owner, index, payLines);
  if (index != 0) return;
  Generator(plat::ResultRandom::Source())->Set(reelRows, reelCols, payLines, 1, 3);
}

void S002ReelMachine::SetInitSymbol() {
  // Per reel, the visible cells 1 to 3 top to bottom (before the first stop the reel has no
  // landed rows; cell 0 waits above the window).
  for (int r = 0; r < reelCols && r < 5; ++r) {
    Reel* reel = GetReel(r);
    if (!reel) continue;
    for (int row = 0; row < 3; ++row) {
      const size_t k = static_cast<size_t>(row + 1);
      if (Symbol* cell = k < reel->symbolList.size() ? reel->symbolList[k].get() : nullptr)
        cell->SetSymbol(s002::kOpening[static_cast<size_t>(r)][static_cast<size_t>(row)], cell->stopIndex);
    }
  }
}

ProbabilityManager* S002ReelMachine::Generator(plat::RandomSource& results) const {
  ProbabilityManager* generator = ProbabilityManager::Instance();
  if (generator) generator->source = &results;
  return generator;
}

void S002ReelMachine::TakeWindow() {
  const auto& list = spinInfo->symbolList;
  const int cols = serverReelStrips.cols();
  for (size_t i = 0; i < list.size() && cols > 0; ++i) {
    const int row = static_cast<int>(i) / cols;
    if (row < serverReelStrips.rows()) serverReelStrips(row, static_cast<int>(i) % cols) = list[i];
  }
}

void S002ReelMachine::DrawBase(plat::RandomSource& results) {
  if (ProbabilityManager* generator = Generator(results)) generator->NormalGameStrip(*spinInfo);
  TakeWindow();
  spinInfo->symbolList.clear();
  // The bonus press's request: the free symbol across the middle row.
  if (StackedSlot* c = Controller(); c && c->bouns) {
    c->bouns = false;
    for (int reel = 0; reel < serverReelStrips.cols(); ++reel) serverReelStrips(1, reel) = stacked::kFreeSymbol;
  }
}

void S002ReelMachine::DrawFree(plat::RandomSource& results) {
  ProbabilityManager* generator = Generator(results);
  if (!generator) return;
  // The first free machine plans the spin for all three.
  if (FreeGameReelMachineIndex == 1) generator->FreeGameWinCheck();
  generator->FreeGameStrip(*spinInfo, FreeGameReelMachineIndex - 1);
  TakeWindow();
  // The family lists the final window again for the big reel.
  spinInfo->symbolList.clear();
}

stacked::Feature S002ReelMachine::TriggerOf(const stacked::SpecialCounts& counts) const {
  return s002::Trigger(counts, *reelSetInfo);
}

int S002ReelMachine::FreeGamesWon(const stacked::SpecialCounts& counts) const {
  return s002::FreeGames(counts.free + counts.jackpot);
}

int S002ReelMachine::EvaluateLines() {
  const int divided = PayTable::CheckPayout(*reelSetInfo, serverReelStrips);
  reelSetInfo->divided = divided;
  return divided;
}

WinType S002ReelMachine::SpinWinType() const {
  // Base spins only, by the line dividend; no win type is told apart.
  const auto* c = dynamic_cast<const S002*>(Controller());
  if (!c || slotInfo->IsRemainFreeGames || (myInfo && myInfo->Welcome())) return WinType::None;
  return reelSetInfo->divided >= c->BigWinDivided ? WinType::BigWin : WinType::None;
}

// ---- maths entry ----

S002Maths::S002Maths() {
  slot_.betList = DataManager::kTestBets;
  player_.SetWelcome(false);
}

ProbabilityGenerator& S002Maths::Prototype() {
  static ProbabilityGenerator generator;
  return generator;
}

SpinOutcome S002Maths::Spin(plat::RandomSource& results, int betIndex) {
  SpinOutcome outcome;
  const std::vector<uint64_t>& bets = slot_.betList;
  const size_t k = betIndex < 0 || static_cast<size_t>(betIndex) >= bets.size() ? 0 : static_cast<size_t>(betIndex);
  const uint64_t bet = bets.empty() ? 0 : bets[k];
  slot_.Bet = bet;
  slot_.TotalBet = bet * static_cast<uint64_t>(s002::kLines);
  outcome.stake = slot_.TotalBet;
  if (!set_) {
    // A fresh state starts a new cycle, as the base machine's set-up does.
    generator_ = Prototype();
    generator_.Attach(&results, &player_, &slot_);
    generator_.Set(window_.rows(), window_.cols(), s002::kLines, 1, 3);
    set_ = true;
  }
  generator_.source = &results;
  spin_.symbolList.clear();
  generator_.NormalGameStrip(spin_);
  auto take = [this] {
    const int cols = window_.cols();
    for (size_t i = 0; i < spin_.symbolList.size(); ++i)
      if (static_cast<int>(i) / cols < window_.rows())
        window_(static_cast<int>(i) / cols, static_cast<int>(i) % cols) = spin_.symbolList[i];
  };
  take();
  const stacked::SpecialCounts counts = stacked::CountSpecials(window_, info_);
  switch (s002::Trigger(counts, info_)) {
    case stacked::Feature::FreeGames: {
      outcome.Feature(StackedReelMachine::kFreeGames);
      slot_.FreeGamesTotalPayout = 0;
      slot_.FreeGamesCount = s002::FreeGames(counts.free + counts.jackpot);
      while (slot_.FreeGamesCount > 0) {
        generator_.FreeGameWinCheck();
        for (int m = 0; m < 3; ++m) {
          generator_.FreeGameStrip(spin_, m);
          take();
          const int divided = PayTable::CheckPayout(info_, window_);
          if (divided > 0) {
            const uint64_t win = bet * static_cast<uint64_t>(divided);
            slot_.FreeGamesTotalPayout += win;
            outcome.Credit(StackedReelMachine::kFreeGames, win);
          }
        }
        slot_.FreeGamesCount -= 1;
      }
      break;
    }
    case stacked::Feature::Jackpot:
      // The generator lays no jackpot symbol; only a scripted window reaches the jackpot.
      outcome.Feature(StackedReelMachine::kJackpot);
      break;
    case stacked::Feature::None: {
      const int divided = PayTable::CheckPayout(info_, window_);
      if (divided > 0) outcome.Credit(SpinLedger::kBase, bet * static_cast<uint64_t>(divided));
      break;
    }
    default:
      break;
  }
  return outcome;
}
