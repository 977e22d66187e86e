/*
 * Draws a three-reel result by choosing the pay first and painting a grid to suit it. MakeTable
 * turns row weights into running thresholds, Draw takes one number, CategoryOf finds its row, and
 * the table's fill function paints the symbols. The multiplier and bonus flag come from the row
 * and are not read back from the grid, so each fill has to show what its row pays. The cheat
 * functions overwrite a finished Outcome, and the teaser helpers build the rule for the last reel.
 * All randomness comes from the caller's source, so the order of draws is part of the result.
 */
#include "CabinetDraw.h"

#include <algorithm>
#include <utility>

namespace cabinet {
namespace {

int Random10(plat::RandomSource& source) { return source.RangeInt(0, 10); }

// Order positions 0 and 1 of the mixed line: the wild one time in five, else symbol 1 or 2.
int MixedSymbol(plat::RandomSource& source) { return Random10(source) < 2 ? kWild : source.RangeInt(1, 3); }

// A losing reel: as a non-matching reel, but its line symbol comes from 1 to c - 3, and the reel
// at the last order position shows the highest normal symbol instead.
void LosingReel(const OutcomeTable& t, IntGrid& grid, int reel, bool last, plat::RandomSource& source) {
  if (Random10(source) > 4) {
    grid(0, reel) = source.RangeInt(0, t.symbolCount - 1);
    grid(2, reel) = source.RangeInt(0, t.symbolCount - 1);
  } else {
    // Drawn even when the last reel discards it, so the number of draws stays the same. With
    // symbolCount 8 the other reels show 1 to 5 on the line and the last one 6, so three equal
    // symbols cannot line up.
    const int drawn = source.RangeInt(1, t.symbolCount - 2);
    grid(kLineRow, reel) = last ? t.symbolCount - 2 : drawn;
  }
}

}  // namespace

// A draw of 5 to 9 fills the outer rows and leaves the line blank; 0 to 4 puts a symbol on the
// line only. The line symbol starts at 1, so this reel never adds a 0 to the anchors being
// counted.
void NonMatchingReel(const OutcomeTable& t, IntGrid& grid, int reel, int draw, plat::RandomSource& source) {
  if (draw > 4) {
    grid(0, reel) = source.RangeInt(0, t.symbolCount - 1);
    grid(2, reel) = source.RangeInt(0, t.symbolCount - 1);
  } else {
    grid(kLineRow, reel) = source.RangeInt(1, t.symbolCount - 1);
  }
}

bool OutcomeTable::HasBonus() const {
  return std::any_of(rows.begin(), rows.end(), [](const OutcomeRow& row) { return row.bonus; });
}

OutcomeTable MakeTable(int range, std::vector<OutcomeRow> rows, int symbolCount, std::vector<int> teaser, FillFn fill) {
  OutcomeTable t;
  t.range = range;
  t.rows = std::move(rows);
  t.symbolCount = symbolCount;
  t.teaser = std::move(teaser);
  t.fill = fill ? fill : &FillGrid;
  int sum = 0;
  // Weights 5, 10 and 20 give thresholds 5, 15 and 35; with range 100, draws 35 to 99 lose.
  for (const OutcomeRow& row : t.rows) t.thresholds.push_back(sum += row.weight);
  return t;
}

// Returns the row's index plus one, keeping 0 for a loss. With thresholds 5, 15 and 35, a draw of
// 4 gives 1 and a draw of 5 gives 2. A row of weight 0 repeats the threshold before it and is
// never chosen.
int CategoryOf(const OutcomeTable& table, int r) {
  for (size_t k = 0; k < table.thresholds.size(); ++k)
    if (r < table.thresholds[k]) return static_cast<int>(k) + 1;
  return 0;
}

// Each position swaps with one drawn from the whole array, using exactly count draws. For count 3,
// draws 2, 2, 0 turn 0 1 2 into 2 1 0, then 2 0 1, then 1 0 2.
std::vector<int> SetRandomIndex(int count, plat::RandomSource& source) {
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = 0; i < count; ++i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(source.RangeInt(0, count))]);
  return order;
}

void FillGrid(const OutcomeTable& table, const OutcomeRow* row, Outcome& outcome, plat::RandomSource& source) {
  IntGrid& grid = outcome.grid;
  grid = IntGrid(kRows, kReels, kBlank);
  outcome.marked = {};
  // A null row becomes Lose here, which is why the cases below may dereference row.
  const Fill fill = row ? row->fill : Fill::Lose;
  switch (fill) {
    case Fill::WildLine:
      for (int reel = 0; reel < kReels; ++reel) grid(kLineRow, reel) = kWild;
      outcome.marked = {true, true, true};
      break;
    case Fill::ThreeOf:
      for (int reel = 0; reel < kReels; ++reel) grid(kLineRow, reel) = Random10(source) < 2 ? kWild : row->symbol;
      outcome.marked = {true, true, true};
      break;
    case Fill::Mixed: {
      const std::vector<int> order = SetRandomIndex(kReels, source);
      grid(kLineRow, order[0]) = MixedSymbol(source);
      grid(kLineRow, order[1]) = MixedSymbol(source);
      grid(kLineRow, order[2]) = 3;
      outcome.marked = {true, true, true};
      break;
    }
    case Fill::Anchors: {
      const std::vector<int> order = SetRandomIndex(kReels, source);
      for (int k = 0; k < kReels; ++k) {
        const int reel = order[static_cast<size_t>(k)];
        // For this fill row->symbol is the number of anchors, not a symbol: 2 puts a 0 on the line
        // of the first two reels in the shuffled order.
        if (k < row->symbol) {
          grid(kLineRow, reel) = 0;
          outcome.marked[static_cast<size_t>(reel)] = true;
        } else {
          NonMatchingReel(table, grid, reel, Random10(source), source);
        }
      }
      break;
    }
    case Fill::Lose: {
      const std::vector<int> order = SetRandomIndex(kReels, source);
      for (int k = 0; k < kReels; ++k) LosingReel(table, grid, order[static_cast<size_t>(k)], k == kReels - 1, source);
      break;
    }
  }
}

