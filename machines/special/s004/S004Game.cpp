/*
 * Plays a spin around the row draw: a running bonus game is counted down, the rows are drawn, then
 * the result step starts, restarts or ends bonus games. The steps share one BonusState and depend
 * on that order, since the tenth game is still running while it is drawn and ends only afterwards.
 * PlaySpin repeats them until no bonus games run, booking each stake and pay.
 */
#include "S004Game.h"

#include "engine/machine/MachineMaths.h"

namespace s004 {

namespace {
void Raise(int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
}
}  // namespace

void CountDownBonusGame(BonusState& state) {
  if (state.running) state.gamesLeft -= 1;
}

DrawResult DrawSpin(BonusState& state, int lines, const PayInfos& pays, plat::RandomSource& results, bool forceWin) {
  const SpinRecord spin{.lines = lines,
                        .bonusGamesRunning = state.running,
                        .bonusWon = state.bonusWon,
                        .multiBonus = state.multiBonus,
                        .forceWin = forceWin};
  DrawResult draw = Draw(spin, pays, results);
  state.bonusWon = draw.bonusWon;
  state.multiBonus = draw.multiBonus;
  return draw;
}

BonusStep SettleBonus(BonusState& state) {
  // Tested before the end of the games, so a bonus won in the tenth game, with gamesLeft at 0,
  // sets ten more.
  if (state.bonusWon) {
    state.bonusWon = false;
    state.running = true;
    state.gamesLeft = kBonusGames;
    return BonusStep::Started;
  }
  if (state.running && state.gamesLeft < 1) {
    state.running = false;
    state.multiBonus = 1;
    return BonusStep::Ended;
  }
  return BonusStep::None;
}

void CountSpin(SpinData& stats, bool inBonusGames, const DrawResult& draw) {
  if (inBonusGames) return;
  Raise(draw.bonusWon ? stats.BonusGameCount : stats.SpinCount);
  if (draw.sum > 0) Raise(stats.WinCount);
}

uint64_t BetAt(int betIndex) { return MachineMaths::BetAt(kBets, betIndex); }

SpinOutcome PlaySpin(BonusState& state, const PayInfos& pays, int betIndex, int lines, plat::RandomSource& results,
                     bool forceWin) {
  const uint64_t stake = BetAt(betIndex) * static_cast<uint64_t>(lines);
  SpinOutcome outcome;
  bool first = true;
  while (first || state.running) {
    outcome.stake += stake;
    // Read before SettleBonus changes it: the spin that wins the bonus books as base, the tenth
    // game as bonus.
    const bool inBonusGames = state.running;
    const DrawResult draw = Respond(state, lines, pays, results, first && forceWin);
    BookDraw(outcome, draw, BetAt(betIndex), inBonusGames);
    while (SettleBonus(state) == BonusStep::Ended) {
    }
    first = false;
  }
  return outcome;
}

}  // namespace s004
