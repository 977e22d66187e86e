// S022's maths entry: the strips reshuffled before every base spin, the draw, the 243-ways pay and
// the hold game with its pick, through the functions the reel machines call.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "S022.h"
#include "VideoMaths.h"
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

  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex); }

  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    // No reel sets beyond one and no pay-line count: the total bet is the bet.
    const uint64_t totalBet = Stake(betIndex);
    outcome.stake = totalBet;
    BaseSpin(results, settings_, strips_, totalBet, info_, base_);
    if (force_) ForceHoldGame(info_, base_);
    force_ = false;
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
  // The strips as the last spin's shuffle left them: the next shuffle starts from them.
  std::string SavedState() const override { return video::StripsText(strips_); }
  bool RestoreState(std::string_view text) override { return text.empty() || video::ReadStripsText(text, strips_); }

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
  entry.machine = kNumber;
  entry.name = kName;
  entry.betCount = static_cast<int>(kBets.size());
  entry.defaultBet = 0;
  entry.prepare = [] {
    // The table is loaded without shapes (no built-in table has 243 lines; the ways are set below).
    std::string fault = PayTable::LoadCheckedPayTable(kSlotIndex, kRows, kReels, 0, PayRules());
    if (fault.empty()) fault = WaysPayFault();
    if (!fault.empty()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, fault));
      return false;
    }
    PayTable::SetAllLinePayLines(kRows, kReels);
    if (PayTable::payLines == nullptr || PayTable::payLines->rows() != kWays) return false;
    std::string stripFault;
    std::optional<IntGrid> strips = video::LoadRunStrips(StripResource(), kReels, Strips(), StripSymbols(), stripFault);
    if (!strips) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, stripFault));
      return false;
    }
    TableStrips() = std::move(*strips);
    // One evaluation before the threads start, so that the evaluator's line plan is in place.
    ReelSetInfo info;
    WaysDividend(IntGrid(kRows, kReels, 0), info);
    return true;
  };
  entry.create = [] {
    return std::make_unique<S022Maths>(TableStrips() ? *TableStrips() : IntGrid(kReels, kStripLength, 0));
  };
  entry.answer = [](Slot& machine) { return AnswerPath(machine); };
  // The presented machine's strips at the press, before its shuffle.
  entry.carried = [](Slot& machine) {
    const VideoReelMachine* reels = video::ReelsOf(machine);
    return reels ? video::StripsText(reels->GetJsonReelStrips()) : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace s022
