#pragma once
// The templates of machine 005 ("Prefab/005" with its reel and symbol templates) and its clips. The
// layout's values are the row below, not literals in the builder.
#include "SpecialTemplate.h"

// Three reels of the family's three rows, at the family's speeds (less than a cell a frame at full
// speed, so a stop press lands on the cell it aims at), and the cabinet's pages.
struct MedalLayout : special::ReelBlock {
  // Where the three pages show the cabinet: the screen's centre in the cabinet's coordinates.
  float topPageY = 1265;
  float playPageY = -100;
  float trayPageY = -1000;
};

inline const MedalLayout kS005Layout{{
    .reelCols = 3,
    .stripLength = 21,
    .cell = {200, 160},
    .spacing = {24, 10},
    .bounce = 16,
    .spinDuration = 0,
    .reelsAt = {0, 20, 0},
}};
