// The data files against what a damaged or hostile profile holds: FIFOs, devices, huge or deeply
// nested files, links, read errors, stale temp files, processes killed mid-write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "kill_point.h"
#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/prefs.h"
#include "plat/profile_lock.h"
#include "plat/run_status.h"
#include "plat/securestore.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

using testing::TempDir;

// `depth` empty arrays inside one another: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(depth, ']'); }

// stat follows links, so for a link this is the mode of its target.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Searches subfolders too, so one call on the test's root also covers a "secure" folder. The
// directory must exist, or the iterator throws.
bool HasTempFiles(const fs::path& dir) {
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
  }
  return false;
}

// Makes the named step fail with the errno of `g_faultErrno` for the file `g_faultFile`.
int g_faultErrno = 0;
// Just the last path component is compared, so a bare "prefs.json" matches that file in whatever
// temp folder the test has.
fs::path g_faultFile;
std::string g_faultStep;
// Returns 0 for "no fault here", otherwise the errno that the step should fail with.
int FaultHook(std::string_view step, const fs::path& path) {
  return step == g_faultStep && path.filename() == g_faultFile.filename() ? g_faultErrno : 0;
}
// Fills in the three globals before installing the hook that reads them. Guards must not be
// nested: the inner one overwrites the outer one's fault, and its destructor removes the hook for
// both.
struct FaultGuard {
  FaultGuard(std::string step, fs::path file, int err) {
    g_faultStep = std::move(step);
    g_faultFile = std::move(file);
    g_faultErrno = err;
    SetFileFaultHook(&FaultHook);
  }
  ~FaultGuard() { SetFileFaultHook(nullptr); }
};

