#pragma once
// Draws a frame's draw list with an SDL_Renderer (any backend, the software one included):
// quads as copies or fills where they are unrotated, everything else with SDL_RenderGeometry;
// sprites with a picture file from it (plat_sdl/art.h), the others as generated placeholder
// textures (rounded rectangle, 2 px border, centred label). Both are made at the size they are
// drawn, a few sizes per sprite.
//
// An upright frame is drawn into a canvas texture kept from one frame to the next, and only where
// the picture changed: the places, old and new, of the items that differ from the last frame's.
// A frame whose items all stand as they stood repaints nothing; a frame whose items come and go
// (a popup opens), a new window size, a turned frame or a lost canvas repaints everything. The
// canvas is then copied to the window, pixel for pixel what a whole repaint would give. The
// software renderer's window keeps its pixels between frames: there it is the canvas.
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

  // Brings the window's picture up to the list (black bars, the canvas background, the items). A
  // turned box draws the canvas upright into a picture of its own and copies that turned into the
  // window. With `onlyIfChanged`, an upright frame that changes nothing leaves the window alone and
  // returns false; otherwise the window holds the frame when it returns true.
  bool Draw(const DrawList& list, const Letterbox& box, bool onlyIfChanged = false);
  // The next frame repaints the whole canvas (its texture was lost, or the window needs it).
  void Invalidate() { repaintAll_ = true; }
  // The software renderer's shortcuts (opaque parts copied rather than blended, fills as copies,
  // only a text's inked part blended, turned pictures from turned copies, the window as the kept
  // picture) give the picture SDL's plain copies give; off, a test draws that picture to compare.
  void UseShortcuts(bool on) { shortcuts_ = on; }
  // A line of the front end's own text (overlays), top-left at a window position, over the frame
  // the last Draw left in the window; the next Draw that shows the window paints over it.
  void DrawOverlayText(const std::string& text, Vec2 windowTopLeft, int pixelSize, Color colour, Color background);

  TextCache& text() { return text_; }
  SDL_Renderer* sdl() const { return renderer_; }

  struct Stats {
    int items = 0;
    int copies = 0;    // unrotated quads
    int geometry = 0;  // SDL_RenderGeometry calls
    int texts = 0;
    int turnedCopies = 0;  // turned pictures blended from a copy turned before
    int hidden = 0;        // items not drawn: later ones paint over them whole
    bool whole = false;    // the whole canvas was repainted
    long repainted = 0;    // window pixels repainted (the damaged areas, the whole canvas)
  };
  const Stats& lastFrame() const { return stats_; }

  // The colour of the canvas where nothing is drawn.
  static constexpr SDL_Color kBackground{16, 18, 26, 255};

 private:
  struct SpriteTexture;
  // An item as the last frame drew it: the item, its sprite as it was then and the window pixels
  // it may have touched.
  struct Drawn {
    DrawListItem item;
    const Texture2D* texture = nullptr;
    Vec2 size;
    Color colour;
    std::string name, label;
    SDL_Rect rect{};
  };
  static Drawn Snapshot(const DrawListItem& item, SDL_Rect rect);
  static bool Same(const Drawn& last, const DrawListItem& item);
  SDL_Rect DrawnRect(const DrawListItem& item, const Letterbox& box);
  bool EnsureCanvas(int width, int height);
  void PaintBars(const Letterbox& box);
  void PaintAll(const DrawList& list, const Letterbox& box, const std::vector<SDL_Rect>& rects);
  void PaintDamage(const DrawList& list, const Letterbox& box, const std::vector<SDL_Rect>& rects,
                   const std::vector<SDL_Rect>& damage);
  void DrawItem(const DrawListItem& item, const Letterbox& box, const SDL_Rect* within, SDL_Rect rect);
  void TouchTextures(const DrawListItem& item);
  bool CoversCanvas(const DrawList& list) const;
  void EndFrame();
  const SpriteTexture* TextureFor(const Sprite* sprite, const ArtPicture* art, int drawnWidth, int drawnHeight,
                                  float scale);
  void MakePlaceholder(const Sprite& sprite, SpriteTexture& out);
  SDL_Texture* SolidCopy(SDL_Surface* surface);
  bool FillOpaque(const SDL_Rect& rect, SDL_Color colour);
  static void OpaqueCorners(SDL_Surface* surface, SpriteTexture& out);
  bool MakeArt(const Sprite& sprite, const ArtPicture& art, float scale, SpriteTexture& out);
  void DrawLabel(SDL_Surface* surface, const std::string& label, SDL_Color ink, bool display);
  std::unique_ptr<SpriteTexture> NewEntry(const Sprite& sprite, const ArtPicture* art);
  void DropUnusedTextures();
  void DrawGeometry(const DrawListItem& item, const Letterbox& box);
  bool CopyRotated(const DrawListItem& item, const SpriteTexture& entry, const Letterbox& box);
  struct Turned;
  const Turned* TurnedCopy(const SpriteTexture& entry, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                           int flip);
  void DrawText(const DrawListItem& item, const Letterbox& box);
  static SDL_Rect ClipOf(const DrawListItem& item, const Letterbox& box);
  void SetClip(const DrawListItem& item, const Letterbox& box, const SDL_Rect* within = nullptr);
  SDL_Rect OpaqueCover(const DrawListItem& item, const Letterbox& box) const;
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
  // The kept picture (window pixels); null where the renderer cannot draw into a texture, which
  // then repaints the window whole every frame.
  SDL_Texture* canvas_ = nullptr;
  bool canvasFailed_ = false;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  bool repaintAll_ = true;
  bool lastDirect_ = false;  // the last upright frame was drawn straight into the window
  // Window pixels the overlays covered since the last frame was drawn into the window.
  std::vector<SDL_Rect> overlays_;
  Letterbox lastBox_;
  std::vector<Drawn> last_;
  // Places drawn with a stand-in texture (the size was still being made): painted again next frame.
  std::vector<SDL_Rect> again_;
  bool provisional_ = false;
  // The upright canvas of a turned frame, kept while its size does not change.
  SDL_Texture* turnedCanvas_ = nullptr;
  int turnedWidth_ = 0, turnedHeight_ = 0;
  // With the software renderer: the upright canvas read back, and the same turned for the window.
  bool software_ = false;
  bool shortcuts_ = true;
  std::vector<Uint32> uprightPixels_;
  SDL_Texture* turnedWindow_ = nullptr;
  SDL_Texture* fillStrip_ = nullptr;
  SDL_Texture* turnScratch_ = nullptr;
  int turnScratchSide_ = 0;
  int fillStripWidth_ = 0;
  // While a whole repaint draws an opaque fill: what later items paint over, left out of it.
  const std::vector<SDL_Rect>* coveredAbove_ = nullptr;
  Uint32 fillStripPixel_ = 0;
  int turnedWindowW_ = 0, turnedWindowH_ = 0;
};

}  // namespace plat::sdl
