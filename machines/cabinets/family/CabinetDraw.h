#pragma once
// The result draw of the three-reel cabinets: an outcome table of whole-number weights, drawn
// with one integer over the machine's range, and the fill patterns that write a 3 x 3 grid
// showing the drawn category on the pay line (row 1). Blanks are -1; the wild is 20.
//
// Every draw takes r first, then the fill's draws in a fixed order (the reel order's shuffle where
// the pattern uses one, then the reels by order position, each reel's own 0-9 before its rows,
// rows top first), so a scripted source pins a grid. Nothing here touches a scene: the reel
// machine and the maths entry call the same functions.
#include <array>
#include <cstdint>
#include <vector>

#include "core/SlotTypes.h"
#include "engine/reels/IntGrid.h"
#include "engine/reels/Teaser.h"
#include "plat/random.h"

namespace cabinet {

inline constexpr int kBlank = -1;
inline constexpr int kWild = 20;
inline constexpr int kReels = 3;
inline constexpr int kRows = 3;
inline constexpr int kLineRow = 1;

enum class Fill { WildLine, ThreeOf, Mixed, Anchors, Lose };

struct OutcomeRow {
  int weight = 0;
  int multiplier = 0;
  Fill fill = Fill::Lose;
  int symbol = 0;      // ThreeOf: the symbol; Anchors: how many anchor reels (1 or 2)
  bool bonus = false;  // the row starts the machine's bonus
};

struct OutcomeTable;
struct Outcome;
// Writes the pattern of `row` (nullptr: the losing fill) into outcome.grid and marks its reels.
using FillFn = void (*)(const OutcomeTable& table, const OutcomeRow* row, Outcome& outcome, plat::RandomSource& source);

// A machine's table. `thresholds` holds the running sums of the weights, made once by MakeTable.
struct OutcomeTable {
  int range = 10000;
  std::vector<OutcomeRow> rows;
  std::vector<int> thresholds;
  // Normal symbols plus the wild (the slot engine's normal-symbol count after registration).
  int symbolCount = 6;
  std::vector<int> teaser;
  // The machine's fills (the family's FillGrid unless the machine has its own).
  FillFn fill = nullptr;
  // What a draw past the last row pays (a table whose every draw wins pays above 0).
  int lossMultiplier = 0;
  // The machine's free test outcome applies to this table.
  bool hasFreeGames = false;
  bool HasBonus() const;
};

OutcomeTable MakeTable(int range, std::vector<OutcomeRow> rows, int symbolCount, std::vector<int> teaser,
                       FillFn fill = nullptr);

struct Outcome {
  int r = 0;
  int category = 0;  // 1-based table row; 0 for a loss
  int multiplier = 0;
  bool bonus = false;  // the draw starts the machine's bonus
  int freeGames = 0;   // free games the draw wins (set, not added)
  IntGrid grid{kRows, kReels, kBlank};
  std::array<bool, kReels> marked{};
  bool Won() const { return multiplier > 0; }
};

// The category of r: the first row whose running sum is greater than r; 0 past the last.
int CategoryOf(const OutcomeTable& table, int r);
// 0 .. count - 1, each position in turn swapped with a random one.
std::vector<int> SetRandomIndex(int count, plat::RandomSource& source);
// The family's fills: the wild line, three alike (the wild one time in five), the mixed line,
// the anchors and the losing fill.
void FillGrid(const OutcomeTable& table, const OutcomeRow* row, Outcome& outcome, plat::RandomSource& source);
// A reel beside the anchors, once its 0-9 is drawn as `draw`: above 4 a blank line cell between
// two symbols from 0 to c - 2, else one symbol from 1 to c - 2 between blanks (c: symbolCount).
void NonMatchingReel(const OutcomeTable& table, IntGrid& grid, int reel, int draw, plat::RandomSource& source);
// The whole draw: r, the category, the machine's fill; a bonus row's draw carries the bonus.
Outcome Draw(const OutcomeTable& table, plat::RandomSource& source);
// The win tier a multiplier shows with the reel machine's three big-win thresholds.
WinType TierOf(int multiplier, const std::array<int, 3>& bigWinThresholds);
// The test outcome of a win of `tier` (BigWin or above): the fill of the table's lowest-paying row
// that shows at least that tier and starts no feature (the top row where none reaches it), paying
// that row's multiplier, so that the window shown is one the table pays. A drawn bonus or feature
// is replaced with it. The fill's draws come from `source`, as a draw's would.
void ApplyWinCheat(const OutcomeTable& table, Outcome& outcome, WinType tier,
                   const std::array<int, 3>& bigWinThresholds, plat::RandomSource& source);
// Whether the win test of `tier` lands a row of exactly that tier (a table with no pay between two
// thresholds lands the next tier up instead).
bool ProducesTier(const OutcomeTable& table, WinType tier, const std::array<int, 3>& bigWinThresholds);
// The bonus test outcome: `symbol` on the line of every reel between blanks, every reel marked,
// nothing paid, the bonus drawn.
void ApplyBonusCheat(Outcome& outcome, int symbol);
// The developer loops' tally: `draws` values of r over the table's range from `source`, counted by
// the row each falls in (entry k for row k + 1); the draws past the last row are not counted.
std::vector<int> CountRows(const OutcomeTable& table, int draws, plat::RandomSource& source);
// The teaser's count on the line: reels 0 and 1 whose row-1 symbol is one of `symbols`.
teaser::Count LineCount(std::vector<int> symbols, int threshold = 2);
// A cabinet's teaser: one of `any` on the line holds the last reel, whose light strip shows while
// kTeaserSound loops.
inline constexpr const char* kTeaserSound = "se_rwe";
teaser::Rule TeaserRule(std::vector<teaser::Count> any);
// Row-1 symbols of reels 0 and 1 both in the machine's teaser set.
bool TeaserPair(const OutcomeTable& table, int first, int second);

}  // namespace cabinet
