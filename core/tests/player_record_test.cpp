/*
 * Checks the stored player record by restarting the app and reading back what survived. Most tests
 * plant a preference text with storePrefs, usually one built by PlayerRecordText, let boot() start
 * the app on it, act on the MyInfo it returns and compare after a further boot(). A restart brings
 * a new record, so a value needed across one is copied first and references are taken afresh. The
 * fixture's log, clock and secure store are shared by all tests here, and log counts hold only
 * from the last log.clear().
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/PlayerPrefsSerializer.h"
#include "core/SoundManager.h"
#include "core/SpinLedger.h"
#include "core_fixture.h"
#include "plat/base64.h"
#include "plat/binrecord.h"
#include "plat/random.h"
#include "plat/sdk.h"

namespace {

using core_test::CoreFixture;
using core_test::kNowUnix;

// The preference keys of the player record and of the spin statistics. Copies of unreadable values
// are kept under the same key with a suffix.
constexpr const char* kKey = "com.QZ.Marivell";
constexpr const char* kSpinKey = "com.QZ.spindata";

// The stored form of a record is Base64 text over its bytes; StoredRecord takes the same two steps
// backwards.
std::string Encode(const plat::RecordWriter& w) { return plat::Base64Encode(w.bytes()); }

// A player record as an older or a current version wrote it; `skip` leaves members out and
// `edit` overrides or adds members before the rest are written.
std::string PlayerRecordText(const std::vector<std::string>& skip = {},
                             const std::function<void(plat::RecordWriter&)>& edit = {}) {
  // An overridden member has to be named in skip as well: edit runs first, and add below looks
  // only at skip, so the default would otherwise be added a second time. A stored level of -4
  // therefore needs skip {"local_level"} together with an edit that adds -4.
  plat::RecordWriter w("LocalData");
  if (edit) edit(w);
  // The value is passed on with its own type, so the explicit types in the calls below decide what
  // type each member is stored as. A member of the wrong type makes the whole record unreadable.
  auto add = [&](const char* name, auto value) {
    for (const auto& s : skip)
      if (s == name) return;
    w.add(name, value);
  };
  add("Id", uint32_t{7});
  add("CertKey", std::string());
  add("IsMusic", false);
  add("IsSFX", true);
  add("LocalChip", uint64_t{5'555});
  add("local_level", int32_t{2});
  add("local_exp", uint64_t{50});
  add("is_welcome", false);
  add("is_welcome_bonus", false);
  add("welcome_spin_count", int32_t{3});
  // A null string is not the same as an empty one: FaceBookID and the token read back as having no
  // value, and isNull reports it on the stored record.
  add("facebook_id", plat::NullString{});
  add("facebook_token", plat::NullString{});
  add("NickName", std::string("Mira"));
  add("last_bonus_time", plat::DateTimeUtc::FromUnixSeconds(kNowUnix - 3600));
  add("continue_bonus_count", int32_t{4});
  add("levelup_bonus_list", std::string());
  add("spin_journal", std::string());
  add("spin_serial", uint64_t{0});
  add("spin_open", false);
  add("spin_machine", int32_t{-1});
  add("spin_stake", uint64_t{0});
  return Encode(w);
}

// Gives nothing when the text is not Base64 and otherwise whatever Parse makes of the bytes, so
// callers assert on the result before they read members from it.
std::optional<plat::RecordReader> StoredRecord(const std::string& text) {
  const auto bytes = plat::Base64Decode(text);
  if (!bytes) return std::nullopt;
  return plat::RecordReader::Parse(*bytes);
}

// The bytes behind a stored value, as text (empty when it is not Base64).
std::string DecodedText(const std::string& text) {
  const auto bytes = plat::Base64Decode(text);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Adds the restart step to the core fixture; the planted preferences are read when boot() starts
// the app.
class PlayerRecordTest : public CoreFixture {
 protected:
  // Restarts the app and returns the player record of the new DataManager. The check is an EXPECT
  // because ASSERT can only be used in functions that return void; a failed start is reported with
  // its startup error.
  MyInfo& boot() {
    restartApp();
    DataManager* data = DataManager::Instance();
    EXPECT_TRUE(data->IsReady()) << data->StartupError();
    return *data->myInfo;
  }
};

// One table drives both halves: every getter runs on the fresh record, then again after the
// changes and a restart, so a member that does not survive is reported by name.
TEST_F(PlayerRecordTest, FirstRunThenRestartReadsEveryMemberBack) {
  MyInfo& first = boot();
  // The first start reports one new user to the ad network; the restart further down has to report
  // none, since a record exists by then.
  const auto firstRunNotices = dynamic_cast<plat::LocalAdNetwork&>(plat::Sdks::adNetwork()).newUserNotices();
  EXPECT_EQ(firstRunNotices, 1);
  // Stored before any spin.
  EXPECT_TRUE(plat::PlayerPrefs::HasKey(kKey));
  // The statistics have their own key and are stored at the first start too, not only once a spin
  // is played.
  EXPECT_TRUE(plat::PlayerPrefs::HasKey(kSpinKey));

  // The getter returns text so that numbers, flags, times and optional strings fit in one table.
  struct Member {
    const char* name;
    std::function<std::string(const MyInfo&)> get;
    std::string firstRun;
    std::string afterChange;
  };
  // PrintToString gives decimal digits for numbers and true or false for flags, which is how the
  // expected columns are written.
  const auto text = [](auto v) { return ::testing::PrintToString(v); };
  const plat::DateTimeUtc claim = plat::DateTimeUtc::FromUnixSeconds(kNowUnix - 7200);
  // Two rows are not set by the test itself: MaxExp follows from the level, 100 at level 1 and 300
  // at level 3, and Id stays 0 throughout.
  const std::vector<Member> members = {
      {"Chip", [&](const MyInfo& m) { return text(m.Chip); }, "1000000", "1234567"},
      {"Level", [&](const MyInfo& m) { return text(m.Level); }, "1", "3"},
      {"Exp", [&](const MyInfo& m) { return text(m.Exp); }, "0", "42"},
      {"MaxExp", [&](const MyInfo& m) { return text(m.MaxExp); }, "100", "300"},
      {"NickName", [&](const MyInfo& m) { return m.NickName().value_or("<none>"); }, "Guest", "Mira"},
      {"IsMusic", [&](const MyInfo& m) { return text(m.IsMusic()); }, "true", "false"},
      {"IsSFX", [&](const MyInfo& m) { return text(m.IsSFX()); }, "true", "false"},
      {"Welcome", [&](const MyInfo& m) { return text(m.Welcome()); }, "true", "false"},
      {"WelcomeBonus", [&](const MyInfo& m) { return text(m.WelcomeBonus()); }, "true", "false"},
      {"Welcome_Spin_Count", [&](const MyInfo& m) { return text(m.Welcome_Spin_Count()); }, "0", "5"},
      {"ContinueBonusCount", [&](const MyInfo& m) { return text(m.ContinueBonusCount()); }, "-1", "2"},
      {"LastWheelBonusTime", [&](const MyInfo& m) { return m.LastWheelBonusTime().ToIso(); },
       plat::DateTimeUtc::FromUnixSeconds(kNowUnix - 86'400).ToIso(), claim.ToIso()},
      {"FaceBookID", [&](const MyInfo& m) { return m.FaceBookID().value_or("<none>"); }, "<none>", "fb-77"},
      {"Id", [&](const MyInfo& m) { return text(m.Id()); }, "0", "0"},
  };
  for (const auto& m : members) EXPECT_EQ(m.get(first), m.firstRun) << m.name << " on the first run";

  // Each new value differs from its first-run value, so a member that fell back to its default
  // after the restart cannot pass.
  first.Chip = 1'234'567;
  first.Level = 3;
  first.Exp = 42;
  first.SetNickName("Mira");
  first.SetIsMusic(false);
  first.SetIsSFX(false);
  first.SetWelcome(false);
  first.SetWelcomeBonus(false);
  first.SetWelcome_Spin_Count(5);
  first.SetContinueBonusCount(2);
  first.SetLastWheelBonusTime(claim);
  first.SetFaceBookID("fb-77");
  first.LocalDataSave();

  MyInfo& second = boot();
  for (const auto& m : members) EXPECT_EQ(m.get(second), m.afterChange) << m.name << " after the restart";
  EXPECT_EQ(dynamic_cast<plat::LocalAdNetwork&>(plat::Sdks::adNetwork()).newUserNotices(), 0);
  // The stored switches must also reach the sound manager at the start, not just the record.
  EXPECT_FALSE(SoundManager::Instance()->IsBgmOn());
  EXPECT_FALSE(SoundManager::Instance()->IsEffectOn);
  // Both counts must agree, which means that the only warnings allowed are those about a missing
  // singleton instance.
  EXPECT_EQ(log.warnings(), log.count(plat::LogLevel::Warning, "MonoSingleton::No instance of")) << log.dump();
}

// Level and experience before the check, then the state wanted after it. A wantMaxExp of 0 marks a
// level with nothing more to gain.
struct LevelCase {
  const char* name;
  int32_t level;
  uint64_t exp;
  int32_t wantLevel;
  uint64_t wantExp;
  uint64_t wantMaxExp;
  std::vector<uint64_t> wantBonuses;
};

// A level is left only when the experience exceeds its need, and the need is then subtracted. From
// level 1 with 601: 601 - 100 = 501, 501 - 200 = 301, 301 - 300 = 1, so level 4 is reached with 1
// left and bonuses 10, 20 and 30. From level 4, 401 would leave 1, but at the top the experience
// is set to 0.
TEST_F(PlayerRecordTest, LevelUps) {
  // Levels 1..4 need 100, 200, 300, 400 and pay 10, 20, 30, 40; level 5 is the top.
  const std::vector<LevelCase> cases = {
      {"equal does not level", 1, 100, 1, 100, 100, {}},
      {"one more does", 1, 101, 2, 1, 200, {10}},
      {"three levels in one call", 1, 601, 4, 1, 400, {10, 20, 30}},
      {"leaving the last row", 4, 401, 5, 0, 0, {40}},
      {"far past the last row", 2, 5'000'000, 5, 0, 0, {20, 30, 40}},
      {"stored beyond the table", 9, 55, 9, 0, 0, {}},
  };
  MyInfo& info = boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info.Level = c.level;
    info.Exp = c.exp;
    // The case goes through a save and LoadInfo, so the level-up check works on a loaded record
    // and not merely on fields set in memory.
    info.LocalDataSave();
    ASSERT_TRUE(info.LoadInfo());
    info.CheckLocalLevelup();
    EXPECT_EQ(info.Level, c.wantLevel);
    EXPECT_EQ(info.Exp, c.wantExp);
    EXPECT_EQ(info.MaxExp, c.wantMaxExp);
    // The whole list is compared, so bonuses of the case before must be gone: {40} is wanted right
    // after {10, 20, 30}.
    EXPECT_EQ(info.LevelUpBonusList, c.wantBonuses);
    // At the top, more experience never levels up again.
    if (c.wantMaxExp == 0) {
      // A MaxExp of 0 must be taken as no further level and not as a need of zero, which any
      // experience would exceed.
      info.Exp += 1'000'000;
      info.CheckLocalLevelup();
      EXPECT_EQ(info.Level, c.wantLevel);
      EXPECT_EQ(info.LevelUpBonusList.size(), c.wantBonuses.size());
    }
  }
}

// Zero and a negative level both lie below the first row of the table. The start corrects them to
// 1, takes that level's need of 100 and warns once.
TEST_F(PlayerRecordTest, StoredLevelBelowOneLoadsAsLevelOne) {
  for (int32_t stored : {0, -4}) {
    storePrefs(
        {{kKey, PlayerRecordText({"local_level"}, [&](plat::RecordWriter& w) { w.add("local_level", stored); })}});
    // Drops what earlier starts logged, so that the count of 1 below belongs to this start alone.
    log.clear();
    MyInfo& info = boot();
    EXPECT_EQ(info.Level, 1) << stored;
    EXPECT_EQ(info.MaxExp, 100u);
    EXPECT_EQ(log.count(plat::LogLevel::Warning, "is below 1, level 1 is used"), 1);
  }
}

TEST_F(PlayerRecordTest, UnreadableValuesAreKeptAsideAndReplacedByAFreshRecord) {
  plat::RecordWriter spin("SpinData");
  spin.add("SpinCount", int32_t{1});
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text fails one stage later than the one before: decoding the Base64, parsing the record,
  // matching its type name, and reading a member as its expected type.
  const std::vector<Case> cases = {
      {"not Base64", "%%% not base64 %%%"},
      {"Base64 of no record", plat::Base64Encode(std::string_view("hello world!"))},
      {"a record of another type", Encode(spin)},
      {"a member of the wrong type",
       PlayerRecordText({"local_level"}, [](plat::RecordWriter& w) { w.add("local_level", std::string("two")); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain backup name is occupied beforehand, so the new copy has to find another name
    // instead of overwriting what is there.
    storePrefs({{kKey, c.text}, {std::string(kKey) + ".unreadable", "an older backup"}});
    log.clear();
    MyInfo& info = boot();
    EXPECT_EQ(
        log.count(plat::LogLevel::Warning,
                  "PlayerPrefsSerializer::Load():: Unable to deserialize data for key, deleting: com.QZ.Marivell"),
        1);
    // The older copy stays; this one is kept beside it under its time.
    const std::vector<std::string> kept = PlayerPrefsSerializer<LocalData>::Backups(kKey);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(plat::PlayerPrefs::GetString(kept[0]), "an older backup");
    // The clock is read again here, after the start that named the backup, so the names match only
    // as long as the test clock stands still in between.
    EXPECT_EQ(kept[1], std::string(kKey) + ".unreadable-" + plat::Clock::Now().ToCompactIso());
    // The backup holds the original text character for character, even where it was not Base64.
    EXPECT_EQ(plat::PlayerPrefs::GetString(kept[1]), c.text);
    EXPECT_EQ(info.Chip, 1'000'000u);
    EXPECT_EQ(info.NickName(), "Guest");
    // The replacement has to be in the preferences already, not just in memory, or the next start
    // would meet the unreadable text again.
    const auto stored = StoredRecord(plat::PlayerPrefs::GetString(kKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->typeName(), "LocalData");
    EXPECT_EQ(stored->get<uint64_t>("LocalChip"), 1'000'000u);
  }
}

// The two records are read independently: a spoiled statistics value is backed up and replaced by
// zeros, while the 5,555 chips planted in the player record stay.
TEST_F(PlayerRecordTest, UnreadableStatisticsStartAgainFromZero) {
  storePrefs({{kKey, PlayerRecordText()}, {kSpinKey, "@@@@"}});
  MyInfo& info = boot();
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "deleting: com.QZ.spindata"), 1);
  const std::vector<std::string> kept = PlayerPrefsSerializer<SpinData>::Backups(kSpinKey);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(plat::PlayerPrefs::GetString(kept[0]), "@@@@");
  EXPECT_EQ(info.GetSpinData().SpinCount, 0);
  EXPECT_EQ(info.Chip, 5'555u);  // the player record was readable and is untouched
  const auto stored = StoredRecord(plat::PlayerPrefs::GetString(kSpinKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->get<int32_t>("SpinCount"), 0);
}

// A missing member is milder than one of the wrong type: it takes its default, the rest of the
// record is still used, and no backup is made.
TEST_F(PlayerRecordTest, MissingMembersTakeTheirFirstRunValues) {
  storePrefs({{kKey, PlayerRecordText({"NickName", "continue_bonus_count", "IsSFX"})}});
  MyInfo& info = boot();
  EXPECT_EQ(info.Chip, 5'555u);  // read, not discarded
  EXPECT_EQ(info.Level, 2);
  EXPECT_EQ(info.NickName(), "Guest");
  EXPECT_EQ(info.ContinueBonusCount(), -1);
  EXPECT_TRUE(info.IsSFX());
  // One warning for each of the three members left out.
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "LocalData.ReadFrom():: member"), 3);
  EXPECT_TRUE(PlayerPrefsSerializer<LocalData>::Backups(kKey).empty());
}

// The spin journal rides in the player record: what the press, an answer and a credit saved is
// what the next start reads back as the interrupted spin; a closed one is gone; a damaged one is
// kept unread for the settlement, with a warning, and the record still loads.
TEST_F(PlayerRecordTest, TheSpinInFlightIsStoredWithTheRecordAndReadBackAsInterrupted) {
  MyInfo& first = boot();
  plat::Mt19937Source stream(5);
  // The source is a local of this test and is handed over by address, so it is taken out again
  // below before it goes out of scope. No ASSERT stands in between, since one could leave the test
  // with the source still set.
  plat::ResultRandom::SetSource(&stream);
  first.BeginSpin(21, 5'000, "pool=7", "free");
  // Moves the stream on between the press and the answer, so that the position kept with the
  // answer differs from the one kept at the press.
  stream.RangeInt(0, 10);
  first.AnswerSpin(3);
  first.CreditWin("free games", 1'200);
  first.LocalDataSave();
  // A copy, because it is compared with what the next start reads.
  const SpinJournal open = *first.OpenSpin();
  plat::ResultRandom::SetSource(nullptr);
  EXPECT_EQ(open.machine, 21);
  EXPECT_EQ(open.stake, 5'000u);
  EXPECT_EQ(open.credited, 1'200u);
  EXPECT_EQ(open.forced, "free");
  ASSERT_EQ(open.answers.size(), 1u);
  EXPECT_EQ(open.answers[0].value, 3);
  EXPECT_NE(open.answers[0].stream, open.stream);

  MyInfo& second = boot();
  ASSERT_TRUE(second.InterruptedSpin().has_value());
  EXPECT_EQ(*second.InterruptedSpin(), open);
  // A spin read back from the record is only interrupted, not open: it waits for its settlement
  // and does not go on as the current spin.
  EXPECT_FALSE(second.OpenSpin().has_value());
  // Until it is settled it stays in the record, whatever else is saved.
  second.LocalDataSave();
  MyInfo& third = boot();
  ASSERT_TRUE(third.InterruptedSpin().has_value());
  // Taken after the restart, so the 1,200 credited before it are part of this balance and the
  // settlement adds just its own 800.
  const uint64_t chips = third.Chip;
  // No save follows in the test, yet the next start must show both the 800 and the closed spin.
  third.SettleInterruptedSpin(800);
  EXPECT_EQ(third.Chip, chips + 800);
  MyInfo& fourth = boot();
  EXPECT_FALSE(fourth.InterruptedSpin().has_value());
  EXPECT_EQ(fourth.Chip, chips + 800);

  // Closed at the spin's end: nothing to settle.
  fourth.BeginSpin(6, 100);
  fourth.LocalDataSave();
  // The save above stored the spin while it was still open. Ending it has to reach the record
  // without another save call, or the next start would find a spin to settle.
  fourth.EndSpin();
  EXPECT_FALSE(boot().InterruptedSpin().has_value());

  storePrefs({{kKey, PlayerRecordText({"spin_journal"},
                                      [](plat::RecordWriter& w) { w.add("spin_journal", std::string("{bad")); })}});
  MyInfo& damaged = boot();
  EXPECT_FALSE(damaged.InterruptedSpin().has_value());
  ASSERT_TRUE(damaged.UnreadableSpin().has_value());
  // The first half of the pair is the stored text exactly as it was found.
  EXPECT_EQ(damaged.UnreadableSpin()->first, "{bad");
  EXPECT_EQ(damaged.Chip, 5'555u);
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "the stored spin journal is unreadable"), 1) << log.dump();
}

// Each paid game is numbered at its press: its journal carries the number, and the record keeps
// it with the machine and the stake until the game is settled, saved and read like its
// neighbours. A record from before games were numbered has none of them: its journal, which has
// no serial, is its open game until it is settled, and counts as its first.
TEST_F(PlayerRecordTest, EachGameIsNumberedAndTheRecordKeepsTheOneItHasNotSettled) {
  // Leaving out these four members makes a record from before games were numbered.
  const std::vector<std::string> numbering = {"spin_serial", "spin_open", "spin_machine", "spin_stake"};
  MyInfo& first = boot();
  EXPECT_FALSE(first.Unnumbered());
  EXPECT_FALSE(first.UnsettledSpin().has_value());
  first.BeginSpin(21, 5'000);
  first.LocalDataSave();
  EXPECT_EQ(first.OpenSpin()->serial, 1u);
  MyInfo& second = boot();
  ASSERT_TRUE(second.InterruptedSpin().has_value());
  EXPECT_EQ(second.InterruptedSpin()->serial, 1u);
  // The fields are the serial, the machine and the stake of the game.
  EXPECT_EQ(second.UnsettledSpin(), (StakedSpin{1, 21, 5'000}));
  // Settling with 0 pays nothing but still closes the game. Its number stays used: the next press
  // gets 2, even after a restart.
  second.SettleInterruptedSpin(0);
  MyInfo& third = boot();
  EXPECT_FALSE(third.UnsettledSpin().has_value());
  third.BeginSpin(6, 100);
  third.LocalDataSave();
  EXPECT_EQ(third.OpenSpin()->serial, 2u);
  EXPECT_EQ(third.UnsettledSpin(), (StakedSpin{2, 6, 100}));
  third.EndSpin();
  EXPECT_FALSE(boot().UnsettledSpin().has_value());

  // Its serial is never set. Encoded into a record without the numbering members, it stands for a
  // game that was under way before numbers existed.
  SpinJournal unnumbered;
  unnumbered.machine = 21;
  unnumbered.stake = 5'000;
  unnumbered.stream = "s";
  storePrefs({{kKey, PlayerRecordText(numbering,
                                      [&](plat::RecordWriter& w) { w.add("spin_journal", unnumbered.Encode()); })}});
  MyInfo& older = boot();
  EXPECT_TRUE(older.Unnumbered());
  EXPECT_FALSE(older.UnsettledSpin().has_value()) << "an older record proves no stake";
  ASSERT_TRUE(older.InterruptedSpin().has_value());
  EXPECT_EQ(*older.InterruptedSpin(), unnumbered);
  older.SettleInterruptedSpin(0);
  MyInfo& settled = boot();
  // Settling the old game is what turns the record into a numbered one.
  EXPECT_FALSE(settled.Unnumbered());
  settled.BeginSpin(21, 5'000);
  // No press handed out number 1 here; the settled old game used it up.
  EXPECT_EQ(settled.OpenSpin()->serial, 2u);
}

// A win credited on a balance near the top leaves the largest balance, never a wrapped one.
TEST_F(PlayerRecordTest, AWinCreditSaturatesAtTheLargestBalance) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  MyInfo& me = boot();
  // The balance starts delta below the top. A win of 5,999 at 6,000 below still fits and leaves
  // one less than the top, and 6,000 reaches it exactly. At the top itself, 40,000 more would wrap
  // to 39,999 in plain unsigned arithmetic.
  const struct {
    uint64_t delta;
    uint64_t win;
    uint64_t after;
  } cases[] = {{0, 40'000, kMax},
               {6'000, 6'000, kMax},
               {6'000, 5'999, kMax - 1},
               {40'000, 40'000, kMax},
               {40'000, 0, kMax - 40'000}};
  for (const auto& c : cases) {
    me.Chip = kMax - c.delta;
    me.CreditWin("base", c.win);
    EXPECT_EQ(me.Chip, c.after) << c.delta << " below the top, " << c.win << " won";
  }
}

// A stake is taken only from chips the player holds; taken, it opens its spin in the spin ledger
// and the journal (or joins the open one) before the chips leave, so that the spin it completes
// is logged with the chips that spin left.
TEST_F(PlayerRecordTest, AStakeIsTakenOnlyFromChipsThePlayerHoldsAndBookedBeforeTheyLeave) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    const char* name;
    uint64_t chips;
    uint64_t stake;
    bool intoOpenSpin;
    bool taken;
  };
  // The limit lies at equality: a stake of 2,500 is taken from 2,500 chips and refused from 2,499.
  // The largest stake leaves 0, and a stake for the open spin obeys the same limit.
  const Case cases[] = {
      {"a stake below the balance", 10'000, 2'500, false, true},
      {"the exact balance", 2'500, 2'500, false, true},
      {"one chip short", 2'499, 2'500, false, false},
      {"no chips", 0, 1, false, false},
      {"the whole range", kMax, kMax, false, true},
      {"a bonus game of the open spin", 10'000, 2'500, true, true},
      {"a bonus game one chip short", 2'499, 2'500, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyInfo& me = boot();
    // Fetched after boot() in every round, since the ledger belongs to the DataManager of the
    // current start.
    SpinLedger& ledger = DataManager::Instance()->spinLedger;
    ledger.SetMachine("S021");
    me.BeginSpin(21, 100);  // the spin before, completed by the stake's spin
    // Set after BeginSpin, so this is the balance that the settlement line of the earlier spin
    // must show.
    me.Chip = c.chips;
    log.clear();
    MyInfo::StakeBooking booking;
    booking.machine = 21;
    booking.state = "pool=7";
    booking.forced = "free";
    booking.intoOpenSpin = c.intoOpenSpin;
    EXPECT_EQ(me.Stake(c.stake, booking), c.taken);
    EXPECT_EQ(me.Chip, c.taken ? c.chips - c.stake : c.chips);
    ASSERT_TRUE(me.OpenSpin().has_value());
    const SpinJournal& journal = *me.OpenSpin();
    // A refused stake leaves no trace: the earlier spin with its stake of 100 stays the only and
    // open one, and the ledger logs nothing.
    if (!c.taken) {
      EXPECT_EQ(ledger.SpinCount(), 1);
      EXPECT_EQ(ledger.Spin(0)->stake, 100u);
      EXPECT_EQ(journal.stake, 100u);
      EXPECT_EQ(journal.laterStakes, 0u);
      EXPECT_FALSE(log.contains("SpinLedger::"));
    } else if (c.intoOpenSpin) {
      // The ledger adds the joined stake to the spin, 100 + 2,500 = 2,600, whereas the journal
      // keeps the first stake and the later ones apart.
      EXPECT_EQ(ledger.SpinCount(), 1);
      EXPECT_EQ(ledger.Spin(0)->stake, 100 + c.stake);
      EXPECT_EQ(journal.stake, 100u);
      EXPECT_EQ(journal.laterStakes, c.stake);
    } else {
      // A stake outside the open spin completes that spin and opens a second one, whose journal
      // takes over the machine, state and forced value of the booking.
      EXPECT_EQ(ledger.SpinCount(), 2);
      EXPECT_EQ(ledger.Spin(1)->stake, c.stake);
      EXPECT_EQ(journal.machine, 21);
      EXPECT_EQ(journal.stake, c.stake);
      EXPECT_EQ(journal.state, "pool=7");
      EXPECT_EQ(journal.forced, "free");
      // This line pins the order: with 10,000 chips and a stake of 2,500 it must say 10,000. If
      // the chips left before the booking, it would say 7,500.
      EXPECT_EQ(log.count(plat::LogLevel::Info,
                          fmt::format("SpinLedger:: spin 0 settled on S021: stake 100, won 0, level-up bonus 0, "
                                      "chips {}",
                                      c.chips)),
                1)
          << log.dump();
    }
    // What was taken comes back through the win, saturating at the top of the range.
    me.CreditWin("base", kMax);
    EXPECT_EQ(me.Chip, kMax);
  }
}

// Chips that move for no spin's stake or win: each member moves them as its kind does, and
// books only what it says.
TEST_F(PlayerRecordTest, ChipsMovedForNoSpinsStakeOrWinAreBookedOnlyAsTheirKindSays) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    const char* name;
    uint64_t chips;
    std::function<void(MyInfo&)> move;
    uint64_t chipsAfter;
    uint64_t medalsAfter;
    uint64_t won;           // booked into the open spin as won
    uint64_t levelUpBonus;  // booked into the open spin as level-up bonus
  };
  // Every case starts with 3 medals in the tray. Twelve medals won at 100 make 15 medals and 1,200
  // booked as won, while the chips stay put, even at the top. SetMedalPurse sets chips and medals
  // to the given amounts and books nothing.
  const std::vector<Case> cases = {
      {"a win paid into the tray", 5'000, [](MyInfo& m) { m.CreditWinInMedals("base", 12, 100); }, 5'000, 15, 1'200, 0},
      {"a win into the tray at the top", kMax, [](MyInfo& m) { m.CreditWinInMedals("base", 12, 100); }, kMax, 15, 1'200,
       0},
      {"the tray exchanged", 5'000, [](MyInfo& m) { m.SetMedalPurse(4'700, 6); }, 4'700, 6, 0, 0},
      {"a double-up's stake", 5'000, [](MyInfo& m) { EXPECT_TRUE(m.StakeOutsideSpin(5'000)); }, 0, 3, 0, 0},
      {"a double-up's stake above the chips", 4'999, [](MyInfo& m) { EXPECT_FALSE(m.StakeOutsideSpin(5'000)); }, 4'999,
       3, 0, 0},
      {"a reward", 5'000, [](MyInfo& m) { m.CreditOutsideSpin(700); }, 5'700, 3, 0, 0},
      {"a reward at the top", kMax - 5, [](MyInfo& m) { m.CreditOutsideSpin(700); }, kMax, 3, 0, 0},
      {"the level-up bonuses", 5'000,
       [](MyInfo& m) {
         m.LevelUpBonusList = {10, 20};
         m.CollectLevelUpBonuses();
       },
       5'030, 3, 0, 30},
      {"the level-up bonuses at the top", kMax - 15,
       [](MyInfo& m) {
         // Only 15 of the 30 still fit, so the balance stops at the top, but the spin is booked
         // with the full 30.
         m.LevelUpBonusList = {10, 20};
         m.CollectLevelUpBonuses();
       },
       kMax, 3, 0, 30},
      {"the tester's chips", 5'000, [](MyInfo& m) { m.SetChips(99'999); }, 99'999, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyInfo& me = boot();
    // A spin is kept open so that anything wrongly booked as stake, win or level-up bonus would
    // show up in it.
    me.BeginSpin(5, 100);
    me.Chip = c.chips;
    me.BetCoin = 3;
    c.move(me);
    EXPECT_EQ(me.Chip, c.chipsAfter);
    EXPECT_EQ(me.BetCoin, c.medalsAfter);
    const SpinOutcome& spin = *DataManager::Instance()->spinLedger.Spin(0);
    EXPECT_EQ(spin.stake, 100u);
    EXPECT_EQ(spin.won, c.won);
    // The journal has to agree with the ledger, and a win paid in medals counts as credited too.
    EXPECT_EQ(me.OpenSpin()->credited, c.won);
    EXPECT_EQ(spin.levelUpBonus, c.levelUpBonus);
    EXPECT_TRUE(me.LevelUpBonusList.empty());
  }
  // Collected bonuses are saved at once.
  MyInfo& me = boot();
  me.Chip = 1'000;
  me.LevelUpBonusList = {40};
  me.CollectLevelUpBonuses();
  EXPECT_EQ(boot().Chip, 1'040u);
}

// A token found in the plain record is moved at the start: it goes to the secure store, the
// record's member becomes null, and callers still read it as before.
TEST_F(PlayerRecordTest, LegacyPlainTokenMovesToTheSecureStore) {
  const std::string token = "EAAB-legacy-plain-token-1234";
  storePrefs(
      {{kKey, PlayerRecordText({"facebook_token"}, [&](plat::RecordWriter& w) { w.add("facebook_token", token); })}});
  MyInfo& info = boot();
  EXPECT_EQ(info.FaceBookToken(), token);
  EXPECT_EQ(secure->Get("facebook_token"), token);

  step();  // the preferences reach the store
  const std::string storedText = saved(kKey);
  const auto stored = StoredRecord(storedText);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isNull("facebook_token"));
  // The search runs over the decoded bytes, because Base64 text would hide a token that is still
  // in the record.
  EXPECT_EQ(DecodedText(storedText).find(token), std::string::npos);
  EXPECT_FALSE(log.contains(token));

  // A new token is kept in the secure store only.
  info.SetFaceBookToken("EAAB-new-token");
  // An ordinary save must not bring the token back into the record, while the restart below must
  // still find it.
  info.Save();
  step();
  EXPECT_EQ(DecodedText(saved(kKey)).find("EAAB-new-token"), std::string::npos);
  MyInfo& again = boot();
  EXPECT_EQ(again.FaceBookToken(), "EAAB-new-token");
}

TEST_F(PlayerRecordTest, RewardCooldownsFromTheTemporaryStore) {
  struct Case {
    std::string file;
    bool timeBonus;
    int64_t timeLast;
    bool shopBonus;
  };
  // The cooldowns are 1,200 seconds for the time bonus and 2,400 for the shop bonus. One second
  // short of that still waits; exactly that long is ready.
  const std::string t1199 = std::to_string(kNowUnix - 1199), t1200 = std::to_string(kNowUnix - 1200);
  const std::string s2399 = std::to_string(kNowUnix - 2399), s2400 = std::to_string(kNowUnix - 2400);
  // An absent or unusable stamp leaves its bonus ready and, for the time bonus, a last time of 0.
  // A stamp in the future counts as still waiting, however far ahead it lies.
  const std::vector<Case> cases = {
      {"", true, 0, true},  // no file
      {"{}", true, 0, true},
      {R"({"timebonus":)" + t1199 + R"(,"shopbonus":)" + s2399 + "}", false, kNowUnix - 1199, false},
      {R"({"timebonus":)" + t1200 + R"(,"shopbonus":)" + s2400 + "}", true, kNowUnix - 1200, true},
      {R"({"timebonus":")" + t1199 + R"("})", false, kNowUnix - 1199, true},  // text form of a string
      {R"({"timebonus":"soon","shopbonus":1.5})", true, 0, true},             // not integers: absent
      // Damaged stamps wait at most one cooldown and never wrap.
      {R"({"timebonus":-9223372036854775808,"shopbonus":-9223372036854775808})", true, INT64_MIN, true},
      {R"({"timebonus":9223372036854775807,"shopbonus":9223372036854775807})", false, INT64_MAX, false},
      {R"({"shopbonus":)" + std::to_string(kNowUnix + 1'000'000'000) + "}", true, 0, false},
      {R"({"shopbonus":)" + std::to_string(kNowUnix - 100) + "}", true, 0, false},
      {R"({"shopbonus":)" + std::to_string(kNowUnix) + "}", true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The app is stopped before its file is exchanged, and boot() then starts on the new one.
    shutdown();
    // Removing a file that does not exist is no error, so the first round and the case without a
    // file need no check.
    std::filesystem::remove(data / "localtemp.sav");
    if (!c.file.empty()) data.write("localtemp.sav", c.file);
    MyInfo& info = boot();
    EXPECT_EQ(info.time_bonus, c.timeBonus);
    EXPECT_EQ(info.time_bonus_last_time, c.timeLast);
    EXPECT_EQ(info.shop_bonus, c.shopBonus);
  }
}

// Medals in the tray are stored as chips at the current stake: 3 medals at 1,000 add 3,000 to the
// 50,000.
TEST_F(PlayerRecordTest, CoinSaveCountsTheMedalsAtTheStake) {
  MyInfo& info = boot();
  info.Chip = 50'000;
  info.BetCoin = 3;
  DataManager::Instance()->slotInfo->Bet = 1'000;
  info.LocalCoinDataSave();
  MyInfo& again = boot();
  EXPECT_EQ(again.Chip, 53'000u);
}

TEST_F(PlayerRecordTest, HoldingsCountTheMedalsAtTheStakeUpToTheRange) {
  MyInfo& info = boot();
  info.Chip = 50'000;
  info.BetCoin = 0;
  DataManager::Instance()->slotInfo->Bet = 1'000;
  EXPECT_EQ(info.Holdings(), 50'000u);  // no tray: the chips alone
  info.BetCoin = 12;
  EXPECT_EQ(info.Holdings(), 62'000u);
  // A tenth of the range times a stake of 1,000 is about a hundred times the range, so the product
  // itself must saturate, not just the sum with the chips.
  info.BetCoin = std::numeric_limits<uint64_t>::max() / 10;
  EXPECT_EQ(info.Holdings(), std::numeric_limits<uint64_t>::max());
}

// The debug record is not the first-run record: it has ten times the chips, no nickname instead of
// Guest, a bonus count of 0 instead of -1, and both welcome flags off. The test calls no save, so
// the reset must store it.
TEST_F(PlayerRecordTest, InfoResetStoresTheDebugRecord) {
  MyInfo& info = boot();
  info.SetFaceBookToken("EAAB-x");
  info.Level = 3;
  info.InfoReset();
  EXPECT_EQ(info.Chip, 10'000'000u);
  EXPECT_EQ(info.Level, 1);
  EXPECT_EQ(info.MaxExp, 100u);
  EXPECT_FALSE(info.FaceBookToken());
  MyInfo& again = boot();
  EXPECT_EQ(again.Chip, 10'000'000u);
  EXPECT_FALSE(again.Welcome());
  EXPECT_FALSE(again.WelcomeBonus());
  EXPECT_FALSE(again.NickName());
  EXPECT_EQ(again.ContinueBonusCount(), 0);
  EXPECT_EQ(again.LastWheelBonusTime(), plat::DateTimeUtc::MinValue());
}

TEST_F(PlayerRecordTest, DeveloperLevelAndChipsAreSavedAsALevelUpAndACreditLeaveThem) {
  // For a refused level maxExp is not checked.
  struct Case {
    int32_t level;
    bool ok;
    uint64_t maxExp;  // of the level reached
  };
  // The fixture's table has four rows: level 5 is the top, with nothing more to gain.
  const Case cases[] = {{3, true, 300}, {5, true, 0}, {1, true, 100}, {6, false, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MyInfo& info = boot();
    // Some experience to lose, so that the 0 wanted after a successful change shows it was reset.
    info.Exp = 50;
    // Rounds build on one another: the refused 6 and 0 must leave the level 1 that the round
    // before them saved.
    const int32_t before = info.Level;
    std::string error;
    EXPECT_EQ(info.SetLevelAndSave(c.level, &error), c.ok);
    MyInfo& again = boot();
    if (c.ok) {
      EXPECT_EQ(again.Level, c.level);
      EXPECT_EQ(again.Exp, 0u);
      EXPECT_EQ(again.MaxExp, c.maxExp);
    } else {
      EXPECT_EQ(again.Level, before);
      EXPECT_NE(error.find(fmt::format("level {} is outside 1 to 5", c.level)), std::string::npos) << error;
    }
  }
  MyInfo& info = boot();
  info.OldChip = 1;
  info.SetChipsAndSave(123'456'789);
  EXPECT_EQ(info.OldChip, 123'456'789u) << "shown at once, without a count-up";
  EXPECT_EQ(boot().Chip, 123'456'789u);
}

}  // namespace
