#pragma once
// Reel strips of the video machines that stop on strips rather than drawing cell by cell: the
// run-length table reader, the in-place shuffle and the window draw, as plain functions like the
// draws beside them. Shuffle and draw decide outcomes, so they take the result stream (or a maths
// block's own source).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "plat/random.h"

namespace video {

struct StripSettings {
  int length = 1000;  // cells of each reel's strip
  int usable = 1000;  // the cells the shuffle and the draw use, from position 0 (at most length)
  // A usable length per reel, where the reels differ; empty: `usable` on every reel.
  std::vector<int> reelUsable{};
  int Usable(int reel) const {
    return reel < static_cast<int>(reelUsable.size()) ? reelUsable[static_cast<size_t>(reel)] : usable;
  }
  // On the skip reels a window that already holds the skip symbol passes any further one over:
  // that row reads the next strip cell instead.
  int skipSymbol = 21;
  std::vector<bool> skipReels{};
};

// Reads a strip table of runs with the engine's reader (run_strips::Read: every reel's "SI" and
// "COUNT" checked, `symbols` the machine's set, `settings.length` cells a reel), refused besides
// (nullopt, and `fault` says why, naming the resource, the reel and the field) when a reel's usable
// length lies outside 1 .. length or a skip reel has no usable cell other than the skip symbol (a
// draw there could never end).
std::optional<IntGrid> ReadRunStrips(std::string_view text, std::string_view resource, int reels,
                                     const StripSettings& settings, const std::vector<int>& symbols,
                                     std::string& fault);

// The same from the resource of that name; a missing resource is refused too.
std::optional<IntGrid> LoadRunStrips(const std::string& resource, int reels, const StripSettings& settings,
                                     const std::vector<int>& symbols, std::string& fault);

// Shuffles every reel's usable cells in place: for each reel and each position j in order, j
// swaps with R(0, usable).
void ShuffleStrips(plat::RandomSource& random, const StripSettings& settings, IntGrid& strips);

// The window drawn from the strips ([reel, position]): for each reel, from R(0, usable), the rows
// read top down from consecutive cells (wrapping at `usable`), passing over a second skip symbol
// on the skip reels.
void DrawStripWindow(plat::RandomSource& random, const StripSettings& settings, const IntGrid& strips, IntGrid& window);

// The strips as text and back, for the spin journal: one character a cell, reel by reel (symbols
// 0 to 9 as their digit, the wild 20, free symbol 21 and bonus symbol 22 as W, F and B). Reading
// refuses text of another size or with another character, leaving `strips` as it was.
std::string StripsText(const IntGrid& strips);
bool ReadStripsText(std::string_view text, IntGrid& strips);

}  // namespace video
