/*
 * Reads and replaces save files so that a write which fails midway leaves the old file in place.
 * WriteFileAtomic resolves symbolic links through SaveTarget, fills a temp file beside the target,
 * syncs it, renames it over the target and syncs the folder. ReadDataFile keeps missing, foreign
 * and failed files apart, and ReadFile reduces that to text or nothing. MoveAside and CopyAside
 * keep content under a free dated name, and the stale-temp functions clear what interrupted writes
 * left. Many failures travel through errno, which has to be turned into text before another call
 * overwrites it.
 */
#include "plat/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "plat/clock.h"
#include "plat/log.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX
constexpr int kMaxLinkHops = 40;         // as the kernel's own limit

// Returns 0 to let the step go on, or the errno value the step should fail with.
int (*g_faultHook)(std::string_view, const fs::path&) = nullptr;

// False, with errno set, when a test makes this step fail.
bool Allowed(std::string_view step, const fs::path& path) {
  if (!g_faultHook) return true;
  const int err = g_faultHook(step, path);
  if (err == 0) return true;
  errno = err;
  return false;
}

std::string Errno() { return std::strerror(errno); }

// A temp file of WriteFileAtomic: "<name>.tmp-XXXXXX".
bool IsTempName(std::string_view name) {
  // At least one character must come before the infix: "a.tmp-abc123" has 12 and passes,
  // ".tmp-abc123" has 11 and does not. The six last characters themselves are not checked.
  if (name.size() < kTempInfix.size() + kTempSuffixLength + 1) return false;
  return name.substr(name.size() - kTempSuffixLength - kTempInfix.size(), kTempInfix.size()) == kTempInfix;
}

std::string_view KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Names are collected first and removed afterwards, so the folder does not change while it is
// being listed. A listing error ends the scan, but the files found so far are still removed.
void RemoveTemps(const fs::path& dir, const std::function<bool(const std::string&)>& matches) {
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsTempName(name) && matches(name)) stale.push_back(it->path());
  }
  for (const auto& p : stale) {
    std::error_code rec;
    if (fs::remove(p, rec)) Log::Info(fmt::format("Files.RemoveStaleTempFiles():: removed '{}'", p.string()));
  }
}

// A bare file name has an empty parent, which could not be opened as a folder, so it becomes ".".
fs::path DirOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// write may take only part of the bytes, so the loop goes on from where it stopped. An interrupted
// call wrote nothing and is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool FsyncDir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  // Kept across close, which may change errno, so the caller's message names the fsync error.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace

// False can also mean that the new content is in place but the folder sync failed. whyNot gets the
// reason alone; the extra detail goes only to the log.
bool WriteFileAtomic(const fs::path& link, std::string_view bytes, unsigned mode, std::string* whyNot) {
  auto error = [&](std::string why, std::string_view detail) {
    Log::Error(fmt::format("Files.WriteFileAtomic():: {}{}", why, detail));
    if (whyNot) *whyNot = std::move(why);
    return false;
  };
  // Links are followed first, because a rename onto a link would replace the link and leave the
  // file it points to untouched.
  const fs::path path = SaveTarget(link);
  struct stat existing {};
  // A failed stat, as for a file that does not exist yet, lets the write go on. An existing FIFO,
  // device or folder is refused, since the rename could put a plain file in its place.
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    return error(fmt::format("'{}' is {}", path.string(), KindOf(existing.st_mode)), "; it is not replaced");
  }
  const fs::path dir = DirOf(path);
  // The temp file sits in the target's folder because rename works only within one file system.
  std::string tmpl = (dir / (path.filename().string() + std::string(kTempInfix) + "XXXXXX")).string();
  // mkostemp writes the chosen name into its argument, so it needs a writable, null-terminated
  // copy.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');

  // mkostemp creates the file readable by the user only.
  int fd = Allowed("create", path) ? ::mkostemp(name.data(), O_CLOEXEC) : -1;
  if (fd < 0) {
    return error(fmt::format("cannot create a temp file in '{}': {}", dir.string(), Errno()),
                 fmt::format(" (for '{}')", path.string()));
  }
  const fs::path tmp(name.data());
  auto fail = [&](std::string_view step) {
    // Read first, since close and unlink below may overwrite errno.
    std::string why = Errno();
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return error(fmt::format("{} failed for '{}': {}", step, path.string(), why), "; the old file is unchanged");
  };

  if (!Allowed("write", path) || !WriteAll(fd, bytes)) return fail("write");
  // Replaces the private mode set by mkostemp with the one asked for; fchmod is not subject to the
  // umask.
  if (!Allowed("chmod", path) || ::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("chmod");
  // The data must reach the disk before the rename, or a power loss could leave the final name
  // pointing to an empty or partial file.
  if (!Allowed("fsync", path) || ::fsync(fd) != 0) return fail("fsync");
  if (!Allowed("close", path)) return fail("close");
  int closed = ::close(fd);
  // Cleared even when close failed, so that fail() does not close the number again after another
  // thread may have reused it.
  fd = -1;
  if (closed != 0) return fail("close");
  if (!Allowed("rename", path) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  if (!Allowed("dir-fsync", path) || !FsyncDir(dir)) {
    // The new content is in place but may not survive a power loss: report it as not durable.
    return error(fmt::format("fsync of directory '{}' failed: {}", dir.string(), Errno()),
                 fmt::format(" after writing '{}'", path.string()));
  }
  return true;
}

// A missing file is not an error: the outcome is returned with its default status and nothing is
// logged. A failure clears the text, so no partial content gets out.
ReadOutcome ReadDataFile(const fs::path& path, size_t maxBytes) {
  ReadOutcome out;
  auto failed = [&](ReadStatus status, std::string why) {
    out.status = status;
    out.why = std::move(why);
    out.text.clear();
    return out;
  };
  // lstat looks at the link itself, which lets a dangling link be told from a missing file when
  // the open below fails.
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    // Nothing can exist below a missing folder or a file.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    return failed(ReadStatus::Failed, fmt::format("'{}' cannot be examined: {}", path.string(), Errno()));
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The kind is checked after opening.
  const int fd = Allowed("open", path) ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0) {
    if (errno == ENOENT && S_ISLNK(link.st_mode)) {
      std::error_code ec;
      const fs::path target = fs::read_symlink(path, ec);
      return failed(ReadStatus::Failed, fmt::format("'{}' is a symbolic link to '{}', which does not exist",
                                                    path.string(), target.string()));
    }
    // The file was there for lstat and vanished before the open, so it counts as missing.
    if (errno == ENOENT) return out;
    return failed(ReadStatus::Failed, fmt::format("'{}' cannot be opened: {}", path.string(), Errno()));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor, so what is checked is what gets read, even if the path is replaced
  // meanwhile.
  if (::fstat(fd, &st) != 0) {
    return failed(ReadStatus::Failed, fmt::format("'{}' cannot be examined: {}", path.string(), Errno()));
  }
  if (!S_ISREG(st.st_mode)) {
    return failed(ReadStatus::Foreign, fmt::format("'{}' is {}, not a save file", path.string(), KindOf(st.st_mode)));
  }
  auto tooLarge = [&] {
    return failed(ReadStatus::Foreign,
                  fmt::format("'{}' is larger than {} bytes, too large for a save file", path.string(), maxBytes));
  };
  // A file of exactly maxBytes is accepted.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  out.text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = Allowed("read", path) ? ::read(fd, buf, sizeof buf) : -1;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(ReadStatus::Failed, fmt::format("'{}' cannot be read: {}", path.string(), Errno()));
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (out.text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    out.text.append(buf, static_cast<size_t>(n));
  }
  out.status = ReadStatus::Ok;
  return out;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  ReadOutcome r = ReadDataFile(path);
  if (r.status == ReadStatus::Ok) return std::move(r.text);
  if (r.status != ReadStatus::Missing) Log::Error(fmt::format("Files.ReadFile():: {}", r.why));
  return std::nullopt;
}

// Follows links one hop at a time and also returns a final path that does not exist yet, so a
// first save through a link creates its target. A path that cannot be examined is returned as it
// stands.
fs::path SaveTarget(const fs::path& path) {
  fs::path p = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return p;
    // A relative link counts from the folder of the link, not the working directory: /a/save
    // pointing to ../b/s gives /a/../b/s.
    p = target.is_absolute() ? target : DirOf(p) / target;
  }
  return p;
}

