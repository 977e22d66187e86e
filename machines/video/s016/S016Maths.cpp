// S016's maths entry: the base strips shuffled before every base spin, the free strips once as
// the machine is entered, the base and free draws, the line pay and the box bonus's prizes, through
// the functions the reel machine calls.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "S016.h"
#include "VideoReelMachine.h"
#include "plat/log.h"
#include "VideoMaths.h"

namespace s016 {
namespace {

struct Tables {
  IntGrid base;
  IntGrid free;
};

// The strip tables as laid out, read once in prepare.
std::optional<Tables>& TableStrips() {
  static std::optional<Tables> tables;
  return tables;
}

class S016Maths : public MachineMaths {
 public:
  explicit S016Maths(Tables tables) : base_(std::move(tables.base)), free_(std::move(tables.free)) {}

  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex) * kLines; }

  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    const uint64_t bet = BetAt(kBets, betIndex);
    const uint64_t totalBet = Stake(betIndex);
    outcome.stake = totalBet;
    // The set-up's shuffle of the free strips comes before the first spin's draws.
    if (!freeShuffled_) {
      video::ShuffleStrips(results, strips_, free_);
      freeShuffled_ = true;
    }
    video::ShuffleStrips(results, strips_, base_);
    bool bonusWon = false;
    BaseSpin(results, base_, bet, info_, spin_, bonusWon);
    if (force_ == "free") {
      video::ForceFreeGames(draw_, info_, spin_);
      bonusWon = false;
    } else if (force_ == "bonus" && !spin_.freeGamesWon) {
      spin_.win = 0;
      bonusWon = true;
    }
    force_.clear();
    outcome.Credit(SpinLedger::kBase, spin_.win);
    if (spin_.freeGamesWon) {
      outcome.Feature(VideoReelMachine::kFreeGames);
      for (int k = 0; k < kFreeGames; ++k) {
        FreeSpin(results, free_, bet, info_, spin_, wildReels_);
        outcome.Credit(VideoReelMachine::kFreeGames, spin_.win);
      }
    } else if (bonusWon) {
      outcome.Feature(VideoReelMachine::kBoxBonus);
      outcome.Credit(VideoReelMachine::kBoxBonus, video::BoxTotal(BoxPrizes(results, totalBet)));
    }
    return outcome;
  }

  // Both tables as they stand at the press: a spin replayed from the journal reads the same
  // strips, and finds the set-up's shuffle of the free strips done.
  std::string SavedState() const override { return freeShuffled_ ? StripsText(base_, free_) : std::string(); }
  bool RestoreState(std::string_view text) override {
    if (text.empty()) return true;
    if (!ReadStripsText(text, base_, free_)) return false;
    freeShuffled_ = true;
    return true;
  }

  bool Force(std::string_view forced) override {
    force_ = forced == "free" || forced == "bonus" ? std::string(forced) : std::string();
    return forced.empty() || !force_.empty();
  }

 private:
  IntGrid base_;
  IntGrid free_;
  bool freeShuffled_ = false;
  video::DrawSettings draw_ = Draw();
  video::StripSettings strips_ = Strips();
  ReelSetInfo info_;
  video::SpinRecord spin_;
  std::vector<int> wildReels_;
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
    if (!video::PrepareLineMaths(kName, kSlotIndex, kLines, Draw(), *std::max_element(kBets.begin(), kBets.end())))
      return false;
    std::string stripFault;
    std::optional<IntGrid> base = video::LoadRunStrips(BaseStripResource(), 5, Strips(), StripSymbols(), stripFault);
    if (base) {
      if (const std::string skip = SkipRuleFault(*base); !skip.empty())
        stripFault = fmt::format("{}: {}", BaseStripResource(), skip);
    }
    std::optional<IntGrid> free =
        base && stripFault.empty() ? video::LoadRunStrips(FreeStripResource(), 5, Strips(), StripSymbols(), stripFault)
                                   : std::nullopt;
    if (!base || !free || !stripFault.empty()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, stripFault));
      return false;
    }
    TableStrips() = Tables{std::move(*base), std::move(*free)};
    return true;
  };
  entry.create = [] {
    return std::make_unique<S016Maths>(
        TableStrips() ? *TableStrips() : Tables{IntGrid(5, kStripLength, 0), IntGrid(5, kStripLength, 0)});
  };
  // The presented machine's tables at the press, before the base shuffle.
  entry.carried = [](Slot& machine) {
    const VideoReelMachine* reels = video::ReelsOf(machine);
    return reels ? StripsText(reels->GetJsonReelStrips(), reels->GetJsonFreeReelStrips()) : std::string();
  };
  // The total panel's skip and the boxes (which box is opened does not change its prize).
  entry.answer = &video::AnswerOf;
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace s016
