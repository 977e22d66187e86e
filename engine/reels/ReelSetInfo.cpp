/*
 * Derives the scroll bounds between which a reel's cells wrap from the start position and symbol
 * size.
 */
#include "engine/reels/ReelSetInfo.h"

void ReelSetInfo::Init(int row, int col, plat::Vec3 startPosition, plat::Vec2 symbolSize, plat::Vec2 spacing) {
  (void)row;
  (void)spacing;
  arrSpecialSymbol.assign(col > 0 ? static_cast<size_t>(col) : 0, false);
  SpecialSymbolCount = 0;
  BeginPos = startPosition.y;
  // With a start of 200 and a height of 100 the bounds are 200 and -300, one symbol below slot 0
  // at -200.
  EndPos = -startPosition.y - symbolSize.y;
  WinLineCount = 0;
}

void ReelSetInfo::SetPosition(int row, plat::Vec3 startPosition, plat::Vec2 symbolSize, plat::Vec2 spacing,
                              ReelDirection direction) {
  (void)row;
  (void)spacing;
  switch (direction) {
    case ReelDirection::Vertical:
      BeginPos = startPosition.y;
      EndPos = -startPosition.y - symbolSize.y;
      break;
    case ReelDirection::Horizontal:
      BeginPos = startPosition.x;
      EndPos = symbolSize.x - startPosition.x;
      break;
  }
}
