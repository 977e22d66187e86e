#pragma once
// Packages made by tests: archives of given entries (hostile ones too) and small PNG pictures.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::testing {

struct ArchiveEntry {
  enum class Kind { File, Folder, Link, HardLink };
  std::string name;
  std::string bytes;  // a link's target for Link and HardLink
  Kind kind = Kind::File;
};
enum class ArchiveFormat { Tar, TarGz, Zip };

// The archive's bytes, entries in the order given, names exactly as given.
std::string MakeArchive(const std::vector<ArchiveEntry>& entries, ArchiveFormat format = ArchiveFormat::TarGz);

// A PNG of width x height pixels, every pixel `rgba` (0xRRGGBBAA).
std::string MakePng(int width, int height, uint32_t rgba);

}  // namespace plat::testing
