#pragma once
// Hand and hit counters of the poker machines' test simulations; nothing stores or shows it.
class SlotSpinData {
 public:
  int spin_count = 0;
  int win_free_count = 0;
  int RSF = 0;
  int SF = 0;
  int FOUR = 0;
  int FH = 0;
  int F = 0;
  int S = 0;
  int TK = 0;
  int T = 0;
  int O = 0;
  int dividend80 = 0;
  int dividend100 = 0;
  int jackpot = 0;
  double total_bet = 0;
  double normal_win = 0;
  double free_win = 0;
  int hitrate = 0;
  int winrate = 0;
};
