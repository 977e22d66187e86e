#pragma once
// Machine 004: four reels, three rows and one to three straight lines. The click draws each played
// row's outcome (S004Draw.h) and the reels land on it; a bonus gives ten multiplied games
// (S004Game.h); while the reels stop, a live pay table shows the pays still reachable
// (S004LivePayTable.h). For now the machine registers its maths entry only.
#include "plat/template.h"

void RegisterS004(plat::Registries& registries);
