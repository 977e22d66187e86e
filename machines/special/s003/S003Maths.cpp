// The maths entry of machine 003: the controller's deal and settlement without a scene. The pool
// carried from spin to spin is the jackpot's; the lines played travel with it in the spin journal
// so that an interrupted spin is replayed on the lines it was played on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "S003.h"
#include "S003Deal.h"
#include "S003Template.h"
#include "SpecialJackpot.h"
#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "plat/log.h"

namespace {

class PokerMaths : public MachineMaths {
 public:
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override { return Spin(results, betIndex, lines_); }
  SpinOutcome Spin(plat::RandomSource& results, int betIndex, int lines) override {
    const int k = betIndex < 0 || static_cast<size_t>(betIndex) >= S003::kBets.size() ? 0 : betIndex;
    const uint64_t bet = BetAt(S003::kBets, k);
    lines_ = lines < 1 ? 1 : (lines > poker_deal::kLines ? poker_deal::kLines : lines);
    SpinOutcome outcome;
    outcome.stake = Stake(k);
    special::FeedJackpot(pool_, outcome.stake);
    poker_deal::DealWindow(results, window_, deck_);
    // As the meter reads it: a pool restored from a journal past the chip range is clamped, not cast.
    const uint64_t jackpot = SlotInfo::JackpotAt(base_, pool_, bet);
    const poker_deal::Settlement s = poker_deal::Settle(reelSet_, window_, lines_, k, bet, jackpot);
    // Each hand is counted once a spin with its number of lines, not looked up line by line, and
    // booked in the order of its name, so that each lands after the last.
    int hands[poker_deal::kHands] = {};
    for (const WinPokerLine& w : reelSet_.winPokerLineList) ++hands[poker_deal::HandOfPay(w.Dividend)];
    for (const Named& named : names_)
      if (hands[named.hand] > 0) outcome.features.AtInterned(named.name) += hands[named.hand];
    if (s.Chips() > 0) outcome.Credit(SpinLedger::kBase, s.Chips());
    return outcome;
  }
  uint64_t Stake(int betIndex) const override { return BetAt(S003::kBets, betIndex) * static_cast<uint64_t>(lines_); }
  std::string SavedState() const override { return Text(lines_, base_, pool_); }
  bool RestoreState(std::string_view text) override {
    int lines = 0;
    double base = 0;
    double pool = 0;
    const std::string s(text);
    if (std::sscanf(s.c_str(), "lines=%d base=%lf pool=%lf", &lines, &base, &pool) != 3) return false;
    if (lines < 1 || lines > poker_deal::kLines || !std::isfinite(base) || !std::isfinite(pool) || base < 0 || pool < 0)
      return false;
    lines_ = lines;
    base_ = base;
    pool_ = pool;
    return true;
  }

  static std::string Text(int lines, double base, double pool) {
    return fmt::format("lines={} base={:.17g} pool={:.17g}", lines, base, pool);
  }

 private:
  int lines_ = poker_deal::kLines;
  double base_ = 0;
  double pool_ = 0;
  IntGrid window_;
  std::vector<int> deck_;
  ReelSetInfo reelSet_;
  // The hands' feature names, interned once, in the order of the names.
  struct Named {
    int hand;
    std::string_view name;
  };
  std::array<Named, poker_deal::kHands> names_ = [] {
    std::array<Named, poker_deal::kHands> names{};
    for (int hand = 0; hand < poker_deal::kHands; ++hand)
      names[static_cast<size_t>(hand)] = {hand, named_counts::Intern(poker_deal::HandFeature(hand))};
    std::sort(names.begin(), names.end(), [](const Named& x, const Named& y) { return x.name < y.name; });
    return names;
  }();
};

}  // namespace

void RegisterS003Maths() {
  MachineMathsEntry entry;
  entry.machine = s003::kNumber;
  entry.name = fmt::format("{} poker", s003::kName);
  entry.betCount = static_cast<int>(S003::kBets.size());
  entry.defaultBet = 0;
  entry.lineCount = poker_deal::kLines;
  entry.defaultLines = poker_deal::kLines;
  entry.prepare = [] {
    PayTable::PokerSetPayTable(s003::kNumber, poker_deal::kRows, poker_deal::kCols, poker_deal::kLines);
    std::string why;
    if (!poker_deal::CheckPayTable(why)) {
      plat::Log::Error(fmt::format("{} maths:: {}", s003::kName, why));
      return false;
    }
    return true;
  };
  entry.create = [] { return std::make_unique<PokerMaths>(); };
  entry.carried = [](Slot&) {
    const SlotInfo* info = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
    if (!info) return std::string();
    return PokerMaths::Text(info->RealPaylines, info->baseJackpotList.empty() ? 0.0 : info->baseJackpotList[0],
                            info->jackpotList.empty() ? 0.0 : info->jackpotList[0]);
  };
  MachineMathsRegistry::Register(std::move(entry));
}
