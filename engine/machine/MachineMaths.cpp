#include "engine/machine/MachineMaths.h"

#include "engine/machine/JournalCheck.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "core/SlotList.h"
#include "plat/application.h"
#include "plat/log.h"

namespace {
std::map<int, MachineMathsEntry>& Entries() {
  static std::map<int, MachineMathsEntry> entries;
  return entries;
}
}  // namespace

void MachineMathsRegistry::Register(MachineMathsEntry entry) {
  const int machine = entry.machine;
  Entries().insert_or_assign(machine, std::move(entry));
}

const MachineMathsEntry* MachineMathsRegistry::Find(int machine) {
  const auto it = Entries().find(machine);
  return it == Entries().end() ? nullptr : &it->second;
}

std::vector<const MachineMathsEntry*> MachineMathsRegistry::All() {
  std::vector<const MachineMathsEntry*> all;
  for (const auto& [machine, entry] : Entries()) all.push_back(&entry);
  return all;
}

int MachineMaths::Answer(plat::RandomSource& results, int count) {
  if (const std::optional<int> replayed = ReplayedAnswer(count)) return *replayed;
  return results.RangeInt(0, count);
}

std::optional<int> MachineMaths::ReplayedAnswer(int count) {
  if (!replayStream_ || nextAnswer_ >= replayAnswers_.size()) return std::nullopt;
  const SpinJournal::Answer& a = replayAnswers_[nextAnswer_++];
  if (!a.stream.empty() && !replayStream_->SetState(a.stream))
    plat::Log::Warning("MachineMaths.Answer():: a replayed answer's stream state is unreadable; the stream goes on");
  if (a.value >= 0 && a.value < count) return a.value;
  FailReplay(fmt::format("answer {} is {}, outside 0 .. {}", nextAnswer_ - 1, a.value, count - 1));
  return 0;
}

std::optional<int> MachineMaths::NextReplayedValue() const {
  if (!replayStream_ || nextAnswer_ >= replayAnswers_.size()) return std::nullopt;
  return replayAnswers_[nextAnswer_].value;
}

void MachineMaths::ReplayAnswers(plat::Mt19937Source* stream, std::vector<SpinJournal::Answer> answers) {
  replayStream_ = stream;
  replayAnswers_ = std::move(answers);
  nextAnswer_ = 0;
  replayFault_.clear();
}

