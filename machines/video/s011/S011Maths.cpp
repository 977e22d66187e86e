// S011's maths entry: the shuffle, the strip draw, the free games with their sticky wilds and the
// line pay, through the functions the reel machine calls at the press. The strips carry their
// shuffled order from spin to spin.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "S011.h"
#include "plat/log.h"
#include "VideoMaths.h"

namespace s011 {
namespace {

std::string StripResource() { return fmt::format("Json/Slot_Reel_Stript_Info/ReelStript_Info_{}", kSlotIndex); }

std::vector<int> Symbols() {
  const video::DrawSettings d = Draw();
  std::vector<int> symbols;
  for (int s = 0; s < d.normalCount; ++s) symbols.push_back(s);
  symbols.push_back(d.wild);
  symbols.push_back(d.scatter);
  return symbols;
}

// The strips as the table lays them out, read once in prepare.
std::optional<IntGrid>& TableStrips() {
  static std::optional<IntGrid> strips;
  return strips;
}

class S011Maths : public MachineMaths {
 public:
  explicit S011Maths(IntGrid strips) : strips_(std::move(strips)) {}

  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex) * kLines; }

  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    const uint64_t bet = BetAt(kBets, betIndex);
    outcome.stake = Stake(betIndex);
    video::ShuffleStrips(results, stripSettings_, strips_);
    BaseSpin(results, draw_, stripSettings_, strips_, bet, info_, spin_);
    if (forceFree_) video::ForceFreeGames(draw_, info_, spin_);
    forceFree_ = false;
    outcome.Credit(SpinLedger::kBase, spin_.win);
    if (!spin_.freeGamesWon) return outcome;
    outcome.Feature(VideoReelMachine::kFreeGames);
    int placed = 0;
    for (int k = 0; k < kFreeGames; ++k) {
      FreeSpin(results, draw_, bet, placed, info_, spin_);
      outcome.Credit(VideoReelMachine::kFreeGames, spin_.win);
    }
    wildsPlaced_ += placed;
    return outcome;
  }

  bool Force(std::string_view forced) override {
    forceFree_ = forced == "free";
    return forced.empty() || forceFree_;
  }
  std::string SavedState() const override { return video::StripsText(strips_); }
  bool RestoreState(std::string_view text) override { return text.empty() || video::ReadStripsText(text, strips_); }

  // Wilds placed over every series played so far.
  int64_t wildsPlaced() const { return wildsPlaced_; }

 private:
  IntGrid strips_;
  video::DrawSettings draw_ = Draw();
  video::StripSettings stripSettings_ = Strips();
  ReelSetInfo info_;
  video::SpinRecord spin_;
  bool forceFree_ = false;
  int64_t wildsPlaced_ = 0;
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
    TableStrips() = video::LoadRunStrips(StripResource(), 5, Strips(), Symbols(), stripFault);
    if (!TableStrips()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, stripFault));
      return false;
    }
    return true;
  };
  entry.create = [] { return std::make_unique<S011Maths>(TableStrips() ? *TableStrips() : IntGrid(5, 1000, 0)); };
  // The presented machine's strips at the press, before its shuffle.
  entry.carried = [](Slot& machine) {
    const VideoReelMachine* reels = video::ReelsOf(machine);
    return reels ? video::StripsText(reels->GetJsonReelStrips()) : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

int64_t WildsPlaced(const MachineMaths& maths) {
  const auto* s = dynamic_cast<const S011Maths*>(&maths);
  return s ? s->wildsPlaced() : 0;
}

}  // namespace s011
