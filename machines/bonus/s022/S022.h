#pragma once
// Machine S022: 243 ways on reshuffled strips, and the hold-and-respin game.
#include "S022Draws.h"
namespace plat {
struct Registries;
}  // namespace plat

namespace s022 {
// The maths entry for the return report.
void RegisterMaths();
}  // namespace s022

void RegisterS022(plat::Registries& registries);
