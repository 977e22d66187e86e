#include "plat/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "plat/clock.h"
#include "plat/log.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

std::string Errno() { return std::strerror(errno); }

fs::path DirOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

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
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, unsigned mode) {
  const fs::path dir = DirOf(path);
  std::string tmpl = (dir / (path.filename().string() + std::string(kTempInfix) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');

  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error(fmt::format("Files.WriteFileAtomic():: cannot create a temp file in '{}' for '{}': {}", dir.string(),
                           path.string(), Errno()));
    return false;
  }
  const fs::path tmp(name.data());
  auto fail = [&](std::string_view step) {
    std::string why = Errno();
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Log::Error(fmt::format("Files.WriteFileAtomic():: {} failed for '{}': {}; the old file is unchanged", step,
                           path.string(), why));
    return false;
  };

  if (!WriteAll(fd, bytes)) return fail("write");
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("chmod");
  if (::fsync(fd) != 0) return fail("fsync");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  if (!FsyncDir(dir)) {
    // The new content is in place but may not survive a power loss: report it as not durable.
    Log::Error(fmt::format("Files.WriteFileAtomic():: fsync of directory '{}' failed after writing '{}': {}",
                           dir.string(), path.string(), Errno()));
    return false;
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error(fmt::format("Files.ReadFile():: cannot open '{}': {}", path.string(), Errno()));
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error(fmt::format("Files.ReadFile():: cannot read '{}': {}", path.string(), Errno()));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

fs::path MoveAside(const fs::path& path) {
  const std::string base = path.string() + ".unreadable-" + Clock::Now().ToCompactIso();
  for (int i = 1; i <= 1000; ++i) {
    fs::path target = i == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, i));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (::rename(path.c_str(), target.c_str()) != 0) {
      Log::Error(
          fmt::format("Files.MoveAside():: cannot rename '{}' to '{}': {}", path.string(), target.string(), Errno()));
      return {};
    }
    FsyncDir(DirOf(path));
    return target;
  }
  Log::Error(fmt::format("Files.MoveAside():: no free name to move '{}' aside", path.string()));
  return {};
}

void RemoveStaleTempFiles(const fs::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTempInfix);
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(DirOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0) {
      stale.push_back(it->path());
    }
  }
  for (const auto& p : stale) {
    std::error_code rec;
    if (fs::remove(p, rec)) Log::Info(fmt::format("Files.RemoveStaleTempFiles():: removed '{}'", p.string()));
  }
}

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
