#include "S004.h"

#include "S004Maths.h"

void RegisterS004(plat::Registries& /*registries*/) { RegisterS004Maths(); }
