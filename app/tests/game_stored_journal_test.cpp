// A stored spin journal is settled only when it is the player record's own open game, and only
// after its checks, on every machine. One that is not the record's open game (its serial: put back
// after it settled, copied from another profile) is kept aside and pays and refunds nothing; one
// that fails a check (a bet outside the machine's list, a stake or a machine that is not what the
// record staked, a machine the player's level has not unlocked, a forced outcome without the
// developer setting, an unreadable stream or state, an answer outside its choices or never asked
// for, later stakes its replay does not take) is kept aside and refunds the stake the record proves, never a number
// of the journal's alone; one that cannot be read is kept and refunds what the record proves.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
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

constexpr uint64_t kSerial = 41;

int32_t TopLevel() { return static_cast<int32_t>(Me().LevelCount()) + 1; }

// The game the record staked as the press of `journal` left it.
StakedSpin OpenGame(const SpinJournal& journal) { return {journal.serial, journal.machine, journal.stake}; }

// `text` stored as the last run left the spin journal, in a record at `level` whose open game is
// `open` (none: every game it staked is settled), read back as the next start reads it.
void StoreText(const std::string& text, const std::optional<StakedSpin>& open, int32_t level) {
  LocalData record = Me().GetLocalData();
  record.LocalChip = Me().Chip;
  record.local_level = level;
  record.spin_journal = text;
  record.spin_serial = open ? open->serial : kSerial;
  record.spin_open = open.has_value();
  record.spin_machine = open ? open->machine : -1;
  record.spin_stake = open ? open->stake : 0;
  PlayerPrefsSerializer<LocalData>::Save(MyInfo::kLocalDataKey, record);
  Me().Load();
  ASSERT_TRUE(Me().LoadInfo());
}

void Store(const SpinJournal& journal, const std::optional<StakedSpin>& open, int32_t level = TopLevel()) {
  StoreText(journal.Encode(), open, level);
  ASSERT_TRUE(Me().InterruptedSpin().has_value());
}

// `journal` put into the record as it stands, its numbered game and level untouched.
void PutBack(const SpinJournal& journal) {
  LocalData record = Me().GetLocalData();
  record.LocalChip = Me().Chip;
  record.spin_journal = journal.Encode();
  PlayerPrefsSerializer<LocalData>::Save(MyInfo::kLocalDataKey, record);
  Me().Load();
  ASSERT_TRUE(Me().LoadInfo());
  ASSERT_TRUE(Me().InterruptedSpin().has_value());
}

std::string RefusedNotice(std::string_view machine, uint64_t refund) {
  return fmt::format("Your interrupted game on {} could not be resumed; {}", machine,
                     refund > 0 ? fmt::format("its stake of {} was refunded", Util::AddComma(refund))
                                : std::string("nothing was refunded"));
}

std::string AsideNotice(std::string_view machine) {
  return fmt::format(
      "A stored game on {} is not this profile's game in play; it is kept and nothing was paid or refunded", machine);
}

void ForgetKeptJournals() {
  for (const std::string& key : UnreadableKeys(MyInfo::kJournalKey)) plat::PlayerPrefs::DeleteKey(key);
}

// A journal of a spin on `entry` as its press writes it on a machine just entered, at `bet` (its
// default bet when none is given).
SpinJournal PressedOn(const MachineMathsEntry& entry, std::optional<int> bet = std::nullopt) {
  SpinJournal j;
  j.machine = entry.machine;
  j.serial = kSerial;
  j.betIndex = bet.value_or(entry.defaultBet);
  j.stream = plat::Mt19937Source(7).State();
  if (entry.prepare) {
    EXPECT_TRUE(entry.prepare()) << entry.name;
  }
  const std::unique_ptr<MachineMaths> maths = entry.create();
  j.state = maths->SavedState();
  j.stake = maths->Stake(j.betIndex);
  return j;
}

// A journal changed as a damaged or forged save changes it, in a record whose open game is the
// press's (`open`); and what its settlement refunds: the stake the press took, or,
// for a journal that is not the record's open game, nothing.
struct Mutation {
  const char* name;
  void (*apply)(SpinJournal&, const MachineMathsEntry&, std::optional<StakedSpin>& open);
  bool refunds = true;
};

