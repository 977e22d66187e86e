#pragma once
// The outcome draw of machine 004, as one plain function over a small spin record: the reel
// machine's response and the maths entry call it, so the maths is the game's.
//
// Four reels, three rows, one to three straight lines: line 0 is the middle row, line 1 the top,
// line 2 the bottom. The window is never evaluated. For each played row the draw rolls whether it
// wins (100 in 1,000), then which outcome it shows (a category roll from 0 to 9,999), and writes
// four symbols that show exactly that outcome; the spin pays the sum of the rows' dividends.
// Losing played rows get symbols that form nothing, rows not played random ones. Every draw, those
// of the rows not played included, comes from the result stream, and every range "a to b" of the
// rules includes both ends: it is drawn as RangeInt(a, b + 1).
//
// Symbols are 0 to 9; 10 in the pay table stands for any of 7, 8 and 9 and is never drawn into
// the window. A 0 pays wherever it stands in its row: its win line starts at reel 4 (kReels).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paytable/WinLine.h"
#include "plat/random.h"
#include "S004Number.h"

namespace s004 {

constexpr int kRows = 3;
constexpr int kReels = 4;
constexpr int kLines = 3;
constexpr int kSymbols = 10;
// The pay-table symbol for "any of 7, 8 and 9".
constexpr int kAnyTop = 10;
// The pay table: rows 0 to 20 are drawn by position; rows 21 to 23 are read only by the live pay
// table (what four 7s, 8s and 9s pay).
constexpr const char* kPayResource = "Json/Slot_Win_Info/SymbolWin_Info4";
constexpr int kDrawnRows = 21;
constexpr int kPayRows = 24;

// Fixed dividends written into the draw.
constexpr int kJackpotDividend = 20'000;
constexpr int kHundredDividend = 100;  // 9-9-9-9 and 9-6-5-0
constexpr int kEightsDividend = 80;
constexpr int kSevensDividend = 60;
constexpr int kPatternDividend = 50;
// Bonus games a bonus starts (or starts again).
constexpr int kBonusGames = 10;
// The bets per line the machine offers, lowest first.
constexpr std::array<uint64_t, 21> kBets = {
    1'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,   125'000,
    150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// One pay-table row: symbol (0 to 9, or 10), how many of it the row shows, and its pay in line bets.
struct PayInfo {
  int index = 0;
  int sameCount = 0;
  int dividend = 0;
  bool operator==(const PayInfo&) const = default;
};
using PayInfos = std::vector<PayInfo>;

// The window, [row][reel], row 0 on top.
using Window = std::array<std::array<int, kReels>, kRows>;

// The row a pay line crosses, and back: line 0 is row 1, line 1 row 0, line 2 row 2.
constexpr int RowOfLine(int line) { return line == 0 ? 1 : (line == 1 ? 0 : 2); }
constexpr int LineOfRow(int row) { return row == 1 ? 0 : (row == 0 ? 1 : 2); }

// What a row drawn to win shows, one value per line of the category table.
enum class RowOutcome {
  Lose,      // the row did not win or is not played
  Jackpot,   // 9-6-5-4, 20,000
  BonusRow,  // 0-7-x-0, starts bonus games, pays nothing
  Hundred,   // 9-9-9-9 or 9-6-5-0, 100
  Eights,    // 8-8-8-8, 80
  Sevens,    // 7-7-7-7, 60
  Pattern,   // 0-9-9-0 (also starts bonus games), 9-6-6-9 or 0-4-4-0, 50
  PayRow19,  // pay row 19 or 20
  PayRow15,  // pay rows 15 to 18
  PayRow14,
  PayRow13,
  PayRow6,  // pay rows 6 to 12
  PayRow2,  // pay rows 2 to 5
  PayRow1,
  PayRow0,
};
constexpr int kRowOutcomes = 15;
// The outcome's name in the maths report and the spin ledger ("jackpot", "row: pay 0"); empty
// for Lose.
std::string_view RowOutcomeName(RowOutcome outcome);

// What the draw reads: the lines played and the bonus state as the spin's response finds it.
struct SpinRecord {
  int lines = 1;                   // 1 to 3 (SlotInfo.RealPaylines)
  bool bonusGamesRunning = false;  // SlotInfo.IsRemainBonusGames
  bool bonusWon = false;           // SlotInfo.IsWinBonusGames (the click has normally cleared it)
  int multiBonus = 0;              // the bonus multiplier carried in
  // The test panel armed a win: the first played row wins whatever its roll, and a category that
  // would pay nothing there (the bonus row) gives 9-9-9-9 instead. The draws taken stay the same.
  bool forceWin = false;
};

// What the draw gives back.
struct DrawResult {
  Window window{};
  // The winning rows' lines in draw order (the jackpot and bonus rows append none).
  std::array<WinLine, kRows> winLines{WinLine(0, 0, 0, 0), WinLine(0, 0, 0, 0), WinLine(0, 0, 0, 0)};
  int winLineCount = 0;
  bool jackpot = false;   // IsWinJackpot
  bool bonusWon = false;  // IsWinBonusGames after the draw
  int multiBonus = 0;     // the multiplier after the draw (drawn afresh when a bonus is won)
  int bonusLine = -1;     // win_bonus_line_index when this spin wrote it, otherwise -1
  int jackpotLine = -1;   // win_jackpot_line_index when this spin wrote it, otherwise -1
  int sum = 0;            // the rows' dividends added up
  int divided = 0;        // what the spin pays in line bets: sum, times multiBonus in bonus games
  // Per pay line, what its row showed (Lose for a row not played).
  std::array<RowOutcome, kRows> outcomes{RowOutcome::Lose, RowOutcome::Lose, RowOutcome::Lose};
  // The order in which the rows were drawn; the first `lines` are the played rows.
  std::array<int, kRows> order{};

  std::vector<WinLine> WinLineList() const { return {winLines.begin(), winLines.begin() + winLineCount}; }
};

// The spin's outcome. `pays` holds at least kDrawnRows rows (ReadPayInfo checks it).
DrawResult Draw(const SpinRecord& spin, const PayInfos& pays, plat::RandomSource& results);

// 0 .. count - 1 shuffled: from 0, 1, ..., count - 1, element i is swapped with a random position
// for i from 0 to count - 1 (count at most 4).
std::array<int, 4> SetRandomIndex(int count, plat::RandomSource& results);

// The bonus multiplier: 10, 7, 5, 3 or 2 with chances 3, 7, 15, 30 and 45 %.
int DrawMultiBonus(plat::RandomSource& results);

// Reads the pay table resource into `pays`, in asset order. Refused (false, `why` naming the
// resource and the row or key): a missing resource, a table that is not an array of rows of integer
// "SI", "WL" and "WP", fewer than kPayRows rows, a key "SI_WL" listed twice, a key the live pay
// table shows missing (1 to 10 with three and four, 0 with one to four), or a drawn row whose
// symbol and count cannot be drawn (symbol above 10, a count outside 1 to 4, or a count below 3
// for a symbol other than 0). Loads the engine's pay-table dictionary from the same rows.
bool ReadPayInfo(PayInfos& pays, std::string& why);
// The same check over a table's text, without loading anything (the reader's checks after the
// engine's whole-table check).
bool ParsePayInfo(std::string_view text, PayInfos& pays, std::string& why);

}  // namespace s004
