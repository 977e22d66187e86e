/*
 * Gives a test its own directory on disk, helps it put files there and deletes the tree at the
 * end. Setup failures throw, write errors fail the running test, and cleanup errors are ignored.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace plat::testing {

TempDir::TempDir(std::string_view prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer; the final
  // name is read back from it.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr)
    throw std::runtime_error("TempDir: mkdtemp failed for " + templ + ": " + std::strerror(errno));
  path_ = buf.data();
}

TempDir::~TempDir() {
  // The error_code overload reports failure without a filesystem exception, which must not leave a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);  // best effort; a leftover temp dir is harmless
}

std::filesystem::path TempDir::write(const std::filesystem::path& relative, std::string_view text) const {
  const auto p = path_ / relative;
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  EXPECT_FALSE(ec) << "TempDir::write: cannot create " << p.parent_path() << ": " << ec.message();
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the stream, so a write error that shows up only then is still seen by the
  // check below.
  out.close();
  EXPECT_TRUE(out.good()) << "TempDir::write: cannot write " << p;
  return p;
}

}  // namespace plat::testing
