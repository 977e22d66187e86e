#pragma once
// A fresh directory for one test (mkdtemp under the system temp dir), removed with its
// contents when the TempDir goes away.
#include <filesystem>
#include <string_view>

namespace plat::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tidecrown");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / relative
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
  // Writes `text` to path()/relative, creating parent directories. Fails the test on error.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace plat::testing
