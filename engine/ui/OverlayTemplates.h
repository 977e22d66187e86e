#pragma once
// The templates of the win overlays, the banner and the level-up overlay (paths in
// core/gui/OverlayPaths.h).
#include "core/gui/OverlayPaths.h"

namespace plat {
struct Registries;
}

namespace gui {
void RegisterOverlayTemplates(plat::Registries& registries);
}  // namespace gui
