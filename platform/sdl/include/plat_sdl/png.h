#pragma once
// PNG files of RGBA8 pixels (rows from the top), through libpng.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat::sdl {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// Writes through a temporary file renamed into place, so a failed write leaves no half file.
// False (with why) on failure.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// False (with why) when the file is missing or not a PNG.
bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error);

// The picture's most common colour (alpha ignored) and the share of the pixels that have it.
struct DominantColour {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  double share = 0;       // 0 to 1; 0 for an empty picture
};
DominantColour MostCommonColour(const RgbaImage& image);

}  // namespace plat::sdl
