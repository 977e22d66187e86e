/*
 * Draws, evaluates and pays the test machine's spins from a stream of random numbers. DrawSpin
 * turns 15 draws into a window through a weight table and lets PayTable work out the pay, so
 * LoadPayTable has to run first. Maths wraps that draw for the maths entry and adds the stake and
 * the streak prize. The planted faults and the streak are shared by the whole process, so a test's
 * setting lasts until it is reset.
 */
#include "TestMachineMaths.h"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "TestMachine.h"
#include "core/SlotTypes.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace test_machine {
namespace {

constexpr int kWild = static_cast<int>(SymbolType::Wild);

// Cell weights: symbols 0..4, then the wild.
constexpr std::array<int, 6> kSymbols{0, 1, 2, 3, 4, kWild};
constexpr std::array<int, 6> kWeights{30, 26, 20, 14, 8, 4};
constexpr int kWeightTotal = [] {
  int total = 0;
  for (int w : kWeights) total += w;
  return total;
}();
// A draw in [0, kWeightTotal) read as its symbol.
constexpr auto kSymbolOfDraw = [] {
  // The weights add up to 102: draws 0 to 29 give symbol 0, 30 to 55 symbol 1, and 98 to 101 the
  // wild.
  std::array<int, kWeightTotal> table{};
  size_t k = 0;
  for (size_t s = 0; s < kSymbols.size(); ++s)
    for (int n = 0; n < kWeights[s]; ++n) table[k++] = kSymbols[s];
  return table;
}();

// Pays in bets per line for runs of 3, 4 and 5 of symbols 0..4 (the wild stands in for any).
constexpr int kPays[5][3] = {{4, 8, 30}, {5, 12, 50}, {8, 25, 100}, {12, 50, 200}, {25, 100, 500}};

// The first entry reads {"SI":0,"WL":3,"WP":4}; the size test drops the comma while text holds
// just the opening bracket.
std::string PayTableText() {
  std::string text = "[";
  for (int s = 0; s < 5; ++s)
    for (int run = 3; run <= 5; ++run)
      text += fmt::format(R"({}{{"SI":{},"WL":{},"WP":{}}})", text.size() > 1 ? "," : "", s, run, kPays[s][run - 3]);
  return text + "]";
}

class Maths : public MachineMaths {
 public:
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    const uint64_t lineBet = BetAt(kBets, betIndex);
    DrawSpin(results, lineBet, spin_);
    SpinOutcome outcome;
    outcome.stake = Stake(betIndex);
    outcome.Credit(SpinLedger::kBase, spin_.win);
    // The count is read before it grows, so a new Maths starts at spin 0: with every = 3 the prize
    // falls on spins 0, 3 and 6.
    if (const uint64_t prize = StreakPrize(spinsSinceEntry_++, lineBet); prize > 0) {
      outcome.Feature(kStreak);
      outcome.Credit(kStreak, prize);
    }
    return outcome;
  }

  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex) * kLines; }

 private:
  SpinRecord spin_;
  int64_t spinsSinceEntry_ = 0;
};

}  // namespace

Faults& PlantedFaults() {
  static Faults faults;
  return faults;
}

Streak& PlantedStreak() {
  static Streak streak;
  return streak;
}

uint64_t StreakPrize(int64_t spinsSinceEntry, uint64_t lineBet) {
  const int every = PlantedStreak().every;
  // Testing every first keeps the remainder from dividing by zero.
  return every > 0 && spinsSinceEntry % every == 0 ? lineBet * kLines : 0;
}

void DrawSpin(plat::RandomSource& results, uint64_t lineBet, SpinRecord& spin) {
  // The loop order is part of the result: swapping rows and reels would give another window for
  // the same stream.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kReels; ++c)
      spin.window(r, c) = kSymbolOfDraw[static_cast<size_t>(results.RangeInt(0, kWeightTotal))];
  const int pay = PayTable::CheckPayout(spin.evaluation, spin.window);
  spin.win = static_cast<uint64_t>(pay) * lineBet;
}

bool LoadPayTable() {
  plat::ResourceStore* store = plat::ResourceStore::Current();
  if (!store) {
    plat::Log::Error(fmt::format("TestMachine.LoadPayTable():: no engine runs to hold {}", kPayTableResource));
    return false;
  }
  if (PayTable::currentSlotIndex != kNumber) store->AddText(kPayTableResource, PayTableText());
  PayTable::SetPayTable(kNumber, kRows, kReels, kLines);
  return PayTable::payLines == &PayTable::payLines9;
}

MachineMathsEntry MathsEntry() {
  MachineMathsEntry entry;
  entry.machine = kNumber;
  entry.name = "Test machine";
  entry.betCount = static_cast<int>(kBets.size());
  entry.defaultBet = 0;
  entry.prepare = &LoadPayTable;
  entry.create = [] { return std::make_unique<Maths>(); };
  return entry;
}

}  // namespace test_machine