namespace {

bool InCatalogue(int machine) {
  const DataManager* data = DataManager::Existing();
  const SlotList* list = data ? data->slotList.get() : nullptr;
  if (!list) return true;
  for (const SlotListInfo& info : list->slotInfo_list)
    if (info.slot_index == machine) return true;
  return false;
}

bool Unlocked(int machine, int32_t level) {
  const DataManager* data = DataManager::Existing();
  const SlotList* list = data ? data->slotList.get() : nullptr;
  return !list || !InCatalogue(machine) || list->SlotOpen(machine, level);
}

std::string MachineName(const MachineMathsEntry* entry, int machine) {
  return entry ? entry->name : fmt::format("machine {}", machine);
}

// The most the record's stake refunds on the machine it staked on: the largest stake of one spin
// there. For a machine no entry knows (or whose tables fail), the largest of any catalogue
// machine's, since no spin of the game stakes more; none proves anything when no machine does.
// No bound for the double-up, whose stake is the win it plays for.
struct StakeCap {
  std::optional<uint64_t> most;
  // Whose largest stake it is, for the notice: "one spin on <name>", "one spin on any machine".
  std::string of;
};

StakeCap RecordStakeCap(const std::optional<StakedSpin>& staked) {
  if (!staked) return {};
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(staked->machine);
  if (entry && entry->settlesOnly) return {};
  if (const std::optional<uint64_t> most = LargestStake(entry)) return {most, "one spin on " + entry->name};
  uint64_t most = 0;
  for (const MachineMathsEntry* e : MachineMathsRegistry::All())
    if (!e->settlesOnly && InCatalogue(e->machine)) most = std::max(most, LargestStake(e).value_or(0));
  return {most, "one spin on any machine"};
}

// A refund, and whose largest stake it is when that cut it.
struct Refund {
  uint64_t chips = 0;
  std::string cappedAt;
};

// `claim`, a refund of the stake `staked`, under the cap of the machine it staked on; a cap that
// cuts the claim is logged with the figures.
Refund CappedRefund(uint64_t claim, const std::optional<StakedSpin>& staked) {
  const StakeCap cap = RecordStakeCap(staked);
  if (!staked || !cap.most || claim <= *cap.most) return {claim, {}};
  plat::Log::Warning(
      fmt::format("SettleInterruptedSpin():: the record's stake {} on machine {} is above {}, the largest stake of "
                  "{}; {} chips are refunded",
                  staked->stake, staked->machine, *cap.most, cap.of, *cap.most));
  return {*cap.most, cap.of};
}

std::string RefundText(const Refund& refund) {
  if (refund.chips == 0) return "nothing was refunded";
  if (!refund.cappedAt.empty())
    return fmt::format("{} was refunded, the largest stake of {}", Util::AddComma(refund.chips), refund.cappedAt);
  return fmt::format("its stake of {} was refunded", Util::AddComma(refund.chips));
}

// The machine as the spin ledger's lines name it.
std::string LedgerName(const MachineMathsEntry* entry, int machine) {
  return entry && entry->settlesOnly ? entry->name : fmt::format("S{:03}", machine);
}

SpinLedger* Ledger() {
  DataManager* data = DataManager::Existing();
  return data ? &data->spinLedger : nullptr;
}

// The journal is kept aside and `refund` credited, once, in one save.
SettledSpin RefuseJournal(MyInfo& me, const SpinJournal& journal, const MachineMathsEntry* entry, std::string fault,
                          const Refund& capped) {
  const uint64_t refund = capped.chips;
  SettledSpin refused;
  refused.machine = journal.machine;
  refused.name = MachineName(entry, journal.machine);
  refused.paid = refund;
  refused.refused = std::move(fault);
  refused.notice =
      fmt::format("Your interrupted game on {} could not be resumed; {}", refused.name, RefundText(capped));
  const std::string kept = me.RefuseInterruptedSpin(refund);
  plat::Log::Warning(
      fmt::format("SettleInterruptedSpin():: the interrupted spin of machine {} cannot be replayed: "
                  "{}; it is kept under {}, {} chips are refunded and the {} chips credited stand; {} chips",
                  journal.machine, refused.refused, kept, refund, journal.credited, me.Chip));
  if (SpinLedger* ledger = Ledger())
    ledger->LogSettlement(journal.serial, LedgerName(entry, journal.machine), {}, 0, 0, refund, refused.refused);
  return refused;
}

// A journal that is not the record's open game: kept aside; it pays and refunds nothing.
SettledSpin SetAsideJournal(MyInfo& me, const SpinJournal& journal, const MachineMathsEntry* entry, std::string fault) {
  SettledSpin aside;
  aside.machine = journal.machine;
  aside.name = MachineName(entry, journal.machine);
  aside.refused = std::move(fault);
  aside.notice = fmt::format(
      "A stored game on {} is not this profile's game in play; it is kept and nothing was "
      "paid or refunded",
      aside.name);
  const std::string kept = me.RefuseInterruptedSpin(0);
  plat::Log::Warning(
      fmt::format("SettleInterruptedSpin():: the stored spin of machine {} is not settled: {}; it is "
                  "kept under {} and pays nothing; {} chips",
                  journal.machine, aside.refused, kept, me.Chip));
  if (SpinLedger* ledger = Ledger())
    ledger->LogSettlement(journal.serial, LedgerName(entry, journal.machine), {}, 0, 0, 0, aside.refused);
  return aside;
}

// A stored journal that could not be decoded: kept aside; the stake the record proves its game
// took is refunded.
SettledSpin SetAsideUnreadable(MyInfo& me) {
  const std::string why = me.UnreadableSpin()->second;
  const std::optional<StakedSpin> staked = me.UnsettledSpin();
  SettledSpin aside;
  aside.machine = staked ? staked->machine : -1;
  aside.name = staked ? MachineName(MachineMathsRegistry::Find(staked->machine), staked->machine) : std::string();
  const Refund refund = CappedRefund(staked ? staked->stake : 0, staked);
  aside.paid = refund.chips;
  aside.refused = fmt::format("the stored journal is unreadable ({})", why);
  aside.notice = fmt::format("Your interrupted game{} could not be settled and is kept; {}",
                             aside.name.empty() ? "" : " on " + aside.name, RefundText(refund));
  const std::string kept = me.RefuseInterruptedSpin(aside.paid);
  plat::Log::Warning(
      fmt::format("SettleInterruptedSpin():: the unreadable spin journal ({}) is kept under {} and "
                  "not settled; {} chips the record staked are refunded; {} chips",
                  why, kept, aside.paid, me.Chip));
  if (SpinLedger* ledger = Ledger())
    ledger->LogSettlement(staked ? staked->serial : 0,
                          staked ? LedgerName(MachineMathsRegistry::Find(staked->machine), staked->machine)
                                 : std::string("an unknown machine"),
                          {}, 0, 0, aside.paid, aside.refused);
  return aside;
}

}  // namespace

