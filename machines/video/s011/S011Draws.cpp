/*
 * Draws the results of base and free spins and works out their pay, without touching the
 * presentation. A base spin reads its window from strips the caller has already shuffled and tests
 * for the trigger before any line pay. A free spin works over the window the previous spin left in
 * the record, which is the only place the sticky wilds are kept, so a series must pass the same
 * record and placed count throughout.
 */
#include "S011Draws.h"

namespace s011 {

video::DrawSettings Draw() {
  // The first entry is reel 1. The scatter reels 1, 3 and 5 are the ones Strips() marks too.
  return {.scatterReels = {true, false, true, false, true},
          .wildReels = {false, true, true, true, true},
          .etcSymbols = {8, 9}};
}

video::StripSettings Strips() { return {.skipReels = {true, false, true, false, true}}; }

std::array<int, 12> WildSums() {
  std::array<int, 12> sums{};
  int sum = 0;
  // The sums run 400, 830, 1030 and so on up to 1095, so 8905 of the 10000 draws add no wild.
  for (size_t k = 0; k < kWildWeights.size(); ++k) sums[k] = sum += kWildWeights[k];
  return sums;
}

int WildCount(int v) {
  static const std::array<int, 12> sums = WildSums();
  for (size_t k = 0; k < sums.size(); ++k)
    if (sums[k] > v) return static_cast<int>(k) + 1;
  return 0;
}

void PlaceWilds(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window, int count,
                int& placed, std::vector<int>& newWilds) {
  const int rows = window.rows();
  const int reels = window.cols();
  for (int n = 0; n < count && placed < kWildCap; ++n) {
    // Looks for a free cell first, since the redraw loop below would never end on reels full of
    // wilds.
    bool free = false;
    for (int reel = 1; reel < reels && !free; ++reel)
      for (int row = 0; row < rows && !free; ++row) free = window(row, reel) != settings.wild;
    if (!free) return;
    int row = 0;
    int reel = 1;
    do {
      row = random.RangeInt(0, rows);
      reel = random.RangeInt(1, reels);
    } while (window(row, reel) == settings.wild);
    window(row, reel) = settings.wild;
    ++placed;
    // With 3 rows, row 2 of reel index 1 is cell 2 + 3 x 1 = 5.
    newWilds.push_back(row + rows * reel);
  }
}

void BaseSpin(plat::RandomSource& random, const video::DrawSettings& settings,
              const video::StripSettings& stripSettings, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin) {
  if (spin.window.rows() != settings.rows || spin.window.cols() != settings.reels)
    spin.window = IntGrid(settings.rows, settings.reels);
  video::DrawStripWindow(random, stripSettings, strips, spin.window);
  spin.newWilds.clear();
  spin.divided = 0;
  reelSetInfo.winLineList.clear();
  spin.freeGamesWon = video::WinsFreeGames(settings, spin.window, reelSetInfo);
  // A triggering spin pays no lines: divided stays 0, and so does the win.
  if (!spin.freeGamesWon) spin.divided = video::LineDividend(settings, spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

void FreeSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, int& placed,
              ReelSetInfo& reelSetInfo, video::SpinRecord& spin) {
  if (spin.window.rows() != settings.rows || spin.window.cols() != settings.reels)
    spin.window = IntGrid(settings.rows, settings.reels);
  spin.newWilds.clear();
  // Wilds go down before the redraw, which then passes over them along with the older ones.
  PlaceWilds(random, settings, spin.window, WildCount(random.RangeInt(0, kWildDraw)), placed, spin.newWilds);
  for (int reel = 0; reel < settings.reels; ++reel)
    for (int row = 0; row < settings.rows; ++row)
      if (spin.window(row, reel) != settings.wild) spin.window(row, reel) = random.RangeInt(0, settings.normalCount);
  spin.freeGamesWon = false;
  reelSetInfo.winLineList.clear();
  spin.divided = video::LineDividend(settings, spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

}  // namespace s011