Outcome Draw(const OutcomeTable& table, plat::RandomSource& source) {
  Outcome outcome;
  outcome.r = source.RangeInt(0, table.range);
  outcome.category = CategoryOf(table, outcome.r);
  const OutcomeRow* row = outcome.category > 0 ? &table.rows[static_cast<size_t>(outcome.category - 1)] : nullptr;
  (table.fill ? table.fill : &FillGrid)(table, row, outcome, source);
  // Set after the fill, so a multiplier written by a fill function does not survive.
  outcome.multiplier = row ? row->multiplier : table.lossMultiplier;
  outcome.bonus = row && row->bonus;
  return outcome;
}

// Thresholds must be exceeded, not just met: with 10, 25 and 50, a multiplier of 10 is a plain Win
// and 11 a BigWin. The cast relies on the tiers following BigWin consecutively.
WinType TierOf(int multiplier, const std::array<int, 3>& bigWinThresholds) {
  int above = 0;
  for (int threshold : bigWinThresholds) above += multiplier > threshold ? 1 : 0;
  return above == 0 ? WinType::Win : static_cast<WinType>(static_cast<int>(WinType::BigWin) + above - 1);
}

void ApplyWinCheat(const OutcomeTable& table, Outcome& outcome, WinType tier,
                   const std::array<int, 3>& bigWinThresholds, plat::RandomSource& source) {
  const WinType wanted = std::clamp(tier, WinType::BigWin, WinType::SuperBigWin);
  // The rows that reach the tier, lowest pay first, then the others, highest pay first (table
  // order among equal pays).
  std::vector<size_t> rows;
  for (size_t k = 0; k < table.rows.size(); ++k)
    if (!table.rows[k].bonus && table.rows[k].multiplier > 0) rows.push_back(k);
  auto reaches = [&](size_t k) { return TierOf(table.rows[k].multiplier, bigWinThresholds) >= wanted; };
  // With thresholds 10, 25 and 50 and the middle tier wanted, pays 5, 20, 30 and 60 are tried as
  // 30, 60, 20, 5.
  std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    if (reaches(a) != reaches(b)) return reaches(a);
    const int pa = table.rows[a].multiplier;
    const int pb = table.rows[b].multiplier;
    return reaches(a) ? pa < pb : pa > pb;
  });
  const FillFn fill = table.fill ? table.fill : &FillGrid;
  for (size_t k : rows) {
    const OutcomeRow& row = table.rows[k];
    // Each try paints a copy, so if no row is accepted the caller's outcome stays as it was.
    Outcome shown = outcome;
    shown.freeGames = 0;
    fill(table, &row, shown, source);
    if (shown.freeGames > 0) continue;  // a row whose window starts free games
    shown.category = static_cast<int>(k) + 1;
    shown.multiplier = row.multiplier;
    shown.bonus = false;
    outcome = shown;
    return;
  }
}

bool ProducesTier(const OutcomeTable& table, WinType tier, const std::array<int, 3>& bigWinThresholds) {
  if (tier < WinType::BigWin || tier > WinType::SuperBigWin) return false;
  // The win test as a press draws it; a fixed stream only feeds the fill of the row it lands.
  plat::Mt19937Source source(0);
  Outcome landed;
  ApplyWinCheat(table, landed, tier, bigWinThresholds, source);
  // The cheat may fall back to another tier, so the landed one must match exactly.
  return landed.multiplier > 0 && TierOf(landed.multiplier, bigWinThresholds) == tier;
}

void ApplyBonusCheat(Outcome& outcome, int symbol) {
  outcome.grid = IntGrid(kRows, kReels, kBlank);
  for (int reel = 0; reel < kReels; ++reel) outcome.grid(kLineRow, reel) = symbol;
  outcome.marked = {true, true, true};
  outcome.multiplier = 0;
  outcome.bonus = true;
}

// Only picks rows and paints no grids; losing draws are left out, so the counts may sum to less
// than draws.
std::vector<int> CountRows(const OutcomeTable& table, int draws, plat::RandomSource& source) {
  std::vector<int> counts(table.rows.size(), 0);
  for (int i = 0; i < draws; ++i)
    if (const int category = CategoryOf(table, source.RangeInt(0, table.range)); category > 0)
      ++counts[static_cast<size_t>(category - 1)];
  return counts;
}

teaser::Count LineCount(std::vector<int> symbols, int threshold) {
  return teaser::Count{std::move(symbols), {0, 1}, {kLineRow}, threshold};
}

teaser::Rule TeaserRule(std::vector<teaser::Count> any) {
  return teaser::Rule{std::move(any), {}, -1, teaser::Effect{kReels - 1, kTeaserSound, true}};
}

// The last reel stays blank because the rule counts only the line symbols of the first two reels.
bool TeaserPair(const OutcomeTable& table, int first, int second) {
  IntGrid line(kRows, kReels, kBlank);
  line(kLineRow, 0) = first;
  line(kLineRow, 1) = second;
  return teaser::Table::SetOff(TeaserRule({LineCount(table.teaser)}), 1, kReels - 1, line);
}

}  // namespace cabinet
