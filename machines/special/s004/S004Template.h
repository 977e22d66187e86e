#pragma once
// The templates of machine 004 ("Prefab/004" with its reel and symbol templates) and its clips.
// The layout's values are the row below, not literals in the builder.
#include "SpecialTemplate.h"

// Four reels of the family's three rows.
using RowOutcomeLayout = special::ReelBlock;

inline const RowOutcomeLayout kS004Layout{
    .reelCols = 4,
    .stripLength = 7,  // the reels' shortest filler strip
    .cell = {190, 160},
    .spacing = {18, 0},
    .reelsAt = {-230, 70, 0},
};
// Entries of the live pay table: up to six symbols of reels 0 and 1, "any of 7, 8, 9" and 0.
constexpr int kS004PanelEntries = 8;
constexpr int kS004MultiDisplays = 6;
