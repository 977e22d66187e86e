#pragma once
// Small secrets (the social access token) kept apart from the preferences.
// Keys are 1..128 characters of [A-Za-z0-9._-] and do not start with '.', so a key is always a
// plain file name inside the store's directory. A bad key is rejected with a logged error.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class SecureStore {
 public:
  virtual ~SecureStore() = default;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  // True when stored durably. On a failed write the value is still kept for this run.
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  // True when the key is gone for good (also when it did not exist).
  virtual bool Delete(std::string_view key) = 0;

  static bool IsValidKey(std::string_view key);
};

class MemorySecureStore : public SecureStore {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// One file per key in `dir` (created with mode 0700; an existing one is tightened to 0700),
// each file mode 0600 and written atomically. Temp files an interrupted write left are removed
// on first use, and with the key on Delete. Failed writes are reported to RunStatus.
class FileSecureStore : public SecureStore {
 public:
  explicit FileSecureStore(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  bool PrepareDir();
  void RemoveStaleOnce();
  std::filesystem::path dir_;
  bool staleRemoved_ = false;
  // What this run has set or deleted (nullopt = deleted), so a failed write or delete does not
  // lose or resurrect a value.
  std::map<std::string, std::optional<std::string>, std::less<>> cache_;
};

}  // namespace plat
