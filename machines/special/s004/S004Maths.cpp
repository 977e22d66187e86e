/*
 * Registers the machine with the maths registry, so that its spins can be played through PlaySpin
 * without the reel machine. The entry's prepare step reads the pay table into one shared list,
 * which must be filled before a spin is drawn. Each object made by create keeps its own line
 * count, armed win and bonus state; the remaining callbacks read the live machine.
 */
#include "S004Maths.h"

#include <cstdio>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "S004.h"
#include "S004Game.h"
#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "engine/machine/MachineMaths.h"
#include "plat/log.h"

namespace s004 {

namespace {
// Shared by every RowOutcomeMaths; written by the prepare step.
PayInfos gPays;
}  // namespace

const PayInfos& LoadedPays() { return gPays; }

}  // namespace s004

namespace {

class RowOutcomeMaths : public MachineMaths {
 public:
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override { return Spin(results, betIndex, lines_); }
  SpinOutcome Spin(plat::RandomSource& results, int betIndex, int lines) override {
    // The clamped count is remembered, so Stake, SavedState and later spins without a line count
    // use it.
    lines_ = lines < 1 ? 1 : (lines > s004::kLines ? s004::kLines : lines);
    const bool forced = forceWin_;
    // Cleared before playing, so an armed win serves one spin only.
    forceWin_ = false;
    return s004::PlaySpin(state_, s004::LoadedPays(), betIndex, lines_, results, forced);
  }
  // The test panel's win tiers force a win; the machine offers no other outcome to force.
  bool Force(std::string_view forced) override {
    // Any other text disarms an earlier win too; an empty one is accepted as a reset, the rest are
    // refused.
    forceWin_ = forced.starts_with("win:");
    return forced.empty() || forceWin_;
  }
  uint64_t Stake(int betIndex) const override { return s004::BetAt(betIndex) * static_cast<uint64_t>(lines_); }
  // The line count is enough, because PlaySpin returns only once no bonus games are running.
  std::string SavedState() const override { return Text(lines_); }
  bool RestoreState(std::string_view text) override {
    int lines = 0;
    const std::string s(text);
    // Parsed into a local, so a refused text leaves lines_ as it was.
    if (std::sscanf(s.c_str(), "lines=%d", &lines) != 1 || lines < 1 || lines > s004::kLines) return false;
    lines_ = lines;
    return true;
  }

  static std::string Text(int lines) { return fmt::format("lines={}", lines); }

 private:
  int lines_ = s004::kLines;
  bool forceWin_ = false;
  s004::BonusState state_;
};

}  // namespace

void RegisterS004Maths() {
  MachineMathsEntry entry;
  entry.machine = s004::kNumber;
  entry.name = fmt::format("{} row outcomes", s004::kName);
  entry.betCount = static_cast<int>(s004::kBets.size());
  entry.defaultBet = 0;
  entry.lineCount = s004::kLines;
  entry.defaultLines = s004::kLines;
  entry.prepare = [] {
    std::string why;
    if (!s004::ReadPayInfo(s004::gPays, why)) {
      plat::Log::Error(fmt::format("{} maths:: {}", s004::kName, why));
      return false;
    }
    return true;
  };
  entry.create = [] { return std::make_unique<RowOutcomeMaths>(); };
  // Uses the same "lines=N" form that RestoreState reads, or an empty text when there is no slot
  // info.
  entry.carried = [](Slot&) {
    const SlotInfo* info = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
    return info ? RowOutcomeMaths::Text(info->RealPaylines) : std::string();
  };
  entry.answer = [](Slot& slot) -> std::string {
    // The cast gives null for a slot of another type, which then answers with an empty path.
    const S004* machine = dynamic_cast<const S004*>(&slot);
    return machine ? machine->AnswerPath() : std::string();
  };
  entry.busy = [](const Slot& slot) {
    const S004* machine = dynamic_cast<const S004*>(&slot);
    return machine && machine->Busy();
  };
  MachineMathsRegistry::Register(std::move(entry));
}
