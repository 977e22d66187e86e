/*
 * Expands a run-length strip table into a grid, checks it, and shuffles and draws reel windows
 * from it. The loader hands its text to the reader, whose checks the shuffle and the draw then
 * rely on. Strips are indexed [reel, position] but a window [row, reel]. The text form stores a
 * strip grid and restores it into one the caller has already sized.
 */
#include "VideoStrips.h"

#include <algorithm>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "engine/reels/RunStrips.h"
#include "plat/resources.h"

namespace video {
namespace {

// A skip reel needs a usable cell other than the skip symbol, or a draw there could never end.
bool SkipReelDrawable(std::string_view resource, int reel, const StripSettings& settings, const IntGrid& strips,
                      std::string& fault) {
  // The skip list may be shorter than the reel count; a reel past its end counts as an ordinary
  // one.
  const bool skipReel =
      reel < static_cast<int>(settings.skipReels.size()) && settings.skipReels[static_cast<size_t>(reel)];
  if (!skipReel) return true;
  for (int p = 0; p < settings.Usable(reel); ++p)
    if (strips(reel, p) != settings.skipSymbol) return true;
  fault = fmt::format(
      "{} reel {}: \"SI\" holds only symbol {} in the strip's first {} cells, so a window could "
      "never be drawn",
      resource, reel + 1, settings.skipSymbol, settings.Usable(reel));
  return false;
}

}  // namespace

std::optional<IntGrid> ReadRunStrips(std::string_view text, std::string_view resource, int reels,
                                     const StripSettings& settings, const std::vector<int>& symbols,
                                     std::string& fault) {
  fault.clear();
  // This check comes first because SkipReelDrawable indexes cells up to the usable length, which
  // must not pass the strip's end.
  for (int r = 0; r < reels; ++r) {
    if (settings.Usable(r) < 1 || settings.Usable(r) > settings.length) {
      fault = fmt::format("{} reel {}: the usable length {} is outside 1 .. {}", resource, r + 1, settings.Usable(r),
                          settings.length);
      return std::nullopt;
    }
  }
  std::optional<IntGrid> strips = run_strips::Read(text, resource, reels, settings.length, symbols, fault);
  if (!strips) return std::nullopt;
  for (int r = 0; r < reels; ++r)
    if (!SkipReelDrawable(resource, r, settings, *strips, fault)) return std::nullopt;
  return strips;
}

std::optional<IntGrid> LoadRunStrips(const std::string& resource, int reels, const StripSettings& settings,
                                     const std::vector<int>& symbols, std::string& fault) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    fault = fmt::format("{}: the strip table is missing", resource);
    return std::nullopt;
  }
  return ReadRunStrips(asset->text, resource, reels, settings, symbols, fault);
}

void ShuffleStrips(plat::RandomSource& random, const StripSettings& settings, IntGrid& strips) {
  for (int r = 0; r < strips.rows(); ++r) {
    const int usable = std::min(settings.Usable(r), strips.cols());
    // Swaps stay inside the usable cells, so each reel keeps its symbols there and the skip-reel
    // check made on reading still holds. The span needs a reel's cells to be adjacent in memory.
    if (usable > 0) plat::SwapEachWithDrawn(random, std::span<int>(&strips(r, 0), static_cast<size_t>(usable)));
  }
}

void DrawStripWindow(plat::RandomSource& random, const StripSettings& settings, const IntGrid& strips,
                     IntGrid& window) {
  const int rows = window.rows();
  for (int r = 0; r < strips.rows() && r < window.cols(); ++r) {
    const int usable = std::min(settings.Usable(r), strips.cols());
    const bool skipReel = r < static_cast<int>(settings.skipReels.size()) && settings.skipReels[static_cast<size_t>(r)];
    // One start position places the whole reel: with 5 usable cells and a start of 4, three rows
    // read cells 4, 0 and 1.
    int p = random.RangeInt(0, usable);
    bool holds = false;
    for (int row = 0; row < rows; ++row) {
      int s = strips(r, p);
      p = (p + 1) % usable;
      // The reader refused a skip reel without another symbol, so this ends.
      while (skipReel && holds && s == settings.skipSymbol) {
        s = strips(r, p);
        p = (p + 1) % usable;
      }
      // With 21 as the skip symbol, cells 21, 21, 5, 3 fill three rows of a skip reel as 21, 5, 3.
      if (s == settings.skipSymbol) holds = true;
      window(row, r) = s;
    }
  }
}

namespace {
// A symbol without a code becomes '?', which StripSymbol rejects, so such a strip can be written
// but not read back.
char StripCode(int symbol) {
  if (symbol >= 0 && symbol <= 9) return static_cast<char>('0' + symbol);
  return symbol == 20 ? 'W' : symbol == 21 ? 'F' : symbol == 22 ? 'B' : '?';
}
int StripSymbol(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return c == 'W' ? 20 : c == 'F' ? 21 : c == 'B' ? 22 : -1;
}
}  // namespace

std::string StripsText(const IntGrid& strips) {
  std::string text;
  text.reserve(static_cast<size_t>(strips.rows() * strips.cols()));
  for (int r = 0; r < strips.rows(); ++r)
    for (int p = 0; p < strips.cols(); ++p) text.push_back(StripCode(strips(r, p)));
  return text;
}

bool ReadStripsText(std::string_view text, IntGrid& strips) {
  // The caller's grid supplies the expected shape: 5 reels of 1000 cells need 5000 characters.
  if (text.size() != static_cast<size_t>(strips.rows() * strips.cols())) return false;
  IntGrid read(strips.rows(), strips.cols());
  size_t k = 0;
  for (int r = 0; r < read.rows(); ++r)
    for (int p = 0; p < read.cols(); ++p) {
      const int s = StripSymbol(text[k++]);
      if (s < 0) return false;
      read(r, p) = s;
    }
  strips = std::move(read);
  return true;
}

}  // namespace video
