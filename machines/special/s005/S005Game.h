#pragma once
// One game of machine 005 from lever to result, over the rules: what the machine carries from game
// to game (the armed replay, the GOGO lamp, bonus games left) and the settlement of a window once
// the three reels stand. The reel machine settles its games here and the maths entry plays whole
// kit spins with it, so both book the same.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "S005Rules.h"
#include "plat/random.h"

namespace s005 {

// What carries from one game to the next.
struct GameState {
  bool replayArmed = false;  // the next game stakes nothing
  bool lampLit = false;
  int bonusGamesLeft = 0;
  bool bonusGames = false;  // bonus games run (cleared by the result that leaves none)

  // No replay armed, the lamp out and no bonus games left: a kit spin ends here.
  bool Plain() const { return !replayArmed && !lampLit && !bonusGames; }
};

// The lever's draws: the aimed line while the lamp is lit or in bonus games, and the bonus-game
// target table in bonus games. Counts the bonus game down (the spin response's step).
Control StartGame(GameState& state, int lines, plat::RandomSource& results);

// The result of a game once all reels stand.
struct GameResult {
  Payout payout;
  Chance chance;
  bool paid = false;     // the game took a stake (no replay armed)
  int lines = 0;         // the lines evaluated
  bool lampLit = false;  // this result lit the lamp
  int bonusStarted = 0;  // bonus games this result started (0: none)
  bool bonusEnded = false;
};

// Settles the window: pays, the lamp draw, the armed replay, bonus games started and ended.
GameResult SettleGame(GameState& state, bool paid, const Window& window, int lines, plat::RandomSource& results);

// The ledger's names for a game: the source its pay is credited under (a bonus game, a game under
// the lit lamp, else the base game) and the features its result books, in booking order.
std::string_view PaySource(bool bonusGame, bool lampGame);
std::vector<std::string_view> Features(const GameResult& r);

// The model player's presses for one game, drawn at the lever after the lever's own draws: the
// reels in a random stop order, each stopped on a uniform strip cell.
struct StopPlan {
  std::array<int, kReels> order{};
  std::array<int, kReels> cell{};  // by stop, the unsteered cell the snap reads
};
StopPlan DrawStopPlan(plat::RandomSource& results);

// The test panel's win: unsteered stop positions that show three 2s on the middle line (15 medals
// at any bet), one per reel; a reel whose strip holds no 2 keeps -1 (its planned cell).
std::array<int, kReels> WinStops(const Strips& strips);

}  // namespace s005
