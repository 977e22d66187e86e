#pragma once
// Entry points of the application core for the program.
#include <string>

namespace plat {
struct Registries;
}

// Registers the core's scene "Boot", which holds the managers the core starts with.
void RegisterCore(plat::Registries& registries);

// Creates the managers as root objects of the scene being built (or the active scene), one object
// each, in start-up order: application, tracking, sound, data, social, adverts. Inside a scene builder they wake
// when the build ends.
void CreateCoreManagers();

// One line on the player from the data manager's record: chips, level and experience.
std::string DescribePlayer();
