/*
 * Deals poker windows from a 54-card deck, settles them into chips and checks the pay table they
 * rely on. The deals share one routine that starts from an ordered deck each time, so a window
 * depends on the random source alone. Settle leaves the hands to PayTable and turns its sum into
 * either the jackpot or a multiple of the bet. The hand codes index the names and the expected
 * pays alike, so their order must agree.
 */
#include "S003Deal.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <utility>

#include <fmt/format.h>

#include "engine/paytable/PayTable.h"

namespace poker_deal {

void Shuffle(std::vector<int>& deck, plat::RandomSource& source) { source.SwapEachWithLater(deck); }

namespace {
constexpr auto kFreshDeck = [] {
  std::array<int, kDeck> deck{};
  std::iota(deck.begin(), deck.end(), 0);
  return deck;
}();

// A fresh deck shuffled, the whole deck placed or only the window's cards.
void DealInto(plat::RandomSource& results, IntGrid& window, std::vector<int>& deck, bool wholeDeck) {
  deck.assign(kFreshDeck.begin(), kFreshDeck.end());
  // Without the whole deck only the first 15 places are drawn; the cards behind them must not be
  // dealt on as if shuffled.
  if (wholeDeck)
    Shuffle(deck, results);
  else
    results.SwapFirstWithLater(deck, kRows * kCols);
  // A grid of the right shape is reused. Card i lands in row i / 5, column i % 5: card 7 goes to
  // row 1, column 2.
  if (window.rows() != kRows || window.cols() != kCols) window = IntGrid(kRows, kCols);
  // The window's cells are row-major, as the deck's head is dealt.
  std::copy_n(deck.begin(), kRows * kCols, &window(0, 0));
}
}  // namespace

void Deal(plat::RandomSource& results, IntGrid& window, std::vector<int>& deck) {
  DealInto(results, window, deck, true);
}

void DealWindow(plat::RandomSource& results, IntGrid& window, std::vector<int>& deck) {
  DealInto(results, window, deck, false);
}

IntGrid Deal(plat::RandomSource& results) {
  IntGrid window(kRows, kCols);
  std::vector<int> deck;
  Deal(results, window, deck);
  return window;
}

Settlement Settle(ReelSetInfo& reelSetInfo, const IntGrid& window, int lines, int betIndex, uint64_t bet,
                  uint64_t jackpotAmount) {
  Settlement s;
  // Must run before dividend2 is read below, since it fills reelSetInfo.
  s.sum = PayTable::PokerCheckPayout(reelSetInfo, window, lines, betIndex);
  if (s.sum == kJackpotSum) {
    s.jackpot = true;
    // The jackpot replaces the line pays; they are not added to it.
    s.payout = static_cast<double>(jackpotAmount);
  } else {
    // Worked in doubles because a pay can be a fraction: 0.5 at a bet of 1,000 is 500 chips.
    s.payout = static_cast<double>(reelSetInfo.dividend2) * static_cast<double>(bet);
  }
  return s;
}

namespace {
// The top hand pays 1000 (paid as 100, 500 or 1000 by bet) or the jackpot's sum.
constexpr float kTopPays[] = {1000, kJackpotSum};
}  // namespace

// The codes follow rising pay, not poker rank: two pair comes after three of a kind. A code out of
// range gets the last name.
const char* HandFeature(int hand) {
  static constexpr const char* kNames[] = {"hand: one pair",   "hand: three of a kind", "hand: two pair",
                                           "hand: straight",   "hand: flush",           "hand: four of a kind",
                                           "hand: full house", "hand: straight flush",  "hand: royal straight flush"};
  return hand >= 0 && hand < kHands ? kNames[hand] : kNames[kHands - 1];
}

// Stops at the first fault; `why` is written only when the result is false.
bool CheckPayTable(std::string& why) {
  if (const std::string& fault = PayTable::PokerTableFault(); !fault.empty()) {
    why = fault;
    return false;
  }
  for (int code = 0; code < kHands; ++code) {
    float pay = 0;
    if (!PayTable::PokerPay(code, pay)) {
      why = fmt::format("Json/Poker_SymbolWin_Info has no pay for hand {} (a row with field 'SI' {} and a 'WP')", code,
                        code);
      return false;
    }
    // Exact comparison works as pays such as 0.5 and 15 have exact float values.
    if (code < kHands - 1 && pay != kHandPays[code]) {
      why = fmt::format("Json/Poker_SymbolWin_Info hand {}: field 'WP' is {}, not {}", code, pay, kHandPays[code]);
      return false;
    }
    if (code == kHands - 1 && std::find(std::begin(kTopPays), std::end(kTopPays), pay) == std::end(kTopPays)) {
      why = fmt::format("Json/Poker_SymbolWin_Info hand {}: field 'WP' is {}, not {} or {}", code, pay, kTopPays[0],
                        kTopPays[1]);
      return false;
    }
  }
  return true;
}

}  // namespace poker_deal