using Open = std::optional<StakedSpin>;
constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();

const Mutation kMutations[] = {
    {"bet index -1", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.betIndex = -1; }},
    {"bet index = bet count", [](SpinJournal& j, const MachineMathsEntry& e, Open&) { j.betIndex = e.betCount; }},
    {"bet index 2^31-1",
     [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.betIndex = std::numeric_limits<int>::max(); }},
    {"stake not the bet's", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.stake += 1; }},
    {"stake 2^64-1", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.stake = kTop; }},
    {"stake 2^64-1 in the record's game too",
     [](SpinJournal& j, const MachineMathsEntry&, Open& open) { j.stake = open->stake = kTop; }},
    {"machine renumbered", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.machine = 9'999; }},
    {"machine renumbered in the record's game too",
     [](SpinJournal& j, const MachineMathsEntry&, Open& open) { j.machine = open->machine = 9'999; }},
    {"forced without the developer setting",
     [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.forced = "win:3"; }},
    {"stream garbage", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.stream = "garbage"; }},
    {"answer stream garbage",
     [](SpinJournal& j, const MachineMathsEntry&, Open&) {
       j.answers.push_back({0, "x y z"});
     }},
    {"an answer the spin never asks for",
     [](SpinJournal& j, const MachineMathsEntry&, Open&) {
       j.answers.push_back({99, j.stream});
     }},
    {"state unreadable", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.state = "\x01 no machine's state"; }},
    {"later stakes above the replay's", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.laterStakes = kTop; }},
    {"serial past the open game's", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.serial = kSerial + 1; },
     false},
    {"serial of a game the record settled", [](SpinJournal&, const MachineMathsEntry&, Open& open) { open.reset(); },
     false},
    {"serial missing in a numbering record", [](SpinJournal& j, const MachineMathsEntry&, Open&) { j.serial = 0; },
     false},
};

// The largest stake a press on `entry`'s machine just entered takes, over its bets.
uint64_t LargestPress(const MachineMathsEntry& entry) {
  uint64_t most = 0;
  for (int bet = 0; bet < entry.betCount; ++bet) most = std::max(most, PressedOn(entry, bet).stake);
  return most;
}

// Settles `journal` as the next start does, in a record at `level` whose open game is `open`, and
// checks that it was refused: kept aside under "spin_journal.unreadable-<time>", `refund` credited
// and said in the notice, once.
void ExpectRefused(const SpinJournal& journal, const Open& open, int32_t level, uint64_t refund, bool aside) {
  ForgetKeptJournals();
  Store(journal, open, level);
  const uint64_t before = Me().Chip;
  const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
  ASSERT_TRUE(settled.has_value());
  EXPECT_FALSE(settled->refused.empty()) << "replayed";
  EXPECT_EQ(settled->paid, refund);
  EXPECT_EQ(Me().Chip, before + refund);
  EXPECT_EQ(settled->notice, aside ? AsideNotice(settled->name) : RefusedNotice(settled->name, refund));
  const std::vector<std::string> kept = UnreadableKeys(MyInfo::kJournalKey);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(plat::PlayerPrefs::GetString(kept[0]), journal.Encode());
  // Once: settled again, and read again from the saved record, nothing more is paid.
  EXPECT_FALSE(SettleInterruptedSpin(false).has_value());
  Me().Load();
  ASSERT_TRUE(Me().LoadInfo());
  EXPECT_FALSE(Me().InterruptedSpin().has_value());
  EXPECT_FALSE(Me().UnsettledSpin().has_value());
  EXPECT_EQ(Me().Chip, before + refund);
}

const SlotListInfo* CatalogueEntry(int machine) {
  for (const SlotListInfo& info : DataManager::Instance()->slotList->slotInfo_list)
    if (info.slot_index == machine) return &info;
  return nullptr;
}

