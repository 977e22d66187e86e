#pragma once
// Screenshots: NAME.png (the frame as drawn) and NAME.json (its draw list) in a folder.
#include <filesystem>
#include <string>

#include <SDL.h>

#include "plat/script.h"
#include "plat_sdl/draw_list.h"
#include "plat_sdl/letterbox.h"
#include "plat_sdl/renderer.h"

namespace plat::sdl {

// Reads what `renderer` holds now (call it after drawing, before presenting) and writes both
// files. The folder is made when missing. False (with why) on failure. `result`, when given,
// learns how flat the picture is.
bool WriteShot(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box, const std::filesystem::path& dir,
               const std::string& name, std::string& error, script::ShotResult* result = nullptr);

// The running engine's frame drawn by a software renderer into memory (no window, no display)
// at width x height, written as above. For the headless program.
bool WriteOffscreenShot(int width, int height, const std::filesystem::path& dir, const std::string& name,
                        std::string& error, script::ShotResult* result = nullptr);

}  // namespace plat::sdl
