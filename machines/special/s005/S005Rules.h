#pragma once
// The rules of machine 005, the medal cabinet, as plain functions over a small game record: where a
// stopping reel snaps (unsteered, or steered while the GOGO lamp is lit and in bonus games), what a
// window pays along the lit lines, the GOGO lamp draw and the bonus-game count a result starts.
// The reel machine and the maths entry call the same functions, so the maths is the game's.
//
// Strips are 21 cells per reel. A reel snapped at stop position P shows cell P - 4 in the bottom
// row, P - 3 in the middle and P - 2 on top: a line crossing row r shows cell P - 2 - r.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paytable/WinLine.h"
#include "plat/random.h"

namespace s005 {

constexpr int kReels = 3;
constexpr int kRows = 3;
constexpr int kStripLength = 21;
constexpr int kLines = 5;
constexpr int kReplay = 22;
constexpr int kBonusSymbol = 5;
constexpr int kPartner = 4;
constexpr int kTrayMedals = 50;
// Games a bonus combination starts: 5-5-5 and 5-5-4.
constexpr int kBigBonusGames = 20;
constexpr int kSmallBonusGames = 10;
constexpr const char* kStripResource = "Json/Slot005_Normal_SymbolList";

// The row each line crosses on each reel: middle, top, bottom and the two diagonals.
extern const int kLineRows[kLines][kReels];

using Strips = std::array<std::array<int, kStripLength>, kReels>;  // [reel][cell]
// The symbols in sight, [row][reel], row 0 on top.
using Window = std::array<std::array<int, kReels>, kRows>;

// A strip cell or position taken round the strip (into 0 to 20).
int Wrap(int cell);
// A symbol the strips may hold: 0 to 6, or the replay.
bool IsSymbol(int code);

// Lines lit by a bet of betIndex + 1 medals: 1, 3 or 5.
int LinesForBet(int betIndex);

// Reads the strip table text; false with `why` naming the resource, the row and the key for a
// table that is not 21 rows of "N1" to "N3", each a symbol 0 to 6 or 22.
bool ParseStrips(std::string_view text, std::string_view resource, Strips& out, std::string& why);

// What the reel control knows of the game in play.
struct Control {
  bool lampLit = false;     // the GOGO lamp is lit
  bool bonusGames = false;  // bonus games run
  int lineIndex = 0;        // the line aimed at, drawn at the game's start
  int percent = 0;          // 0..99, picks the bonus-game target table, drawn at the start
};

// The stop position of reel `reel` snapped with `stopped` reels standing (this one included) and
// its strip cursor at `unsteered`. Draws from `results` only where the reel control draws.
int SnapPosition(const Control& control, int reel, int stopped, int unsteered, plat::RandomSource& results);
// Cell of a reel stopped at P shown in row `row`.
int CellInRow(int position, int row);
// Puts reel `reel` stopped at `position` into the window.
void PlaceReel(Window& window, const Strips& strips, int reel, int position);

struct Payout {
  uint64_t medals = 0;
  std::vector<WinLine> lines;
  bool replay = false;  // three replays on a lit line
  bool bonus = false;   // a bonus combination on a lit line
};
// Evaluates the window along the first `lines` lines.
Payout CheckPayout(const Window& window, int lines);
// Bonus games a result starts: from its first win line without pay, 10 for 5-5-4, 20 for 5-5-5;
// 0 without one.
int BonusGames(const Payout& payout);

struct Chance {
  bool drawn = false;   // a reach or direct pattern asked for the draw
  bool won = false;     // the lamp's draw won
  bool direct = false;  // the pattern was a direct one
};
// The GOGO lamp draw over the first `lines` lines.
Chance CheckBonusChance(const Window& window, int lines, plat::RandomSource& results);

}  // namespace s005
