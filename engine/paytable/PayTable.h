#pragma once
// The pay table of the machine being played, the pay-line shapes it plays, the built-in shape
// tables, and the evaluators that score a result window against them (lines with a wild, lines
// with extra symbols paying short runs, all ways, poker hands, special-symbol scans).
//
// A result window is an IntGrid [row, reel] of server symbol indexes: row 0 on top, reel 0 the
// leftmost, -1 a blank cell. A shape table is an IntGrid [line, reel] giving each line's row on
// each reel. The tables and the shapes are process-wide, loaded on the main thread, and an engine's
// shutdown resets them; the evaluators only read them and write only what the caller passes in,
// so that several threads may evaluate at once (the maths report) while nothing loads.
//
// Pays are looked up in a dense table built when the pay table loads; the text-keyed map
// ("3_5" -> pay) is kept alongside for display (GetDicPayTable).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/paytable/WinLine.h"

// What a machine's line pay table must hold for the machine to open.
struct PayTableRules {
  // Symbols 0 .. normalCount - 1 need a pay for every run from 3 to the reel count, those in
  // etcSymbols from etcSameCount on.
  int normalCount = 0;
  std::vector<int> etcSymbols;
  int etcSameCount = 3;
  // The highest bet per line the machine offers; 0 takes the largest of the player's bet list.
  uint64_t maxBetPerLine = 0;
  // A machine that pays nothing from its table and whose game allows it none: a missing table
  // only logs the load's warning. A table that is there is checked all the same.
  bool mayBeMissing = false;
  // The rules of a machine that reads its table but pays nothing from it: the table's form only
  // (JSON, rows, fields, one row per key), no pay asked for, and no row needed.
  static PayTableRules FormOnly(bool mayBeMissing = false) {
    PayTableRules rules;
    rules.mayBeMissing = mayBeMissing;
    return rules;
  }
};

class PayTable {
 public:
  static constexpr int WILD_SYMBOL = 20;

  // Machine number whose table is loaded (shared by the line and the poker loaders); -1 at start.
  static inline int currentSlotIndex = -1;
  // The shapes the current machine plays: one of the built-in tables, the all-ways table, or
  // nullptr when none is selected.
  static inline const IntGrid* payLines = nullptr;

  // The built-in shape tables.
  static const IntGrid payLines1;
  static const IntGrid payLines3;
  static const IntGrid payLines5;
  static const IntGrid payLines9s;
  static const IntGrid payLines25s;
  static const IntGrid payLines3_3x4;
  static const IntGrid payLines1s;
  static const IntGrid payLines3s;
  static const IntGrid payLines9;
  static const IntGrid poker_payLines9;
  static const IntGrid payLines15;
  static const IntGrid payLines20;
  static const IntGrid payLines25;
  static const IntGrid payLines30;
  static const IntGrid payLines50_3;
  static const IntGrid payLines40;
  static const IntGrid payLines50;
  static const IntGrid payLines50_v2;

