// Any bytes as the spin journal stored in the player record, through the settlement's path:
// decoded (or refused with a reason), written back to the same journal, checked against a
// machine's maths entry and the game the record staked, and then either refused (a refund) or
// replayed from its stream and credited what it still owes. Nothing crashes; an accepted journal
// is the record's open game and names a bet of the machine's list and the stake that bet takes;
// nothing is owed beyond what the replay won; a refund is never above the stake the record
// proves (a record forged with a huge stake too), nor above the stake of the bet the journal
// names; one spin on the machine stakes at most its largest bet at its most lines; and a journal
// that is not the record's open game refunds nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SpinJournal.h"
#include "engine/machine/JournalCheck.h"
#include "engine/machine/MachineMaths.h"
#include "plat/log.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr uint64_t kBets[] = {100, 200, 500};
constexpr int kLines = 9;

// A machine with three bets and a line choice carried in its state, whose spin pays from its
// draws.
class Maths : public MachineMaths {
 public:
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    SpinOutcome outcome;
    outcome.stake = Stake(betIndex);
    outcome.won = BetAt(kBets, betIndex) * static_cast<uint64_t>(results.RangeInt(0, 50));
    return outcome;
  }
  SpinOutcome Spin(plat::RandomSource& results, int betIndex, int lines) override {
    lines_ = lines < 1 ? 1 : (lines > kLines ? kLines : lines);
    return Spin(results, betIndex);
  }
  uint64_t Stake(int betIndex) const override { return BetAt(kBets, betIndex) * static_cast<uint64_t>(lines_); }
  bool RestoreState(std::string_view text) override {
    if (text.size() != 1 || text[0] < '1' || text[0] > '9') return false;
    lines_ = text[0] - '0';
    return true;
  }
  bool Force(std::string_view forced) override { return forced.empty() || forced == "free"; }

 private:
  int lines_ = 1;
};

const MachineMathsEntry& Entry() {
  static const MachineMathsEntry entry = [] {
    plat::Log::SetEcho(false);
    MachineMathsEntry e;
    e.machine = 1;
    e.name = "fuzz";
    e.betCount = 3;
    e.lineCount = kLines;
    e.create = [] { return std::make_unique<Maths>(); };
    return e;
  }();
  return entry;
}

// The record's open game: spin 7, staked on the machine at its second bet.
constexpr StakedSpin kStaked{7, 1, 200};
// The same game in a record forged with a stake no spin takes.
constexpr StakedSpin kForged{7, 1, UINT64_MAX};

void Settle(const SpinJournal& journal, bool developer, const std::optional<StakedSpin>& staked) {
  const MachineMathsEntry* entry = journal.machine == 1 ? &Entry() : nullptr;
  CheckedJournal checked = CheckJournal(journal, entry,
                                        {.inCatalogue = true,
                                         .forcedOffered = journal.forced == "free",
                                         .developer = developer,
                                         .staked = staked,
                                         .unnumbered = !staked});
  uint64_t chips = 1'000'000;
  if (!checked.fault.empty()) {
    Check(!checked.maths);
    if (checked.notOpen) return;
    const uint64_t refund = JournalRefund(journal, entry, staked);
    if (staked) Check(refund <= staked->stake);
    if (const std::optional<uint64_t> named = NamedBetStake(journal, entry)) Check(refund <= *named);
    if (!staked && !NamedBetStake(journal, entry)) Check(refund == 0);
    if (__builtin_add_overflow(chips, refund, &chips)) chips = UINT64_MAX;
    return;
  }
  Check(checked.maths != nullptr);
  Check(staked ? journal.serial == staked->serial && journal.stake == staked->stake : journal.serial == 0);
  Check(journal.betIndex >= 0 && journal.betIndex < 3);
  Check(journal.stake == checked.maths->Stake(journal.betIndex));
  Check(journal.forced.empty() || developer);
  checked.maths->Force(journal.forced);
  const SpinOutcome outcome = checked.maths->Spin(checked.stream, journal.betIndex);
  Check(outcome.stake == journal.stake);
  const uint64_t owed = outcome.won > journal.credited ? outcome.won - journal.credited : 0;
  Check(owed <= outcome.won);
  if (__builtin_add_overflow(chips, owed, &chips)) chips = UINT64_MAX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // What a refund of the record's stake is capped at: one spin on the machine stakes at most 500
  // on 9 lines, whatever the bet named.
  Check(LargestStake(&Entry()) == 500u * kLines);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<SpinJournal> journal = SpinJournal::Decode(text, &why);
  if (!journal) {
    Check(!why.empty());
    return 0;
  }
  // What decodes is written back to the same journal.
  const std::optional<SpinJournal> again = SpinJournal::Decode(journal->Encode(), &why);
  Check(again && *again == *journal);
  for (const std::optional<StakedSpin>& staked :
       {std::optional<StakedSpin>(kStaked), std::optional<StakedSpin>(kForged), std::optional<StakedSpin>()}) {
    Settle(*journal, false, staked);
    Settle(*journal, true, staked);
  }
  return 0;
}
