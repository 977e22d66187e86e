#pragma once
// Template paths of the overlays the GUI manager shows; the engine registers the templates.
#include <string_view>

namespace gui {
// Templates of the win overlays, by tier, and of the banner and the level-up overlay.
inline constexpr std::string_view kBigWinTemplates[4] = {"Prefab/ui/BigWin", "Prefab/ui/MegaBigWin",
                                                         "Prefab/ui/SuperBigWin", "Prefab/ui/Jackpot"};
inline constexpr std::string_view kNormalWinTemplate = "Prefab/ui/NormalWin";
inline constexpr std::string_view kLevelUpTemplate = "Prefab/ui/LevelUp";
// The card double-up game's panel, mounted on the double-up layer when it is first shown.
inline constexpr std::string_view kDoubleUpTemplate = "Prefab/ui/DoubleUp";
}  // namespace gui
