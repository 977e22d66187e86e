#pragma once
// Registers the whole game (templates, scenes, clips, sprites) into the engine's registries.
#include "plat/template.h"

void RegisterGame(plat::Registries& registries);

// Name of the scene the game starts in, or empty when none is registered.
std::string FirstScene(const plat::SceneRegistry& scenes);
