/*
 * Plays the thirty-line game without reels or screen, for the maths registry. The registered entry
 * creates a ThirtyLineMaths, whose Spin goes through PlayOnce: draw the strips, cut out the landed
 * window, pay by CountLines. Draw and landing are S000ReelMachine's own static functions, so a
 * change there changes both.
 */
#include "S000Maths.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "S000.h"
#include "S000ReelMachine.h"
#include "S000Template.h"

namespace thirty_line {

// A window size without line shapes counts as 0 wins here; the entry's prepare reports that case
// by returning false.
int CountLines(const IntGrid& window) {
  std::vector<WinLine> lines;
  const IntGrid* shapes = PayTable::GetPayLines(window.rows(), window.cols(), S000::kPayLines, false);
  return shapes ? PayTable::CountWinLines(lines, window, *shapes) : 0;
}

SpinOutcome PlayOnce(const ThirtyLineLayout& layout, uint64_t bet, plat::RandomSource& results, IntGrid& window) {
  SpinOutcome outcome;
  outcome.stake = bet * static_cast<uint64_t>(S000::kPayLines);
  IntGrid strips(layout.reelCols, layout.stripLength);
  // One draw per strip cell, reel by reel, as at the reel machine's press. At bet 200 the stake is
  // 6000 and two winning lines pay 400.
  S000ReelMachine::FillUniform(strips, layout.pictures, results);
  window = S000ReelMachine::LandingWindow(strips, layout.reelRows);
  const uint64_t win = bet * static_cast<uint64_t>(CountLines(window));
  if (win > 0) outcome.Credit(SpinLedger::kBase, win);
  return outcome;
}

}  // namespace thirty_line

namespace {

class ThirtyLineMaths : public MachineMaths {
 public:
  explicit ThirtyLineMaths(const ThirtyLineLayout& layout) : layout_(layout) {}
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    return thirty_line::PlayOnce(layout_, BetAt(S000::kBets, betIndex), results, window_);
  }
  uint64_t Stake(int betIndex) const override {
    return BetAt(S000::kBets, betIndex) * static_cast<uint64_t>(S000::kPayLines);
  }

 private:
  ThirtyLineLayout layout_;
  IntGrid window_;
};

}  // namespace

void RegisterThirtyLineMaths(int machine, std::string name, const ThirtyLineLayout& layout) {
  MachineMathsEntry entry;
  entry.machine = machine;
  entry.name = std::move(name);
  entry.betCount = static_cast<int>(S000::kBets.size());
  entry.defaultBet = 0;
  // The shapes' walk plan is made here, before threads read it.
  entry.prepare = [layout] {
    IntGrid window(layout.reelRows, layout.reelCols, 0);
    thirty_line::CountLines(window);
    return PayTable::GetPayLines(layout.reelRows, layout.reelCols, S000::kPayLines, false) != nullptr;
  };
  // The layout is captured by value, so it outlives the caller's argument, and each instance
  // writes to a window of its own.
  entry.create = [layout] { return std::make_unique<ThirtyLineMaths>(layout); };
  MachineMathsRegistry::Register(std::move(entry));
}
