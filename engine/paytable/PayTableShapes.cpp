// The built-in pay line shapes, the choice of shapes for a window, and the all-ways table.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/paytable/PayTable.h"
#include "engine/paytable/PayTableInternal.h"
#include "plat/log.h"

using namespace paytable_internal;

namespace {

// A table written as each line's rows per reel, reel 0 first: "111 000 222".
IntGrid Shapes(std::string_view text) {
  // Words are split at white space, so the long tables can be written as several adjacent literals
  // as long as a space stays at each join.
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) lines.push_back(word);
  // The first word sets the number of reels for the whole table; empty text gives a grid of 0 by
  // 0.
  IntGrid grid(static_cast<int>(lines.size()), lines.empty() ? 0 : static_cast<int>(lines[0].size()));
  for (int l = 0; l < grid.rows(); ++l) {
    const std::string& word = lines[static_cast<size_t>(l)];
    // One digit is one row, so a shape can name rows 0 to 9. Reels a short word does not reach get
    // -1, and digits beyond the first word's length are dropped.
    for (int r = 0; r < grid.cols(); ++r)
      grid(l, r) = static_cast<size_t>(r) < word.size() ? word[static_cast<size_t>(r)] - '0' : -1;
  }
  return grid;
}

}  // namespace

// Rows to the power of reels in integers: 3 rows on 5 reels go 3, 9, 27, 81, 243. It stops as soon
// as the limit is passed, before the product can overflow, so kMaxWays + 1 means "too many" and is
// not the real count.
int64_t paytable_internal::WaysCount(int rows, int reels) {
  int64_t count = 1;
  for (int i = 0; i < reels; ++i) {
    count *= rows;
    if (count > kMaxWays) return kMaxWays + 1;
  }
  return count;
}

// Digits count rows from 0, so this single line reads row 1 on all three reels.
const IntGrid PayTable::payLines1 = Shapes("111");
const IntGrid PayTable::payLines3 = Shapes("111 000 222");
const IntGrid PayTable::payLines5 = Shapes("111 000 222 012 210");
const IntGrid PayTable::payLines9s = Shapes("111 000 222 012 210 010 212 121 101");
// Only the first five lines agree with payLines9s: index 5 is 101 here and 010 there, so a line
// index means nothing without its table.
const IntGrid PayTable::payLines25s =
    Shapes("111 000 222 012 210 101 121 212 010 011 211 100 122 001 221 110 112 020 202 002 220 022 200 102 120");
const IntGrid PayTable::payLines3_3x4 = Shapes("1111 0000 2222");
const IntGrid PayTable::payLines1s = Shapes("11111");
const IntGrid PayTable::payLines3s = Shapes("11111 00000 22222");
const IntGrid PayTable::payLines9 = Shapes("11111 00000 22222 01210 21012 00122 22100 12101 10121");
// The evaluator records a winning line by its index here, so the order must stay. Index 1,
// "10000", reads row 1 on reel 0 and row 0 on the other four.
const IntGrid PayTable::poker_payLines9 = Shapes("11111 10000 12222 00000 01111 02222 22222 21111 20000");
const IntGrid PayTable::payLines15 =
    Shapes("11111 00000 22222 01210 21012 00122 22100 10001 12221 10101 12121 01010 21212 11011 11211");
// The first 15 lines are those of payLines15 in the same order.
const IntGrid PayTable::payLines20 = Shapes(
    "11111 00000 22222 01210 21012 00122 22100 10001 12221 10101 12121 01010 21212 11011 11211 01110 21112 02020 "
    "20202 22022");
const IntGrid PayTable::payLines25 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 00122 22100 12101 10121 01110 21112 01010 21212 11011 11211 00200 "
    "22022 02220 20002 12021 10201 02020 20202");
const IntGrid PayTable::payLines30 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 02220 20002 01110 21112 01010 21212 10101 12121 11011 11211 00200 "
    "22022 12021 10201 02020 20202 10122 12100 00122 22100 12101 10121 02102");
// Begins with the 25 lines of payLines25 in order and stays within rows 0 to 2, which suits the
// three-row window it is chosen for.
const IntGrid PayTable::payLines50_3 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 00122 22100 12101 10121 01110 21112 01010 21212 11011 11211 00200 "
    "22022 02220 20002 12021 10201 02020 20202 02102 20120 10212 02120 21001 01221 10101 12121 01012 21200 20012 "
    "12200 00112 22010 00222 22000 12012 10210 01211 21021 12100 10122 22122 00100 21201");
