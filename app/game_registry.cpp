#include "game_registry.h"

#include "core/CoreBoot.h"
#include "plat/scene.h"

void RegisterGame(plat::Registries& registries) {
  // Each module registers its own content here, in dependency order.
  RegisterCore(registries);
}

std::string FirstScene(const plat::SceneRegistry& scenes) {
  // The intro scene starts the game; before it exists, the first registered scene does.
  if (scenes.contains("Intro")) return "Intro";
  auto names = scenes.names();
  return names.empty() ? std::string() : names.front();
}
