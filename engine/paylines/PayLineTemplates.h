#pragma once
// The pay-line pool template "Prefab/PayLinesPool" and its three line templates, with placeholder
// art: a colour per line for up to kPayLineColours lines and a small round dot sprite.
#include <string_view>

namespace plat {
struct Registries;
}

namespace paylines {
inline constexpr std::string_view kPoolPath = "Prefab/PayLinesPool";
inline constexpr std::string_view kRibbonPath = "Prefab/PayLines/RibbonLine";
inline constexpr std::string_view kRendererPath = "Prefab/PayLines/RendererLine";
inline constexpr std::string_view kDotPath = "Prefab/PayLines/DotLine";
inline constexpr std::string_view kDotSprite = "PayLines/dot";
// As many as the largest built-in line table.
inline constexpr int kPayLineColours = 50;
}  // namespace paylines

void RegisterPayLinesPool(plat::Registries& registries);
