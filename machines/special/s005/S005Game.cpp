/*
 * Carries the machine's state from one game to the next and draws a model player's stops.
 * StartGame turns the state into a Control and uses up one bonus game; SettleGame then scores the
 * stopped window and updates the same GameState, so each game needs both, in that order.
 */
#include "S005Game.h"

#include "core/SpinLedger.h"

namespace s005 {

Control StartGame(GameState& state, int lines, plat::RandomSource& results) {
  Control control;
  control.lampLit = state.lampLit;
  control.bonusGames = state.bonusGames;
  if (state.lampLit || state.bonusGames) control.lineIndex = results.RangeInt(0, lines);
  if (state.bonusGames) control.percent = results.RangeInt(0, 100);
  // Counted down at the start, so the last bonus game runs with 0 left while bonusGames stays true
  // until SettleGame.
  if (state.bonusGames) --state.bonusGamesLeft;
  return control;
}

GameResult SettleGame(GameState& state, bool paid, const Window& window, int lines, plat::RandomSource& results) {
  GameResult r;
  r.paid = paid;
  r.lines = lines;
  r.payout = CheckPayout(window, lines);
  r.chance = CheckBonusChance(window, lines, results);
  // A replay game's own replay is used up by this result; a replay result arms the next.
  state.replayArmed = r.payout.replay;
  if (!state.lampLit && !state.bonusGames && r.chance.won) {
    state.lampLit = true;
    r.lampLit = true;
  }
  // A bonus combination starts its games, on the replay path as on the win path.
  if (r.payout.bonus) {
    // Also takes back a lamp lit just above by this same result, so Features does not report it.
    state.lampLit = false;
    r.lampLit = false;
    const int games = BonusGames(r.payout);
    if (games > 0) {
      state.bonusGamesLeft = games;
      state.bonusGames = true;
      r.bonusStarted = games;
    }
  }
  // A new combination in the last bonus game has refilled the count by now, so the bonus runs on
  // instead of ending.
  if (state.bonusGamesLeft < 1 && state.bonusGames && r.bonusStarted == 0) {
    state.bonusGames = false;
    r.bonusEnded = true;
  }
  return r;
}

std::string_view PaySource(bool bonusGame, bool lampGame) {
  return bonusGame ? "bonus" : (lampGame ? "lamp" : SpinLedger::kBase);
}

std::vector<std::string_view> Features(const GameResult& r) {
  std::vector<std::string_view> features;
  if (r.payout.replay) features.emplace_back("replay");
  if (r.lampLit) features.emplace_back("lamp");
  if (r.bonusStarted == kBigBonusGames) features.emplace_back("bonus 20");
  if (r.bonusStarted == kSmallBonusGames) features.emplace_back("bonus 10");
  return features;
}

StopPlan DrawStopPlan(plat::RandomSource& results) {
  StopPlan plan;
  std::array<int, kReels> left{0, 1, 2};
  int n = kReels;
  for (int k = 0; k < kReels; ++k) {
    const int pick = results.RangeInt(0, n);
    plan.order[static_cast<size_t>(k)] = left[static_cast<size_t>(pick)];
    // The last unpicked reel fills the gap, so no reel comes twice: picks 0, 0, 0 give the order
    // 0, 2, 1.
    left[static_cast<size_t>(pick)] = left[static_cast<size_t>(n - 1)];
    --n;
  }
  // cell[k] belongs to the stop pressed k-th, on reel order[k], not to reel k.
  for (int k = 0; k < kReels; ++k) plan.cell[static_cast<size_t>(k)] = results.RangeInt(0, kStripLength);
  return plan;
}

// Finds each strip's first stop with symbol 2 in row 1; a strip without one keeps -1.
std::array<int, kReels> WinStops(const Strips& strips) {
  std::array<int, kReels> stops{-1, -1, -1};
  for (int reel = 0; reel < kReels; ++reel)
    for (int p = 0; p < kStripLength && stops[static_cast<size_t>(reel)] < 0; ++p)
      if (strips[static_cast<size_t>(reel)][static_cast<size_t>(CellInRow(p, 1))] == 2)
        stops[static_cast<size_t>(reel)] = p;
  return stops;
}

}  // namespace s005
