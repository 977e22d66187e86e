#pragma once
// What each paid spin took and credited, booked by the machine as it settles: the stake at the
// press, then every credit the spin drew, however late it arrives (a count-up, the free games it
// started, a bonus total), and the level-up bonuses paid meanwhile. The every-machine test and the
// presented maths run read it to check that chips are conserved and that the presented game drew
// what the machine's maths entry draws. Only the most recent spins are kept.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/NamedCounts.h"
#include "core/SlotTypes.h"

class SpinData;

struct SpinOutcome {
  uint64_t stake = 0;
  // Credits drawn by the spin and everything it started; the sum of wonBy.
  uint64_t won = 0;
  NamedCounts<uint64_t> wonBy;
  // Features the spin started, by name, with how often.
  NamedCounts<int> features;
  // Level-up bonuses paid while the spin ran; not part of the machine's maths.
  uint64_t levelUpBonus = 0;

  void Credit(std::string_view source, uint64_t amount);
  // Counts `times` more starts of the feature `name`.
  void Feature(std::string_view name, int times = 1);
  bool operator==(const SpinOutcome&) const = default;
};

class SpinLedger {
 public:
  static constexpr std::string_view kBase = "base";
  static constexpr size_t kKept = 4096;

  // Opens the next spin with its stake; the previous one is complete from here on.
  void BeginSpin(uint64_t stake);
  // The open spin is complete (its machine is left, the game ends); once per spin.
  void Settle();
  // Each spin, once complete, is logged as one [info] line naming the machine, the stake, what it
  // won and the chips it left, so that a player's account can be reconciled spin by spin.
  void SetMachine(std::string name) { machine_ = std::move(name); }
  std::function<uint64_t()> chips;
  // The number of the open spin's journal while the spin is not over; unset or nothing: every
  // spin completed is over. A spin completed with its journal still open was cut (a quit, its
  // machine left in its middle) and is logged as interrupted: the rest of it is settled on the
  // next start, which logs that settlement (LogSettlement).
  std::function<std::optional<uint64_t>()> openJournal;
  // The settlement of an interrupted spin, numbered `serial`, on `machine`: one [info] line with
  // what the replay staked and won, what was paid, taken and refunded now, and the chips it left;
  // or, with `refused`, why it was not replayed.
  void LogSettlement(uint64_t serial, std::string_view machine, const SpinOutcome& replayed, uint64_t paid,
                     uint64_t taken, uint64_t refunded, std::string_view refused = {}) const;
  // Books into the open spin; before the first spin there is none, and nothing is booked.
  void Credit(std::string_view source, uint64_t amount);
  // A paid game that the open spin led to (a medal machine's bonus game) adds its stake to it;
  // nothing once the spin is complete or before the first one.
  void AddStake(uint64_t amount);
  void Feature(std::string_view name);
  void LevelUpBonus(uint64_t amount);
  // A win of the spin's draw of type BigWin or above; its type's record keeps the largest.
  void BigWin(WinType type, uint64_t amount);

  // The player's spin statistics, raised as the spins are booked: every spin opened counts in
  // SpinCount, a spin in WinCount at its first credit, the free games and bonus games it starts in
  // FreeSpinCount and BonusGameCount, its big wins in the records. Unset, nothing is counted.
  std::function<SpinData*()> statistics;
  // Off while a machine that records its own statistics is open (the machine's set-up clears it;
  // every machine's set-up first puts it back on).
  bool countsStatistics = true;

  // Spins opened so far in this run (numbered from 0).
  int64_t SpinCount() const { return count_; }
  // Spin `number`, or nullptr when it was never opened or is no longer kept.
  const SpinOutcome* Spin(int64_t number) const;
  void Clear();

 private:
  SpinOutcome* Open();
  // Logs the open spin as complete: as interrupted when `mayBeCut` and its journal is still open.
  void Complete(bool mayBeCut);
  std::deque<SpinOutcome> kept_;
  int64_t count_ = 0;
  bool settled_ = true;  // the last spin opened is complete and was logged
  std::string machine_;
};
