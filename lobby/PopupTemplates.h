#pragma once
// The lobby side's popup templates ("Prefab/<name>", opened by name through the GUI manager),
// their clips and controllers, and the leave-machine confirmation that screens place.
#include <string_view>

namespace plat {
struct Registries;
}

// The leave-machine confirmation: a machine template nests it (hidden) and shows it by
// activating it.
inline constexpr std::string_view kReturnLobbyTemplate = "Prefab/ui/ReturnLobby";

void RegisterLobbyPopups(plat::Registries& registries);