TEST(StoredJournalTest, AJournalThatFailsACheckIsKeptAsideAndRefundsWhatTheRecordStakedOnEveryMachine) {
  MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  int machines = 0, locked = 0;
  for (const MachineMathsEntry* entry : MachineMathsRegistry::All()) {
    const SlotListInfo* listed = CatalogueEntry(entry->machine);
    if (entry->settlesOnly || !listed) continue;
    ++machines;
    SCOPED_TRACE(fmt::format("machine {} ({})", entry->machine, entry->name));
    const SpinJournal pressed = PressedOn(*entry);
    // The journal as the press wrote it is replayed, not refused, and advances the open game.
    ForgetKeptJournals();
    Store(pressed, OpenGame(pressed));
    const std::optional<SettledSpin> replayed = SettleInterruptedSpin(false);
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->refused, "");
    EXPECT_TRUE(UnreadableKeys(MyInfo::kJournalKey).empty());
    EXPECT_FALSE(Me().UnsettledSpin().has_value());
    for (const Mutation& m : kMutations) {
      SCOPED_TRACE(m.name);
      SpinJournal journal = pressed;
      Open open = OpenGame(pressed);
      m.apply(journal, *entry, open);
      ExpectRefused(journal, open, TopLevel(), m.refunds ? pressed.stake : 0, !m.refunds);
    }
    // A record forged with a huge stake refunds no more than one spin on the machine stakes; a
    // stake the machine's largest press really takes is refunded whole.
    const uint64_t largest = LargestPress(*entry);
    SpinJournal badBet = pressed;
    badBet.betIndex = -1;
    for (const uint64_t recorded : {kTop, largest}) {
      SCOPED_TRACE(fmt::format("bet index -1, the record's stake {} (the largest {})", recorded, largest));
      Open open = OpenGame(pressed);
      open->stake = badBet.stake = recorded;
      ForgetKeptJournals();
      Store(badBet, open);
      const uint64_t before = Me().Chip;
      const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
      ASSERT_TRUE(settled.has_value());
      EXPECT_EQ(settled->paid, largest);
      EXPECT_EQ(Me().Chip, before + largest);
    }
    // A machine the player's level has not unlocked.
    if (listed->lock_level > 1) {
      SCOPED_TRACE("locked");
      ++locked;
      ExpectRefused(pressed, OpenGame(pressed), listed->lock_level - 1, pressed.stake, false);
    }
  }
  // Every catalogue machine but S001, which stakes nothing and journals no spin.
  EXPECT_GE(machines, 20);
  EXPECT_GE(locked, 15);

  // The double-up: its state names the stake it was played for, its answers the colours chosen,
  // at most five; its stake is the journal's own, so only the record's proves one.
  SpinJournal doubleUp;
  doubleUp.machine = DoubleUp::kJournalNumber;
  doubleUp.serial = kSerial;
  doubleUp.stake = 5'000;
  doubleUp.stream = plat::Mt19937Source(7).State();
  const struct {
    const char* state;
    std::vector<int> answers;
  } games[] = {{"18446744073709551615:", {}},        {"5000:bbbbbb", {}}, {"5000:x", {}},       {":", {}}, {"", {}},
               {"5000:", {DoubleUp::kRedAnswer, 2}}, {"5000:", {-1}},     {"5000:bbbb", {0, 0}}};
  for (const auto& game : games) {
    SCOPED_TRACE(fmt::format("double-up state '{}', {} answers", game.state, game.answers.size()));
    SpinJournal journal = doubleUp;
    journal.state = game.state;
    for (const int colour : game.answers) journal.answers.push_back({colour, ""});
    ExpectRefused(journal, OpenGame(doubleUp), TopLevel(), doubleUp.stake, false);
    // The record's stake, not the state's, is refunded, and only while the record proves one.
    Open forged = OpenGame(doubleUp);
    forged->serial = kSerial + 1;
    ExpectRefused(journal, forged, TopLevel(), 0, true);
  }
}

