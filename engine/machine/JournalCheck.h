#pragma once
// The checks a stored spin journal passes before it is replayed (SettleInterruptedSpin): a
// damaged save, one written by a build with other bets, or a forged one is refused, never
// replayed. Apart from the settlement so that the fuzz target builds it alone.
#include <memory>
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
};

// The maths state ready at the press (its state restored) and the result stream there; or, with
// the maths state empty, why the journal cannot be replayed as it stands.
struct CheckedJournal {
  const MachineMathsEntry* entry = nullptr;
  std::unique_ptr<MachineMaths> maths;
  plat::Mt19937Source stream{0};
  std::string fault;
};

// `entry` is the maths entry of the journal's machine, or nullptr when it has none. Checks, in
// order: an entry that makes states, the catalogue, the bet index inside the entry's bets, the
// forced outcome (developer setting and test panel), the stream states of the press and of each
// answer, the entry's tables, the state carried into the spin, and the stake the entry takes at
// that bet in that state.
CheckedJournal CheckJournal(const SpinJournal& journal, const MachineMathsEntry* entry, const JournalRules& rules);
