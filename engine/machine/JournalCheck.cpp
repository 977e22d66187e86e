/*
 * Decides whether a stored spin can be replayed and what a refused one is worth. CheckJournal goes
 * from plain comparisons to building the machine's maths, stops at the first failure, and on
 * success hands back restored maths and a positioned stream, ready to spin. The refund functions
 * build maths of their own from the entry, since a refusal gives none back.
 */
#include "engine/machine/JournalCheck.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "plat/log.h"

CheckedJournal CheckJournal(const SpinJournal& journal, const MachineMathsEntry* entry, const JournalRules& rules) {
  CheckedJournal c;
  // Each refusal drops the maths, so a fault never comes with a usable state. `c` is moved out
  // here, so nothing may read it after a call.
  auto fail = [&c](std::string why) {
    c.fault = std::move(why);
    c.maths.reset();
    return std::move(c);
  };
  c.entry = entry;
  // With game 7 staked, a journal of serial 6 stops here, before its other fields are looked at.
  const bool open = rules.staked ? journal.serial == rules.staked->serial : rules.unnumbered && journal.serial == 0;
  if (!open) {
    c.notOpen = true;
    return fail(rules.staked
                    ? fmt::format("its serial {} is not the open game's, {}", journal.serial, rules.staked->serial)
                    : fmt::format("its serial {} is not the record's: the record has no game open", journal.serial));
  }
  if (!entry || !entry->create) return fail("no machine with a maths entry has that number");
  if (!entry->settlesOnly && !rules.inCatalogue) return fail("the machine is not in the catalogue");
  if (rules.staked && journal.machine != rules.staked->machine)
    return fail(fmt::format("its machine {} is not the machine {} the record staked on", journal.machine,
                            rules.staked->machine));
  if (rules.staked && journal.stake != rules.staked->stake)
    return fail(
        fmt::format("its stake {} is not the {} the record took at the press", journal.stake, rules.staked->stake));
  if (!entry->settlesOnly && !rules.unlocked) return fail("the player's level has not unlocked the machine");
  // This has to stop a bad index before Stake is asked: BetAt would only warn and price it as the
  // first bet. With 3 bets, 0 to 2 pass.
  if (journal.betIndex < 0 || journal.betIndex >= entry->betCount)
    return fail(fmt::format("bet index {} is outside 0 .. {}", journal.betIndex, entry->betCount - 1));
  if (!journal.forced.empty() && (!rules.developer || !rules.forcedOffered))
    return fail(fmt::format("the forced outcome '{}' is not one the test panel offers{}", journal.forced,
                            rules.developer ? "" : " without the developer setting"));
  if (!c.stream.SetState(journal.stream))
    return fail(journal.stream.empty() ? "its result stream could not be saved at the press"
                                       : "its result stream state is unreadable");
  // Each state is parsed into a throwaway source, so the press stream in `c` keeps its position.
  // An empty one passes, because the replay then lets the stream run on.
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
  // Asked only after RestoreState, because the stake can depend on carried state: a bet of 200 on
  // 5 lines takes 1000, so a journal claiming 200 is refused.
  if (const uint64_t stake = c.maths->Stake(journal.betIndex); stake != journal.stake)
    return fail(fmt::format("its stake {} is not the {} of bet index {}", journal.stake, stake, journal.betIndex));
  return c;
}

// Works on a fresh maths state, so it can still price a journal refused for another reason, such
// as its stake or forced outcome.
std::optional<uint64_t> NamedBetStake(const SpinJournal& journal, const MachineMathsEntry* entry) {
  if (!entry || !entry->create || entry->settlesOnly) return std::nullopt;
  if (journal.betIndex < 0 || journal.betIndex >= entry->betCount) return std::nullopt;
  if (entry->prepare && !entry->prepare()) return std::nullopt;
  const std::unique_ptr<MachineMaths> maths = entry->create();
  if (!maths || !maths->RestoreState(journal.state)) return std::nullopt;
  return maths->Stake(journal.betIndex);
}

std::optional<uint64_t> LargestStake(const MachineMathsEntry* entry) {
  if (!entry || !entry->create || entry->settlesOnly || entry->betCount < 1) return std::nullopt;
  if (entry->prepare && !entry->prepare()) return std::nullopt;
  const std::unique_ptr<MachineMaths> maths = entry->create();
  if (!maths) return std::nullopt;
  // A machine with a line choice takes its lines at a spin: one, on draws of its own, at the most.
  if (entry->lineCount > 0) {
    // For maths that keeps its line count, this spin sets what the Stake calls below multiply by:
    // bets of 100, 200 and 500 on 9 lines give 4500. The outcome is dropped.
    plat::Mt19937Source draws(0);
    maths->Spin(draws, 0, entry->lineCount);
  }
  uint64_t most = 0;
  for (int bet = 0; bet < entry->betCount; ++bet) most = std::max(most, maths->Stake(bet));
  return most;
}

uint64_t JournalRefund(const SpinJournal& journal, const MachineMathsEntry* entry,
                       const std::optional<StakedSpin>& staked) {
  const std::optional<uint64_t> named = NamedBetStake(journal, entry);
  // With 200 staked and a named bet of 500 the refund is 200; with 900 staked it is 500.
  if (staked) return named ? std::min(*named, staked->stake) : staked->stake;
  return named.value_or(0);
}

uint64_t MachineMaths::BetAt(std::span<const uint64_t> bets, int betIndex) {
  // The sign is tested before the cast, since -1 as size_t would be a huge index.
  if (betIndex >= 0 && static_cast<size_t>(betIndex) < bets.size()) return bets[static_cast<size_t>(betIndex)];
  plat::Log::Warning(fmt::format("MachineMaths.BetAt():: bet index {} is outside the {} bets; the first is taken",
                                 betIndex, bets.size()));
  return bets.empty() ? 0 : bets.front();
}
