#pragma once
// The table-player card and the player badge with placeholder art: the card's clips and animator
// controller "UISocialUserInfo", the templates "Prefab/UISocialUserInfo" and "Prefab/UIUserInfo",
// and four placeholder pictures under "social_face/" for the simulated players.
#include <string_view>

namespace plat {
struct Registries;
}

inline constexpr std::string_view kTablePlayerCardTemplate = "Prefab/UISocialUserInfo";
inline constexpr std::string_view kUserInfoBadgeTemplate = "Prefab/UIUserInfo";
inline constexpr std::string_view kTablePlayerController = "UISocialUserInfo";
inline constexpr std::string_view kTablePlayerFaces = "social_face/";

void RegisterTablePlayers(plat::Registries& registries);
