#pragma once
// Draws a frame's draw list with an SDL_Renderer (any backend, the software one included):
// quads as copies or fills where they are unrotated, everything else with SDL_RenderGeometry;
// sprites with a picture file from it (plat_sdl/art.h), the others as generated placeholder
// textures (rounded rectangle, 2 px border, centred label). Both are made at the size they are
// drawn, a few sizes per sprite.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "plat_sdl/draw_list.h"
#include "plat_sdl/letterbox.h"
#include "plat_sdl/text_cache.h"

namespace plat::sdl {

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the window (black bars, the canvas background) and draws every item. A turned box
  // draws the canvas upright into a picture of its own and copies that turned into the window.
  void Draw(const DrawList& list, const Letterbox& box);
  // A line of the front end's own text (overlays), top-left at a window position.
  void DrawOverlayText(const std::string& text, Vec2 windowTopLeft, int pixelSize, Color colour, Color background);

  TextCache& text() { return text_; }
  SDL_Renderer* sdl() const { return renderer_; }

  struct Stats {
    int items = 0;
    int copies = 0;    // unrotated quads
    int geometry = 0;  // SDL_RenderGeometry calls
    int texts = 0;
  };
  const Stats& lastFrame() const { return stats_; }

  // The colour of the canvas where nothing is drawn.
  static constexpr SDL_Color kBackground{16, 18, 26, 255};

 private:
  struct SpriteTexture;
  const SpriteTexture* TextureFor(const Sprite* sprite, const ArtPicture* art, int drawnWidth, int drawnHeight,
                                  float scale);
  void MakePlaceholder(const Sprite& sprite, SpriteTexture& out);
  bool MakeArt(const Sprite& sprite, const ArtPicture& art, float scale, SpriteTexture& out);
  void DrawLabel(SDL_Surface* surface, const std::string& label, SDL_Color ink, bool display);
  std::unique_ptr<SpriteTexture> NewEntry(const Sprite& sprite, const ArtPicture* art);
  void DropUnusedTextures();
  void DrawGeometry(const DrawListItem& item, const Letterbox& box);
  bool CopyRotated(const DrawListItem& item, SDL_Texture* tex, const Letterbox& box);
  void DrawText(const DrawListItem& item, const Letterbox& box);
  void SetClip(const DrawListItem& item, const Letterbox& box);
  void DrawUpright(const DrawList& list, const Letterbox& box);
  void DrawTurned(const DrawList& list, const Letterbox& box);

  SDL_Renderer* renderer_;
  TextCache text_;
  // Textures by sprite (a few sizes each). Iterated only to drop unused ones, which is the same
  // in any order.
  std::map<const Sprite*, std::vector<std::unique_ptr<SpriteTexture>>> textures_;
  long frame_ = 0;
  int madeThisFrame_ = 0;
  std::vector<SDL_Vertex> scratch_;
  Stats stats_;
  // The upright canvas of a turned frame, kept while its size does not change.
  SDL_Texture* turnedCanvas_ = nullptr;
  int turnedWidth_ = 0, turnedHeight_ = 0;
  // With the software renderer: the upright canvas read back, and the same turned for the window.
  bool software_ = false;
  std::vector<Uint32> uprightPixels_;
  SDL_Texture* turnedWindow_ = nullptr;
  int turnedWindowW_ = 0, turnedWindowH_ = 0;
};

}  // namespace plat::sdl
