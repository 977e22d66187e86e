#pragma once
// Registers the GUI's content: the overlay clips and templates and the scene "Lobby_tidecrown".
#include <string_view>

namespace plat {
struct Registries;
}

inline constexpr std::string_view kLobbyScene = "Lobby_tidecrown";

void RegisterGui(plat::Registries& registries);
