#pragma once
// One copy of the game per profile: an exclusive lock (flock) on "<data folder>/lock", held while
// the object lives. The lock file holds the holder's process id, so a second copy can say who
// has the profile.
#include <filesystem>
#include <memory>
#include <string>

namespace plat {

class ProfileLock {
 public:
  static constexpr const char* kFileName = "lock";

  // Takes the lock without waiting. nullptr, with `error` saying why (naming the process that
  // holds the profile, when another copy does), when it cannot be taken.
  static std::unique_ptr<ProfileLock> Acquire(const std::filesystem::path& dataDir, std::string& error);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace plat
