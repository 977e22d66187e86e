#pragma once
// The state of the machine being played. One object for the whole run, created by the data
// manager and re-initialised by every machine's set-up.
#include <cstdint>
#include <vector>

class SlotInfo {
 public:
  int PayLines = 0;      // the machine's line count: upper bound of RealPaylines
  int RealPaylines = 0;  // lines played
  int ReelSets = 0;      // reel sets played per spin
  uint64_t Bet = 0;      // bet per line = betList[BetIndex]
  uint64_t TotalBet = 0;
  int Win = 0;
  int BetIndex = 0;

  std::vector<uint64_t> betList;
  std::vector<int> betLevelLimit;       // player level needed per bet
  std::vector<double> baseJackpotList;  // per jackpot: its base as a multiple of Bet
  std::vector<double> newBaseJackpotList;
  std::vector<double> jackpotList;   // per jackpot: the accumulated pool in chips
  std::vector<uint64_t> paddleList;  // per entry a multiple of Bet

  uint64_t WinTotalPayout = 0;  // chips won by the current spin
  double WinTotalPayout2 = 0;   // the poker machine's fractional win

  bool IsStartSpin = false;
  bool IsSpin = false;
  bool IsSpinEnable = false;
  bool IsAutoPlay = false;
  bool IsPressedStopButton = false;
  bool IsResponseError = false;
  bool IsCheckAutoPlay = false;
  float AutoPlayTimer = 0;
  bool IsFreeGamesPlayBgm = false;
  bool IsReadyPlay = false;
  bool IsInteractable = false;
  bool IsGreaterThanWin = false;
  bool IsWinFreeGames = false;
  uint64_t FreeGamesTotalPayout = 0;
  int FreeGamesCount = 0;
  int OldFreeGamesCount = 0;
  int FreeGamesSubCount = 0;
  bool IsRemainFreeGames = false;
  bool IsWinBonusGames = false;
  int BonusGamesCount = 0;
  bool IsRemainBonusGames = false;
  bool IsWinJackpot = false;
  bool IsClassicSlot = false;
  bool IsAllLineSlot = false;  // every line is always played: the total bet does not multiply by lines

  // Re-initialises the record for a machine, after it has filled betList and betLevelLimit.
  // IsAllLineSlot follows paylines == 0 on every call; start_paylines (when not 0) is the number
  // of lines played at the start.
  void Init(int reelSets, int paylines, int start_paylines);
  void InitBetSet();
  // Clears the per-spin flags at every spin start.
  void InitSpin();
  void SetBetIndex(int index) { BetIndex = index; }
  void PrevBetIndex();
  void NextBetIndex();

  // betList[BetIndex]. An index outside the table is logged and gives 0.
  uint64_t GetBet() const;
  uint64_t GetTotalBet() const;
  // baseJackpotList[index] x Bet + jackpotList[index], truncated to chips.
  uint64_t GetTotalJackpot(int index) const;
  // base x bet + pool, truncated to chips: what a jackpot of those lists pays at that bet.
  static uint64_t JackpotAt(double base, double pool, uint64_t bet);
  // Empties the pool of jackpot `index` and returns what the jackpot now shows.
  uint64_t UpdateBaseJackpot(int index);
  uint64_t GetTotalPaddle(int index) const;
};