namespace {

// "<path>.unreadable-<UTC now>" (with "-2", "-3"... if taken), or empty (logged) when none is free.
fs::path FreeAsideName(const fs::path& path, std::string_view method) {
  const std::string base = path.string() + ".unreadable-" + Clock::Now().ToCompactIso();
  for (int i = 1; i <= 1000; ++i) {
    fs::path target = i == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, i));
    std::error_code ec;
    // Looks at the entry itself, so a dangling link counts as a taken name.
    if (!fs::exists(fs::symlink_status(target, ec))) return target;
  }
  Log::Error(fmt::format("Files.{}():: no free name to keep '{}' aside", method, path.string()));
  return {};
}

}  // namespace

// Renames the entry itself, so for a symbolic link the link moves and its target stays. The result
// of the folder sync is ignored because the file has already moved by then.
fs::path MoveAside(const fs::path& path) {
  const fs::path target = FreeAsideName(path, "MoveAside");
  if (target.empty()) return {};
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error(
        fmt::format("Files.MoveAside():: cannot rename '{}' to '{}': {}", path.string(), target.string(), Errno()));
    return {};
  }
  FsyncDir(DirOf(path));
  return target;
}

// Leaves the original alone and writes the given bytes, readable by the user only. Empty on
// failure, which the called functions have logged.
fs::path CopyAside(const fs::path& path, std::string_view bytes) {
  const fs::path target = FreeAsideName(path, "CopyAside");
  if (target.empty() || !WriteFileAtomic(target, bytes, 0600)) return {};
  return target;
}

// Matches the exact name: for "save" it removes "save.tmp-abc123" but not "save2.tmp-abc123". Call
// it only while no write to that file is under way, since the live temp file would match too.
void RemoveStaleTempFiles(const fs::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTempInfix);
  RemoveTemps(DirOf(path), [&](const std::string& name) {
    return name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0;
  });
}

// Takes temp files of every name in the folder, so no write there may be under way.
void RemoveStaleTempFilesIn(const fs::path& dir) {
  RemoveTemps(dir, [](const std::string&) { return true; });
}

void SetFileFaultHook(int (*hook)(std::string_view step, const fs::path& path)) { g_faultHook = hook; }

// A relative XDG_DATA_HOME is ignored. The user database is asked only when HOME is unset or
// empty, and the last resort depends on the working directory.
fs::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tidecrown";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tidecrown";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return fs::path(pw->pw_dir) / ".local" / "share" / "tidecrown";
  }
  Log::Warning("Files.DefaultDataDir():: no home directory; using ./tidecrown-data");
  return fs::path("tidecrown-data");
}

bool EnsureDir(const fs::path& dir) {
  std::error_code ec;
  // The bool result is ignored because false also means that the folder was already there; ec
  // tells real failures apart.
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error(fmt::format("Files.EnsureDir():: cannot create '{}': {}", dir.string(), ec.message()));
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    Log::Error(fmt::format("Files.EnsureDir():: '{}' exists and is not a directory", dir.string()));
    return false;
  }
  return true;
}

}  // namespace plat
