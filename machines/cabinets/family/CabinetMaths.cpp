/*
 * Plays a cabinet's spins for the maths report, with no scene or reels. The registered entry
 * builds a CabinetMaths, whose Force stores a parsed test outcome in forced_ for the next Spin to
 * use up. Spin then calls the machine's spin function; the default, PlaySpin, goes through
 * PlayReels, which draws from the table, applies the forced outcome, and only then books the
 * payout and the row's name.
 */
#include "CabinetMaths.h"

#include <charconv>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "CabinetSlot.h"
#include "engine/machine/MachineMaths.h"

namespace cabinet {
namespace {

// The win tiers' thresholds of the reel machine (its arr_big_win), which a forced tier pays past.
constexpr std::array<int, 3> kBigWinThresholds{8, 14, 20};

class CabinetMaths : public MachineMaths {
 public:
  CabinetMaths(OutcomeTable table, std::vector<uint64_t> bets, MachineSpin spin)
      : table_(std::move(table)), bets_(std::move(bets)), spin_(spin) {}
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    // Takes the forced outcome and clears it in one step, so it acts on a single spin and the next
    // one is an ordinary draw.
    const Forced forced = std::exchange(forced_, Forced{});
    return spin_(table_, Stake(betIndex), results, forced);
  }
  // One line: the total bet is the bet.
  uint64_t Stake(int betIndex) const override { return BetAt(bets_, betIndex); }
  bool Force(std::string_view text) override { return Forced::Parse(text, table_, forced_); }

 private:
  OutcomeTable table_;
  std::vector<uint64_t> bets_;
  MachineSpin spin_;
  Forced forced_;
};

}  // namespace

// Resets `forced` first, so a rejected text also removes whatever an earlier call had set. "win:3"
// gives tier 3; "win:" fails because it holds no number, and "win:3x" because the parse stops
// before the end of the text.
bool Forced::Parse(std::string_view text, const OutcomeTable& table, Forced& forced) {
  forced = Forced{};
  if (text.empty()) return true;
  if (text == "free") {
    forced.freeGames = table.hasFreeGames;
    return forced.freeGames;
  }
  if (text == "bonus") {
    forced.bonus = table.HasBonus();
    return forced.bonus;
  }
  constexpr std::string_view kWin = "win:";
  if (!text.starts_with(kWin)) return false;
  int tier = 0;
  const std::string_view number = text.substr(kWin.size());
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), tier);
  if (error != std::errc() || end != number.data() + number.size()) return false;
  forced.win = true;
  forced.tier = static_cast<WinType>(tier);
  return true;
}

int BonusSymbol(const OutcomeTable& table) {
  for (const OutcomeRow& row : table.rows)
    if (row.bonus) return row.symbol;
  return kBlank;
}

void ApplyForced(const OutcomeTable& table, Outcome& outcome, const Forced& forced,
                 const std::array<int, 3>& bigWinThresholds, plat::RandomSource& source) {
  if (forced.win)
    ApplyWinCheat(table, outcome, forced.tier, bigWinThresholds, source);
  else if (forced.bonus && table.HasBonus())
    ApplyBonusCheat(outcome, BonusSymbol(table));
}

std::string RowName(const OutcomeTable& table, int category) {
  if (category <= 0 || category > static_cast<int>(table.rows.size())) return "loss";
  // Categories count from 1 and rows from 0: category 3 reads rows[2].
  return fmt::format("row {} x{}", category, table.rows[static_cast<size_t>(category - 1)].multiplier);
}

SpinOutcome PlayReels(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results, const Forced& forced,
                      Outcome& drawn) {
  SpinOutcome outcome;
  outcome.stake = bet;  // one line: the total bet is the bet
  drawn = Draw(table, results);
  // Comes after the full draw, so a forced win takes its fill's draws from `results` on top of
  // those the replaced draw already used.
  ApplyForced(table, drawn, forced, kBigWinThresholds, results);
  outcome.Credit(SpinLedger::kBase, bet * static_cast<uint64_t>(drawn.multiplier));
  outcome.Feature(RowName(table, drawn.category));
  return outcome;
}

SpinOutcome PlaySpin(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results, const Forced& forced) {
  Outcome drawn;
  return PlayReels(table, bet, results, forced, drawn);
}

void RegisterCabinetMaths(int machine, std::string name, std::vector<uint64_t> bets, OutcomeTable (*table)(),
                          MachineSpin spin) {
  MachineMathsEntry entry;
  entry.machine = machine;
  entry.name = std::move(name);
  entry.betCount = static_cast<int>(bets.size());
  entry.defaultBet = 0;
  // The bets are captured by value, and `table` is a function called on each create, so every
  // instance owns a freshly made table.
  entry.create = [bets, table, spin] { return std::make_unique<CabinetMaths>(table(), bets, spin); };
  entry.answer = [](Slot& slot) -> std::string {
    const CabinetSlot* cabinet = dynamic_cast<const CabinetSlot*>(&slot);
    return cabinet ? cabinet->AnswerPath() : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace cabinet
