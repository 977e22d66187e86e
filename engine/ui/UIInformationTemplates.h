#pragma once
// Templates of the slot screen's information panels (placeholder art), and the clips of the
// reel-frame lights.
#include <string>
#include <string_view>

#include "plat/template.h"

inline constexpr std::string_view kInformationBarTemplate = "Prefab/InformationBar";
inline constexpr std::string_view kSingleJackpotTemplate = "Prefab/SingleJackpot";
inline constexpr std::string_view kClassicLightTemplate = "Prefab/ClassicLight";
inline constexpr std::string_view kPayTableTemplate = "Prefab/PayTableWindow";
inline constexpr int kPayTableTemplatePages = 3;
inline constexpr float kPayTableWidth = 1200;
// A figure in the display face (font size 48 and up) has its digits above the middle of its line:
// set this far below the middle of the plate it stands on, its digits sit in the middle.
inline constexpr float DisplayFigureDrop(int fontSize) { return 0.18f * static_cast<float>(fontSize); }

class UIPayTable;
namespace plat {
class Builder;
class GameObject;
}  // namespace plat

// Lays out the pages, titles, dots, arrows and close button of a pay table under `root` and wires
// them into `table` (any UIPayTable); the page art is "<art>_<page>".
void BuildPayTablePages(plat::Builder& b, plat::GameObject* root, UIPayTable* table, const std::string& art);

void RegisterInformationPanels(plat::Registries& registries);
