#pragma once
// Registers the GUI's content: the overlay clips and templates, the scene "Lobby_tidecrown" and what
// the scene is built from (the start screens and the intro scene, the lobby's clips, the coin
// fountain). The title's decorative machine is registered with the game's machines.
#include <string_view>

namespace plat {
struct Registries;
}

inline constexpr std::string_view kLobbyScene = "Lobby_tidecrown";

void RegisterGui(plat::Registries& registries);
