#pragma once
// Machine 005, the medal pachislot: medals bought with chips fill the tray, a game bets 1 to 3
// medals on 1, 3 or 5 lines and each reel stops on its own button. What the window shows is
// decided where the reels stop, steered while the GOGO lamp is lit and in bonus games
// (S005Rules.h); the maths entry plays a model player through the same rules (S005Maths.h).
#include "plat/template.h"

void RegisterS005(plat::Registries& registries);