// A journal that cannot be decoded is kept, not settled: the stake the record proves its open
// game took is refunded, nothing when it proves none, and the notice says so.
TEST(StoredJournalTest, AnUnreadableJournalIsKeptAndRefundsWhatTheRecordStaked) {
  MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(0);
  ASSERT_NE(entry, nullptr);
  const SpinJournal pressed = PressedOn(*entry);
  const std::string text = pressed.Encode();
  const auto replaced = [&](std::string_view what, std::string_view with) {
    std::string out = text;
    const size_t at = out.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? out : out.replace(at, what.size(), with);
  };
  const std::string stake = fmt::format("\"stake\":{}", pressed.stake);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"truncated", text.substr(0, text.size() / 2)},
               {"not JSON", "spin journal"},
               {"a key missing", replaced(stake + ",", "")},
               {"credited -5", replaced("\"credited\":0", "\"credited\":-5")},
               {"stake 2^64", replaced(stake, "\"stake\":18446744073709551616")}};
  for (const auto& c : cases) {
    for (const bool proven : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", c.name, proven ? "the record's open game" : "no open game"));
      ForgetKeptJournals();
      StoreText(c.text, proven ? Open(OpenGame(pressed)) : Open(), TopLevel());
      ASSERT_FALSE(Me().InterruptedSpin().has_value());
      const uint64_t before = Me().Chip;
      const uint64_t refund = proven ? pressed.stake : 0;
      const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
      ASSERT_TRUE(settled.has_value());
      EXPECT_EQ(settled->paid, refund);
      EXPECT_EQ(Me().Chip, before + refund);
      EXPECT_EQ(settled->notice,
                fmt::format("Your interrupted game{} could not be settled and is kept; {}",
                            proven ? " on " + entry->name : std::string(),
                            proven ? fmt::format("its stake of {} was refunded", Util::AddComma(pressed.stake))
                                   : std::string("nothing was refunded")));
      const std::vector<std::string> kept = UnreadableKeys(MyInfo::kJournalKey);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(plat::PlayerPrefs::GetString(kept[0]), c.text);
      EXPECT_FALSE(SettleInterruptedSpin(false).has_value());
      Me().Load();
      ASSERT_TRUE(Me().LoadInfo());
      EXPECT_FALSE(Me().UnreadableSpin().has_value());
      EXPECT_EQ(Me().Chip, before + refund) << "refunded again";
    }
  }
}

