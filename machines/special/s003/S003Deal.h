#pragma once
// The deal and the settlement of machine 003, shared by its reel machine and its maths entry.
//
// Each spin shuffles a fresh deck of 54 cards (codes 0 to 51: suit x 13 + rank, ace first; 52 and
// 53 the jokers) and deals its first fifteen cards into the 5 x 3 window, row by row. The shuffle
// swaps position i with a position drawn from i to the end, so every order of the deck (and every
// window) is equally likely. Each played line is then read as a poker hand.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/random.h"

namespace poker_deal {

inline constexpr int kDeck = 54;
inline constexpr int kRows = 3;
inline constexpr int kCols = 5;
inline constexpr int kLines = 9;
// Hand codes the pay table must price: one pair (0) to royal straight flush (8).
inline constexpr int kHands = 9;
// A sum of line pays of exactly this wins the jackpot in place of the pays.
inline constexpr float kJackpotSum = 9999.0f;

// Shuffles `deck` in place: for every position i, a draw r in [i, size) and deck[i] <-> deck[r].
void Shuffle(std::vector<int>& deck, plat::RandomSource& source);
// A freshly shuffled deck's first fifteen cards, [row, reel], row 0 on top.
IntGrid Deal(plat::RandomSource& results);
void Deal(plat::RandomSource& results, IntGrid& window, std::vector<int>& deck);
// The same draws and the same window, without placing the cards after the window's in `deck`
// (the maths entry's deal: nothing reads the rest of its deck).
void DealWindow(plat::RandomSource& results, IntGrid& window, std::vector<int>& deck);

struct Settlement {
  float sum = 0;         // the line pays added up
  bool jackpot = false;  // the sum was the jackpot's
  double payout = 0;     // chips won, before the fraction is dropped
  uint64_t Chips() const { return static_cast<uint64_t>(payout); }
};
// The window's hands on `lines` lines at `betIndex` (winning lines into reelSetInfo), and what
// they pay at `bet` per line, or the jackpot `jackpotAmount`.
Settlement Settle(ReelSetInfo& reelSetInfo, const IntGrid& window, int lines, int betIndex, uint64_t bet,
                  uint64_t jackpotAmount);

// The table pays of the hands 0 to 7: the machine names a winning hand by its pay, so no other
// pay can be played.
inline constexpr float kHandPays[kHands - 1] = {0.5f, 3, 5, 10, 15, 20, 30, 50};
// The hand a line pay names, by exact comparison with the fixed pays 0.5, 3, 5, 10, 15, 20, 30 and
// 50 (codes 0 to 7); any other pay is the top hand's (8). Every fixed pay is compared at once,
// without a branch a pay could mispredict; inline, as the maths names every winning line's hand.
inline int HandOfPay(float pay) {
  unsigned matches = 1u << (kHands - 1);
#pragma GCC unroll 8
  for (int k = 0; k < kHands - 1; ++k) matches |= static_cast<unsigned>(pay == kHandPays[k]) << k;
  return std::countr_zero(matches);
}
// The hand's name in the maths report and the spin ledger ("hand: one pair").
const char* HandFeature(int hand);

// The loaded poker table took every row (one per hand) and prices every hand at its fixed pay (0.5,
// 3, 5, 10, 15, 20, 30 and 50) and the top hand at 1000 or at the jackpot's sum; otherwise false
// with the resource, the first row it could not take or code it lacks or misprices, and the field
// in `why`. Any other pay would name the wrong hand or make
// the jackpot's sum from lesser hands.
bool CheckPayTable(std::string& why);

}  // namespace poker_deal
