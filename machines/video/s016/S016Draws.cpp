/*
 * Draws base and free spins into a window and works out what they pay. BaseSpin and FreeSpin fill
 * spin.window from their own strip table, then hand it to the family's shared pay code; the win is
 * the bet per line times the dividend found. Strips are indexed [reel, position], windows [row,
 * reel]. Nothing is kept between calls, so the order of draws on the random source decides the
 * result.
 */
#include "S016Draws.h"

#include <fmt/format.h>

namespace s016 {

video::DrawSettings Draw() { return {.etcSymbols = {7, 8, 9}}; }

// No skip reels: the base read has its own rule (DrawBaseWindow).
video::StripSettings Strips() { return {.length = kStripLength, .usable = kStripLength}; }

std::vector<int> StripSymbols() {
  std::vector<int> symbols;
  for (int s = 0; s < Draw().normalCount; ++s) symbols.push_back(s);
  for (int s : {Draw().wild, kFreeSymbol, kBonusSymbol}) symbols.push_back(s);
  return symbols;
}

std::string BaseStripResource() { return fmt::format("Json/Slot_Reel_Stript_Info/ReelStript_Info_{}", kSlotIndex); }
std::string FreeStripResource() { return fmt::format("Json/Slot_Reel_Stript_Info/FreeReelStript_Info_{}", kSlotIndex); }

namespace {

// Reallocates only when the shape differs, so a reused window keeps its old cells and both draws
// have to write each one.
void Size(IntGrid& window) {
  const video::DrawSettings d = Draw();
  if (window.rows() != d.rows || window.cols() != d.reels) window = IntGrid(d.rows, d.reels);
}

// Whether reel `reel` passes a second bonus symbol over.
bool BonusReel(int reel) { return reel % 2 == 0; }

}  // namespace

void DrawBaseWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window) {
  Size(window);
  for (int r = 0; r < window.cols(); ++r) {
    int p = random.RangeInt(0, kStripLength);
    bool hasFree = false;
    bool hasBonus = false;
    for (int row = 0; row < window.rows(); ++row) {
      for (;;) {
        const int c = strips(r, p);
        // Stepping before the tests uses up a passed-over cell; otherwise `continue` would read
        // the same cell for ever. Cells 21, 21, 5, 7 on reel 1 give the rows 21, 5, 7.
        p = (p + 1) % kStripLength;
        if (c == kFreeSymbol && hasFree) continue;
        if (c == kBonusSymbol && hasBonus && BonusReel(r)) continue;
        hasFree = hasFree || c == kFreeSymbol;
        hasBonus = hasBonus || c == kBonusSymbol;
        window(row, r) = c;
        break;
      }
    }
  }
}

void DrawFreeWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window, std::vector<int>& wildReels) {
  Size(window);
  wildReels.clear();
  const int wild = Draw().wild;
  for (int r = 0; r < window.cols(); ++r) {
    // Drawn even for a reel that then turns wild, so the sequence of draws does not depend on the
    // rolls. Scripted draws rely on start first, then roll.
    int p = random.RangeInt(0, kStripLength);
    // Rolls 0, 1 and 2 out of 0 to 9 turn the reel wild.
    if (r >= 1 && r <= 3 && random.RangeInt(0, 10) <= 2) {
      for (int row = 0; row < window.rows(); ++row) window(row, r) = wild;
      wildReels.push_back(r - 1);
      continue;
    }
    for (int row = 0; row < window.rows(); ++row) {
      window(row, r) = strips(r, p);
      p = (p + 1) % kStripLength;
    }
  }
}

std::string SkipRuleFault(const IntGrid& strips) {
  for (int r = 0; r < strips.rows(); ++r) {
    bool usable = false;
    for (int p = 0; p < strips.cols() && !usable; ++p) {
      const int c = strips(r, p);
      usable = c != kFreeSymbol && !(BonusReel(r) && c == kBonusSymbol);
    }
    if (!usable)
      return BonusReel(r) ? fmt::format("reel {} holds only free-game and bonus symbols", r + 1)
                          : fmt::format("reel {} holds only free-game symbols", r + 1);
  }
  return {};
}

void BaseSpin(plat::RandomSource& random, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin, bool& bonusWon) {
  const video::DrawSettings settings = Draw();
  DrawBaseWindow(random, strips, spin.window);
  spin.newWilds.clear();
  // Zeroed first because a trigger skips the line pay, and the win must then be 0.
  spin.divided = 0;
  reelSetInfo.winLineList.clear();
  video::SpecialTriggers(settings, kBonusSymbol, spin.window, reelSetInfo, spin.freeGamesWon, bonusWon);
  if (!spin.freeGamesWon && !bonusWon) spin.divided = video::LineDividend(settings, spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

void FreeSpin(plat::RandomSource& random, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin, std::vector<int>& wildReels) {
  DrawFreeWindow(random, strips, spin.window, wildReels);
  spin.newWilds.clear();
  // The record may still hold the base spin's trigger; free spins start no further free games.
  spin.freeGamesWon = false;
  reelSetInfo.winLineList.clear();
  spin.divided = video::LineDividend(Draw(), spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

std::vector<double> BoxPrizes(plat::RandomSource& random, uint64_t totalBet) {
  return video::BoxPrizes(random, kBoxPrizes, totalBet);
}

std::string StripsText(const IntGrid& base, const IntGrid& free) {
  return video::StripsText(base) + video::StripsText(free);
}

bool ReadStripsText(std::string_view text, IntGrid& base, IntGrid& free) {
  const size_t baseCells = static_cast<size_t>(base.rows() * base.cols());
  // substr throws when its start lies past the end, so shorter text is turned away first.
  if (text.size() < baseCells) return false;
  // Parsed into copies, which carry the expected shape, so a fault in the second half leaves both
  // tables untouched.
  IntGrid readBase = base;
  IntGrid readFree = free;
  if (!video::ReadStripsText(text.substr(0, baseCells), readBase) ||
      !video::ReadStripsText(text.substr(baseCells), readFree))
    return false;
  base = std::move(readBase);
  free = std::move(readFree);
  return true;
}

}  // namespace s016
