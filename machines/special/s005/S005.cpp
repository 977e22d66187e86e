#include "S005.h"

#include "S005Maths.h"
#include "plat/template.h"

void RegisterS005(plat::Registries& /*registries*/) { RegisterS005Maths(); }
