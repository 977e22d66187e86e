#pragma once
// The maths entry of machine 004: the response's draw and the bonus games it starts, without a
// scene. The lines played travel in the spin journal, so that an interrupted spin is replayed on
// the lines it was played on.
#include "S004Draw.h"

namespace s004 {
// The pay rows the entry read at `prepare`.
const PayInfos& LoadedPays();
}  // namespace s004

void RegisterS004Maths();
