// A stored spin journal is checked before it is replayed, on every machine: one that names a
// bet outside the machine's list, a stake that is not its bet's, a machine no entry has, a forced
// outcome without the developer setting, an unreadable stream or a double-up state out of range is
// refused: kept aside in the preferences, its stake refunded once, and the game starts.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <limits>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/PlayerPrefsSerializer.h"
#include "core/SlotList.h"
#include "core/Util.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/machine/MachineMaths.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/prefs.h"
#include "plat/random.h"

namespace {

using machine_play::MachinePlayer;

MyInfo& Me() { return *DataManager::Player(); }

// The journal stored as the last run left it, and read back as the next start reads it.
void Store(const SpinJournal& journal) {
  LocalData record = Me().GetLocalData();
  record.LocalChip = Me().Chip;
  record.spin_journal = journal.Encode();
  PlayerPrefsSerializer<LocalData>::Save(MyInfo::kLocalDataKey, record);
  Me().Load();
  ASSERT_TRUE(Me().LoadInfo());
  ASSERT_TRUE(Me().InterruptedSpin().has_value());
}

void ForgetKeptJournals() {
  for (const std::string& key : UnreadableKeys(MyInfo::kJournalKey)) plat::PlayerPrefs::DeleteKey(key);
}

// A journal of a spin on `entry` as its press writes it on a machine just entered.
SpinJournal PressedOn(const MachineMathsEntry& entry) {
  SpinJournal j;
  j.machine = entry.machine;
  j.betIndex = entry.defaultBet;
  j.stream = plat::Mt19937Source(7).State();
  if (entry.prepare) {
    EXPECT_TRUE(entry.prepare()) << entry.name;
  }
  const std::unique_ptr<MachineMaths> maths = entry.create();
  j.state = maths->SavedState();
  j.stake = maths->Stake(j.betIndex);
  return j;
}

struct Mutation {
  const char* name;
  void (*apply)(SpinJournal&, const MachineMathsEntry&);
};

const Mutation kMutations[] = {
    {"bet index -1", [](SpinJournal& j, const MachineMathsEntry&) { j.betIndex = -1; }},
    {"bet index = bet count", [](SpinJournal& j, const MachineMathsEntry& e) { j.betIndex = e.betCount; }},
    {"bet index 2^31-1",
     [](SpinJournal& j, const MachineMathsEntry&) { j.betIndex = std::numeric_limits<int>::max(); }},
    {"stake not the bet's", [](SpinJournal& j, const MachineMathsEntry&) { j.stake += 1; }},
    {"machine renumbered", [](SpinJournal& j, const MachineMathsEntry&) { j.machine = 9'999; }},
    {"forced without the developer setting", [](SpinJournal& j, const MachineMathsEntry&) { j.forced = "win:3"; }},
    {"stream garbage", [](SpinJournal& j, const MachineMathsEntry&) { j.stream = "garbage"; }},
    {"answer stream garbage",
     [](SpinJournal& j, const MachineMathsEntry&) {
       j.answers.push_back({0, "x y z"});
     }},
};

// Settles `journal` as the next start does and checks that it was refused: kept aside under
// "spin_journal.unreadable-<time>", its stake refunded, once.
void ExpectRefused(const SpinJournal& journal) {
  ForgetKeptJournals();
  Store(journal);
  const uint64_t before = Me().Chip;
  const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
  ASSERT_TRUE(settled.has_value());
  EXPECT_FALSE(settled->refused.empty()) << "replayed";
  EXPECT_EQ(settled->paid, journal.stake);
  EXPECT_EQ(Me().Chip, before + journal.stake);
  const std::vector<std::string> kept = UnreadableKeys(MyInfo::kJournalKey);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(plat::PlayerPrefs::GetString(kept[0]), journal.Encode());
  // Once: settled again, and read again from the saved record, nothing more is paid.
  EXPECT_FALSE(SettleInterruptedSpin(false).has_value());
  Me().Load();
  ASSERT_TRUE(Me().LoadInfo());
  EXPECT_FALSE(Me().InterruptedSpin().has_value());
  EXPECT_EQ(Me().Chip, before + journal.stake);
}

TEST(StoredJournalTest, AJournalThatFailsACheckIsKeptAsideAndItsStakeRefundedOnceOnEveryMachine) {
  MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  int machines = 0;
  const SlotList& catalogue = *DataManager::Instance()->slotList;
  const auto inCatalogue = [&](int machine) {
    for (const SlotListInfo& info : catalogue.slotInfo_list)
      if (info.slot_index == machine) return true;
    return false;
  };
  for (const MachineMathsEntry* entry : MachineMathsRegistry::All()) {
    if (entry->settlesOnly || !inCatalogue(entry->machine)) continue;
    ++machines;
    SCOPED_TRACE(fmt::format("machine {} ({})", entry->machine, entry->name));
    const SpinJournal pressed = PressedOn(*entry);
    // The journal as the press wrote it is replayed, not refused.
    ForgetKeptJournals();
    Store(pressed);
    const std::optional<SettledSpin> replayed = SettleInterruptedSpin(false);
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->refused, "");
    EXPECT_TRUE(UnreadableKeys(MyInfo::kJournalKey).empty());
    for (const Mutation& m : kMutations) {
      SCOPED_TRACE(m.name);
      SpinJournal journal = pressed;
      m.apply(journal, *entry);
      ExpectRefused(journal);
    }
  }
  // Every catalogue machine but S001, which stakes nothing and journals no spin.
  EXPECT_GE(machines, 20);

  // The double-up: its state names the stake it was played for, at most five colours.
  SpinJournal doubleUp;
  doubleUp.machine = DoubleUp::kJournalNumber;
  doubleUp.stake = 5'000;
  doubleUp.stream = plat::Mt19937Source(7).State();
  for (const char* state : {"18446744073709551615:", "5000:bbbbbb", "5000:x", ":", ""}) {
    SCOPED_TRACE(fmt::format("double-up state '{}'", state));
    doubleUp.state = state;
    ExpectRefused(doubleUp);
  }
}

// A refused journal does not stop the start: the lobby opens and tells the player of the refund.
TEST(StoredJournalTest, TheGameStartsOnARefusedJournalAndSaysSo) {
  MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(0);
  ASSERT_NE(entry, nullptr);
  SpinJournal journal = PressedOn(*entry);
  journal.betIndex = std::numeric_limits<int>::max();
  Store(journal);
  const uint64_t before = Me().Chip;
  player.driver().log().clear();
  player.Restart();
  EXPECT_EQ(Me().Chip, before + journal.stake);
  EXPECT_EQ(player.driver().log().count(plat::LogLevel::Info,
                                        fmt::format("Your interrupted game on {} could not be resumed; its stake of "
                                                    "{} was refunded",
                                                    entry->name, Util::AddComma(journal.stake))),
            1)
      << player.driver().log().dump();
  EXPECT_EQ(player.driver().log().errors(), 0) << player.driver().log().dump();
  player.Restart();
  EXPECT_EQ(Me().Chip, before + journal.stake) << "a second start refunded again";
}

}  // namespace
