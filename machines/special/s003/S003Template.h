#pragma once
// The templates of machine 003 ("Prefab/003" with its reel and card templates), its clips and its
// maths entry. The layout's values are the row below, not literals in the builder.
#include "SpecialTemplate.h"

namespace plat {
struct Registries;
}

// The family's five reels of three rows, on taller cards.
using PokerLayout = special::ReelBlock;

inline const PokerLayout kS003Layout{
    .stripLength = 25,  // 25 to 54: the fifth reel still finds five cards the others left it
    .cell = {150, 210},
    .spacing = {14, 8},
    .reelsAt = {-40, 30, 0},
};

// Registers "Prefab/003", its reel and card templates, the clips and the maths entry.
void RegisterS003(plat::Registries& registries);
// The maths entry alone (RegisterS003 calls it).
void RegisterS003Maths();
