#pragma once
// The checks a stored spin journal passes before it is replayed (SettleInterruptedSpin): a
// damaged save, one written by a build with other bets, or a forged one is refused, never
// replayed. Apart from the settlement so that the fuzz target builds it alone.
#include <memory>
#include <optional>
#include <string>

#include "core/SpinJournal.h"
#include "engine/machine/MachineMaths.h"
#include "plat/random.h"

// What the caller knows of the game around the journal.
struct JournalRules {
  // The journal's machine is in the lobby's catalogue (the double-up, which settles only, is in none).
  bool inCatalogue = true;
  // Its forced outcome, if any, is one the test panel arms.
  bool forcedOffered = true;
  // The developer setting: without it no forced outcome is honoured.
  bool developer = false;
  // The player's level has unlocked the journal's machine.
  bool unlocked = true;
  // The game the player record staked and has not settled (see MyInfo::UnsettledSpin): only a
  // journal of that game, staked on that machine with that stake, is settled. Nothing: the record
  // proves no stake; then only a journal saved before games were numbered is, when `unnumbered`.
  std::optional<StakedSpin> staked = std::nullopt;
  bool unnumbered = false;
};

// The maths state ready at the press (its state restored) and the result stream there; or, with
// the maths state empty, why the journal cannot be replayed as it stands.
struct CheckedJournal {
  const MachineMathsEntry* entry = nullptr;
  std::unique_ptr<MachineMaths> maths;
  plat::Mt19937Source stream{0};
  std::string fault;
  // With a fault: the journal is not the record's open game (its serial), so it is kept aside and
  // pays and refunds nothing.
  bool notOpen = false;
};

// `entry` is the maths entry of the journal's machine, or nullptr when it has none. Checks, in
// order: the serial (the record's open game), an entry that makes states, the catalogue, the
// machine and the stake the record staked, the unlock level, the bet index inside the entry's
// bets, the forced outcome (developer setting and test panel), the stream states of the press and
// of each answer, the entry's tables, the state carried into the spin, and the stake the entry
// takes at that bet in that state.
CheckedJournal CheckJournal(const SpinJournal& journal, const MachineMathsEntry* entry, const JournalRules& rules);

// The most one spin on `entry`'s machine stakes: the largest stake over its bets, at its most
// lines when it has a line choice, on the machine just entered. Nothing for an entry that settles
// only (the double-up stakes the win it plays for, which no bet list bounds) or that makes no
// state.
std::optional<uint64_t> LargestStake(const MachineMathsEntry* entry);

// What a refused journal of the record's open game refunds: the stake the record proves its press
// took (`staked`), no more than the stake of the bet the journal names on the machine it names
// when both are valid (an entry that settles only, the double-up, names none: its stake is the
// journal's own). Without a stake the record proves, that bet's stake, or nothing. Never a number
// of the journal's alone. The settlement refunds no more than the LargestStake of the machine the
// record staked on.
uint64_t JournalRefund(const SpinJournal& journal, const MachineMathsEntry* entry,
                       const std::optional<StakedSpin>& staked);
// The stake of the bet `journal` names on `entry`'s machine in the state it carried into the spin;
// nothing when the entry, the bet index or the state is not valid, or the entry settles only.
std::optional<uint64_t> NamedBetStake(const SpinJournal& journal, const MachineMathsEntry* entry);
