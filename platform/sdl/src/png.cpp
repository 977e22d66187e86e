/*
 * Writes and reads RGBA images as PNG through libpng, and finds the most common colour in one.
 * Pixels take four bytes with rows packed without gaps, and both directions give libpng a table of
 * row pointers into that buffer. Failures return false with the reason in error; libpng signals
 * its own by jumping back to the setjmp point, so that is set before the reading or writing
 * starts.
 */
#include "plat_sdl/png.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <png.h>

namespace plat::sdl {

namespace {

struct File {
  std::FILE* f = nullptr;
  // Closes the file on each return path, but drops fclose's result, so WritePng checks for write
  // errors beforehand.
  ~File() {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  // The row pointers below rely on this exact size: a 2x3 image must hold 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "the image has no pixels or the wrong number of them";
    return false;
  }
  // Written under a temporary name and renamed once complete, so a failed write leaves an existing
  // picture at the target as it was.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    File out;
    out.f = std::fopen(tmp.c_str(), "wb");
    if (!out.f) {
      error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
      return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
      png_destroy_write_struct(&png, &info);
      error = "libpng could not start";
      return false;
    }
    // Filled before setjmp and unchanged after it, so a jump back finds the vector intact.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
      rows[static_cast<size_t>(y)] =
          const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      error = "libpng failed while writing " + tmp.string();
      return false;
    }
    png_init_io(png, out.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at this flush, so a full disk can first show here.
    // The block then closes the file before the rename.
    if (std::fflush(out.f) != 0 || std::ferror(out.f)) {
      error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot move the picture to " + file.string();
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
  File in;
  in.f = std::fopen(file.c_str(), "rb");
  if (!in.f) {
    error = "cannot open " + file.string();
    return false;
  }
  unsigned char sig[8] = {};
  if (std::fread(sig, 1, 8, in.f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    error = file.string() + " is not a PNG";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "libpng could not start";
    return false;
  }
  std::vector<png_bytep> rows;
  // A jump may come after image was resized or partly filled, so its contents count only when true
  // is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = file.string() + " is damaged";
    return false;
  }
  png_init_io(png, in.f);
  // The signature check has already consumed these 8 bytes, so libpng must not look for them
  // again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // These conversions bring the PNG's layout to the 4 bytes a pixel the buffer is sized for:
  // palettes and low-bit grey expand, 16-bit channels drop to 8, grey becomes RGB, and alpha 0xFF
  // is added where there is none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
  rows.resize(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace plat::sdl

namespace plat::sdl {

// Packs pixels as 0xRRGGBB without alpha and sorts them, so equal colours form runs and the
// longest wins. Three red pixels and one blue give 0xFF0000 with share 0.75.
DominantColour MostCommonColour(const RgbaImage& image) {
  const size_t n = image.pixels.size() / 4;
  if (n == 0) return {};
  std::vector<std::uint32_t> colours(n);
  for (size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = &image.pixels[i * 4];
    colours[i] = (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
  }
  std::sort(colours.begin(), colours.end());
  DominantColour best;
  size_t bestRun = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && colours[j] == colours[i]) ++j;
    // Strictly greater, so a tie keeps the smaller packed value.
    if (j - i > bestRun) {
      bestRun = j - i;
      best.rgb = colours[i];
    }
    i = j;
  }
  best.share = static_cast<double>(bestRun) / static_cast<double>(n);
  return best;
}

}  // namespace plat::sdl
