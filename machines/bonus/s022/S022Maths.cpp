// S022's maths entry: the strips reshuffled before every base spin, the draw, the 243-ways pay and
// the hold game with its pick, through the functions the reel machines call.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/IntGrid.h"
#include "engine/MachineMaths.h"
#include "engine/PayTable.h"
#include "engine/ReelSetInfo.h"
#include "S022.h"
#include "VideoReelMachine.h"
#include "plat/log.h"
#include "plat/template.h"

namespace s022 {
namespace {

std::optional<IntGrid>& TableStrips() {
  static std::optional<IntGrid> strips;
  return strips;
}

class S022Maths : public MachineMaths {
 public:
  explicit S022Maths(IntGrid strips) : strips_(std::move(strips)) {}

  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    // No reel sets beyond one and no pay-line count: the total bet is the bet.
    const uint64_t totalBet = kBets[static_cast<size_t>(betIndex)];
    outcome.stake = totalBet;
    BaseSpin(results, settings_, strips_, totalBet, info_, base_);
    if (force_) {
      // The test panel's hold game: the free symbol on the middle row of reels 1, 3 and 5.
      for (int reel = 0; reel < kReels; reel += 2) base_.window(1, reel) = kFreeSymbol;
      StartsHoldGame(base_.window, info_);
      base_.holdGame = true;
      base_.divided = 0;
      base_.win = 0;
      force_ = false;
    }
    outcome.Credit(SpinLedger::kBase, base_.win);
    if (base_.holdGame) {
      outcome.Feature(VideoReelMachine::kFreeGames);
      const HoldOutcome hold = PlayHoldGame(results, totalBet);
      if (hold.fullGrid) outcome.Feature(kFullGrid);
      outcome.Credit(VideoReelMachine::kFreeGames, hold.total);
    }
    return outcome;
  }

  bool Force(std::string_view forced) override {
    force_ = forced == "free";
    return forced.empty() || force_;
  }

  static constexpr std::string_view kFullGrid = "full grid";

 private:
  IntGrid strips_;
  video::StripSettings settings_ = Strips();
  ReelSetInfo info_;
  BaseResult base_;
  bool force_ = false;
};

}  // namespace

void RegisterMaths() {
  MachineMathsEntry entry;
  entry.machine = kCatalogue;
  entry.name = "S022";
  entry.betCount = static_cast<int>(kBets.size());
  entry.defaultBet = 0;
  entry.prepare = [] {
    // The table is loaded without shapes (no built-in table has 243 lines; the ways are set
    // below). Pays are thousandths of the total bet, so a way pays at most the largest total bet
    // per thousandth, and all 243 ways paying the top pay must stay in range.
    const uint64_t maxBetPerWay = *std::max_element(kBets.begin(), kBets.end()) / 1000;
    std::string fault = PayTable::LoadCheckedPayTable(kMachine, kRows, kReels, 0, PayTableRules{9, {}, 3, maxBetPerWay});
    if (fault.empty()) {
      const int maxPay = PayTable::MaxLinePay(kWays, maxBetPerWay);
      for (const auto& [key, pay] : PayTable::GetDicPayTable())
        if (pay > maxPay)
          fault = fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}: the pay {} of key {} is above {}, the most 243 "
                              "ways can pay at once",
                              kMachine, pay, key, maxPay);
    }
    if (!fault.empty()) {
      plat::Log::Error(fmt::format("S022 maths:: {}", fault));
      return false;
    }
    PayTable::SetAllLinePayLines(kRows, kReels);
    if (PayTable::payLines == nullptr || PayTable::payLines->rows() != kWays) return false;
    std::string stripFault;
    std::optional<IntGrid> strips = video::LoadRunStrips(StripResource(), kReels, Strips(), StripSymbols(), stripFault);
    if (!strips) {
      plat::Log::Error(fmt::format("S022 maths:: {}", stripFault));
      return false;
    }
    TableStrips() = std::move(*strips);
    // One evaluation before the threads start, so that the evaluator's line plan is in place.
    ReelSetInfo info;
    WaysDividend(IntGrid(kRows, kReels, 0), info);
    return true;
  };
  entry.create = [] { return std::make_unique<S022Maths>(TableStrips() ? *TableStrips() : IntGrid(kReels, kStripLength, 0)); };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace s022

void RegisterS022(plat::Registries& registries) {
  (void)registries;
  s022::RegisterMaths();
}
