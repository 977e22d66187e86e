#pragma once
// The start screens' content: the clips and controllers of the intro, logo and title screens,
// and the scene "Intro".
#include <string_view>

namespace plat {
class GameObject;
struct Registries;
}  // namespace plat

inline constexpr std::string_view kIntroScene = "Intro";
// The title's decorative reel machine, nested into the title screen when registered.
inline constexpr std::string_view kTitleSlotTemplate = "Prefab/Title_Slot";

void RegisterStartScreens(plat::Registries& registries);

// Clears the picture of every image (or, on an object without one, of every sprite renderer) in
// the tree under `root`, breadth first from `root` itself. The start screens run it when they are
// destroyed, so their large pictures are not held after the screens are gone.
void ReleasePictures(plat::GameObject& root);
