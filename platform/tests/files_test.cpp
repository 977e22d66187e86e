/*
 * Checks the file helpers and the secure store against real files, looking at what is left on disk
 * as well as at return values. The tests that touch files work in a TempDir of their own and read
 * the result back through ReadFile, Listing and ModeOf, so a stray or lost file fails like a wrong
 * answer does. LogCapture objects count the errors logged while they live, which is why they are
 * created just before the calls they watch. The current clock and the environment variables belong
 * to the whole process, so the tests that change them reset them before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "plat/clock.h"
#include "plat/files.h"
#include "plat/log.h"
#include "plat/securestore.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

using testing::TempDir;

// The mask drops the file type bits: a plain file with st_mode 0100644 gives 0644. A failed stat
// is a non-fatal failure, and the zeroed struct then makes the result 0.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Bare names of the direct entries, sorted because directory_iterator promises no order and the
// callers compare whole vectors.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Resets the current clock however the test ends, an early return by ASSERT included. Declare it
// after the clock it points to, so that it is destroyed first and the pointer never dangles.
struct ClockGuard {
  explicit ClockGuard(Clock* c) { Clock::SetCurrent(c); }
  ~ClockGuard() { Clock::SetCurrent(nullptr); }
};

TEST(Files, WriteFileAtomicReplacesContentWithTheGivenMode) {
  TempDir dir;
  const auto p = dir / "data.bin";
  // The explicit length keeps all four bytes; built from the literal alone, the string would stop
  // at the NUL and hold just "a".
  const std::string binary("a\0b\xFF", 4);
  ASSERT_TRUE(WriteFileAtomic(p, "first"));
  EXPECT_EQ(ModeOf(p), 0644u);
  // The mode belongs to the write and is not taken over from the replaced file: 0644 from the
  // first write becomes 0600 here.
  ASSERT_TRUE(WriteFileAtomic(p, binary, 0600));
  EXPECT_EQ(ReadFile(p), binary);
  EXPECT_EQ(ModeOf(p), 0600u);
  // Empty content is a real value: the file exists and reads back as "", not as a missing file.
  ASSERT_TRUE(WriteFileAtomic(p, ""));
  EXPECT_EQ(ReadFile(p), "");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"data.bin"});  // no temp file left
}

TEST(Files, FailuresAreLoggedAndLeaveNoTrace) {
  TempDir dir;
  dir.write("plain", "x");
  fs::create_directory(dir / "adir");
  struct Case {
    const char* what;
    fs::path target;
    const char* error;
  };
  // With the first two targets there is no directory to hold the temp file, so the write fails at
  // creating it. The third has a usable parent but is itself a directory, and has its own message.
  const std::vector<Case> cases = {
      {"missing directory", dir / "nope" / "f", "cannot create a temp file"},
      {"parent is a file", dir / "plain" / "f", "cannot create a temp file"},
      {"target is a directory", dir / "adir", "is a directory; it is not replaced"},
  };
  for (const auto& c : cases) {
    // A new capture per case keeps the expected count at 1 instead of adding up over the loop.
    LogCapture cap;
    EXPECT_FALSE(WriteFileAtomic(c.target, "data")) << c.what;
    EXPECT_EQ(cap.count(LogLevel::Error, c.error), 1) << c.what << "\n" << cap.dump();
  }
  // Checked after all three failures: no temp file, no new directory, and both original entries as
  // they were.
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"adir", "plain"}));
  EXPECT_TRUE(fs::is_empty(dir / "adir"));
  EXPECT_EQ(ReadFile(dir / "plain"), "x");

  LogCapture cap;
  EXPECT_FALSE(ReadFile(dir / "missing").has_value());
  EXPECT_EQ(cap.errors(), 0);  // a missing file is an ordinary answer
  EXPECT_FALSE(ReadFile(dir / "adir").has_value());
  EXPECT_EQ(cap.count(LogLevel::Error, "is a directory, not a save file"), 1);
}

TEST(Files, MoveAsideKeepsTheFileUnderATimestampedName) {
  TempDir dir;
  // A manual clock stands still between the two moves, so both get the stamp 20261218T131500Z and
  // the second has to be told apart by "-2".
  ManualClock clock(*DateTimeUtc::FromParts(2026, 12, 18, 13, 15, 0));
  ClockGuard guard(&clock);
  dir.write("prefs.json", "one");
  const fs::path first = MoveAside(dir / "prefs.json");
  EXPECT_EQ(first, dir / "prefs.json.unreadable-20261218T131500Z");
  // The name is free again after the first move, so a second bad file can take it; neither copy
  // may overwrite the other.
  dir.write("prefs.json", "two");
  const fs::path second = MoveAside(dir / "prefs.json");
  EXPECT_EQ(second, dir / "prefs.json.unreadable-20261218T131500Z-2");
  EXPECT_EQ(ReadFile(first), "one");
  EXPECT_EQ(ReadFile(second), "two");
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));

  LogCapture cap;
  // The empty path is how the caller learns that nothing was moved.
  EXPECT_TRUE(MoveAside(dir / "missing").empty());
  EXPECT_EQ(cap.count(LogLevel::Error, "Files.MoveAside():: cannot rename"), 1);
}

TEST(Files, RemoveStaleTempFilesTouchesOnlyItsOwnTemps) {
  TempDir dir;
  // Of these, the two names made of "prefs.json.tmp-" and six characters go. The ending "ab" is
  // too short, "other" is another file's temp, and "xprefs.json" contains the name without
  // starting with it.
  for (const char* n : {"prefs.json", "prefs.json.tmp-a1B2c3", "prefs.json.tmp-zzzzzz", "prefs.json.tmp-ab",
                        "prefs.json.unreadable-20261218T131500Z", "other.tmp-a1B2c3", "xprefs.json.tmp-a1B2c3"}) {
    dir.write(n, "x");
  }
  RemoveStaleTempFiles(dir / "prefs.json");
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"other.tmp-a1B2c3", "prefs.json", "prefs.json.tmp-ab",
                                      "prefs.json.unreadable-20261218T131500Z", "xprefs.json.tmp-a1B2c3"}));
}

TEST(Files, DefaultDataDirFollowsXdg) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned. Afterwards the old
  // pointers serve just to tell whether the variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/p", "/data/xdg/tidecrown"},
      {nullptr, "/home/p", "/home/p/.local/share/tidecrown"},
      {"", "/home/p", "/home/p/.local/share/tidecrown"},
      {"relative/dir", "/home/p", "/home/p/.local/share/tidecrown"},  // relative XDG paths are ignored
  };
  for (const auto& c : cases) {
    // Unset and empty are separate inputs, so nullptr removes the variable while "" sets it to
    // nothing. Both fall back to HOME.
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    // EXPECT rather than ASSERT: a failing case must still reach the restoring code below.
    EXPECT_EQ(DefaultDataDir(), fs::path(c.expected));
  }
  // A variable that was unset is removed again, not left behind as an empty string.
  if (oldXdg)
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST(Files, EnsureDir) {
  TempDir dir;
  EXPECT_TRUE(EnsureDir(dir / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
  // A directory that already exists counts as success.
  EXPECT_TRUE(EnsureDir(dir / "a"));
  dir.write("f", "x");
  LogCapture cap;
  // A plain file stands in the way, first as the target and then as its parent. Each attempt logs
  // one error, which makes the 2 below.
  EXPECT_FALSE(EnsureDir(dir / "f"));
  EXPECT_FALSE(EnsureDir(dir / "f" / "sub"));
  EXPECT_EQ(cap.errors(), 2);
}

TEST(SecureStore, FilesArePrivateAndSurviveANewInstance) {
  TempDir dir;
  const fs::path secure = dir / "secure";
  fs::create_directory(secure);
  // Set explicitly, since the mode create_directory gives depends on the umask. The store has to
  // narrow 0755 to 0700.
  fs::permissions(secure, fs::perms(0755));
  {
    FileSecureStore store(secure);
    EXPECT_TRUE(store.Set("fb_token", "tok-123"));
    // An empty value is stored like any other; further down Get returns "" for it but no value for
    // a key that was never set. The key also shows that dots, dashes and underscores are allowed
    // inside a name.
    EXPECT_TRUE(store.Set("a.b-c_1", ""));
    EXPECT_EQ(ModeOf(secure), 0700u);  // tightened
    EXPECT_EQ(ModeOf(secure / "fb_token"), 0600u);
    EXPECT_EQ(store.Get("fb_token"), "tok-123");
  }
  // The first store is gone by now, so these values can come from the disk alone.
  FileSecureStore again(secure);
  EXPECT_EQ(again.Get("fb_token"), "tok-123");
  EXPECT_EQ(again.Get("a.b-c_1"), "");
  EXPECT_FALSE(again.Get("missing").has_value());
  EXPECT_TRUE(again.Delete("fb_token"));
  EXPECT_TRUE(again.Delete("fb_token"));  // already gone is fine
  EXPECT_FALSE(again.Get("fb_token").has_value());
  // Yet another instance proves that the deletion reached the disk and not just the memory of
  // `again`.
  EXPECT_FALSE(FileSecureStore(secure).Get("fb_token").has_value());

  // Neither "new" nor "secure" exists yet; Set has to create both.
  FileSecureStore fresh(dir / "new" / "secure");
  EXPECT_TRUE(fresh.Set("k", "v"));
  EXPECT_EQ(ModeOf(dir / "new" / "secure"), 0700u);
}

TEST(SecureStore, BadKeysAreRejected) {
  TempDir dir;
  FileSecureStore file(dir / "secure");
  MemorySecureStore memory;
  // Keys become file names, so path separators, dot names, spaces, non-ASCII bytes, a NUL and
  // names shaped like a temp file are refused. The length limit is tested from both sides: 129
  // characters fail here and 128 pass below.
  const std::vector<std::string> bad = {"",
                                        ".hidden",
                                        "..",
                                        "../escape",
                                        "a/b",
                                        "a b",
                                        "a\\b",
                                        "x.tmp-abcdef",
                                        std::string(129, 'k'),
                                        "\xC3\xA9",
                                        std::string("a\0b", 3)};
  // Both stores go through the base class, so a key refused by one is refused by the other.
  for (SecureStore* store : std::vector<SecureStore*>{&file, &memory}) {
    for (const auto& key : bad) {
      LogCapture cap;
      EXPECT_FALSE(store->Set(key, "v")) << key;
      EXPECT_FALSE(store->Get(key).has_value()) << key;
      EXPECT_FALSE(store->Delete(key)) << key;
      // One message for each of Set, Get and Delete.
      EXPECT_EQ(cap.count(LogLevel::Error, "rejected key"), 3) << key;
    }
  }
  EXPECT_TRUE(SecureStore::IsValidKey(std::string(128, 'k')));
  // "../escape" taken from the "secure" folder would have landed here.
  EXPECT_FALSE(fs::exists(dir / "escape"));
  EXPECT_FALSE(fs::exists(dir / "secure"));  // nothing was written at all
}

TEST(SecureStore, FailedWriteKeepsTheValueForThisRun) {
  TempDir dir;
  // A plain file where the store needs a directory, so its folder cannot be created and the write
  // must fail.
  dir.write("blocker", "x");
  FileSecureStore store(dir / "blocker" / "secure");
  LogCapture cap;
  EXPECT_FALSE(store.Set("token", "abc"));
  EXPECT_GE(cap.errors(), 1);
  // Set returned false, yet the value is still served from the store's memory. Delete then
  // succeeds although no file was ever written.
  EXPECT_EQ(store.Get("token"), "abc");
  EXPECT_TRUE(store.Delete("token"));
  EXPECT_FALSE(store.Get("token").has_value());
}

}  // namespace
}  // namespace plat
