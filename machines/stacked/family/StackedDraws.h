#pragma once
// The result draws of the stacked-reel machines as plain functions: the reel machines' draw at the
// press and the machines' maths entries call the same code, with the random source they are given
// (the result stream in the game, a block's own source in the maths run). Nothing here allocates:
// windows are sized once by their owner and filled in place.
#include <array>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/random.h"

class SlotInfo;

namespace stacked {

inline constexpr int kFreeSymbol = 21;
inline constexpr int kBonusSymbol = 22;
inline constexpr int kJackpotSymbol = 23;

// What a machine's cell-by-cell base draw, its free-game draw and its triggers need to know.
struct DrawSettings {
  int rows = 3;
  int reels = 5;
  int normalCount = 8;  // normal symbols 0 .. normalCount - 1
  // Reels that may hold the free, bonus and jackpot symbol (one each at most), and the chance per
  // cell in percent while the reel holds none yet.
  std::array<bool, 5> freeReels{true, true, true, false, false};
  std::array<bool, 5> bonusReels{true, false, true, false, true};
  std::array<bool, 5> jackpotReels{true, true, true, true, true};
  int freePercent = 10;
  int bonusPercent = 10;
  int jackpotPercent = 5;
  // A feature is won when its symbol shows more often than this.
  int freeAbove = 2;
  int bonusAbove = 2;
  int jackpotAbove = 4;
  // Free-game window: reel 2 keeps reel 1's symbol when R(0, 10) < keepBelow.
  int keepBelow = 2;
  // Symbols that also pay shorter runs, and the run length they pay from.
  std::vector<int> etcSymbols{5, 6, 7};
  int etcSameCount = 2;
  // Lines by the pay table's own rule (PayTable::CheckPayout): runs of three or more from the first
  // reel, the wild standing in, a line of wilds paying nothing; etcSymbols is not read.
  bool checkPayout = false;
};

// What the pay table must hold for this draw: a pay for every run its lines can reach, none
// above the bound at the highest bet per line (0: the player's bet list decides).
inline PayTableRules PayRules(const DrawSettings& d, uint64_t maxBetPerLine = 0) {
  return PayTableRules{d.normalCount, d.etcSymbols, d.etcSameCount, maxBetPerLine};
}

// The cheat panel's switches for one base draw.
struct Cheats {
  bool free = false;
  bool bonus = false;
  bool jackpot = false;
};

enum class Feature { None, FreeGames, Bonus, Jackpot };

struct SpecialCounts {
  int free = 0;
  int bonus = 0;
  int jackpot = 0;
};

// The base window, reel by reel and top row down: per cell the first of free symbol (on its reels,
// none yet on the reel, R(0, 100) < freePercent), bonus symbol, jackpot symbol, else a uniform
// normal symbol. Then the cheats put their symbol on the middle row of their reels.
void DrawBaseWindow(plat::RandomSource& random, const DrawSettings& settings, const Cheats& cheats, IntGrid& window);

// A free machine's window: reel 1 one symbol; reel 2 a new one unless R(0, 10) < keepBelow; reels 3
// and 4 reel 2's; reel 5 a new one. Every row of a reel shows its symbol.
void DrawFreeWindow(plat::RandomSource& random, const DrawSettings& settings, IntGrid& window);

// ---- reel strips (read by the engine's run_strips::Read) ----

// Shuffles every row of `strips` in place: for j = 0 .. n - 1, cells j and R(0, n) swap.
void ShuffleStrips(plat::RandomSource& random, IntGrid& strips);

// A free machine's window from its strips: per reel c a fresh b = R(0, n); reels 1 and 5 show
// cells b, b + 1, b + 2 of their row top down (wrapping), reel 2 cell b of row 1 in every row, and
// reels 3 and 4 copy reel 2.
void DrawStripFreeWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window);

// The strips as the spin journal keeps them (one character per cell, rows one after another; the
// cells hold 0 .. 9), and back into strips of the same size; false for text that is not such.
std::string StripsState(const IntGrid& strips);
bool RestoreStripsState(std::string_view text, IntGrid& strips);

