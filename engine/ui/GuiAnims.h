#pragma once
namespace plat {
class AnimLibrary;
}
namespace gui {
// The overlays' clips and the big-win overlay's controller "UIWin".
void RegisterOverlayAnims(plat::AnimLibrary& lib);
}  // namespace gui