// Uses rows 0 to 3, so it needs a window of four rows. payLines50 starts with these same 40 lines.
const IntGrid PayTable::payLines40 = Shapes(
    "00000 33333 11111 22222 01210 32123 21012 12321 01010 32323 10101 23232 12121 21212 01110 32223 10001 23332 "
    "12221 21112 00100 33233 11011 22322 11211 22122 00200 33133 22022 11311 02220 31113 20002 13331 10201 23132 "
    "12021 21312 02020 31313");
const IntGrid PayTable::payLines50 = Shapes(
    "00000 33333 11111 22222 01210 32123 21012 12321 01010 32323 10101 23232 12121 21212 01110 32223 10001 23332 "
    "12221 21112 00100 33233 11011 22322 11211 22122 00200 33133 22022 11311 02220 31113 20002 13331 10201 23132 "
    "12021 21312 02020 31313 20202 13131 02120 31213 20102 13231 00123 33210 01233 32100");
const IntGrid PayTable::payLines50_v2 = Shapes(
    "11111 00000 22222 33333 01210 32123 12321 21012 01010 12121 23232 10101 21212 32323 10123 23210 01232 32101 "
    "01233 32100 00123 33210 01112 32221 12223 21110 01222 32111 11123 22210 12333 21000 00012 33321 10012 23321 "
    "12210 21123 11012 22321 12322 21011 11210 22123 12322 32122 10122 23211 03030 30303");

// The pointer leads to a static table, so the caller must not free it; null means that no table
// fits. The poker flag overrides the sizes, and reelRows matters only for 50 lines on 5 reels.
const IntGrid* PayTable::GetPayLines(int reelRows, int reelCols, int payLineCount, bool poker) {
  if (poker) return &poker_payLines9;
  if (reelCols == 5) {
    switch (payLineCount) {
      case 1:
        return &payLines1s;
      case 3:
        return &payLines3s;
      case 9:
        return &payLines9;
      case 15:
        return &payLines15;
      case 20:
        return &payLines20;
      case 25:
        return &payLines25;
      case 30:
        return &payLines30;
      case 40:
        return &payLines40;
      case 50: {
        if (reelRows == 3) return &payLines50_3;
        // Asked anew on each call, so the answer follows the current machine. Without a
        // DataManager or its myInfo the choice falls to payLines50_v2.
        const bool machine31 = DataManager::HasInstance() && DataManager::Instance()->myInfo &&
                               DataManager::Instance()->myInfo->SlotIndex == 31;
        return machine31 ? &payLines50 : &payLines50_v2;
      }
      default:
        return nullptr;
    }
  }
  if (reelCols == 4) return payLineCount == 3 ? &payLines3_3x4 : nullptr;
  if (reelCols == 3) {
    switch (payLineCount) {
      case 1:
        return &payLines1;
      case 3:
        return &payLines3;
      case 5:
        return &payLines5;
      case 9:
        return &payLines9s;
      case 25:
        return &payLines25s;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

// Builds one line for each way of picking a row on every reel and makes that grid the current pay
// lines. Sizes it refuses leave the earlier lines in use.
void PayTable::SetAllLinePayLines(int reelRows, int reelCols) {
  if (reelCols < 3 || reelRows < 1) {
    plat::Log::Error(
        fmt::format("PayTable.SetAllLinePayLines():: all ways need at least 3 reels and 1 row, not reelRows={}, "
                    "reelCols={}; the pay "
                    "lines stay as they are",
                    reelRows, reelCols));
    return;
  }
  // Tested before the power is taken, so that the float result below stays bounded when it is cast
  // and used as the grid's size.
  if (WaysCount(reelRows, reelCols) > kMaxWays) {
    plat::Log::Error(
        fmt::format("PayTable.SetAllLinePayLines():: reelRows={}, reelCols={} make more than {} ways; the pay lines "
                    "stay as they are",
                    reelRows, reelCols, kMaxWays));
    return;
  }
  // The count is taken in single precision and truncated, as the machines expect it.
  const int count = static_cast<int>(std::pow(static_cast<float>(reelRows), static_cast<float>(reelCols)));
  IntGrid lines(count, reelCols);
  // Line n is n written in base reelRows, with the last reel as the lowest digit. With 3 rows and
  // 5 reels, n = 5 puts row 2 on reel 4, row 1 on reel 3 and row 0 on the rest.
  for (int n = 0; n < count; ++n) {
    int rest = n;
    for (int k = reelCols - 1; k >= 0; --k) {
      lines(n, k) = rest % reelRows;
      rest /= reelRows;
    }
  }
  // The grid is replaced at the same address, so the pointer alone cannot show that the lines have
  // changed; the raised generation does.
  S().allLines = std::move(lines);
  ++planGeneration;
  payLines = &S().allLines;
}
