#pragma once
// The templates of machine 005 ("Prefab/005" with its reel and symbol templates) and its clips. The
// layout's values are the row below, not literals in the builder.
#include "SpecialTemplate.h"

struct MedalLayout : special::ReelBlock {
  MedalLayout() {
    reelRows = 3;
    reelCols = 3;
    stripLength = 21;
    cell = {200, 160};
    spacing = {24, 10};
    spinUp = 20;
    bounce = 16;
    // Less than a cell a frame at full speed, so a stop press lands on the cell it aims at.
    maxSpeed = 50;
    speed = 5;
    spinDuration = 0;
    reelsAt = {0, 20, 0};
  }
  // Where the three pages show the cabinet: the screen's centre in the cabinet's coordinates.
  float topPageY = 1265;
  float playPageY = -100;
  float trayPageY = -1000;
};

inline const MedalLayout kS005Layout{};
