#pragma once
// Registers the whole game (templates, scenes, clips, sprites) into the engine's registries.
#include <span>
#include <string>
#include <string_view>

#include "plat/template.h"

void RegisterGame(plat::Registries& registries);

// Name of the scene the game starts in, or empty when none is registered.
std::string FirstScene(const plat::SceneRegistry& scenes);

// A machine as its folder declares it (machines/<family>/sNNN/machine.cmake).
struct DeclaredMachine {
  int number = -1;
  std::string_view name;    // "S021"
  std::string_view family;  // its family's folder under machines/
  void (*registerIn)(plat::Registries&) = nullptr;
};
// Every declared machine, in the order RegisterGame registers them: each after the machines it
// builds on, then by number. The list is written by CMake from the declarations.
std::span<const DeclaredMachine> DeclaredMachines();
