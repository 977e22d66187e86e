#pragma once
// Builders of the lobby scene's screens. Each adds its screen as a full-screen layer under the
// scene's canvas and returns its component; the lobby scene wires them into the GUI manager.
namespace plat {
class Builder;
class GameObject;
struct Registries;
}  // namespace plat

class UILobby;
class UILoading;
class UITitle;

inline constexpr float kScreenWidth = 1920;
inline constexpr float kScreenHeight = 1080;

UILobby* BuildLobbyScreen(plat::Builder& b, plat::GameObject* canvas);
UITitle* BuildTitleScreen(plat::Builder& b, plat::GameObject* canvas);
UILoading* BuildLoadingScreen(plat::Builder& b, plat::GameObject* canvas);
