/*
 * Saves a rendered frame as a PNG with a JSON file of the same base name describing the draw list
 * behind it. WriteOffscreenShot builds the current draw list, draws it with a software renderer
 * into a surface of the requested size, and passes that renderer to WriteShot. WriteShot reads
 * back whatever its renderer holds, so the frame must be drawn before the call, and the list and
 * box must be the ones it was drawn with. Both return false with a message in error when a step
 * fails.
 */
#include "plat_sdl/shot.h"

#include <fmt/format.h>

#include "plat/device.h"
#include "plat/files.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat_sdl/art.h"
#include "plat_sdl/png.h"

namespace plat::sdl {
namespace {

// Every picture of the list drawn as the generated placeholder, while the game has art to draw
// from (a run over resources without an Art folder draws nothing else, and is not judged).
std::vector<std::string> Placeholders(const DrawList& list) {
  std::vector<std::string> out;
  const ArtLibrary* art = ArtLibrary::Current();
  // The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
  // folder also gives an empty list.
  std::error_code ec;
  if (!art || !std::filesystem::is_directory(art->dir(), ec)) return out;
  for (const DrawListItem& it : list.items)
    if (it.sprite && !it.art && !it.sprite->texture)
      out.push_back(
          fmt::format("{} (sprite '{}')", PathOf(it), it.sprite->key.empty() ? it.sprite->name : it.sprite->key));
  return out;
}

}  // namespace

bool WriteShot(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box, const std::filesystem::path& dir,
               const std::string& name, std::string& error, script::ShotResult* result) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = fmt::format("the renderer has no picture: {}", SDL_GetError());
    return false;
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  // The rows are packed without padding, so the pitch is w * 4. RGBA32 means the byte order R, G,
  // B, A on any machine, which is why the loop below finds alpha at bytes 3, 7, 11 and so on.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
    error = fmt::format("cannot read the frame: {}", SDL_GetError());
    return false;
  }
  // Window surfaces often carry no alpha: a screenshot is opaque.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  if (!EnsureDir(dir)) {
    error = fmt::format("cannot make the folder {}", dir.string());
    return false;
  }
  if (!WritePng(dir / (name + ".png"), image, error)) return false;
  // Filled only once the PNG is written, so picture stays untouched on earlier failures. If the
  // JSON then fails, the function returns false with the result already filled.
  if (result) {
    const DominantColour dominant = MostCommonColour(image);
    result->picture = true;
    result->flatShare = dominant.share;
    result->flatColour = dominant.rgb;
    result->placeholders = Placeholders(list);
  }
  const std::string json = ToJson(list, box).dump(1);
  if (!WriteFileAtomic(dir / (name + ".json"), json)) {
    error = fmt::format("cannot write {}", (dir / (name + ".json")).string());
    return false;
  }
  return true;
}

bool WriteOffscreenShot(int width, int height, const std::filesystem::path& dir, const std::string& name,
                        std::string& error, script::ShotResult* result) {
  if (width <= 0 || height <= 0) {
    error = fmt::format("the picture size {}x{} is not valid", width, height);
    return false;
  }
  // The layout of window surfaces, which SDL's software blitters are fastest at.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = fmt::format("no memory for a {}x{} picture: {}", width, height, SDL_GetError());
    return false;
  }
  SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
  if (!sw) {
    error = fmt::format("no software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok = false;
  {
    Renderer r(sw);
    // The dialogs are appended before the fit and the draw, so they appear both in the picture and
    // in the JSON.
    DrawList list = BuildDrawList();
    AppendSdkDialogs(list);
    const Letterbox box = Letterbox::Fit(width, height, list.logicalWidth, list.logicalHeight,
                                         QuarterTurns(Input::deviceOrientation(), Screen::orientation()));
    r.Draw(list, box);
    ok = WriteShot(sw, list, box, dir, name, error, result);
  }
  // The scope above has already ended r, which works on this renderer. The renderer goes next and
  // the surface it draws into goes last.
  SDL_DestroyRenderer(sw);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace plat::sdl
