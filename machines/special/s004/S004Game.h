#pragma once
// A spin of machine 004 around its draw, as plain functions over the bonus games' state: the
// response's count-down, the result step that starts and ends bonus games, the statistics, what a
// spin pays and books, and the kit spin the maths entry plays. The reel machine and the maths entry
// call the same functions.
//
// Bonus games: a spin whose draw wins a bonus (the bonus row, or 0-9-9-0 at any time) starts ten
// at its result; each following spin counts one down before its draw and pays its dividend sum
// times the multiplier drawn with the bonus, the tenth included. 0-9-9-0 during bonus games draws
// the multiplier afresh (it already multiplies the spin that won it) and sets the count back to
// ten. Bonus games take the stake like any other spin.
#include <cstdint>
#include <string_view>

#include "S004Draw.h"
#include "core/SpinData.h"
#include "core/SpinLedger.h"
#include "plat/random.h"

namespace s004 {

// The bonus games' state as the machine holds it (SlotInfo's flags and count, the reel machine's
// multiplier).
struct BonusState {
  bool bonusWon = false;  // IsWinBonusGames: won in this spin, not started yet
  bool running = false;   // IsRemainBonusGames
  int gamesLeft = 0;      // FreeGamesCount
  int multiBonus = 0;     // multi_bonus
};

// The response: a running bonus game is counted down (the controller's step), then the spin is
// drawn and the bonus flag and the multiplier the draw left are kept (the reel machine's).
void CountDownBonusGame(BonusState& state);
// `forceWin`: the test panel armed a win for this spin (SpinRecord::forceWin).
DrawResult DrawSpin(BonusState& state, int lines, const PayInfos& pays, plat::RandomSource& results,
                    bool forceWin = false);
inline DrawResult Respond(BonusState& state, int lines, const PayInfos& pays, plat::RandomSource& results,
                          bool forceWin = false) {
  CountDownBonusGame(state);
  return DrawSpin(state, lines, pays, results, forceWin);
}

// The result step's bonus part once the reels stand. Started: a bonus won in this spin starts (or
// starts again) kBonusGames games. Ended: the last bonus game has been played; the multiplier is
// back to 1, and the result step runs once more, now outside bonus games. None: neither.
enum class BonusStep { None, Started, Ended };
BonusStep SettleBonus(BonusState& state);

// The response's statistics: outside bonus games a spin counts in BonusGameCount when it won a
// bonus, otherwise in SpinCount, and in WinCount when its sum is above 0; bonus games count in
// neither.
void CountSpin(SpinData& stats, bool inBonusGames, const DrawResult& draw);

// What a drawn spin pays at `bet` per line (WinTotalPayout).
inline uint64_t Payout(const DrawResult& draw, uint64_t bet) { return bet * static_cast<uint64_t>(draw.divided); }

// Features a spin books besides its rows' outcomes.
constexpr std::string_view kBonusFeature = "bonus";             // a bonus won in a paid spin
constexpr std::string_view kBonusAgainFeature = "bonus again";  // 0-9-9-0 in bonus games
constexpr std::string_view kBonusSource = "bonus";              // what bonus games pay
constexpr std::string_view kJackpotSource = "jackpot";          // the jackpot row's 20,000 line bets

// Books a drawn spin into a SpinLedger or a SpinOutcome: the jackpot row's fixed pay as "jackpot",
// the rest as "base" or, in bonus games, "bonus"; each winning row's outcome and a bonus won as
// features.
template <class Ledger>
void BookDraw(Ledger& ledger, const DrawResult& draw, uint64_t bet, bool inBonusGames) {
  uint64_t rest = Payout(draw, bet);
  if (draw.jackpot) {
    const uint64_t jackpot = bet * static_cast<uint64_t>(kJackpotDividend);
    ledger.Credit(kJackpotSource, jackpot);
    rest -= jackpot;
  }
  ledger.Credit(inBonusGames ? kBonusSource : SpinLedger::kBase, rest);
  for (RowOutcome o : draw.outcomes)
    if (o != RowOutcome::Lose) ledger.Feature(RowOutcomeName(o));
  if (draw.bonusWon) ledger.Feature(inBonusGames ? kBonusAgainFeature : kBonusFeature);
}

// The bet per line at `betIndex` (the lowest for an index outside the list).
uint64_t BetAt(int betIndex);

// A kit spin: a paid spin at `betIndex` on `lines` lines and every bonus game it starts, played to
// their end, each adding its stake. `state` ends with no bonus games running. `forceWin` forces a
// win on the paid spin, as the test panel does.
SpinOutcome PlaySpin(BonusState& state, const PayInfos& pays, int betIndex, int lines, plat::RandomSource& results,
                     bool forceWin = false);

}  // namespace s004
