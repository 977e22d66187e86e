/*
 * Keeps a slot machine's stake and spin flags, and works out what a spin costs and what jackpots
 * and paddles pay. Init sets up a machine and InitSpin clears the flags of the previous spin.
 * PrevBetIndex and NextBetIndex move only BetIndex, while the totals multiply Bet, so a new step
 * counts only once Bet is set from GetBet.
 */
#include "core/SlotInfo.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "plat/log.h"

namespace {

bool InRange(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }

// Chips from a non-negative double, truncated toward zero; out-of-range values are logged.
uint64_t TruncateToChips(double v, const char* where) {
  // Written as a negation so that NaN, which fails every comparison, also ends here and never
  // reaches the cast.
  if (!(v >= 0)) {
    plat::Log::Warning(fmt::format("SlotInfo.{}():: amount {} is negative, taken as 0", where, v));
    return 0;
  }
  // The bound is 2^64, the first double too large for the type; casting it would be undefined.
  if (v >= 18446744073709551616.0) {
    plat::Log::Warning(fmt::format("SlotInfo.{}():: amount {} above the 64-bit range, clamped", where, v));
    return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(v);
}

}  // namespace

void SlotInfo::Init(int reelSets, int paylines, int start_paylines) {
  ReelSets = reelSets;
  PayLines = paylines;
  // Decided on every call: a line machine entered after an all-ways machine must not keep the
  // all-ways rule, or it would stake one line's bet for every line played.
  IsAllLineSlot = (paylines == 0);
  // Zero starting lines means all of them: 20 paylines with 0 start at 20, with 5 at 5.
  const int startLines = start_paylines == 0 ? paylines : start_paylines;

  RealPaylines = startLines;
  BetIndex = 0;
  // Needs BetIndex already reset and betList filled; with an empty list Bet becomes 0.
  Bet = GetBet();
  TotalBet = 0;
  Win = 0;
  WinTotalPayout = 0;
  AutoPlayTimer = 0;

  IsFreeGamesPlayBgm = false;
  IsGreaterThanWin = false;
  IsWinFreeGames = false;
  BonusGamesCount = 0;
  IsRemainBonusGames = false;
  IsWinJackpot = false;
  IsAutoPlay = false;
  IsPressedStopButton = false;
  IsResponseError = false;
  IsCheckAutoPlay = false;
  FreeGamesSubCount = 0;
  IsRemainFreeGames = false;
  IsWinBonusGames = false;
  FreeGamesTotalPayout = 0;
  FreeGamesCount = 0;
  OldFreeGamesCount = 0;

  IsStartSpin = true;
  IsInteractable = true;
}

void SlotInfo::InitBetSet() {
  BetIndex = 0;
  Bet = GetBet();
}

// Win, the free and bonus game counts and IsAutoPlay are left alone, so they carry over between
// spins.
void SlotInfo::InitSpin() {
  IsStartSpin = false;
  IsCheckAutoPlay = false;
  IsResponseError = false;
  IsWinFreeGames = false;
  IsWinBonusGames = false;
  IsWinJackpot = false;
  IsGreaterThanWin = false;
}

void SlotInfo::PrevBetIndex() {
  if (BetIndex > 0) --BetIndex;
}

// Wraps from the last bet to the first, whereas PrevBetIndex stops at 0.
void SlotInfo::NextBetIndex() {
  if (betList.empty()) return;
  BetIndex = (BetIndex + 1) % static_cast<int>(betList.size());
}

uint64_t SlotInfo::GetBet() const {
  if (!InRange(betList.size(), BetIndex)) {
    plat::Log::Error(
        fmt::format("SlotInfo.GetBet():: bet index {} outside the bet table of {} entries", BetIndex, betList.size()));
    return 0;
  }
  return betList[static_cast<size_t>(BetIndex)];
}

uint64_t SlotInfo::GetTotalBet() const {
  const uint64_t sets = ReelSets < 0 ? 0 : static_cast<uint64_t>(ReelSets);
  if (IsAllLineSlot) return Bet * sets;
  // A negative count becomes 0, as converting it directly would give a huge stake.
  const uint64_t lines = RealPaylines < 0 ? 0 : static_cast<uint64_t>(RealPaylines);
  return Bet * lines * sets;
}

uint64_t SlotInfo::GetTotalJackpot(int index) const {
  if (!InRange(baseJackpotList.size(), index) || !InRange(jackpotList.size(), index)) {
    plat::Log::Error(fmt::format("SlotInfo.GetTotalJackpot():: no jackpot {} (base list {}, pool list {})", index,
                                 baseJackpotList.size(), jackpotList.size()));
    return 0;
  }
  const size_t i = static_cast<size_t>(index);
  return JackpotAt(baseJackpotList[i], jackpotList[i], Bet);
}

uint64_t SlotInfo::JackpotAt(double base, double pool, uint64_t bet) {
  // Only the base scales with the bet: base 50, pool 12.7 and bet 100 give 5012.
  return TruncateToChips(base * static_cast<double>(bet) + pool, "GetTotalJackpot");
}

uint64_t SlotInfo::UpdateBaseJackpot(int index) {
  // The pool is emptied first, so the result is the base part alone.
  if (InRange(jackpotList.size(), index)) jackpotList[static_cast<size_t>(index)] = 0;
  return GetTotalJackpot(index);
}

uint64_t SlotInfo::GetTotalPaddle(int index) const {
  if (!InRange(paddleList.size(), index)) {
    plat::Log::Error(fmt::format("SlotInfo.GetTotalPaddle():: no paddle entry {}", index));
    return 0;
  }
  return paddleList[static_cast<size_t>(index)] * Bet;
}