TEST(HostileFiles, JsonNestingIsCappedWithoutRecursion) {
  std::string why;
  // Both sides of the limit: exactly kMaxJsonDepth levels parse, one more is refused with a
  // reason.
  EXPECT_TRUE(TryParseJson(Nested(kMaxJsonDepth), {}, &why).has_value());
  EXPECT_FALSE(TryParseJson(Nested(kMaxJsonDepth + 1), {}, &why).has_value());
  EXPECT_NE(why.find("nested deeper than 64 levels"), std::string::npos) << why;
  // The crash-loop file: 300,000 levels under a key. Brackets inside strings do not count.
  EXPECT_FALSE(TryParseJson("{\"timebonus\":" + Nested(300'000) + "}").has_value());
  // The parser sees 1000 brackets, an escaped quote and two braces, all within one string. If the
  // escaped quote ended the string, the braces after it would count as nesting.
  EXPECT_TRUE(TryParseJson("{\"k\":\"" + std::string(1000, '[') + "\\\"{{\"}").has_value());
}

TEST(HostileFiles, ReadDataFileRefusesWhatIsNotASaveWithoutBlocking) {
  TempDir dir;
  // No process has this FIFO open for writing, so an ordinary blocking open for reading would hang
  // the test here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Reading /dev/zero never reaches an end, so it has to be refused by its type and not by what it
  // contains.
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "gone", dir / "dangling");
  // One byte over the limit.
  dir.write("huge", std::string(kMaxSaveFileBytes + 1, ' '));
  dir.write("plain", "{}");
  fs::create_symlink(dir / "plain", dir / "linked");
  struct Case {
    const char* file;
    ReadStatus status;
    const char* why;
  };
  // Foreign means something is there that is no save file; Missing means nothing is there. A
  // dangling link is Failed rather than Missing, although opening it reports the same errno as an
  // absent file. A link to a good file reads like the file itself.
  const std::vector<Case> cases = {
      {"fifo", ReadStatus::Foreign, "is a FIFO, not a save file"},
      {"zero", ReadStatus::Foreign, "is a character device, not a save file"},
      {"huge", ReadStatus::Foreign, "too large for a save file"},
      {"dangling", ReadStatus::Failed, "is a symbolic link to"},
      {"missing", ReadStatus::Missing, ""},
      {"plain", ReadStatus::Ok, ""},
      {"linked", ReadStatus::Ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ReadOutcome r = ReadDataFile(dir / c.file);
    EXPECT_EQ(r.status, c.status);
    // An empty `why` is found in any text, so those cases check the status alone.
    EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(r.text, "{}");
    }
  }
}

TEST(HostileFiles, AtomicWritesGoThroughLinksAndNeverReplaceADevice) {
  TempDir dir;
  fs::create_directory(dir / "real");
  dir.write("real/prefs.json", "old");
  // The target is relative, so it is resolved from the folder holding the link and not from the
  // working directory.
  fs::create_symlink("real/prefs.json", dir / "prefs.json");
  ASSERT_TRUE(WriteFileAtomic(dir / "prefs.json", "new", 0600));
  // Renaming the temp file onto the link itself would turn it into a plain file and leave
  // real/prefs.json old. The link has to survive and its target has to change.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs.json")));
  EXPECT_EQ(ReadFile(dir / "real/prefs.json"), "new");
  EXPECT_EQ(ModeOf(dir / "real/prefs.json"), 0600u);

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  LogCapture cap;
  std::string why;
  // The reason also comes back through `why`, for callers that show it rather than log it.
  EXPECT_FALSE(WriteFileAtomic(dir / "fifo", "x", 0600, &why));
  EXPECT_NE(why.find("is a FIFO"), std::string::npos) << why;
  fs::create_symlink("/dev/null", dir / "null");
  // Here the link leads to a device, so the write is refused and the link stays in place.
  EXPECT_FALSE(WriteFileAtomic(dir / "null", "x"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "null")));
  EXPECT_FALSE(HasTempFiles(dir.path()));
}

// Each case is a prefs file an earlier run, the user or an accident left. "saves" says whether
// the store may write it afterwards; "kept" whether the original content is still on disk.
TEST(HostileFiles, PrefsStoreKeepsWhatItCanReadAndNeverOverwritesWhatItCannot) {
  const std::string record = R"({"com.QZ.Marivell": "UEJSMQ==", "volume": "0.5"})";
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> setUp;
    PrefsMap loaded;
    bool saves;
    const char* said;
  };
  // The first three can be read but hold damage: entries that are sound are loaded, the others
  // dropped, and saving goes on. With "volume": 5 the number is refused while com.QZ.Marivell is
  // kept. The other five cannot be read as a save at all, so nothing is loaded and saving is
  // refused.
  const std::vector<Case> cases = {
      {"deep nesting",
       [](const TempDir& d) { d.write("prefs.json", "{\"a\":" + Nested(300'000) + "}"); },
       {},
       true,
       "nested deeper than 64 levels"},
      {"one foreign value",
       [](const TempDir& d) { d.write("prefs.json", R"({"com.QZ.Marivell": "UEJSMQ==", "volume": 5})"); },
       {{"com.QZ.Marivell", "UEJSMQ=="}},
       true,
       "'volume' is number, not a string"},
      {"one bad UTF-8 byte",
       [](const TempDir& d) { d.write("prefs.json", "{\"com.QZ.Marivell\": \"UEJSMQ==\", \"name\": \"a\xFF\"}"); },
       {{"com.QZ.Marivell", "UEJSMQ=="}},
       true,
       "'name' is not valid UTF-8"},
      {"a FIFO",
       [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0600), 0); },
       {},
       false,
       "is a FIFO"},
      {"a link to /dev/zero",
       [](const TempDir& d) { fs::create_symlink("/dev/zero", d / "prefs.json"); },
       {},
       false,
       "is a character device"},
      {"too large",
       [](const TempDir& d) { d.write("prefs.json", std::string(kMaxSaveFileBytes + 10, ' ')); },
       {},
       false,
       "too large"},
      {"a dangling link",
       [](const TempDir& d) { fs::create_symlink(d / "elsewhere.json", d / "prefs.json"); },
       {},
       false,
       "which does not exist"},
      {"a directory", [](const TempDir& d) { fs::create_directory(d / "prefs.json"); }, {}, false, "is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.setUp(dir);
    // Its name has the shape of this store's own temp files, so opening the store must remove it,
    // even where prefs.json itself is unreadable.
    dir.write("prefs.json.tmp-Ab12Cd", "left by a killed write");
    // The run status outlives a single store, so a problem from the previous case would still be
    // there.
    RunStatus::Reset();
    LogCapture cap;
    Prefs prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json"));
    EXPECT_EQ(prefs.values(), c.loaded);
    EXPECT_EQ(cap.count(c.said), 1) << cap.dump();
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp-Ab12Cd"));
    // A quit before any change loses nothing: the next start reads the same.
    EXPECT_EQ(FilePrefsStore(dir / "prefs.json").load(), c.loaded);
    // Gives Flush something to write; this is where the two groups of cases part.
    prefs.SetString("after", "start");
    EXPECT_EQ(prefs.Flush(), c.saves);
    if (c.saves) {
      EXPECT_TRUE(RunStatus::SaveProblem().empty());
      // The bad file is kept whole for the player.
      int aside = 0;
      for (const auto& e : fs::directory_iterator(dir.path()))
        aside += e.path().filename().string().starts_with("prefs.json.unreadable-");
      EXPECT_EQ(aside, 1);
    } else {
      EXPECT_NE(RunStatus::SaveProblem().find("prefs.json: "), std::string::npos);
      EXPECT_EQ(cap.count("not saving"), 1);  // said once however often it is retried
      // A further change makes Flush try and fail again, but it must not log the refusal a second
      // time.
      prefs.SetString("again", "x");
      EXPECT_FALSE(prefs.Flush());
      EXPECT_EQ(cap.count("not saving"), 1);
    }
    EXPECT_FALSE(HasTempFiles(dir.path()));
  }
}

TEST(HostileFiles, AReadErrorIsNotCorruption) {
  // The two errors strike at different steps: EACCES when the file is opened, EIO when an open
  // file is read.
  for (const int err : {EACCES, EIO}) {
    SCOPED_TRACE(err);
    TempDir dir;
    // Written before the fault is installed, so there is good data that could be lost.
    FilePrefsStore(dir / "prefs.json").save({{"com.QZ.Marivell", "the real player"}});
    RunStatus::Reset();
    LogCapture cap;
    {
      // The fault ends with this block; the last load of the test has to read the file normally.
      FaultGuard fault(err == EACCES ? "open" : "read", "prefs.json", err);
      Prefs prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json"));
      EXPECT_TRUE(prefs.values().empty());
      // What a game would do after finding no player: start a new one. Saving that would destroy
      // the real record, so Flush has to refuse.
      prefs.SetString("com.QZ.Marivell", "a new guest");
      EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(cap.count(LogLevel::Error, std::string("FilePrefsStore.load():: '") + (dir / "prefs.json").string()), 1)
        << cap.dump();
    EXPECT_EQ(cap.count(LogLevel::Error, std::strerror(err)), 2);  // when read, and once when saving is refused
    EXPECT_NE(RunStatus::SaveProblem().find(std::strerror(err)), std::string::npos);
    // Nothing moved aside, nothing replaced: the next run reads the real player.
    EXPECT_EQ(Prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json")).GetString("com.QZ.Marivell"),
              "the real player");
    // One entry means prefs.json alone: no temp file and no copy set aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST(HostileFiles, FailedAndRecoveredSavesAreReportedToTheRunStatus) {
  TempDir dir;
  RunStatus::Reset();
  Prefs prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json"));
  {
    // The hook is given the target's name for this step, so "prefs.json" matches even though a
    // temp file is being created.
    FaultGuard fault("create", "prefs.json", ENOSPC);
    prefs.SetString("a", "1");
    EXPECT_FALSE(prefs.Flush());
  }
  EXPECT_NE(RunStatus::SaveProblem().find("prefs.json: cannot create a temp file"), std::string::npos)
      << RunStatus::SaveProblem();
  EXPECT_NE(RunStatus::SaveProblem().find(std::strerror(ENOSPC)), std::string::npos);
  // The fault is gone, and one successful save is enough to clear the reported problem.
  prefs.SetString("a", "2");
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(RunStatus::SaveProblem(), "");
}

TEST(HostileFiles, SecretsLeaveNoCopiesBehind) {
  TempDir dir;
  const fs::path secure = dir / "secure";
  {
    FileSecureStore store(secure);
    ASSERT_TRUE(store.Set("facebook_token", "tok"));
  }
  EXPECT_EQ(ModeOf(secure / "facebook_token"), 0600u);
  EXPECT_EQ(ModeOf(secure), 0700u);
  // Copies a killed write left: removed at start, and with the key when it is deleted.
  dir.write("secure/facebook_token.tmp-Zz9Yy8", "tok");
  // Leftovers are swept for keys the store does not hold too, not just for those being read.
  dir.write("secure/other.tmp-Qq1Ww2", "x");
  {
    FileSecureStore store(secure);
    EXPECT_EQ(store.Get("facebook_token"), "tok");
    EXPECT_FALSE(fs::exists(secure / "other.tmp-Qq1Ww2"));
    EXPECT_FALSE(fs::exists(secure / "facebook_token.tmp-Zz9Yy8"));
  }
  // Put back after the last store closed, so that the deleting store meets a leftover copy of its
  // own key.
  dir.write("secure/facebook_token.tmp-Zz9Yy8", "tok");
  {
    FileSecureStore store(secure);
    ASSERT_TRUE(store.Delete("facebook_token"));
  }
  // Neither the value nor a copy of it may remain, or a deleted token could still be read from the
  // disk.
  EXPECT_TRUE(fs::is_empty(secure));
}

TEST(HostileFiles, AKillAtAnyWriteStepLeavesTheOldOrTheNewValueAndNoTempFile) {
  for (std::string_view step : testing::AtomicWriteSteps()) {
    SCOPED_TRACE(step);
    TempDir dir;
    // Both old values are written without interruption first, so each kill has something to lose.
    ASSERT_TRUE(FilePrefsStore(dir / "prefs.json").save({{"v", "old"}}));
    ASSERT_TRUE(FileSecureStore(dir / "secure").Set("facebook_token", "old"));
    EXPECT_TRUE(testing::KilledAt(step, [&] { FilePrefsStore(dir / "prefs.json").save({{"v", "new"}}); }));
    EXPECT_TRUE(testing::KilledAt(step, [&] { FileSecureStore(dir / "secure").Set("facebook_token", "new"); }));

    LogCapture cap;
    Prefs prefs(std::make_shared<FilePrefsStore>(dir / "prefs.json"));
    const std::string v = prefs.GetString("v");
    EXPECT_TRUE(v == "old" || v == "new") << v;
    // Killed at "dir-fsync", the write has already put the new file under its name, so the new
    // value is read. At the other steps the old one is still in place.
    EXPECT_EQ(v == "new", step == "dir-fsync");
    const auto token = FileSecureStore(dir / "secure").Get("facebook_token");
    EXPECT_TRUE(token == "old" || token == "new");
    // The stores opened just above do the sweeping, so this check has to come after them.
    EXPECT_FALSE(HasTempFiles(dir.path()));
    // To the next start a killed write is nothing unusual, so it logs no error.
    EXPECT_EQ(cap.errors(), 0) << cap.dump();
  }
}

TEST(HostileFiles, LogLinesCannotCarryControlCharacters) {
  LogCapture cap;
  // Keeps the deliberate garbage off the test's own output; turned back on straight after.
  Log::SetEcho(false);
  const char raw[] = "Mira\x1b[31m\n[error] forged\0cut";
  // sizeof counts the whole array, so the NUL in the middle and "cut" after it are kept; the -1
  // drops just the terminator.
  const std::string name(raw, sizeof raw - 1);
  Log::Warning("MyInfo.Load():: name " + name);
  Log::SetEcho(true);
  ASSERT_EQ(cap.entries().size(), 1u);
  // A control byte becomes \x and two capital hex digits, so the newline turns into \x0A and the
  // "[error]" after it cannot start a line of its own.
  EXPECT_EQ(cap.entries()[0].text, "MyInfo.Load():: name Mira\\x1B[31m\\x0A[error] forged\\x00cut");
  // Tab and DEL are escaped as well, while the two UTF-8 bytes of the accented letter pass
  // unchanged.
  EXPECT_EQ(EscapeControlChars("tab\there\x7f, caf\xC3\xA9"), "tab\\x09here\\x7F, caf\xC3\xA9");
}

TEST(HostileFiles, LogFileStampsEachLineAndKeepsTwoOldFiles) {
  TempDir dir;
  const fs::path log = dir / "log.txt";
  {
    LogFile file;
    ASSERT_TRUE(file.Open(log, 100));
    for (int i = 0; i < 7; ++i)
      file.WriteLine(LogLevel::Warning, "line " + std::to_string(i) + std::string(20, '.'),
                     "2026-12-18T13:15:00.0000000Z");
  }
  // Each line is 60 bytes: one per file, the newest in log.txt, two older ones kept.
  EXPECT_EQ(ReadFile(log), "2026-12-18T13:15:00.0000000Z W line 6....................\n");
  EXPECT_NE(ReadFile(dir / "log.txt.1")->find("line 5"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "log.txt.2")->find("line 4"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "log.txt.3"));

  // As the log's sink: the lines logged while it is open, with the wall time.
  {
    LogFile file;
    // An open LogFile receives what goes through Log, with no WriteLine call needed.
    ASSERT_TRUE(file.Open(log));
    Log::SetEcho(false);
    Log::Info("Frontend.Frame():: hello");
    Log::SetEcho(true);
  }
  // The block has destroyed the file object, so this line must not reach the disk.
  Log::Info("after the file closed");
  const std::string text = *ReadFile(dir / "log.txt");
  // The stamp changes from run to run, so the search begins at its closing Z, followed by the
  // letter for Info.
  EXPECT_NE(text.find("Z I Frontend.Frame():: hello\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("after the file closed"), std::string::npos);
}

TEST(HostileFiles, OneCopyOfTheGamePerProfile) {
  TempDir dir;
  std::string error;
  auto first = ProfileLock::Acquire(dir.path(), error);
  ASSERT_TRUE(first) << error;
  // Another process: flock conflicts between separate opens even in one process, but a child
  // shows it as a second copy of the game would see it.
  int pipefd[2];
  // The child answers through a pipe, because a gtest failure recorded in a forked process would
  // not reach this one.
  ASSERT_EQ(::pipe(pipefd), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit, so it runs neither the destructor of the inherited `first` nor
  // the rest of the tests.
  if (pid == 0) {
    std::string why;
    const bool got = ProfileLock::Acquire(dir.path(), why) != nullptr;
    const std::string msg = (got ? "locked" : why);
    (void)!::write(pipefd[1], msg.data(), msg.size());
    ::_exit(0);
  }
  ::close(pipefd[1]);
  char buf[512] = {};
  // The parent's write end is closed before this, so a child that dies without writing gives 0
  // bytes instead of a read that blocks forever.
  const ssize_t n = ::read(pipefd[0], buf, sizeof buf - 1);
  ::close(pipefd[0]);
  ::waitpid(pid, nullptr, 0);
  // A failed read returns -1, which as a size_t would be an enormous length; it is raised to 0
  // first.
  const std::string said(buf, static_cast<size_t>(std::max<ssize_t>(n, 0)));
  // getpid() here is the parent, the process that holds the lock and that the message must name.
  EXPECT_NE(said.find("in use by another copy of the game (process " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << said;
  // Giving up the lock object frees the profile, and it can be taken again at once.
  first.reset();
  EXPECT_TRUE(ProfileLock::Acquire(dir.path(), error)) << error;
}

}  // namespace
}  // namespace plat
