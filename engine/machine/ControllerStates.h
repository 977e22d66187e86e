#pragma once
// The states of a controller that runs its own per-frame state machine (the stacked-reel machines'
// and S004's): one list, of which each machine steps through those it uses.
enum class ControllerStates : int {
  None = 0,
  Init = 1,
  DelayAuto = 2,
  AutoPlay = 3,
  Spin = 4,
  BigWin = 5,
  Jackpot = 6,
  FreeGames = 7,
  FreeGamesStart = 8,
  FreeGamesEndReady = 9,
  FreeGamesEnd = 10,
  FreeGamesBigWin = 11,
  FreeGamesFinish = 12
};