  // Loads "Json/Slot_Win_Info/SymbolWin_Info{slotIndex}" and, when payLineCount > 0, selects the
  // shapes for reelRows x reelCols and payLineCount lines (none fitting: no shapes, warned). When
  // slotIndex's line table is already loaded it is not read again; only the shapes follow the call,
  // and a call whose shapes do not fit (or with payLineCount 0) keeps the shapes in place. A
  // missing resource leaves the table empty (warned; tried again at the next call); a malformed row
  // is logged naming the resource and field and skipped; a repeated symbol and run length keeps its
  // first pay (logged).
  static void SetPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount);
  // The largest pay a row may hold: every line of the window paying it at the highest bet per
  // line keeps the window's total inside the evaluators' int sum and inside the chips type.
  static int MaxLinePay(int lineCount, uint64_t maxBetPerLine);
  // Checks machine slotIndex's table whole and, when it is sound, loads it as SetPayTable does.
  // Sound: the resource exists (or `rules.mayBeMissing`: then it loads as SetPayTable does) and
  // is an array of rows, at least one when `rules` ask for a pay; every row is an object with
  // integer fields 'SI' (0 .. wild), 'WL' (1 .. 64) and 'WP' (0 .. MaxLinePay); no symbol and run
  // twice; a pay for every run `rules` say a line can reach. Returns "" when sound, otherwise the
  // first fault, naming the resource, the row and the field, unlogged (the caller says what it
  // does about it), and leaves no table loaded.
  static std::string LoadCheckedPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount,
                                         const PayTableRules& rules);
  // The built-in table for the machine shape, or nullptr for a shape no table fits.
  static const IntGrid* GetPayLines(int reelRows, int reelCols, int payLineCount, bool poker);
  // payLines = every way through the window as a line: reelRows ^ reelCols lines, line n reading
  // its rows as the digits of n in base reelRows, reel 0 the most significant. Needs at least 3
  // reels and 1 row; other sizes are logged and change nothing.
  static void SetAllLinePayLines(int reelRows, int reelCols);

  // The line evaluators. Each walks every line of payLines from line 0 and finds one run from
  // reel 0 (leading wilds take the first other symbol; a blank or a symbol above the wild ends
  // it). Each returns the sum of the pays of the lines that pay and records those lines in line
  // order. A pay the table lacks is logged once per key and that line pays nothing. Shapes that
  // do not fit the window are logged and nothing is evaluated (0, no lines).

  // Runs of 3 or more, a run of wilds paying as the wild; logs every win line.
  static int CheckPayout(std::vector<WinLine>& winLineList, const IntGrid& slots);
  // Runs of 3 or more of a symbol other than the wild; sets reelSetInfo.divided to the sum.
  static int CheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots);
  // Counts the lines with a run of 3 or more without reading the table; logs every win line.
  static int DummyCheckPayout(std::vector<WinLine>& winLineList, const IntGrid& slots);
  // The same count over the given shapes, without logging (the maths runs call it per spin).
  static int CountWinLines(std::vector<WinLine>& winLineList, const IntGrid& slots, const IntGrid& shapes);
  // Sum of the pays of runs of 3 or more, runs of wilds only when they cover 5 reels. paylist
  // (may be null) receives each paying line's symbol.
  static int CheckDivided(const IntGrid& slots, std::vector<int>* paylist);
  // Runs of 3 or more, and shorter runs of a symbol in etcIndex that reach etcSameCount.
  static int CheckEtcPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots, const std::vector<int>& etcIndex,
                            int etcSameCount);
  // The same with one extra symbol, into a caller's list; logs every win line.
  static int CheckEtcPayout(std::vector<WinLine>& winLineList, const IntGrid& slots, int etcIndex, int etcSameCount);

  // Marks the reels holding any of the three symbols (reelInfo.arrSpecialSymbol, grown to the
  // window's reels when shorter), sets the flag of the first kind each matching cell equals, and
  // returns the number of matching cells. Pass -1 for a kind the machine lacks (blank cells then
  // count as that kind).
  static int CheckAllSpecialSymbol(const IntGrid& slots, ReelSetInfo& reelInfo, int freeGamesSymbol,
                                   int bonusGamesSymbol, int jackpotSymbol);
  // The same scan, also adding each matching cell to the counter of its kind.
  static int CheckAllSpecialSymbol(const IntGrid& slots, ReelSetInfo& reelInfo, int freeGamesSymbol,
                                   int bonusGamesSymbol, int jackpotSymbol, int& freeSymbolCount, int& bonusSymbolCount,
                                   int& jackoptSymbolCount);
  // True when any row of the reel holds the symbol (false for a reel outside the window).
  static bool CheckReelSpecialSymbol(const IntGrid& slots, int symbol, int reelIndex);
  // Ways without lines: every matching path from reel 0 through one cell per reel pays; each pay
  // is recorded with its symbol in place of the line number. reelSetInfo.divided is left at 0.
  static int CheckAllLinePayout(ReelSetInfo& reelSetInfo, const IntGrid& slots);

  static const std::map<std::string, int>& GetDicPayTable();
  static void SetCurrentSlotIndex(int index);

  // Loads the poker hands' table "Json/Poker_SymbolWin_Info" (hand code -> pay, "WP" written as
  // decimal text) and selects poker_payLines9, whatever the sizes given. The shapes are selected at
  // every call; the table is read only when slotIndex's poker table is not the one loaded.
  static void PokerSetPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount);
  // Ranks the hand on each played line (SlotInfo.RealPaylines) of a 5-reel card window and records
  // the paying ones in reelSetInfo.winPokerLineList; returns the sum, also in dividend2. A table
  // pay of exactly 1000 pays by bet index: 100, 100, 100, 500, 500, 500, then 1000.
  static float PokerCheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots);
  // The same for `linesPlayed` lines at bet index `betIndex`, without the data manager (the
  // maths report's threads have none).
  static float PokerCheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots, int linesPlayed, int betIndex);
  // The loaded poker table's pay for hand `code`; false when the table has no row for it.
  static bool PokerPay(int code, float& pay);
  // What the loaded poker table lacks, naming the resource, row and field: the first row the load
  // could not take (not an object, a field missing or malformed, a hand listed again) or the first
  // hand code 0 .. 8 without a row; "" when none. Such a table is read afresh at the next load.
  static const std::string& PokerTableFault();
};