std::optional<SettledSpin> SettleInterruptedSpin(bool machineGone) {
  MyInfo* me = DataManager::Player();
  if (!me) return std::nullopt;
  if (me->UnreadableSpin()) return SetAsideUnreadable(*me);
  if (!me->InterruptedSpin() && machineGone) me->CutOpenSpin();
  if (!me->InterruptedSpin()) return std::nullopt;
  const SpinJournal journal = *me->InterruptedSpin();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(journal.machine);
  if (journal.stream.empty()) {
    // A press on a source that cannot be resumed (a test's scripted stream) journals no stream: the
    // game's own source always can. Its credits stand; there is nothing to replay or keep.
    plat::Log::Warning(
        fmt::format("SettleInterruptedSpin():: the interrupted spin of machine {} cannot be replayed: "
                    "its result stream could not be saved at the press; {} chips credited stand",
                    journal.machine, journal.credited));
    me->SettleInterruptedSpin(0);
    return std::nullopt;
  }
  const std::optional<StakedSpin> staked = me->UnsettledSpin();
  CheckedJournal checked = CheckJournal(journal, entry,
                                        {.inCatalogue = InCatalogue(journal.machine),
                                         .forcedOffered = CheatManager::Offers(journal.forced),
                                         .developer = plat::Application::developerMode(),
                                         .unlocked = Unlocked(journal.machine, me->Level),
                                         .staked = staked,
                                         .unnumbered = me->Unnumbered()});
  if (checked.notOpen) return SetAsideJournal(*me, journal, entry, checked.fault);
  // What a refusal refunds: the stake the record proves, under what one spin on its machine stakes.
  const auto refund = [&] { return CappedRefund(JournalRefund(journal, entry, staked), staked); };
  if (!checked.fault.empty()) return RefuseJournal(*me, journal, entry, checked.fault, refund());

  SettledSpin settled;
  settled.machine = journal.machine;
  settled.name = checked.entry->name;
  std::unique_ptr<MachineMaths> maths = std::move(checked.maths);
  plat::Mt19937Source& stream = checked.stream;
  if (!maths->Force(journal.forced))
    plat::Log::Warning(
        fmt::format("SettleInterruptedSpin():: machine {} cannot replay the forced outcome '{}'; the "
                    "spin is replayed as drawn",
                    journal.machine, journal.forced));
  maths->ReplayAnswers(&stream, journal.answers);
  const SpinOutcome outcome = maths->Spin(stream, journal.betIndex);
  // The replay must be one the journal's answers and stakes could have come from.
  std::string fault = maths->ReplayFault();
  if (fault.empty() && maths->UnusedAnswers() > 0)
    fault = fmt::format("{} of its {} answers were never asked for", maths->UnusedAnswers(), journal.answers.size());
  const uint64_t laterStaked = outcome.stake > journal.stake ? outcome.stake - journal.stake : 0;
  if (fault.empty() && journal.laterStakes > laterStaked)
    fault = fmt::format("its later stakes {} are above the {} its replay stakes", journal.laterStakes, laterStaked);
  if (!fault.empty()) return RefuseJournal(*me, journal, entry, fault, refund());
  // What the spin still owes: its wins not yet credited, less the stakes of its games still to
  // come (a medal machine's bonus games). A balance that falls short gives what it has.
  const uint64_t takenBefore = Util::SaturatingAdd(journal.stake, journal.laterStakes);
  const uint64_t toStake = outcome.stake > takenBefore ? outcome.stake - takenBefore : 0;
  const uint64_t toWin = outcome.won > journal.credited ? outcome.won - journal.credited : 0;
  settled.paid = toWin > toStake ? toWin - toStake : 0;
  const uint64_t charged = me->SettleInterruptedSpin(settled.paid, toStake > toWin ? toStake - toWin : 0);
  if (settled.paid > 0)
    settled.notice = fmt::format("Your interrupted game on {} paid {}", settled.name, Util::AddComma(settled.paid));
  plat::Log::Info(
      fmt::format("SettleInterruptedSpin():: machine {} ({}): stake {} ({} taken), won {}, {} credited "
                  "before, {} paid now, {} taken now; {} chips",
                  settled.machine, settled.name, outcome.stake, takenBefore, outcome.won, journal.credited,
                  settled.paid, charged, me->Chip));
  if (SpinLedger* ledger = Ledger())
    ledger->LogSettlement(journal.serial, LedgerName(entry, journal.machine), outcome, settled.paid, charged, 0);
  return settled;
}
