#include "StackedMaths.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/PayTable.h"
#include "plat/log.h"
#include "StackedReelMachine.h"

namespace stacked {

SpinOutcome StackedMaths::Spin(plat::RandomSource& results, int betIndex) {
  const MathsSettings& s = settings_;
  SpinOutcome outcome;
  const size_t k = betIndex < 0 || static_cast<size_t>(betIndex) >= s.bets.size() ? 0 : static_cast<size_t>(betIndex);
  const uint64_t bet = s.bets.empty() ? 0 : s.bets[k];
  outcome.stake = bet * static_cast<uint64_t>(s.lines);
  // The press feeds the pool before the draw, so a jackpot pays this spin's feed too.
  jackpots_.Bet = bet;
  jackpots_.TotalBet = outcome.stake;
  FeedJackpot(s.jackpot, jackpots_);
  DrawBaseWindow(results, s.draw, forced_, window_);
  forced_ = Cheats{};
  const SpecialCounts counts = CountSpecials(window_, info_);
  switch (Trigger(s.draw, counts, info_)) {
    case Feature::FreeGames:
      outcome.Feature(StackedReelMachine::kFreeGames);
      for (int spin = 0; spin < s.freeGames; ++spin)
        for (int m = 0; m < s.freeMachines; ++m) {
          DrawFreeWindow(results, s.draw, window_);
          CountSpecials(window_, info_);
          const int divided = LineDividend(evaluator_, window_, info_);
          if (divided > 0) outcome.Credit(StackedReelMachine::kFreeGames, bet * static_cast<uint64_t>(divided));
        }
      break;
    case Feature::Bonus: {
      outcome.Feature(StackedReelMachine::kBonus);
      uint64_t total = 0;
      for (int stage = 1; stage <= kPickStages; ++stage) {
        StageValues values = *StageTable(s.stages, stage);
        Shuffle(results, values);
        const int value = values[static_cast<size_t>(Answer(results, kPickButtons))];
        total = AddPick(total, stage, value, bet);
        if (!NextStageFollows(stage, value)) break;
      }
      if (total > 0) outcome.Credit(StackedReelMachine::kBonus, total);
      break;
    }
    case Feature::Jackpot: {
      outcome.Feature(StackedReelMachine::kJackpot);
      const uint64_t jackpot = jackpots_.GetTotalJackpot(0);
      if (jackpot > 0) outcome.Credit(StackedReelMachine::kJackpot, jackpot);
      // The jackpot popup's collect restarts the pool.
      jackpots_.UpdateBaseJackpot(0);
      break;
    }
    case Feature::None: {
      const int divided = LineDividend(evaluator_, window_, info_);
      if (divided > 0) outcome.Credit(SpinLedger::kBase, bet * static_cast<uint64_t>(divided));
      break;
    }
  }
  return outcome;
}

void StackedMaths::Enter(plat::RandomSource& results) { EnterJackpot(results, settings_.jackpot, jackpots_); }

std::string StackedMaths::SavedState() const { return JackpotState(jackpots_); }

bool StackedMaths::RestoreState(std::string_view text) { return RestoreJackpotState(text, jackpots_); }

bool StackedMaths::Force(std::string_view forced) {
  forced_ = Cheats{.free = forced == "free", .bonus = forced == "bonus", .jackpot = forced == "jackpot"};
  return forced.empty() || forced_.free || forced_.bonus || forced_.jackpot;
}

void RegisterStackedMaths(const MathsSettings& settings, std::function<std::string(Slot&)> answer) {
  MachineMathsEntry entry;
  entry.machine = settings.machine;
  entry.name = settings.name;
  entry.betCount = static_cast<int>(settings.bets.size());
  entry.defaultBet = 0;
  const MathsSettings* kept = &settings;
  entry.prepare = [kept] {
    const std::string fault = PayTable::LoadCheckedPayTable(
        kept->payTable, kept->draw.rows, kept->draw.reels, kept->lines,
        PayRules(kept->draw, kept->bets.empty() ? 0 : *std::max_element(kept->bets.begin(), kept->bets.end())));
    if (!fault.empty()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kept->name, fault));
      return false;
    }
    if (PayTable::payLines == nullptr) return false;
    LineEvaluator evaluator;
    return evaluator.Build(kept->draw);
  };
  entry.create = [kept] { return std::make_unique<StackedMaths>(*kept); };
  entry.answer = std::move(answer);
  // The presented machine's jackpot lists at the press, before the press feeds the pool.
  entry.carried = [](Slot&) {
    const DataManager* data = DataManager::Instance();
    return data && data->slotInfo ? JackpotState(*data->slotInfo) : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace stacked
