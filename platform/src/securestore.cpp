/*
 * Stores named strings, either in memory or as one file per key in a folder with mode 0700. Every
 * Get, Set and Delete first passes its key through CheckKey, since the file store uses the key
 * directly as a file name. The file store updates its cache before the disk, so after a failed
 * write or delete the running program still sees the new state, while the log, RunStatus and the
 * return value report the failure. Leftover temp files are cleared once per store object, before
 * its first disk read or write, and again for a single key when it is deleted.
 */
#include "plat/securestore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "plat/files.h"
#include "plat/log.h"
#include "plat/run_status.h"

namespace plat {
namespace {

bool CheckKey(std::string_view key, std::string_view method) {
  if (SecureStore::IsValidKey(key)) return true;
  Log::Error(
      fmt::format("SecureStore.{}():: rejected key '{}': use 1-128 characters of A-Z a-z 0-9 . _ -, "
                  "not starting with '.'",
                  method, key.substr(0, 160)));
  return false;
}

}  // namespace

bool SecureStore::IsValidKey(std::string_view key) {
  // With '/' not among the accepted characters and a leading '.' refused, a key such as "../x"
  // cannot name a file outside the folder.
  if (key.empty() || key.size() > 128 || key.front() == '.') return false;
  // Keeps keys apart from the temp files an interrupted atomic write leaves behind.
  if (key.find(".tmp-") != std::string_view::npos) return false;
  for (char c : key) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> MemorySecureStore::Get(std::string_view key) {
  if (!CheckKey(key, "Get")) return std::nullopt;
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemorySecureStore::Set(std::string_view key, std::string_view value) {
  if (!CheckKey(key, "Set")) return false;
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

// False means only that the key was rejected; deleting an absent key succeeds.
bool MemorySecureStore::Delete(std::string_view key) {
  if (!CheckKey(key, "Delete")) return false;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool FileSecureStore::PrepareDir() {
  if (!EnsureDir(dir_)) return false;
  // Applied on each call, so a folder that already existed with a wider mode is narrowed too.
  if (::chmod(dir_.c_str(), 0700) != 0) {
    Log::Error(fmt::format("FileSecureStore.PrepareDir():: cannot set mode 0700 on '{}': {}", dir_.string(),
                           std::strerror(errno)));
    return false;
  }
  return true;
}

void FileSecureStore::RemoveStaleOnce() {
  if (staleRemoved_) return;
  // Set before the work, so the clean-up is not tried again even if it fails.
  staleRemoved_ = true;
  // Copies of secrets an interrupted write left behind.
  RemoveStaleTempFilesIn(dir_);
}

std::optional<std::string> FileSecureStore::Get(std::string_view key) {
  if (!CheckKey(key, "Get")) return std::nullopt;
  // An entry may hold nullopt, which marks a deleted key and hides a file that could not be
  // removed. Values read from disk are not added to the cache.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  RemoveStaleOnce();
  return ReadFile(dir_ / std::string(key));
}

bool FileSecureStore::Set(std::string_view key, std::string_view value) {
  if (!CheckKey(key, "Set")) return false;
  cache_.insert_or_assign(std::string(key), std::string(value));
  const std::string store = (dir_.filename() / std::string(key)).string();
  if (!PrepareDir()) {
    Log::Error(fmt::format("FileSecureStore.Set():: '{}' kept in memory only", key));
    RunStatus::SaveFailed(store, fmt::format("cannot prepare the folder '{}'", dir_.string()));
    return false;
  }
  RemoveStaleOnce();
  const auto path = dir_ / std::string(key);
  std::string why;
  if (!WriteFileAtomic(path, value, 0600, &why)) {
    Log::Error(fmt::format("FileSecureStore.Set():: '{}' kept in memory only", key));
    RunStatus::SaveFailed(store, why);
    return false;
  }
  RunStatus::Saved(store);
  return true;
}

bool FileSecureStore::Delete(std::string_view key) {
  if (!CheckKey(key, "Delete")) return false;
  cache_.insert_or_assign(std::string(key), std::nullopt);
  const auto path = dir_ / std::string(key);
  // Copies an interrupted write left must not outlive the secret.
  RemoveStaleTempFiles(path);
  const std::string store = (dir_.filename() / std::string(key)).string();
  // ENOENT and ENOTDIR mean there is no such file, which is the state Delete wants, so they count
  // as success.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
    const std::string why = fmt::format("cannot remove '{}': {}", path.string(), std::strerror(errno));
    Log::Error(fmt::format("FileSecureStore.Delete():: {}; treated as deleted for this run", why));
    RunStatus::SaveFailed(store, why);
    return false;
  }
  RunStatus::Saved(store);
  return true;
}

}  // namespace plat
