#include "engine/machine/JournalCheck.h"

#include <utility>

#include <fmt/format.h>

#include "plat/log.h"

CheckedJournal CheckJournal(const SpinJournal& journal, const MachineMathsEntry* entry, const JournalRules& rules) {
  CheckedJournal c;
  auto fail = [&c](std::string why) {
    c.fault = std::move(why);
    c.maths.reset();
    return std::move(c);
  };
  c.entry = entry;
  if (!entry || !entry->create) return fail("no machine with a maths entry has that number");
  if (!entry->settlesOnly && !rules.inCatalogue) return fail("the machine is not in the catalogue");
  if (journal.betIndex < 0 || journal.betIndex >= entry->betCount)
    return fail(fmt::format("bet index {} is outside 0 .. {}", journal.betIndex, entry->betCount - 1));
  if (!journal.forced.empty() && (!rules.developer || !rules.forcedOffered))
    return fail(fmt::format("the forced outcome '{}' is not one the test panel offers{}", journal.forced,
                            rules.developer ? "" : " without the developer setting"));
  if (!c.stream.SetState(journal.stream))
    return fail(journal.stream.empty() ? "its result stream could not be saved at the press"
                                       : "its result stream state is unreadable");
  for (size_t i = 0; i < journal.answers.size(); ++i) {
    plat::Mt19937Source answered(0);
    const SpinJournal::Answer& a = journal.answers[i];
    if (!a.stream.empty() && !answered.SetState(a.stream))
      return fail(fmt::format("answer {}'s stream state is unreadable", i));
  }
  if (entry->prepare && !entry->prepare()) return fail("its tables could not be loaded");
  c.maths = entry->create();
  if (!c.maths) return fail("its maths entry made no state");
  if (!c.maths->RestoreState(journal.state)) return fail("the state it carried into the spin is unreadable");
  if (const uint64_t stake = c.maths->Stake(journal.betIndex); stake != journal.stake)
    return fail(fmt::format("its stake {} is not the {} of bet index {}", journal.stake, stake, journal.betIndex));
  return c;
}

uint64_t MachineMaths::BetAt(std::span<const uint64_t> bets, int betIndex) {
  if (betIndex >= 0 && static_cast<size_t>(betIndex) < bets.size()) return bets[static_cast<size_t>(betIndex)];
  plat::Log::Warning(fmt::format("MachineMaths.BetAt():: bet index {} is outside the {} bets; the first is taken",
                                 betIndex, bets.size()));
  return bets.empty() ? 0 : bets.front();
}