// Counts the special symbols and marks them in reelSetInfo (its flags and the per-reel marks).
SpecialCounts CountSpecials(const IntGrid& window, ReelSetInfo& reelSetInfo);

// Free games over the bonus over the jackpot.
Feature Trigger(const DrawSettings& settings, const SpecialCounts& counts, const ReelSetInfo& reelSetInfo);

// The line evaluation of the loaded pay table and shapes (runs of three or more from reel 1, and
// the settings' short runs), the same as PayTable::CheckEtcPayout, planned once for speed: every
// line's cells and every pay are looked up in tables made by Build, and a line's run is found
// from the equalities of neighbouring cells without a branch. A window the plan does not cover (a
// wild in it, other shapes or sizes than planned) is evaluated by PayTable::CheckEtcPayout.
class LineEvaluator {
 public:
  // Plans the current PayTable::payLines and pay table for windows of the settings' size; false
  // (nothing planned) when no shapes are selected or they do not fit.
  bool Build(const DrawSettings& settings);
  bool Built() const { return shapes_ != nullptr; }
  // The paying lines into reelSetInfo.winLineList (line order), their sum into divided and back.
  int Evaluate(const IntGrid& window, ReelSetInfo& reelSetInfo) const;
  // Evaluate's sum, into divided and back, for a caller that reads no line (the maths entries):
  // the lines are not listed where the plan covers the window (winLineList is then left empty).
  int Dividend(const IntGrid& window, ReelSetInfo& reelSetInfo) const;

 private:
  template <bool kList>
  int Evaluated(const IntGrid& window, ReelSetInfo& reelSetInfo) const;
  static constexpr int kReels = 5;
  static constexpr int kMaxRows = 4;
  static constexpr int kSymbols = 21;  // 0 .. the wild
  int Fallback(const IntGrid& window, ReelSetInfo& reelSetInfo) const;
  // A window whose every reel shows one symbol in all its rows (the free machines' windows) reads
  // one run on every line: evaluated once, wilds and all (by the walk where it must report a pay
  // the table lacks or a total beyond the int range).
  template <bool kList>
  int EvaluateStacked(const IntGrid& window, ReelSetInfo& reelSetInfo) const;

  const IntGrid* shapes_ = nullptr;
  DrawSettings settings_;
  int rows_ = 0;
  int lines_ = 0;
  // Per line and reel, the row the line reads; the lines by their rows on reels 1 and 2 (in line
  // order), so that the lines whose first two cells differ are passed over together.
  std::vector<std::array<uint8_t, kReels>> lineRows_;
  std::vector<int> groups_[kMaxRows][kMaxRows];
  bool shortRunsPay_ = false;  // a run of one pays
  int minRun_ = 1;             // the shortest run any symbol pays (kReels + 1: none)
  // The pay of a run of n of symbol s at [s * (kReels + 1) + n]: kNoPay where the rule pays no
  // such run, kMissingPay where it would but the table has no pay for it.
  static constexpr int kNoPay = -1;
  static constexpr int kMissingPay = -2;
  std::array<int, kSymbols*(kReels + 1)> pays_{};
};

// The line dividend of the window: the evaluator's, into reelSetInfo (winLineList and divided).
int LineDividend(const LineEvaluator& evaluator, const IntGrid& window, ReelSetInfo& reelSetInfo);

// ---- the jackpot ----

// How long a machine's jackpot lives, and so what its lobby tile can show of it.
enum class JackpotLife {
  // Drawn for each opening, and not kept between openings; the next opening's is drawn ahead the
  // first time the machine's lobby tile shows it (from the lobby's stream), so the tile shows what
  // the meter opens on.
  Opening,
  // Drawn once a run (the first time the tile or the machine needs it), then carried on from visit
  // to visit.
  Run,
  // None of its own: the machine plays the jackpot lists the slot record holds (the default
  // table's, or those of the machine played before) and draws nothing.
  SlotRecord,
};

