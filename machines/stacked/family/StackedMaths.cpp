/*
 * Plays spins of a stacked-reel machine with the shared draw functions and no reels on show, and
 * registers that play with the maths registry. A spin feeds the jackpot pool, draws the base
 * window, then pays a forced tier, the triggered feature or the lines into its outcome. The
 * jackpot lists and the free machines' strips live on from spin to spin, while the window and its
 * marks are overwritten by each draw. Both lasting parts can be written out as text and read back,
 * and the registered entry writes the same format from the presented machine, so the two must
 * change together.
 */
#include "StackedMaths.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/paytable/PayTable.h"
#include "plat/log.h"
#include "StackedReelMachine.h"
#include "StackedSlot.h"

namespace stacked {

SpinOutcome StackedMaths::Spin(plat::RandomSource& results, int betIndex) {
  const MathsSettings& s = settings_;
  SpinOutcome outcome;
  const uint64_t bet = BetAt(s.bets, betIndex);
  outcome.stake = Stake(betIndex);
  // The press feeds the pool before the draw, so a jackpot pays this spin's feed too.
  jackpots_.Bet = bet;
  // FeedJackpot takes its share of TotalBet, so this spin's stake has to be in place first: at a
  // feed of 0.1, a stake of 200 adds 20 to the pool.
  jackpots_.TotalBet = outcome.stake;
  FeedJackpot(s.jackpot, jackpots_);
  DrawBaseWindow(results, s.draw, forced_, window_);
  forced_ = Cheats{};
  // A forced tier replaces whatever the window would have paid, features included. It is taken
  // only after the draw, so the spin still feeds the pool and uses the random numbers of a base
  // window. The exchange clears it, so it lasts one spin, like the cheats above.
  if (const std::optional<WinType> tier = std::exchange(forcedWin_, std::nullopt)) {
    outcome.Credit(SpinLedger::kBase, ForcedWinPay(*tier, bet, s.lines));
    return outcome;
  }
  const SpecialCounts counts = CountSpecials(window_, info_);
  switch (Trigger(s.draw, counts, info_)) {
    case Feature::FreeGames:
      outcome.Feature(StackedReelMachine::kFreeGames);
      for (int spin = 0; spin < s.freeGames; ++spin) {
        // The free machines shuffle their strips at the press, then draw their windows in turn.
        for (IntGrid& strips : freeStrips_) ShuffleStrips(results, strips);
        for (int m = 0; m < s.freeMachines; ++m) {
          if (freeStrips_.empty())
            DrawFreeWindow(results, s.draw, window_);
          else
            DrawStripFreeWindow(results, freeStrips_[static_cast<size_t>(m)], window_);
          // Called for the marks it sets in info_ for this window. The counts are dropped and
          // Trigger is not asked, so free games never win further features.
          CountSpecials(window_, info_);
          const int divided = LineDividend(evaluator_, window_, info_);
          if (divided > 0) outcome.Credit(StackedReelMachine::kFreeGames, bet * static_cast<uint64_t>(divided));
        }
      }
      break;
    case Feature::Bonus: {
      outcome.Feature(StackedReelMachine::kBonus);
      uint64_t total = 0;
      // Carries the total from stage to stage until a value of 0 or the last stage. At a bet of
      // 10, picks of 5, 3 and 0 make 50, then 80, and the third ends the bonus at 80.
      for (int stage = 1; stage <= kPickStages; ++stage) {
        StageValues values{};
        DealStage(results, s.stages, stage, s.outcome, values);
        // Asked at each stage played, even when a rule has already settled the value, so the
        // sequence of answers doesn't depend on the rule.
        const int pick = Answer(results, kPickButtons);
        // A decided stage gives its outcome (element 0) whichever button is tapped.
        const int value = values[s.outcome ? 0 : static_cast<size_t>(pick)];
        total = AddPick(total, stage, value, s.bonusPerTotalBet ? outcome.stake : bet);
        if (!NextStageFollows(stage, value)) break;
      }
      if (total > 0) outcome.Credit(StackedReelMachine::kBonus, total);
      break;
    }
    case Feature::Jackpot: {
      outcome.Feature(StackedReelMachine::kJackpot);
      // The amount has to be read before UpdateBaseJackpot below, which restarts the pool it
      // includes.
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

uint64_t StackedMaths::Stake(int betIndex) const {
  return BetAt(settings_.bets, betIndex) * static_cast<uint64_t>(settings_.lines);
}

// Draws afresh whatever the settings' life says; choosing by life is left to EnterMachineJackpot.
void StackedMaths::Enter(plat::RandomSource& results) { EnterJackpot(results, settings_.jackpot, jackpots_); }

namespace {
// The carried text: the jackpot lists, then "|" and each free machine's strips.
std::string Carried(const std::string& jackpots, const std::vector<const IntGrid*>& strips) {
  std::string out = jackpots;
  // The bar comes before each grid, so two machines give "jackpots|first|second". A null grid
  // still writes its bar, which keeps the later ones in position.
  for (const IntGrid* s : strips) {
    out += '|';
    if (s) out += StripsState(*s);
  }
  return out;
}
}  // namespace

// A forced outcome still waiting for its spin is not in the text, and RestoreState leaves it as it
// is.
std::string StackedMaths::SavedState() const {
  std::vector<const IntGrid*> strips;
  for (const IntGrid& s : freeStrips_) strips.push_back(&s);
  return Carried(JackpotState(jackpots_), strips);
}

bool StackedMaths::RestoreState(std::string_view text) {
  // Read whole into copies first: a refused text leaves the state as it was.
  const size_t bar = text.find('|');
  SlotInfo jackpots = jackpots_;
  if (!RestoreJackpotState(text.substr(0, bar), jackpots)) return false;
  std::vector<IntGrid> strips = freeStrips_;
  std::string_view rest = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
  // A machine without strips writes no bar, so a bar here means the text belongs to another setup.
  if (strips.empty() && bar != std::string_view::npos) return false;
  for (size_t m = 0; m < strips.size(); ++m) {
    const size_t next = rest.find('|');
    if (!RestoreStripsState(rest.substr(0, next), strips[m])) return false;
    // The text must run out exactly at the last grid: with two grids, a bar has to follow the
    // first and none may follow the second.
    if ((next == std::string_view::npos) != (m + 1 == strips.size())) return false;
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  jackpots_ = jackpots;
  freeStrips_ = std::move(strips);
  return true;
}

bool ParseForcedWin(std::string_view forced, WinType& tier) {
  constexpr std::string_view kWin = "win:";
  if (!forced.starts_with(kWin)) return false;
  int value = 0;
  const std::string_view number = forced.substr(kWin.size());
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must fill the rest of the text, so "win:" and "win:1x" are both refused, and tier
  // is written only on success.
  if (error != std::errc() || end != number.data() + number.size() || value < static_cast<int>(WinType::None) ||
      value > static_cast<int>(WinType::Jackpot))
    return false;
  tier = static_cast<WinType>(value);
  return true;
}

// Pays one stake more than the tier's threshold times the stake: a bet of 10 on 20 lines with a
// threshold of 15 gives 200 x 16 = 3200. Tiers other than the two named here use the first
// threshold.
uint64_t ForcedWinPay(WinType tier, uint64_t bet, int lines) {
  const std::array<int, 3>& thresholds = ReelMachine::kBigWinThresholds;
  const int threshold = tier == WinType::SuperBigWin  ? thresholds[2]
                        : tier == WinType::MegaBigWin ? thresholds[1]
                                                      : thresholds[0];
  return bet * static_cast<uint64_t>(lines) * static_cast<uint64_t>(threshold + 1);
}

// Each call replaces what was forced before, even when it returns false for an unknown word. Empty
// text therefore just clears, and counts as accepted.
bool StackedMaths::Force(std::string_view forced) {
  forced_ = Cheats{.free = forced == "free", .bonus = forced == "bonus", .jackpot = forced == "jackpot"};
  forcedWin_.reset();
  if (WinType tier{}; ParseForcedWin(forced, tier)) forcedWin_ = tier;
  return forced.empty() || forced_.free || forced_.bonus || forced_.jackpot || forcedWin_.has_value();
}

void RegisterStackedMaths(const MathsSettings& settings, std::function<std::string(Slot&)> answer) {
  MachineMathsEntry entry;
  entry.machine = settings.machine;
  entry.name = settings.name;
  entry.betCount = static_cast<int>(settings.bets.size());
  entry.defaultBet = 0;
  // The callbacks hold this pointer and not a copy, so the settings must outlive the registered
  // entry.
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
    if (kept->prepareMore && !kept->prepareMore()) return false;
    // A trial build whose plan is thrown away: it makes prepare fail when the loaded line shapes
    // don't fit the settings.
    LineEvaluator evaluator;
    return evaluator.Build(kept->draw);
  };
  entry.create = [kept] {
    // A state made without the report's prepare (a spin settled at start) reads its tables here.
    if (kept->freeStrips && kept->freeStrips->empty() && kept->prepareMore) kept->prepareMore();
    return std::make_unique<StackedMaths>(*kept);
  };
  entry.answer = std::move(answer);
  // The presented machine's jackpot lists at the press, before the press feeds the pool.
  entry.carried = [kept](Slot& machine) {
    const DataManager* data = DataManager::Instance();
    const std::string jackpots = data && data->slotInfo ? JackpotState(*data->slotInfo) : std::string();
    if (!kept->freeStrips) return jackpots;
    std::vector<const IntGrid*> strips;
    const auto* slot = dynamic_cast<const StackedSlot*>(&machine);
    for (int m = 0; m < kept->freeMachines; ++m) {
      const StackedReelMachine* free = slot ? slot->FreeMachine(m) : nullptr;
      strips.push_back(free ? &free->GetJsonFreeReelStrips() : nullptr);
    }
    return Carried(jackpots, strips);
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace stacked
