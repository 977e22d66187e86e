// S013's maths entry: the cell-by-cell draw, the free games and the fish bonus's prizes, through
// the functions the reel machine and the bonus call at the press and at the bonus's start.
#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "S013.h"
#include "plat/log.h"
#include "VideoMaths.h"

namespace s013 {
namespace {

// Plays one whole S013 spin without the reel scene and registers that as the machine's maths. A
// spin draws the base window, lets a pending forced outcome rewrite it, credits its win, then
// plays out either the free games or the fish bonus from the same random source. The base and free
// draws share one settings object and one spin record, so each draw overwrites the last.
class S013Maths : public MachineMaths {
 public:
  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex) * kLines; }
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    const uint64_t bet = BetAt(kBets, betIndex);
    const uint64_t totalBet = Stake(betIndex);
    outcome.stake = totalBet;
    BaseSpin(results, draw_, bet, info_, spin_);
    // Forcing comes after the draw, so a forced spin takes the same base draws from the source as
    // a plain one.
    if (force_ == "free") {
      ForceFree(draw_, info_, spin_);
    } else if (force_ == "bonus") {
      ForceBonus(draw_, info_, spin_);
    }
    // A forced outcome holds for one spin only.
    force_.clear();
    // Credited before the free games, whose first draw replaces this win in spin_.
    outcome.Credit(SpinLedger::kBase, spin_.record.win);
    if (spin_.record.freeGamesWon) {
      outcome.Feature(VideoReelMachine::kFreeGames);
      for (int k = 0; k < kFreeGames; ++k) {
        FreeSpin(results, draw_, bet, info_, spin_);
        outcome.Credit(VideoReelMachine::kFreeGames, spin_.record.win);
      }
    } else if (spin_.bonusWon) {
      outcome.Feature(kFishBonus);
      // Prizes scale with the total bet, not the line bet: a total bet of 100 pays 100 to 1,800.
      outcome.Credit(kFishBonus, video::BoxTotal(FishPrizes(results, totalBet)));
    }
    return outcome;
  }

  bool Force(std::string_view forced) override {
    // An unknown name clears any pending outcome and returns false; an empty one clears it and
    // returns true.
    force_ = forced == "free" || forced == "bonus" ? std::string(forced) : std::string();
    return forced.empty() || !force_.empty();
  }

 private:
  video::DrawSettings draw_ = Draw();
  ReelSetInfo info_;
  s013::Spin spin_;
  std::string force_;
};

}  // namespace

void RegisterMaths() {
  MachineMathsEntry entry;
  entry.machine = kNumber;
  entry.name = kName;
  entry.betCount = static_cast<int>(kBets.size());
  entry.defaultBet = 0;
  entry.prepare = [] {
    return video::PrepareLineMaths(kName, kSlotIndex, kLines, Draw(), *std::max_element(kBets.begin(), kBets.end()));
  };
  entry.create = [] { return std::make_unique<S013Maths>(); };
  entry.answer = [](Slot& machine) -> std::string {
    // An open fish bonus answers first; an empty path falls through to the family's answer.
    if (const auto* own = dynamic_cast<const S013ReelMachine*>(video::ReelsOf(machine)))
      if (const S013BonusGame* bonus = own->fishBonus.get())
        if (std::string fish = bonus->AnswerPath(); !fish.empty()) return fish;
    return video::AnswerOf(machine);
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace s013