// A record forged with a stake no spin takes refunds at most the largest stake of one spin on the
// machine it names (its largest bet at its most lines), and, for a machine the game does not know,
// of one spin on any machine; the notice says the refund is that cap. A stake at the cap is
// refunded whole.
TEST(StoredJournalTest, AForgedRecordStakeRefundsNoMoreThanOneSpinOnItsMachineStakes) {
  MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  // S004: 21 bets up to 15,000,000 a line, on 1 to 3 lines.
  const MachineMathsEntry* lines = MachineMathsRegistry::Find(4);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->lineCount, 3);
  constexpr uint64_t kLargest = 45'000'000;
  const SpinJournal pressed = PressedOn(*lines);
  // Of one spin on any machine: the largest of the catalogue's.
  uint64_t anyMachine = 0;
  for (const MachineMathsEntry* entry : MachineMathsRegistry::All())
    if (!entry->settlesOnly && CatalogueEntry(entry->machine)) anyMachine = std::max(anyMachine, LargestPress(*entry));
  ASSERT_GE(anyMachine, kLargest);
  ASSERT_LT(anyMachine, kTop);
  const std::string onLines = "one spin on " + lines->name;
  const struct {
    const char* name;
    bool readable;  // the journal decodes (else it is cut short)
    int machine;    // the machine of the journal and of the record's open game
    int betIndex;
    uint64_t stake;  // the stake of the journal and of the record's open game
    uint64_t chips;  // refunded
    std::string cappedAt;
  } cases[] = {
      {"huge stake, bad bet index", true, 4, -1, kTop, kLargest, onLines},
      {"huge stake, bet index past the list", true, 4, 21, kTop, kLargest, onLines},
      {"one above the largest, bad bet index", true, 4, -1, kLargest + 1, kLargest, onLines},
      {"the largest, bad bet index", true, 4, -1, kLargest, kLargest, ""},
      {"huge stake, unreadable journal", false, 4, 0, kTop, kLargest, onLines},
      {"the largest, unreadable journal", false, 4, 0, kLargest, kLargest, ""},
      {"huge stake, unknown machine", true, 9'999, 0, kTop, anyMachine, "one spin on any machine"},
      {"huge stake, unknown machine, unreadable journal", false, 9'999, 0, kTop, anyMachine, "one spin on any machine"},
      {"the genuine stake, unknown machine", true, 9'999, 0, pressed.stake, pressed.stake, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpinJournal journal = pressed;
    journal.machine = c.machine;
    journal.betIndex = c.betIndex;
    journal.stake = c.stake;
    const std::string text = c.readable ? journal.Encode() : journal.Encode().substr(0, 40);
    ForgetKeptJournals();
    StoreText(text, StakedSpin{kSerial, c.machine, c.stake}, TopLevel());
    const uint64_t before = Me().Chip;
    player.driver().log().clear();
    const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
    ASSERT_TRUE(settled.has_value());
    EXPECT_FALSE(settled->refused.empty());
    EXPECT_EQ(settled->paid, c.chips);
    EXPECT_EQ(Me().Chip, before + c.chips);
    const std::string refunded =
        c.cappedAt.empty()
            ? fmt::format("its stake of {} was refunded", Util::AddComma(c.chips))
            : fmt::format("{} was refunded, the largest stake of {}", Util::AddComma(c.chips), c.cappedAt);
    const std::string name = c.machine == 4 ? lines->name : "machine 9999";
    EXPECT_EQ(settled->notice,
              c.readable
                  ? fmt::format("Your interrupted game on {} could not be resumed; {}", name, refunded)
                  : fmt::format("Your interrupted game on {} could not be settled and is kept; {}", name, refunded));
    // The cap is logged with the figures.
    EXPECT_EQ(player.driver().log().count(
                  plat::LogLevel::Warning,
                  fmt::format("the record's stake {} on machine {} is above {}, the largest stake of {}", c.stake,
                              c.machine, c.chips, c.cappedAt)),
              c.cappedAt.empty() ? 0 : 1)
        << player.driver().log().dump();
    // Once.
    EXPECT_FALSE(SettleInterruptedSpin(false).has_value());
    Me().Load();
    ASSERT_TRUE(Me().LoadInfo());
    EXPECT_EQ(Me().Chip, before + c.chips);
  }
}

// `journal` put into the record as it stands is kept aside: nothing is paid or refunded.
void ExpectPutBackPaysNothing(const SpinJournal& journal) {
  const uint64_t chips = Me().Chip;
  ForgetKeptJournals();
  PutBack(journal);
  const std::optional<SettledSpin> settled = SettleInterruptedSpin(false);
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->paid, 0u);
  EXPECT_EQ(settled->notice, AsideNotice(settled->name));
  EXPECT_EQ(Me().Chip, chips);
  EXPECT_EQ(UnreadableKeys(MyInfo::kJournalKey).size(), 1u);
}

// A journal the game really wrote, put back after it settled, copied into another profile, or
// into a profile at a level below its machine's: none pays twice.
TEST(StoredJournalTest, AJournalPutBackCopiedOrAtALowerLevelIsRefused) {
  constexpr int kMachine = 11;  // unlocked at level 2
  SpinJournal journal;
  {
    MachinePlayer player(&RegisterGame, {.machine = kMachine, .seed = 3});
    std::string why;
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    player.driver().frames(30);
    ASSERT_TRUE(Me().OpenSpin().has_value());
    journal = *Me().OpenSpin();
    EXPECT_EQ(journal.serial, 2u) << "the second game the record staked";
    player.Kill();
    // Settled on the start.
    EXPECT_FALSE(Me().InterruptedSpin().has_value());
    EXPECT_FALSE(Me().UnsettledSpin().has_value());
    SCOPED_TRACE("put back after it settled");
    ExpectPutBackPaysNothing(journal);
  }
  {
    MachinePlayer other(&RegisterGame, {.machine = kMachine, .seed = 5});
    std::string why;
    ASSERT_TRUE(other.Start(why) && other.Enter(why)) << why;
    ASSERT_TRUE(other.Spin(why)) << why;
    ASSERT_TRUE(other.Leave(why)) << why;
    SCOPED_TRACE("copied into another profile");
    ExpectPutBackPaysNothing(journal);
    const uint64_t chips = Me().Chip;
    // A record whose open game is the journal's in every way but the level.
    ForgetKeptJournals();
    Store(journal, OpenGame(journal), 1);
    const std::optional<SettledSpin> lower = SettleInterruptedSpin(false);
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->paid, journal.stake);
    EXPECT_EQ(lower->notice, RefusedNotice(lower->name, journal.stake));
    EXPECT_EQ(Me().Chip, chips + journal.stake);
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
  Store(journal, OpenGame(journal));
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