// A machine's one jackpot: its base as a multiple of the bet, R(baseFrom, baseTo), and its
// starting pool in chips, R(poolFrom, poolTo), both from the result stream (a range whose end is
// not above its start gives the start and draws nothing). Each base spin feeds `feed` of its total
// bet into the pool; the jackpot pays base x bet + pool and empties the pool.
struct JackpotSettings {
  int baseFrom = 0;
  int baseTo = 0;
  int poolFrom = 0;
  int poolTo = 0;
  float feed = 0.1f;
  JackpotLife life = JackpotLife::Opening;
};

// The machine's jackpot lists in the slot record, replacing whatever the machine played before
// left there: one base (drawn first) and one pool.
void EnterJackpot(plat::RandomSource& random, const JackpotSettings& settings, SlotInfo& info);

// The jackpot a machine keeps for the whole run (DataManager::keptJackpots): drawn as
// EnterJackpot draws it the first time the run needs it (the machine's lobby tile or its first
// entry, whichever comes first), then carried on. Needs the data manager.
const DataManager::KeptJackpot* KeptJackpot(plat::RandomSource& random, const JackpotSettings& settings, int machine);
// The kept jackpot into the slot record (entering), and the slot record's back into the kept one
// (after each feed and payout of the visit).
void EnterKeptJackpot(plat::RandomSource& random, const JackpotSettings& settings, int machine, SlotInfo& info);
void KeepJackpot(int machine, const SlotInfo& info);
// What the machine's meter shows as it is entered (at its first bet) of the kept jackpot.
uint64_t KeptJackpotShown(plat::RandomSource& random, const JackpotSettings& settings, int machine, uint64_t firstBet);

// The jackpot lists machine `machine` opens on, into the slot record, by its settings' life: the
// run's kept jackpot, the one drawn ahead for this opening (held among the data manager's kept
// jackpots until this entry takes it) or a fresh draw, or the slot record's as they are.
void EnterMachineJackpot(plat::RandomSource& random, const JackpotSettings& settings, int machine, SlotInfo& info);
// What the machine's meter will show as it is next entered, at the first of `bets` (empty: of the
// slot record's bet list, the default one when that is empty); 0 without the data manager.
uint64_t JackpotShownAtEntry(plat::RandomSource& random, const JackpotSettings& settings, int machine,
                             std::span<const uint64_t> bets);

// A base spin's feed: pool 0 grows by the total bet x feed, the product in single precision.
void FeedJackpot(const JackpotSettings& settings, SlotInfo& info);

// The jackpot lists as the spin journal keeps them ("<base> <pool>" per jackpot, ';' between
// jackpots, each number written so it reads back exactly; empty with no jackpot), and back. False
// for text that is not such a list; `info` is left alone then.
std::string JackpotState(const SlotInfo& info);
bool RestoreJackpotState(std::string_view text, SlotInfo& info);

// ---- the pick bonus ----

inline constexpr int kPickButtons = 5;
inline constexpr int kPickStages = 6;
using StageValues = std::array<int, kPickButtons>;

// The values of stage 1 .. 6 in table order; stage 6 multiplies. Any other stage: nullptr.
const StageValues* StageTable(const std::array<StageValues, kPickStages>& table, int stage);

// For i = 0 .. n - 1: swap element i with element R(0, n).
void Shuffle(plat::RandomSource& random, StageValues& values);

// A stage's outcome decided before the tap: the value for a draw r = R(0, 100) (0 for a stage
// outside 1 .. 6).
using OutcomeRule = int (*)(int stage, int r);

// A stage's values as a game deals them. Without a rule the row is shuffled. With one, r is drawn
// first, the row shuffled, and the rule's outcome put at element 0 (swapped with the first element
// holding it), so element 0 is the stage's outcome. Returns the outcome (with no rule: -1).
int DealStage(plat::RandomSource& random, const std::array<StageValues, kPickStages>& table, int stage,
              OutcomeRule rule, StageValues& values);

// The bonus total after a stage's pick: stages 1 .. 5 add value x bet, stage 6 multiplies.
uint64_t AddPick(uint64_t total, int stage, int value, uint64_t bet);

// Whether the game goes on after a stage's pick.
inline bool NextStageFollows(int stage, int value) { return value != 0 && stage < kPickStages; }

}  // namespace stacked
