/*
 * Checks preferences from the in-memory map down to the file on disk. A Prefs loads its map from a
 * PrefsStore when it is built, answers reads from memory, and passes the whole map back to the
 * store on a flush. Many tests therefore open a second Prefs over the same store or path to see
 * what was really kept. The static PlayerPrefs calls go to whichever Prefs was last made current.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "plat/clock.h"
#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/prefs.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

using testing::TempDir;

// A memory store holds exactly the map last saved, whether the keys stayed, grew, shrank or
// changed, and a long value shorter than the one before is not left with the old one's tail.
TEST(MemoryPrefsStore, HoldsExactlyTheLastMapSaved) {
  const std::string longText(40000, 'x');
  // Each row is a change from the one before: a value one byte longer, then 40001 bytes down to 5,
  // a key added between two others, keys dropped, a key renamed with its value unchanged, and
  // finally nothing.
  const std::vector<PrefsMap> saves = {
      {{"a", "1"}, {"record", longText}},
      {{"a", "2"}, {"record", longText + "y"}},
      {{"a", "2"}, {"record", "short"}},
      {{"a", "3"}, {"b", ""}, {"record", longText}},
      {{"b", "4"}},
      {{"c", "4"}},
      {},
  };
  MemoryPrefsStore store;
  for (size_t i = 0; i < saves.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(store.save(saves[i]));
    EXPECT_EQ(store.saved(), saves[i]);
    EXPECT_EQ(store.load(), saves[i]);
    EXPECT_EQ(store.saveCount(), static_cast<int>(i + 1));
  }
}

TEST(Prefs, SurviveARestartOverTheSameStore) {
  TempDir dir;
  struct Case {
    const char* what;
    std::function<std::shared_ptr<PrefsStore>()> open;  // a new store object each "run" of the app
  };
  // This store's data lives in the object itself, so each run is given the same one; the file case
  // builds a new store over the same path.
  auto memory = std::make_shared<MemoryPrefsStore>();
  const std::vector<Case> cases = {
      {"memory", [&] { return memory; }},
      {"file", [&] { return std::make_shared<FilePrefsStore>(dir / "data" / "prefs.json"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Prefs run1(c.open());
      run1.SetString("PlayerRecord", "QUJD");
      run1.SetString("userIP", "10.0.0.1");
      // Quotes, a backslash, a line break and a two-byte character have to survive the file's JSON
      // escaping, in the key as well as the value.
      run1.SetString("quote\"and\\slash", "line\nbreak \xC3\xA9");
      EXPECT_TRUE(run1.dirty());
      run1.FlushIfDirty();
      EXPECT_FALSE(run1.dirty());
    }
    {
      Prefs run2(c.open());
      EXPECT_EQ(run2.GetString("PlayerRecord"), "QUJD");
      EXPECT_EQ(run2.GetString("quote\"and\\slash"), "line\nbreak \xC3\xA9");
      EXPECT_EQ(run2.GetString("missing", "def"), "def");
      run2.DeleteKey("userIP");
      run2.Flush();
    }
    {
      // Declared before run3, so it is still capturing when run3 is destroyed with a change that
      // was not flushed.
      LogCapture cap;
      Prefs run3(c.open());
      EXPECT_FALSE(run3.HasKey("userIP"));
      EXPECT_TRUE(run3.HasKey("PlayerRecord"));
      run3.SetString("unsaved", "x");  // never flushed: not kept, and said so
    }
    Prefs run4(c.open());
    EXPECT_FALSE(run4.HasKey("unsaved"));
  }
}

TEST(Prefs, SavesOnlyRealChanges) {
  auto store = std::make_shared<MemoryPrefsStore>();
  Prefs prefs(store);
  struct Step {
    std::function<void()> act;
    int saves;  // store's save count after FlushIfDirty
  };
  // The numbers are running totals, so a step that repeats the total before it caused no save.
  const std::vector<Step> steps = {
      {[&] { prefs.SetString("a", "1"); }, 1}, {[&] { prefs.SetString("a", "1"); }, 1},  // same value
      {[&] { prefs.DeleteKey("nope"); }, 1},   {[&] { prefs.SetString("a", "2"); }, 2}, {[&] {}, 2},
      {[&] { prefs.DeleteAll(); }, 3},         {[&] { prefs.DeleteAll(); }, 3},  // already empty
      {[&] { prefs.SetString("", ""); }, 4},                        // an empty key is still a key
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].act();
    prefs.FlushIfDirty();
    EXPECT_EQ(store->saveCount(), steps[i].saves) << "step " << i;
  }
  EXPECT_EQ(store->saved(), (PrefsMap{{"", ""}}));
}

TEST(Prefs, FailedSaveKeepsValuesAndRetriesOnTheNextChangeOrFlush) {
  auto store = std::make_shared<MemoryPrefsStore>();
  Prefs prefs(store);
  LogCapture cap;
  // One failure is for the first flush and one for the flush after v2. If the two idle calls in
  // between tried to save, they would use up the second, v2 would go through, and the later check
  // for new errors would fail.
  store->failNextSaves(2);
  prefs.SetString("k", "v1");
  prefs.FlushIfDirty();                   // fails
  EXPECT_EQ(prefs.GetString("k"), "v1");  // still in memory
  EXPECT_TRUE(prefs.dirty());
  // How many lines one failure logs is left open, so the count is remembered and compared instead
  // of fixed.
  const int errors = cap.errors();
  EXPECT_GE(errors, 1);
  prefs.FlushIfDirty();  // no change since the failure: no retry, no new log lines
  prefs.FlushIfDirty();
  EXPECT_EQ(cap.errors(), errors);
  prefs.SetString("k", "v2");
  prefs.FlushIfDirty();  // retried: fails again (second simulated failure)
  EXPECT_GT(cap.errors(), errors);
  EXPECT_TRUE(prefs.Flush());  // the explicit flush retries and succeeds
  EXPECT_EQ(store->saved(), (PrefsMap{{"k", "v2"}}));
  EXPECT_FALSE(prefs.dirty());
}

TEST(Prefs, UnwritableDirectoryLogsAndKeepsValues) {
  TempDir dir;
  // A plain file stands where the directory should be. That blocks the save for any user, while
  // missing write permission would not stop root.
  dir.write("not-a-dir", "x");
  auto store = std::make_shared<FilePrefsStore>(dir / "not-a-dir" / "prefs.json");
  LogCapture cap;
  Prefs prefs(store);
  prefs.SetString("k", "v");
  EXPECT_FALSE(prefs.Flush());
  EXPECT_GE(cap.count(LogLevel::Error, "not-a-dir"), 1) << cap.dump();
  EXPECT_EQ(cap.count(LogLevel::Error, "Prefs.Flush():: preferences were not saved"), 1);
  EXPECT_EQ(prefs.GetString("k"), "v");
  // The file in the way must come through the failed save untouched.
  EXPECT_EQ(ReadFile(dir / "not-a-dir"), "x");
}

TEST(Prefs, UnparsableFileIsMovedAsideAndKept) {
  // A fixed time makes the name of the set-aside copy predictable. It must be current before the
  // Prefs is built, since that is when the file is read and set aside.
  ManualClock clock(*DateTimeUtc::FromParts(2026, 12, 18, 13, 15, 0));
  Clock::SetCurrent(&clock);
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"not json at all", "not JSON"},
      {"", "not JSON"},
      {"{\"a\":\"b\"", "not JSON"},  // cut short
      {"[\"a\",\"b\"]", "not a JSON object"},
      {"{\"a\": 5}", "'a' is number, not a string"},
      {"{\"a\": \"\xFF\"}", "'a' is not valid UTF-8"},
  };
  for (const auto& [content, why] : cases) {
    SCOPED_TRACE(why);
    TempDir dir;
    dir.write("prefs.json", content);
    // Created before the Prefs, because the warnings come while it loads.
    LogCapture cap;
    Prefs prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json"));
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_EQ(cap.count(LogLevel::Warning, why), 1) << cap.dump();
    EXPECT_EQ(cap.count(LogLevel::Warning, "prefs.json.unreadable-20261218T131500Z"), 1);
    EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable-20261218T131500Z"), content);
    // A file with bad entries is rewritten with its good ones (here none); any other is moved.
    const bool badEntries = std::string_view(why).starts_with("'a'");
    EXPECT_EQ(fs::exists(dir / "prefs.json"), badEntries);

    prefs.SetString("fresh", "start");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json")).GetString("fresh"), "start");
  }
  // The clock is a local, so later tests must not be left pointing at it.
  Clock::SetCurrent(nullptr);
}

TEST(Prefs, InvalidUtf8IsStoredAsTheFileWillHoldIt) {
  TempDir dir;
  auto open = [&] { return std::make_shared<FilePrefsStore>(dir / "prefs.json"); };
  LogCapture cap;
  Prefs prefs(open());
  prefs.SetString("name", "ab\xFF");
  EXPECT_EQ(cap.count(LogLevel::Error, "value of 'name' is not valid UTF-8"), 1);
  // The byte FF cannot occur in UTF-8 and becomes the replacement character, EF BF BD. This
  // happens on setting, before any flush, so memory and a reloaded file agree.
  EXPECT_EQ(prefs.GetString("name"), "ab\xEF\xBF\xBD");
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Prefs(open()).values(), prefs.values());
}

TEST(Prefs, FileAlwaysHoldsAWholeSaveWhenTheWriterIsKilled) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  // The padding makes each save long enough for a kill to land inside it, and a value cut short
  // shows up in the comparison below.
  const std::string pad(64 * 1024, 'p');
  ASSERT_TRUE(FilePrefsStore(file).save({{"v", "init"}, {"pad", pad}}));

  // The fixed seed gives the same series of delays on every run, though where each kill lands
  // still depends on timing.
  std::mt19937 delays(20261218);
  for (int round = 0; round < 30; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log::SetEcho(false);
      ::close(ready[0]);
      FilePrefsStore store(file);
      bool told = false;
      // The loop has no way out: the child ends only by the kill and so never returns into the
      // test framework.
      for (int i = 0;; ++i) {
        const bool saved = store.save({{"v", "child-" + std::to_string(i)}, {"pad", pad}});
        if (saved && !told) {
          // Tell the parent a save went through, so the kill lands in the middle of the loop.
          told = ::write(ready[1], "s", 1) == 1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // Waits for the child's first save. The parent has closed its own write end, so a child that
    // dies early gives end of file and a result of 0, not an endless wait.
    const bool childSaved = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delays() % 15000));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped, nothing can still be writing when the file is read below.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Checked only after the kill and the wait, so a failing round leaves no child running.
    ASSERT_TRUE(childSaved) << "round " << round << ": the writer never saved";
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto text = ReadFile(file);
    ASSERT_TRUE(text.has_value()) << "round " << round;
    const auto j = TryParseJson(*text);
    ASSERT_TRUE(j.has_value()) << "round " << round << ": torn file";
    ASSERT_TRUE(j->is_object());
    EXPECT_EQ(j->value("pad", ""), pad);
    const std::string v = j->value("v", "");
    // Searching back from position 0 matches only at the start. In the first round, finding init
    // here would mean that a save reported as done never reached the file.
    EXPECT_EQ(v.rfind("child-", 0), 0u) << "round " << round << ": " << v;
  }

  // Temp files of killed writers are cleaned up when the store is next opened.
  LogCapture cap;
  Prefs after(std::make_shared<FilePrefsStore>(file));
  EXPECT_EQ(after.GetString("pad"), pad);
  for (const auto& e : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
  // Clearing up the leftovers is routine and logs neither a warning nor an error.
  EXPECT_EQ(cap.errors() + cap.warnings(), 0);
}

TEST(PlayerPrefs, RoutesToTheCurrentPrefsOrActsEmpty) {
  auto store = std::make_shared<MemoryPrefsStore>();
  {
    Prefs prefs(store);
    Prefs::SetCurrent(&prefs);
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "v");
    PlayerPrefs::Save();
    EXPECT_EQ(store->saved(), (PrefsMap{{"k", "v"}}));
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(prefs.values().empty());
    // Empties the store as well, so the last check of the test can tell that the calls made with
    // no current Prefs wrote nothing.
    PlayerPrefs::Save();
  }
  EXPECT_EQ(Prefs::Current(), nullptr);  // a destroyed Prefs unregisters itself

  LogCapture cap;
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  PlayerPrefs::SetString("k", "v");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::DeleteKey("k");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // One error for each of the six calls above, reads included.
  EXPECT_EQ(cap.count(LogLevel::Error, "no preferences are active"), 6);
  EXPECT_TRUE(store->saved().empty());
}

}  // namespace
}  // namespace plat
