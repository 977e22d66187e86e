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
  plat::Log::Warning(fmt::format("MachineMaths.Answer():: replayed answer {} is outside 0 .. {}; the first is taken",
                                 a.value, count - 1));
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

// The journal is kept aside and its stake refunded, once, in one save.
SettledSpin RefuseJournal(MyInfo& me, const SpinJournal& journal, const CheckedJournal& checked) {
  SettledSpin refused;
  refused.machine = journal.machine;
  refused.name = checked.entry ? checked.entry->name : fmt::format("machine {}", journal.machine);
  refused.paid = journal.stake;
  refused.refused = checked.fault;
  const std::string kept = me.RefuseInterruptedSpin(journal);
  plat::Log::Warning(
      fmt::format("SettleInterruptedSpin():: the interrupted spin of machine {} cannot be replayed: "
                  "{}; it is kept under {}, its stake of {} is refunded and the {} chips credited "
                  "stand; {} chips",
                  journal.machine, checked.fault, kept, journal.stake, journal.credited, me.Chip));
  return refused;
}

}  // namespace

std::optional<SettledSpin> SettleInterruptedSpin(bool machineGone) {
  MyInfo* me = DataManager::Player();
  if (!me) return std::nullopt;
  std::optional<SpinJournal> journal = me->InterruptedSpin();
  if (!journal && machineGone) journal = me->OpenSpin();
  if (!journal) return std::nullopt;
  const bool open = !me->InterruptedSpin().has_value();
  if (open) me->EndSpin();
  if (journal->stream.empty()) {
    // A press on a source that cannot be resumed (a test's scripted stream) journals no stream: the
    // game's own source always can. Its credits stand; there is nothing to replay or keep.
    plat::Log::Warning(
        fmt::format("SettleInterruptedSpin():: the interrupted spin of machine {} cannot be replayed: "
                    "its result stream could not be saved at the press; {} chips credited stand",
                    journal->machine, journal->credited));
    me->SettleInterruptedSpin(0);
    return std::nullopt;
  }
  CheckedJournal checked = CheckJournal(*journal, MachineMathsRegistry::Find(journal->machine),
                                        {.inCatalogue = InCatalogue(journal->machine),
                                         .forcedOffered = CheatManager::Offers(journal->forced),
                                         .developer = plat::Application::developerMode()});
  if (!checked.fault.empty()) return RefuseJournal(*me, *journal, checked);

  SettledSpin settled;
  settled.machine = journal->machine;
  settled.name = checked.entry->name;
  std::unique_ptr<MachineMaths> maths = std::move(checked.maths);
  plat::Mt19937Source& stream = checked.stream;
  if (!maths->Force(journal->forced))
    plat::Log::Warning(
        fmt::format("SettleInterruptedSpin():: machine {} cannot replay the forced outcome '{}'; the "
                    "spin is replayed as drawn",
                    journal->machine, journal->forced));
  maths->ReplayAnswers(&stream, journal->answers);
  const SpinOutcome outcome = maths->Spin(stream, journal->betIndex);
  // What the spin still owes: its wins not yet credited, less the stakes of its games still to
  // come (a medal machine's bonus games). A balance that falls short gives what it has.
  const uint64_t staked = Util::SaturatingAdd(journal->stake, journal->laterStakes);
  const uint64_t toStake = outcome.stake > staked ? outcome.stake - staked : 0;
  const uint64_t toWin = outcome.won > journal->credited ? outcome.won - journal->credited : 0;
  settled.paid = toWin > toStake ? toWin - toStake : 0;
  const uint64_t charged = me->SettleInterruptedSpin(settled.paid, toStake > toWin ? toStake - toWin : 0);
  plat::Log::Info(
      fmt::format("SettleInterruptedSpin():: machine {} ({}): stake {} ({} taken), won {}, {} credited "
                  "before, {} paid now, {} taken now; {} chips",
                  settled.machine, settled.name, outcome.stake, staked, outcome.won, journal->credited, settled.paid,
                  charged, me->Chip));
  return settled;
}
