#include "CabinetMaths.h"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "CabinetSlot.h"
#include "engine/MachineMaths.h"

namespace cabinet {
namespace {

class CabinetMaths : public MachineMaths {
 public:
  CabinetMaths(OutcomeTable table, std::vector<uint64_t> bets) : table_(std::move(table)), bets_(std::move(bets)) {}
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    return PlaySpin(table_, bets_[static_cast<size_t>(betIndex)], results);
  }

 private:
  OutcomeTable table_;
  std::vector<uint64_t> bets_;
};

}  // namespace

std::string RowName(const OutcomeTable& table, int category) {
  if (category <= 0 || category > static_cast<int>(table.rows.size())) return "loss";
  return fmt::format("row {} x{}", category, table.rows[static_cast<size_t>(category - 1)].multiplier);
}

SpinOutcome PlaySpin(const OutcomeTable& table, uint64_t bet, plat::RandomSource& results) {
  SpinOutcome outcome;
  outcome.stake = bet;  // one line: the total bet is the bet
  const Outcome drawn = Draw(table, results);
  outcome.Credit(SpinLedger::kBase, bet * static_cast<uint64_t>(drawn.multiplier));
  outcome.Feature(RowName(table, drawn.category));
  return outcome;
}

void RegisterCabinetMaths(int machine, std::string name, std::vector<uint64_t> bets, OutcomeTable (*table)()) {
  MachineMathsEntry entry;
  entry.machine = machine;
  entry.name = std::move(name);
  entry.betCount = static_cast<int>(bets.size());
  entry.defaultBet = 0;
  entry.create = [bets, table] { return std::make_unique<CabinetMaths>(table(), bets); };
  entry.answer = [](Slot& slot) -> std::string {
    const CabinetSlot* cabinet = dynamic_cast<const CabinetSlot*>(&slot);
    return cabinet ? cabinet->AnswerPath() : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace cabinet
