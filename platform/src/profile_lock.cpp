/*
 * Lets one process at a time use a data folder by holding an exclusive flock on a file inside it.
 * Acquire returns an object that owns the open descriptor, and the lock lasts until its destructor
 * closes it; on failure it returns null and fills error. The holder writes its process id into the
 * file so that a second copy can name it.
 */
#include "plat/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace plat {

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::filesystem::path& dataDir, std::string& error) {
  const std::filesystem::path path = dataDir / kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = fmt::format("cannot open the profile lock '{}': {}", path.string(), std::strerror(errno));
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept at once, because pread and close may overwrite errno.
    const int why = errno;
    std::string holder;
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    // Stops at the newline after the id; a failed read gives n = -1 and leaves holder empty.
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder += buf[i];
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = holder.empty() ? fmt::format("the profile '{}' is in use by another copy of the game", dataDir.string())
                             : fmt::format("the profile '{}' is in use by another copy of the game (process {})",
                                           dataDir.string(), holder);
    } else {
      error = fmt::format("cannot lock the profile '{}': {}", path.string(), std::strerror(why));
    }
    return nullptr;
  }
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds anyway; only the holder's name is missing for a second copy.
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() { ::close(fd_); }

}  // namespace plat
