#pragma once
// The test machine's maths: each of the 15 cells of its 5x3 window drawn on its own from the
// result stream by a weight table, then evaluated on its 9 lines by the engine's line evaluator
// with the machine's own pay table (about 95 % return). The controller draws each unscripted spin
// with DrawSpin, and the machine's maths entry (machine 900) plays the same function.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/random.h"

struct MachineMathsEntry;

namespace test_machine {

inline constexpr int kRows = 3;
inline constexpr int kReels = 5;
inline constexpr std::string_view kPayTableResource = "Json/Slot_Win_Info/SymbolWin_Info900";

// Faults a test plants in the machine, by spin number in the SpinLedger (from 0); -1: none.
struct Faults {
  int64_t loseChipOnSpin = -1;  // the spin's credit reaches the record one chip short
  int64_t logErrorOnSpin = -1;  // the spin logs an error
  int64_t differOnSpin = -1;    // the presented spin pays one bet per line more than its draw
};
// Off by default; a test sets it and resets it to Faults{} when done.
Faults& PlantedFaults();

// State a test makes the machine carry from spin to spin, fresh each time it is entered: with
// `every` > 0 the first spin after entering and every `every`-th after it pay one total bet more,
// credited and counted as "streak". Off by default; a test resets it to Streak{} when done.
struct Streak {
  int every = 0;
};
Streak& PlantedStreak();
inline constexpr std::string_view kStreak = "streak";
// The streak prize of the spin `spinsSinceEntry` spins after entering (0 for the first), at
// `lineBet` chips per line: 0 when it pays none.
uint64_t StreakPrize(int64_t spinsSinceEntry, uint64_t lineBet);

// One spin: the window (server symbol indexes, row 0 on top) and its evaluation.
struct SpinRecord {
  IntGrid window{kRows, kReels};
  ReelSetInfo evaluation;  // winLineList: the paying lines; divided: their pay in bets per line
  uint64_t win = 0;        // chips at the bet per line the spin was drawn at
};

// Draws the window from `results` and evaluates it at `lineBet` chips per line. Needs the pay
// table loaded (LoadPayTable).
void DrawSpin(plat::RandomSource& results, uint64_t lineBet, SpinRecord& spin);

// Puts the machine's pay table into the running engine's resources and selects it with the
// 9 lines; false (logged) when no engine runs.
bool LoadPayTable();

// The machine's maths entry.
MachineMathsEntry MathsEntry();

}  // namespace test_machine
