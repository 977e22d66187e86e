/*
 * Books stakes and credits into the newest entry of a bounded queue of spins, raising the player's
 * statistics and writing log lines along the way. BeginSpin closes the entry before and appends a
 * new one; the booking methods then write to the back of the queue. Once settled_ is set, late
 * credits, features and level-up bonuses still land in that entry, but its stake and the
 * statistics no longer move. Chips, journal and statistics come through callbacks, which may be
 * unset.
 */
#include "core/SpinLedger.h"

#include <fmt/format.h>

#include "core/SpinData.h"
#include "plat/log.h"

namespace {

// Feature names the machines book; each starts a free-game round or a bonus game.
constexpr std::string_view kFreeGameFeatures[] = {"free games"};
constexpr std::string_view kBonusGameFeatures[] = {"bonus", "box bonus"};

bool Named(std::string_view name, const auto& names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Stops at INT32_MAX, because one step more would be signed overflow.
void Raise(int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
}

}  // namespace

void SpinOutcome::Credit(std::string_view source, uint64_t amount) {
  // A zero credit adds no source to wonBy, which operator== compares along with the total.
  if (amount == 0) return;
  won += amount;
  wonBy[source] += amount;
}

void SpinOutcome::Feature(std::string_view name, int times) {
  if (times <= 0) return;
  features[name] += times;
}

void SpinLedger::Settle() { Complete(true); }

void SpinLedger::Complete(bool mayBeCut) {
  // The flag is set before logging, so BeginSpin after Settle does not log the same spin twice.
  if (settled_ || kept_.empty()) return;
  settled_ = true;
  const SpinOutcome& spin = kept_.back();
  const std::string_view machine = machine_.empty() ? std::string_view("a machine") : std::string_view(machine_);
  // The journal is asked only when Settle calls; BeginSpin passes false, so there the spin is
  // logged as settled.
  if (const std::optional<uint64_t> serial = mayBeCut && openJournal ? openJournal() : std::nullopt) {
    plat::Log::Info(
        fmt::format("SpinLedger:: interrupted spin {} (serial {}) on {}: stake {}, won so far {}, level-up bonus "
                    "{}, chips {}; the rest is settled on the next start",
                    count_ - 1, *serial, machine, spin.stake, spin.won, spin.levelUpBonus, chips ? chips() : 0));
    return;
  }
  plat::Log::Info(fmt::format("SpinLedger:: spin {} settled on {}: stake {}, won {}, level-up bonus {}, chips {}",
                              count_ - 1, machine, spin.stake, spin.won, spin.levelUpBonus, chips ? chips() : 0));
}

void SpinLedger::LogSettlement(uint64_t serial, std::string_view machine, const SpinOutcome& replayed, uint64_t paid,
                               uint64_t taken, uint64_t refunded, std::string_view refused) const {
  const uint64_t left = chips ? chips() : 0;
  if (!refused.empty()) {
    plat::Log::Info(
        fmt::format("SpinLedger:: interrupted spin (serial {}) not replayed on {}: {}; refunded {}, chips {}", serial,
                    machine, refused, refunded, left));
    return;
  }
  plat::Log::Info(
      fmt::format("SpinLedger:: interrupted spin (serial {}) settled on {}: stake {}, won {}, paid {}, taken {}, "
                  "chips {}",
                  serial, machine, replayed.stake, replayed.won, paid, taken, left));
}

void SpinLedger::BeginSpin(uint64_t stake) {
  // The next press: the spin before is over, whatever its journal still says.
  Complete(false);
  // Must come after Complete, which returns early or logs depending on the previous spin's flag.
  settled_ = false;
  kept_.emplace_back().stake = stake;
  ++count_;
  if (SpinData* stats = countsStatistics && statistics ? statistics() : nullptr) Raise(stats->SpinCount);
  while (kept_.size() > kKept) kept_.pop_front();
}

SpinOutcome* SpinLedger::Open() { return kept_.empty() ? nullptr : &kept_.back(); }

void SpinLedger::Credit(std::string_view source, uint64_t amount) {
  SpinOutcome* spin = Open();
  if (!spin || amount == 0) return;
  // Read before booking, since won is no longer 0 afterwards; this is what limits WinCount to one
  // raise per spin.
  const bool first = spin->won == 0;
  spin->Credit(source, amount);
  if (first && !settled_)
    if (SpinData* stats = countsStatistics && statistics ? statistics() : nullptr) Raise(stats->WinCount);
}

void SpinLedger::AddStake(uint64_t amount) {
  SpinOutcome* spin = Open();
  if (!spin || settled_) return;
  spin->stake += amount;
}

void SpinLedger::Feature(std::string_view name) {
  SpinOutcome* spin = Open();
  if (!spin) return;
  // Booked even on a settled spin; only the statistics below are closed to it.
  spin->Feature(name);
  if (settled_) return;
  SpinData* stats = countsStatistics && statistics ? statistics() : nullptr;
  if (!stats) return;
  if (Named(name, kFreeGameFeatures)) Raise(stats->FreeSpinCount);
  if (Named(name, kBonusGameFeatures)) Raise(stats->BonusGameCount);
}

void SpinLedger::BigWin(WinType type, uint64_t amount) {
  if (settled_ || kept_.empty()) return;
  SpinData* stats = countsStatistics && statistics ? statistics() : nullptr;
  if (!stats) return;
  uint64_t* record = type == WinType::BigWin        ? &stats->BigWin
                     : type == WinType::MegaBigWin  ? &stats->MegaBigWin
                     : type == WinType::SuperBigWin ? &stats->SuperBigWin
                                                    : nullptr;
  // Win types without a record leave the pointer null, and a smaller win leaves the record alone.
  if (record && *record < amount) *record = amount;
}

void SpinLedger::LevelUpBonus(uint64_t amount) {
  if (SpinOutcome* spin = Open()) spin->levelUpBonus += amount;
}

const SpinOutcome* SpinLedger::Spin(int64_t number) const {
  // With 5000 spins opened and 4096 kept, first is 904, so numbers 904 to 4999 are found.
  const int64_t first = count_ - static_cast<int64_t>(kept_.size());
  if (number < first || number >= count_) return nullptr;
  // The pointer survives later BeginSpin calls until this spin itself is dropped, as a deque does
  // not move elements when its ends change.
  return &kept_[static_cast<size_t>(number - first)];
}

void SpinLedger::Clear() {
  kept_.clear();
  count_ = 0;
  // No spin is open now, so the next BeginSpin has nothing to complete.
  settled_ = true;
}
