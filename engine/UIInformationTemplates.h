#pragma once
// Templates of the slot screen's information panels (placeholder art), and the clips of the
// reel-frame lights.
#include <string_view>

#include "plat/template.h"

inline constexpr std::string_view kInformationBarTemplate = "Prefab/InformationBar";
inline constexpr std::string_view kSingleJackpotTemplate = "Prefab/SingleJackpot";
inline constexpr std::string_view kClassicLightTemplate = "Prefab/ClassicLight";
inline constexpr std::string_view kPayTableTemplate = "Prefab/PayTableWindow";
inline constexpr int kPayTableTemplatePages = 3;

void RegisterInformationPanels(plat::Registries& registries);
