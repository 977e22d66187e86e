#pragma once
// A small screen for the front end's tests: images, texts, a masked 5x4 reel strip, a spin
// button that counts, radial and horizontal fills, a popup opened by INFO and closed by the back
// key, a video panel, and world objects through the camera (a coin sprite, a pay line, a mesh).
//
//   Canvas/Background, Canvas/Title, Canvas/Reels (masked; Canvas/Reels/sym_C_R), Canvas/btn_spin
//   (on top of the reels' corner), Canvas/Spins ("Spins: N"), Canvas/Gauge (radial 1/4),
//   Canvas/Bar (horizontal 1/2), Canvas/btn_info, Canvas/Video, Canvas/Popup (inactive, its own
//   canvas sorting above everything) with Canvas/Popup/Panel/btn_close; Coin, Payline, Triangle, Main Camera.
#include "plat/template.h"

namespace plat::sdltest {

inline constexpr const char* kTestScene = "TestScreen";

// Registers the scene kTestScene.
void RegisterTestScreen(Registries& registries);

}  // namespace plat::sdltest
