#include "SpecialTemplate.h"

namespace special {

std::string MachinePath(int number) { return fmt::format("Prefab/{:03}", number); }
std::string ReelPath(int number) { return fmt::format("Prefab/{:03}_Reel", number); }
std::string SymbolPath(int number) { return fmt::format("Prefab/{:03}_Symbol", number); }

void ApplyReelBlock(ReelMachine& reels, const ReelBlock& row) {
  reels.reelRows = row.reelRows;
  reels.reelCols = row.reelCols;
  reels.symbolSize = row.cell;
  reels.spacing = row.spacing;
  reels.reelStripsLength = row.stripLength;
  reels.spinUp = row.spinUp;
  reels.bounce = row.bounce;
  reels.maxSpeed = row.maxSpeed;
  reels.minSpeed = row.minSpeed;
  reels.speed = row.speed;
  reels.spinDuration = row.spinDuration;
  reels.stopDuration = row.stopDuration;
}

}  // namespace special
