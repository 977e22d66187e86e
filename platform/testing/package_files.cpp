/*
 * Builds archives with libarchive and pictures with libpng entirely in memory and returns the
 * finished bytes as strings. Both functions throw std::runtime_error with the library's message
 * when the output cannot be set up or the picture cannot be encoded.
 */
#include "package_files.h"

#include <archive.h>
#include <archive_entry.h>
#include <png.h>

#include <stdexcept>

namespace plat::testing {

std::string MakeArchive(const std::vector<ArchiveEntry>& entries, ArchiveFormat format) {
  archive* a = archive_write_new();
  if (format == ArchiveFormat::Zip) {
    archive_write_set_format_zip(a);
  } else {
    archive_write_set_format_pax_restricted(a);
    // Only TarGz adds the gzip filter; plain Tar goes out unfiltered, and Zip is a format of its
    // own.
    if (format == ArchiveFormat::TarGz) archive_write_add_filter_gzip(a);
  }
  // The whole archive has to fit in these 8 MiB, because libarchive writes into the fixed buffer
  // and does not grow it.
  std::vector<char> buffer(8u << 20);
  size_t used = 0;
  if (archive_write_open_memory(a, buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(a));
  for (const ArchiveEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.kind) {
      case ArchiveEntry::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.bytes.size()));
        break;
      case ArchiveEntry::Kind::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case ArchiveEntry::Kind::Link:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.bytes.c_str());
        break;
      case ArchiveEntry::Kind::HardLink:
        // A hard link is written as a regular file entry that names its target and carries no
        // data, which is why only Kind::File writes bytes below.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.bytes.c_str());
        break;
    }
    archive_write_header(a, entry);
    if (e.kind == ArchiveEntry::Kind::File) archive_write_data(a, e.bytes.data(), e.bytes.size());
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and brings used up to date, so it must come before the
  // string is cut from the buffer.
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buffer.data(), used);
}

std::string MakePng(int width, int height, uint32_t rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // The shifts fix the byte order whatever the machine's endianness: 0x11223344 becomes 0x11,
    // 0x22, 0x33, 0x44.
    pixels[i] = static_cast<uint8_t>(rgba >> 24);
    pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels[i + 3] = static_cast<uint8_t>(rgba);
  }
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call encodes into a string
  // of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(image.message);
  out.resize(size);
  return out;
}

}  // namespace plat::testing
