#pragma once
// Machine S016: five reels of three rows behind doors, stopping on a base and a free strip table;
// three free-game symbols give ten free games in which reels 2 to 4 may turn wholly wild, three
// bonus symbols on reels 1, 3 and 5 the box bonus. So far its maths entry; the presented machine
// comes with its template.
#include <string_view>

#include "S016Draws.h"

namespace plat {
struct Registries;
}

namespace s016 {
inline constexpr std::string_view kPath = "Prefab/016";
// Registers the maths entry (the same draws the reel machine calls).
void RegisterMaths();
}  // namespace s016

// Registers what S016 has: its maths entry.
void RegisterS016(plat::Registries& registries);
