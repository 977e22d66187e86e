#pragma once
// Clips and controllers of the lobby screen's bonus buttons.
#include <string_view>

namespace plat {
struct Registries;
}

inline constexpr std::string_view kLobbyTimeBonusController = "LobbyTimeBonus";
inline constexpr std::string_view kLobbyWheelController = "LobbyWheelBonus";

void RegisterLobbyScreen(plat::Registries& registries);
