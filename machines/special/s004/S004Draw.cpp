/*
 * Draws the outcome of a spin and loads the pay table that the draw depends on. Draw handles the
 * three rows one by one: unplayed rows get random symbols, and a played row either loses or gets a
 * second roll that picks the jackpot, a bonus, a fixed row or a pay-table row built by PayRow.
 * Wins collect in one DrawResult, whose sum is multiplied at the end during bonus games. The table
 * must have passed ParsePayInfo first, because Draw indexes it without checks and PayRow relies on
 * its symbols and counts.
 */
#include "S004Draw.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/paytable/PayTable.h"
#include "plat/json.h"
#include "plat/resources.h"

namespace s004 {

namespace {

// Inclusive ranges, as the rules give them.
int Between(plat::RandomSource& results, int low, int high) { return results.RangeInt(low, high + 1); }

// A cell of the other group: symbols 1 to 3 and 4 upwards never form a run together.
int OtherGroup(plat::RandomSource& results, int symbol) {
  // A 2 is answered by 4 to 8, and a 9 by 1 to 3. Symbol 0 never comes out, as it would pay by
  // itself.
  return symbol <= 3 ? Between(results, 4, 8) : Between(results, 1, 3);
}

using Row = std::array<int, kReels>;

// The outcomes that pay a pay-table row: category rolls up to `last` show row `firstRow`, or one
// of the `rows` rows from there drawn evenly.
struct PayBand {
  // The range is inclusive and starts one above the previous entry's last. Draw takes the first
  // entry that reaches the roll, so kPayBands must stay in ascending order and end at 9,999, the
  // highest roll.
  int last;
  RowOutcome outcome;
  int firstRow;
  // A band with firstRow 6 and 7 rows covers table rows 6 to 12. Bands must stay within the first
  // kDrawnRows rows, the ones ParsePayInfo checks as drawable.
  int rows;
};
// The half of the rolls 150 to 349 that shows no pattern.
constexpr PayBand kPatternBand{349, RowOutcome::PayRow19, 19, 2};
// clang-format off
constexpr PayBand kPayBands[] = {
    {649, RowOutcome::PayRow15, 15, 4},
    {1'049, RowOutcome::PayRow14, 14, 1},
    {1'499, RowOutcome::PayRow13, 13, 1},
    {1'999, RowOutcome::PayRow6, 6, 7},
    {2'999, RowOutcome::PayRow2, 2, 4},
    {5'499, RowOutcome::PayRow1, 1, 1},
    {9'999, RowOutcome::PayRow0, 0, 1},
};
// clang-format on

void AddWin(DrawResult& r, int line, int sameCount, int dividend, int startIndex) {
  // A row adds at most one entry. The jackpot and the bonus row add none, so winLineCount may be 0
  // although the spin won.
  r.winLines[static_cast<size_t>(r.winLineCount++)] = WinLine(line, sameCount, dividend, startIndex);
  r.sum += dividend;
}

// A row drawn to lose: reels 0 and 1, like 2 and 3, hold one symbol from 1 to 3 and one from 4 up.
void LosingRow(Window& w, int row, plat::RandomSource& results) {
  // Any three neighbouring reels include the pair 0 and 1 or the pair 2 and 3, so a run of three
  // is impossible. The middle may still match, as in 5 2 2 7, but two alike pay nothing.
  auto& cells = w[static_cast<size_t>(row)];
  // Both pairs start at 1 because a single 0 already has a pay.
  cells[0] = Between(results, 1, 8);
  cells[1] = OtherGroup(results, cells[0]);
  cells[2] = Between(results, 1, 9);
  cells[3] = OtherGroup(results, cells[2]);
}

void PayRow(DrawResult& r, int row, int line, const PayInfo& pay, plat::RandomSource& results) {
  const int s = pay.index;
  const int n = pay.sameCount;
  const std::array<int, 4> p = SetRandomIndex(kReels, results);
  // Three alike fit on reels 0 to 2 or 1 to 3, and this picks which. Four alike and the 0s keep 0.
  const int t = s != 0 && n == 3 ? Between(results, 0, 1) : 0;
  auto& cells = r.window[static_cast<size_t>(row)];
  // kAnyTop stands for a mix of 7, 8 and 9. Reel 2 belongs to both possible runs of three, so
  // fixing a 9 there, with 7 or 8 elsewhere, keeps the run from becoming three of one symbol.
  const auto symbol = [&](int reel) { return s != kAnyTop ? s : (reel == 2 ? 9 : Between(results, 7, 8)); };
  int start = t;
  if (s == 0) {
    // The 0s go on shuffled reels. With one 0, the other three reels get one symbol from 1 to 3
    // and two from 4 to 8, so they cannot form a run of three.
    for (int j = 0; j < kReels; ++j)
      cells[static_cast<size_t>(p[static_cast<size_t>(j)])] =
          j < n ? 0 : (j == n ? Between(results, 1, 3) : Between(results, 4, 8));
    // The 0s pay wherever they stand and have no first reel, so the start index is set past the
    // last one.
    start = kReels;
  } else if (t == 1) {
    // Reel 0 gets a symbol of the other group, so that three alike on reels 1 to 3 do not become
    // four.
    cells[0] = OtherGroup(results, s);
    for (int reel = 1; reel < kReels; ++reel) cells[static_cast<size_t>(reel)] = symbol(reel);
  } else {
    // For three alike, reel 3 breaks the run; for four, all the reels show the symbol.
    for (int reel = 0; reel < kReels; ++reel)
      cells[static_cast<size_t>(reel)] = reel < n ? symbol(reel) : OtherGroup(results, s);
  }
  AddWin(r, line, n, pay.dividend, start);
}

}  // namespace

std::string_view RowOutcomeName(RowOutcome outcome) {
  // The enum value is the index, so the names must keep the order of RowOutcome; the empty first
  // one stands for no outcome.
  constexpr std::string_view kNames[kRowOutcomes] = {"",
                                                     "jackpot",
                                                     "row: bonus",
                                                     "row: 9-9-9-9 or 9-6-5-0",
                                                     "row: 8-8-8-8",
                                                     "row: 7-7-7-7",
                                                     "row: pattern",
                                                     "row: pay 19-20",
                                                     "row: pay 15-18",
                                                     "row: pay 14",
                                                     "row: pay 13",
                                                     "row: pay 6-12",
                                                     "row: pay 2-5",
                                                     "row: pay 1",
                                                     "row: pay 0"};
  return kNames[static_cast<int>(outcome)];
}

std::array<int, 4> SetRandomIndex(int count, plat::RandomSource& results) {
  // Only the first count places are shuffled, so with 3 the last element stays 3. count must not
  // exceed 4.
  std::array<int, 4> order{0, 1, 2, 3};
  for (int i = 0; i < count; ++i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(Between(results, 0, count - 1))]);
  return order;
}

int DrawMultiBonus(plat::RandomSource& results) {
  const int m = Between(results, 0, 999);
  // Of 1,000 rolls, 30 give 10, 70 give 7, 150 give 5, 300 give 3 and 450 give 2, an average of
  // 3.34.
  return m < 30 ? 10 : m < 100 ? 7 : m < 250 ? 5 : m < 550 ? 3 : 2;
}

DrawResult Draw(const SpinRecord& spin, const PayInfos& pays, plat::RandomSource& results) {
  DrawResult r;
  // The state of the spin carries over: a bonus already won keeps further bonus rows out, and
  // running bonus games keep their multiplier.
  r.bonusWon = spin.bonusWon;
  r.multiBonus = spin.multiBonus;
  if (spin.lines == 1) {
    // The played rows come first in the order: row 1 for one line, rows 0 and 1 for two. The order
    // matters because a forced win takes the first row, and a jackpot or bonus there limits what
    // later rows can draw.
    r.order = {1, 0, 2};
  } else if (spin.lines == 2) {
    const int a = Between(results, 0, 1);
    r.order = {a, a == 0 ? 1 : 0, 2};
  } else {
    const std::array<int, 4> o = SetRandomIndex(kRows, results);
    r.order = {o[0], o[1], o[2]};
  }
  bool jackpotDrawn = false;
  for (int i = 0; i < kRows; ++i) {
    const int row = r.order[static_cast<size_t>(i)];
    const int line = LineOfRow(row);
    const bool forced = spin.forceWin && i == 0;
    auto& cells = r.window[static_cast<size_t>(row)];
    int roll = Between(results, 0, 999);
    // The roll is replaced after it was drawn, so a forced row uses up as many random numbers at
    // this point as any other.
    if (forced) roll = 0;
    if (i >= spin.lines) {
      for (int& c : cells) c = Between(results, 0, kSymbols - 1);
      continue;
    }
    // Rolls 0 to 99 win, which is one played row in ten.
    if (roll >= 100) {
      LosingRow(r.window, row, results);
      continue;
    }
    // Read again for each row, so a bonus won on an earlier row closes the jackpot and the bonus
    // row for the rest of the spin.
    const bool bonusOpen = !spin.bonusGamesRunning && !r.bonusWon;
    int f = Between(results, 0, 9'999);
    // A bonus row adds nothing to the sum, so a forced win moves on to the next outcome, the
    // hundred row. A roll of 0 still gives the jackpot.
    if (forced && bonusOpen && f >= 1 && f <= 4) f = 5;
    RowOutcome& outcome = r.outcomes[static_cast<size_t>(line)];
    // A fixed row of four that pays `dividend`.
    const auto fixed = [&](RowOutcome o, const Row& shown, int dividend) {
      outcome = o;
      cells = shown;
      AddWin(r, line, kReels, dividend, 0);
    };
    // A second 0 in the same spin falls through to the bonus row. If no bonus is open, rolls 0 to
    // 4 fall through to the hundred row.
    if (f == 0 && !jackpotDrawn && bonusOpen) {
      outcome = RowOutcome::Jackpot;
      r.jackpot = true;
      jackpotDrawn = true;
      cells = {9, 6, 5, 4};
      r.sum += kJackpotDividend;
      r.jackpotLine = line;
    } else if (f <= 4 && bonusOpen) {
      outcome = RowOutcome::BonusRow;
      r.bonusWon = true;
      cells = {0, 7, Between(results, 8, 9), 0};
      r.multiBonus = DrawMultiBonus(results);
      r.bonusLine = line;
    } else if (f <= 19) {
      fixed(RowOutcome::Hundred, Between(results, 0, 1) == 0 ? Row{9, 9, 9, 9} : Row{9, 6, 5, 0}, kHundredDividend);
    } else if (f <= 49) {
      fixed(RowOutcome::Eights, {8, 8, 8, 8}, kEightsDividend);
    } else if (f <= 149) {
      fixed(RowOutcome::Sevens, {7, 7, 7, 7}, kSevensDividend);
    } else if (f <= 349 && Between(results, 0, 9) < 5) {
      // The extra roll in the condition is made only for 150 to 349; half of those rolls come here
      // and the rest go to kPatternBand.
      const int g = Between(results, 0, 2);
      fixed(RowOutcome::Pattern, g == 0 ? Row{0, 9, 9, 0} : (g == 1 ? Row{9, 6, 6, 9} : Row{0, 4, 4, 0}),
            kPatternDividend);
      if (g == 0) {
        r.bonusWon = true;
        r.multiBonus = DrawMultiBonus(results);
      }
      // Set for all three patterns, although only 0 9 9 0 wins a bonus; bonusWon tells the two
      // apart.
      r.bonusLine = line;
    } else {
      // A roll of 1,200 passes 649 and 1,049 and stops at 1,499, which is table row 13.
      const PayBand& band = f <= 349 ? kPatternBand
                                     : *std::find_if(std::begin(kPayBands), std::end(kPayBands),
                                                     [f](const PayBand& p) { return f <= p.last; });
      outcome = band.outcome;
      const int at = band.firstRow + (band.rows > 1 ? Between(results, 0, band.rows - 1) : 0);
      PayRow(r, row, line, pays[static_cast<size_t>(at)], results);
    }
  }
  // A sum of 20 with a multiplier of 5 gives 100 in a bonus game. The spin that wins the bonus
  // from outside bonus games is still paid 20.
  r.divided = spin.bonusGamesRunning ? r.multiBonus * r.sum : r.sum;
  return r;
}

bool ParsePayInfo(std::string_view text, PayInfos& pays, std::string& why) {
  const std::string resource = kPayResource;
  std::string parseError;
  const auto json = plat::TryParseJson(text, {}, &parseError);
  if (!json) {
    why = fmt::format("{} is not JSON: {}", resource, parseError);
    return false;
  }
  if (!json->is_array()) {
    why = fmt::format("{}: expected an array of pay rows, found {}", resource, json->type_name());
    return false;
  }
  if (json->size() < static_cast<size_t>(kPayRows)) {
    why = fmt::format("{} holds {} pay rows; the machine needs at least {} (rows 0 to {} are drawn, the rest shown)",
                      resource, json->size(), kPayRows, kDrawnRows - 1);
    return false;
  }
  // Rows collect here and reach pays only after the last check, so a refused text leaves the
  // caller's table as it was.
  PayInfos read;
  std::set<std::pair<int, int>> keys;
  for (size_t i = 0; i < json->size(); ++i) {
    const plat::Json& row = (*json)[i];
    if (!row.is_object()) {
      why = fmt::format("{} row {} is {}, not an object", resource, i, row.type_name());
      return false;
    }
    int fields[3] = {};
    const char* names[3] = {"SI", "WL", "WP"};
    for (int k = 0; k < 3; ++k) {
      const auto it = row.find(names[k]);
      // The tests run from left to right: the field must exist and be an integer before its value
      // is read, and the upper limit makes the later conversion to int fit.
      if (it == row.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000) {
        why = fmt::format("{} row {}: field '{}' is {}, not a whole number from 0 to 1000000", resource, i, names[k],
                          it == row.end() ? "missing" : it->dump());
        return false;
      }
      fields[k] = it->get<int>();
    }
    const PayInfo pay{fields[0], fields[1], fields[2]};
    // Symbol and count together form the key, so a symbol may appear with several counts but each
    // pair only once.
    if (!keys.insert({pay.index, pay.sameCount}).second) {
      why = fmt::format("{} row {}: key {}_{} is listed again", resource, i, pay.index, pay.sameCount);
      return false;
    }
    // Only rows that Draw can pick must fit on the reels; later ones are for display and may hold
    // other keys.
    if (i < static_cast<size_t>(kDrawnRows)) {
      const bool drawable =
          pay.index <= kAnyTop && pay.sameCount <= kReels && pay.sameCount >= (pay.index == 0 ? 1 : 3);
      if (!drawable) {
        why = fmt::format("{} row {}: key {}_{} cannot be drawn (symbol 0 with 1 to 4, or 1 to 10 with 3 or 4)",
                          resource, i, pay.index, pay.sameCount);
        return false;
      }
    }
    read.push_back(pay);
  }
  // What the live pay table shows: three and four of 1 to 10, one to four 0s.
  for (int s = 0; s <= kAnyTop; ++s)
    for (int n = s == 0 ? 1 : 3; n <= kReels; ++n)
      if (!keys.count({s, n})) {
        // Four keys for 0 and two for each of 1 to 10 make 24 that must be present.
        why = fmt::format("{} has no row for key {}_{}", resource, s, n);
        return false;
      }
  pays = std::move(read);
  return true;
}

bool ReadPayInfo(PayInfos& pays, std::string& why) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(kPayResource);
  if (!asset) {
    why = fmt::format("the pay table {} is missing", kPayResource);
    return false;
  }
  // pays is already filled when the second check below runs, so callers must go by the return
  // value and not by whether pays holds rows.
  if (!ParsePayInfo(asset->text, pays, why)) return false;
  PayTableRules rules;
  rules.normalCount = kAnyTop + 1;
  rules.etcSymbols = {0};
  rules.etcSameCount = 1;
  // The last bet is taken as the highest, so kBets has to be in ascending order.
  rules.maxBetPerLine = kBets.back();
  why = PayTable::LoadCheckedPayTable(s004::kNumber, kRows, kReels, kLines, rules);
  return why.empty();
}

}  // namespace s004
