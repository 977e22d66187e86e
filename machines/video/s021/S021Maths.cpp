// S021's maths entry: the base draw, the choice, the free games and the box bonus through the
// family's draw functions, as the reel machine calls them at the press and in its features.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/log.h"
#include "S021.h"
#include "VideoMaths.h"

namespace s021 {
namespace {

class S021Maths : public MachineMaths {
 public:
  explicit S021Maths(std::vector<uint64_t> bets) : bets_(std::move(bets)) {}

  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    const uint64_t bet = BetAt(bets_, betIndex);
    const uint64_t totalBet = Stake(betIndex);
    outcome.stake = totalBet;
    video::BaseSpin(results, draw_, bet, info_, spin_);
    if (forceFree_) video::ForceFreeGames(draw_, info_, spin_);
    forceFree_ = false;
    outcome.Credit(SpinLedger::kBase, spin_.win);
    if (!spin_.freeGamesWon) return outcome;
    // The choice: one half the box bonus, the other the free games, whatever face is tapped.
    if (Answer(results, 10) < 5) {
      outcome.Feature(VideoReelMachine::kBoxBonus);
      outcome.Credit(VideoReelMachine::kBoxBonus, video::BoxTotal(video::BoxPrizes(results, kBoxPrizes, totalBet)));
      return outcome;
    }
    outcome.Feature(VideoReelMachine::kFreeGames);
    for (int k = 0; k < kFreeGames; ++k) {
      video::FreeSpin(results, draw_, bet, info_, spin_);
      outcome.Credit(VideoReelMachine::kFreeGames, spin_.win);
    }
    return outcome;
  }

  uint64_t Stake(int betIndex) const override { return BetAt(bets_, betIndex) * kLines; }

  bool Force(std::string_view forced) override {
    forceFree_ = forced == "free";
    return forced.empty() || forceFree_;
  }

  static constexpr int kFreeGames = 10;

 private:
  std::vector<uint64_t> bets_;
  video::DrawSettings draw_ = Draw();
  ReelSetInfo info_;
  video::SpinRecord spin_;
  bool forceFree_ = false;
};

}  // namespace

void RegisterMaths(int catalogue, const std::string& name, const std::vector<uint64_t>& bets) {
  MachineMathsEntry entry;
  entry.machine = catalogue;
  entry.name = name;
  entry.betCount = static_cast<int>(bets.size());
  entry.defaultBet = 0;
  entry.prepare = [name, top = *std::max_element(bets.begin(), bets.end())] {
    return video::PrepareLineMaths(name, kSlotIndex, kLines, Draw(), top);
  };
  entry.create = [bets] { return std::make_unique<S021Maths>(bets); };
  entry.answer = &video::AnswerOf;
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace s021
