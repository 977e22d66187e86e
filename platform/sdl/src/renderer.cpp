// Draws the draw list with an SDL_Renderer.
#include "plat_sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat_sdl/art.h"

namespace plat::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Coverage of a pixel centre by a rounded rect of w x h with corner radius r, and its distance
// inside from the edge (negative outside).
float InsideDistance(float x, float y, float w, float h, float r) {
  const float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
  const float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  const float outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  return -outside;
}

// An unrotated quad's window pixels. The size is rounded on its own (not from rounded edges), so
// equal quads stay equal wherever they are.
SDL_Rect Snapped(const Letterbox& box, Vec2 topLeft, Vec2 bottomRight) {
  const Vec2 a = box.ToWindow(topLeft), b = box.ToWindow(bottomRight);
  return SDL_Rect{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                  static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The pieces of `pieces` that `cut` leaves: each one it meets is split into the parts above,
// below, left and right of it.
void Subtract(std::vector<SDL_Rect>& pieces, const SDL_Rect& cut) {
  std::vector<SDL_Rect> out;
  for (const SDL_Rect& p : pieces) {
    SDL_Rect in{};
    if (!SDL_IntersectRect(&p, &cut, &in)) {
      out.push_back(p);
      continue;
    }
    const SDL_Rect parts[] = {{p.x, p.y, p.w, in.y - p.y},
                              {p.x, in.y + in.h, p.w, p.y + p.h - in.y - in.h},
                              {p.x, in.y, in.x - p.x, in.h},
                              {in.x + in.w, in.y, p.x + p.w - in.x - in.w, in.h}};
    for (const SDL_Rect& r : parts)
      if (r.w > 0 && r.h > 0) out.push_back(r);
  }
  pieces = std::move(out);
}

}  // namespace

// A picture as the software renderer turns it, blended from its whole-pixel corner.
struct Renderer::Turned {
  SDL_Rect src{};
  float w = 0, h = 0;
  double angle = 0;
  int flip = 0;
  SDL_Texture* texture = nullptr;
  SDL_Rect ink{};  // where the copy's inked pixels lie from the turned copy's corner
  long lastUsed = 0;
  bool Is(const SDL_Rect& s, float fw, float fh, double a, int f) const {
    return SDL_RectEquals(&src, &s) && w == fw && h == fh && angle == a && flip == f;
  }
};

struct Renderer::SpriteTexture {
  const Sprite* sprite = nullptr;
  // What the texture was made from: a sprite object reused for another picture is made again.
  std::string name, label;
  Vec2 size;
  Color colour;
  const Texture2D* source = nullptr;
  const ArtPicture* art = nullptr;
  SDL_Texture* texture = nullptr;
  // An opaque placeholder also has a copy without blending: only its rounded corners (`band` rows
  // high, `cornerLeft` and `cornerRight` pixels wide) need blending; the rest is copied straight.
  SDL_Texture* solid = nullptr;
  int band = 0, cornerLeft = 0, cornerRight = 0;
  int width = 0, height = 0;
  long lastUsed = 0;
  // Turned copies the software renderer made of this picture (see Renderer::TurnedCopy), and the
  // turns asked for in this frame and the last, each made into a copy when the next frame asks
  // for it again.
  mutable std::vector<Turned> turned;
  mutable std::vector<Turned> asked;

  bool Matches(const Sprite& s, const ArtPicture* a) const {
    return sprite == &s && source == s.texture && art == a && size == s.size && colour == s.placeholderColor &&
           name == s.name && label == s.label;
  }
  ~SpriteTexture() {
    for (const Turned& t : turned)
      if (t.texture) SDL_DestroyTexture(t.texture);
    if (texture) SDL_DestroyTexture(texture);
    if (solid) SDL_DestroyTexture(solid);
  }
};

namespace {

// `in` (w x h pixels, rows packed) turned clockwise by quarter turns into `out` (rows `outPitch`
// pixels apart), in tiles so that both sides stay in the cache. Each input row of a tile goes to
// a column of the output (a row, half a turn round) walked with one step.
void TurnPixels(const Uint32* in, int w, int h, int turns, Uint32* out, int outPitch) {
  constexpr int kTile = 32;
  const auto op = static_cast<std::ptrdiff_t>(outPitch);
  for (int ty = 0; ty < h; ty += kTile) {
    for (int tx = 0; tx < w; tx += kTile) {
      const int y1 = std::min(h, ty + kTile), x1 = std::min(w, tx + kTile);
      for (int y = ty; y < y1; ++y) {
        const Uint32* from = in + static_cast<std::ptrdiff_t>(y) * w + tx;
        const Uint32* end = from + (x1 - tx);
        Uint32* to = nullptr;
        std::ptrdiff_t step = 0;
        if (turns == 1) {
          to = out + tx * op + (h - 1 - y), step = op;
        } else if (turns == 2) {
          to = out + (h - 1 - y) * op + (w - 1 - tx), step = -1;
        } else {
          to = out + (w - 1 - tx) * op + y, step = -op;
        }
        for (; from != end; ++from, to += step) *to = *from;
      }
    }
  }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (turnedCanvas_) SDL_DestroyTexture(turnedCanvas_);
  if (turnedWindow_) SDL_DestroyTexture(turnedWindow_);
  if (fillStrip_) SDL_DestroyTexture(fillStrip_);
  if (turnScratch_) SDL_DestroyTexture(turnScratch_);
}

// The label centred on the surface, as large as a third of its height allows within its width.
void Renderer::DrawLabel(SDL_Surface* surf, const std::string& label, SDL_Color ink, bool display) {
  const int w = surf->w, h = surf->h;
  int px = std::clamp(static_cast<int>(static_cast<float>(h) * 0.32f), 8, 96);
  if (TTF_Font* font = text_.Font(px, display)) {
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, label.c_str(), &tw, &th);
    const int room = w - std::max(8, w / 8);
    if (tw > room && tw > 0) px = std::max(6, px * room / tw);
  }
  TTF_Font* font = text_.Font(px, display);
  if (!font) return;
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  if (SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, label.c_str(), ink, 0)) {
    SDL_Rect dst{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, surf, &dst);
    SDL_FreeSurface(text);
  }
}

// The picture rasterized at the entry's size (a labelled picture with the sprite's label written
// on it); false when the picture cannot be drawn, so the placeholder stands in.
bool Renderer::MakeArt(const Sprite& sprite, const ArtPicture& art, float scale, SpriteTexture& out) {
  ArtLibrary* library = ArtLibrary::Current();
  const ArtImage* image = library ? library->Rasterize(art, out.width, out.height, scale) : nullptr;
  if (!image) return false;
  void* pixels = const_cast<std::uint32_t*>(image->argb.data());
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image->width, image->height, 32, image->width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!surf) return false;
  if (art.labelled() && !sprite.label.empty()) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    if (!copy) return false;
    surf = copy;
    DrawLabel(surf, sprite.label, SDL_Color{255, 255, 255, 255}, true);
  }
  out.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  out.width = image->width;
  out.height = image->height;
  SDL_FreeSurface(surf);
  return out.texture != nullptr;
}

void Renderer::MakePlaceholder(const Sprite& sprite, SpriteTexture& out) {
  const int w = out.width, h = out.height;
  // ARGB8888, the layout of window surfaces and of SDL_ttf's output, so blits take SDL's fast paths.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surf) return;
  const Color c = sprite.placeholderColor;
  const Color border{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float radius = std::clamp(std::min(fw, fh) * 0.15f, 2.0f, 24.0f);
  SDL_LockSurface(surf);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch);
    for (int x = 0; x < w; ++x) {
      const float d = InsideDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, fw, fh, radius);
      const float cover = std::clamp(d + 0.5f, 0.0f, 1.0f);
      const Color& px = d < 2.0f ? border : c;
      row[x] = static_cast<Uint32>(Byte(px.a * cover)) << 24 | static_cast<Uint32>(Byte(px.r)) << 16 |
               static_cast<Uint32>(Byte(px.g)) << 8 | Byte(px.b);
    }
  }
  SDL_UnlockSurface(surf);
  if (!sprite.label.empty() && c.a > 0) {
    const float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    DrawLabel(surf, sprite.label, lum > 0.6f ? SDL_Color{20, 20, 28, 255} : SDL_Color{255, 255, 255, 255}, false);
  }
  out.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  out.band = static_cast<int>(std::ceil(radius)) + 1;
  if (c.a >= 1.0f && h > 2 * out.band + 2) {
    out.solid = SolidCopy(surf);
    OpaqueCorners(surf, out);
  }
  SDL_FreeSurface(surf);
}

// The surface as a texture copied without blending. The software renderer copies rows whose
// pitch is a multiple of 16 bytes with stores that bypass the cache, so the next blend over them
// reads them back from memory: there the picture is kept one pixel wider (an odd width), which
// takes the plain copy instead; the extra column is never drawn.
SDL_Texture* Renderer::SolidCopy(SDL_Surface* surf) {
  SDL_Texture* out = nullptr;
  if (software_ && shortcuts_ && surf->w % 2 == 0) {
    if (SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, surf->w + 1, surf->h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_NONE);
      SDL_Rect at{0, 0, surf->w, surf->h};
      if (SDL_BlitSurface(surf, nullptr, wide, &at) == 0) out = SDL_CreateTextureFromSurface(renderer_, wide);
      SDL_FreeSurface(wide);
    }
  }
  if (!out) out = SDL_CreateTextureFromSurface(renderer_, surf);
  if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_NONE);
  return out;
}

// An opaque fill, in the software renderer, as copies of a strip of its colour: its own fill
// writes past the cache as well (see SolidCopy). False when there is no strip to copy.
bool Renderer::FillOpaque(const SDL_Rect& rect, SDL_Color c) {
  if (!software_ || !shortcuts_) return false;
  constexpr int kRows = 16;
  const int width = (rect.w + 64) | 1;
  const Uint32 pixel =
      static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
  if (!fillStrip_ || fillStripWidth_ < rect.w || fillStripPixel_ != pixel) {
    if (!fillStrip_ || fillStripWidth_ < rect.w) {
      if (fillStrip_) SDL_DestroyTexture(fillStrip_);
      fillStrip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, kRows);
      fillStripWidth_ = width;
      if (!fillStrip_) return false;
      SDL_SetTextureBlendMode(fillStrip_, SDL_BLENDMODE_NONE);
    }
    std::vector<Uint32> strip(static_cast<size_t>(fillStripWidth_) * kRows, pixel);
    if (SDL_UpdateTexture(fillStrip_, nullptr, strip.data(), fillStripWidth_ * 4) != 0) return false;
    fillStripPixel_ = pixel;
  }
  SDL_SetTextureColorMod(fillStrip_, 255, 255, 255);
  SDL_SetTextureAlphaMod(fillStrip_, 255);
  // Where later items paint opaque anyway, the fill is left out.
  std::vector<SDL_Rect> pieces{rect};
  if (coveredAbove_)
    for (const SDL_Rect& cut : *coveredAbove_) Subtract(pieces, cut);
  for (const SDL_Rect& piece : pieces) {
    for (int y = 0; y < piece.h; y += kRows) {
      const int h = std::min(kRows, piece.h - y);
      const SDL_Rect from{0, 0, piece.w, h}, to{piece.x, piece.y + y, piece.w, h};
      SDL_RenderCopy(renderer_, fillStrip_, &from, &to);
    }
  }
  return true;
}

// How wide the not quite opaque corners of the placeholder's bands are: between them every pixel
// of the bands is opaque, so it is copied as blending would leave it. Bands that are not opaque
// between their corners (a label reaching into them) are blended whole.
void Renderer::OpaqueCorners(SDL_Surface* surf, SpriteTexture& out) {
  const int w = surf->w, h = surf->h, b = out.band;
  int left = 0, right = 0;
  SDL_LockSurface(surf);
  auto opaque = [&](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf->pixels) + y * surf->pitch);
    return (row[x] >> 24) == 255;
  };
  auto rowCorners = [&](int y) {
    int l = 0, r = 0;
    while (l < w && !opaque(l, y)) ++l;
    while (r < w - l && !opaque(w - 1 - r, y)) ++r;
    left = std::max(left, l);
    right = std::max(right, r);
  };
  for (int y = 0; y < b; ++y) {
    rowCorners(y);
    rowCorners(h - 1 - y);
  }
  bool between = left + right < w;
  for (int y = 0; between && y < b; ++y)
    for (int x = left; between && x < w - right; ++x) between = opaque(x, y) && opaque(x, h - 1 - y);
  SDL_UnlockSurface(surf);
  out.cornerLeft = between ? left : w;
  out.cornerRight = between ? right : 0;
}

// Placeholders are made at the size they are drawn (in window pixels), so they are copied
// without scaling, which the software renderer does several times faster; a sprite keeps a few
// sizes, and while its size changes every frame (a tween) the nearest one is scaled.
const Renderer::SpriteTexture* Renderer::TextureFor(const Sprite* sprite, const ArtPicture* art, int drawnWidth,
                                                    int drawnHeight, float scale) {
  if (!sprite) return nullptr;
  std::vector<std::unique_ptr<SpriteTexture>>& list = textures_[sprite];
  std::erase_if(list, [&](const std::unique_ptr<SpriteTexture>& e) { return !e->Matches(*sprite, art); });
  if (const Texture2D* t = sprite->texture) {
    if (!list.empty()) {
      list.front()->lastUsed = frame_;
      return list.front().get();
    }
    auto entry = NewEntry(*sprite, nullptr);
    const size_t need = static_cast<size_t>(std::max(0, t->width)) * static_cast<size_t>(std::max(0, t->height)) * 4;
    if (t->width > 0 && t->height > 0 && t->rgba.size() >= need) {
      entry->texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
      if (entry->texture) {
        std::vector<Uint8> argb(need);
        SDL_ConvertPixels(t->width, t->height, SDL_PIXELFORMAT_RGBA32, t->rgba.data(), t->width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), t->width * 4);
        SDL_UpdateTexture(entry->texture, nullptr, argb.data(), t->width * 4);
        SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
      }
      entry->width = t->width;
      entry->height = t->height;
    } else {
      Log::Warning(fmt::format("Renderer.TextureFor():: the texture '{}' has {} bytes for {}x{} pixels; drawn blank",
                               t->name, t->rgba.size(), t->width, t->height));
    }
    list.push_back(std::move(entry));
    return list.back().get();
  }
  const int maxSide = art ? ArtLibrary::kMaxSide : 1024;
  const int w = std::clamp(drawnWidth, 4, maxSide), h = std::clamp(drawnHeight, 4, maxSide);
  SpriteTexture* nearest = nullptr;
  for (auto& e : list) {
    if (e->width == w && e->height == h) {
      e->lastUsed = frame_;
      return e.get();
    }
    if (!nearest || std::abs(e->width * e->height - w * h) < std::abs(nearest->width * nearest->height - w * h))
      nearest = e.get();
  }
  constexpr size_t kSizesPerSprite = 4;
  constexpr int kMadePerFrame = 48;
  if (list.size() >= kSizesPerSprite) {
    // Replace a size that has gone unused for a while; otherwise the size is changing: scale.
    auto stale = std::min_element(list.begin(), list.end(),
                                  [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
    if (frame_ - (*stale)->lastUsed < 30) {
      nearest->lastUsed = frame_;
      provisional_ = true;
      return nearest;
    }
    if (stale->get() == nearest) nearest = nullptr;
    list.erase(stale);
  }
  if (nearest && madeThisFrame_ >= kMadePerFrame) {
    nearest->lastUsed = frame_;
    provisional_ = true;
    return nearest;
  }
  ++madeThisFrame_;
  auto entry = NewEntry(*sprite, art);
  entry->width = w;
  entry->height = h;
  if (!art || !MakeArt(*sprite, *art, scale, *entry)) MakePlaceholder(*sprite, *entry);
  list.push_back(std::move(entry));
  return list.back().get();
}

std::unique_ptr<Renderer::SpriteTexture> Renderer::NewEntry(const Sprite& sprite, const ArtPicture* art) {
  auto entry = std::make_unique<SpriteTexture>();
  entry->sprite = &sprite;
  entry->art = art;
  entry->name = sprite.name;
  entry->label = sprite.label;
  entry->size = sprite.size;
  entry->colour = sprite.placeholderColor;
  entry->source = sprite.texture;
  entry->lastUsed = frame_;
  return entry;
}

void Renderer::DropUnusedTextures() {
  if (frame_ % 120 != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    std::erase_if(it->second, [&](const std::unique_ptr<SpriteTexture>& e) { return frame_ - e->lastUsed > 600; });
    it = it->second.empty() ? textures_.erase(it) : std::next(it);
  }
}

// The window pixels an item may draw on: its clip (a mask above it) within the canvas.
SDL_Rect Renderer::ClipOf(const DrawListItem& item, const Letterbox& box) {
  Rect r = item.clipped ? ToWindowRect(item.clip, box) : box.canvasRect();
  if (item.clipped) {
    const Rect canvas = box.canvasRect();
    r = Rect::MinMaxRect(std::max(r.xMin(), canvas.xMin()), std::max(r.yMin(), canvas.yMin()),
                         std::min(r.xMax(), canvas.xMax()), std::min(r.yMax(), canvas.yMax()));
  }
  const int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
  const int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::SetClip(const DrawListItem& item, const Letterbox& box, const SDL_Rect* within) {
  SDL_Rect clip = ClipOf(item, box);
  if (within && !SDL_IntersectRect(&clip, within, &clip)) clip = {within->x, within->y, 0, 0};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// The window pixels an item is sure to paint over whatever lies under them, as one rect (empty
// where there is none): an opaque fill, or the rows of an opaque placeholder between its rounded
// corners, when it is copied from a picture already made at its size. Nothing is made here.
SDL_Rect Renderer::OpaqueCover(const DrawListItem& item, const Letterbox& box) const {
  if (item.kind == ItemKind::Text || !item.axisAligned || item.vertices.size() != 4 || item.indices.empty()) return {};
  const Vertex& tl = item.vertices[1];
  const Vertex& br = item.vertices[3];
  const SDL_Color c = ToSdl(tl.color);
  if (c.a != 255) return {};
  SDL_Rect cover = Snapped(box, tl.pos, br.pos);
  if (item.sprite) {
    if (item.sprite->texture || c.r != 255 || c.g != 255 || c.b != 255) return {};
    if (tl.uv != Vec2{0, 0} || br.uv != Vec2{1, 1}) return {};
    const SDL_Rect full = Snapped(box, item.corners[1], item.corners[3]);
    if (full.w != cover.w || full.h != cover.h) return {};
    auto it = textures_.find(item.sprite);
    if (it == textures_.end()) return {};
    const SpriteTexture* made = nullptr;
    for (const auto& e : it->second)
      if (e->width == cover.w && e->height == cover.h && e->solid && e->Matches(*item.sprite, item.art)) made = e.get();
    if (!made) return {};
    cover = {cover.x, cover.y + made->band, cover.w, cover.h - 2 * made->band};
  }
  const SDL_Rect clip = ClipOf(item, box);
  SDL_Rect out{};
  if (!SDL_IntersectRect(&cover, &clip, &out)) return {};
  return out;
}

void Renderer::DrawGeometry(const DrawListItem& item, const Letterbox& box) {
  if (item.vertices.empty() || item.indices.empty()) return;
  // Unrotated quads are copied to whole pixels (a placeholder made at exactly that size copies
  // without scaling).
  auto snapped = [&](Vec2 topLeft, Vec2 bottomRight) { return Snapped(box, topLeft, bottomRight); };
  const bool aligned = item.axisAligned && item.vertices.size() == 4;
  SDL_Texture* tex = nullptr;
  const SpriteTexture* entry = nullptr;
  int tw = 0, th = 0;
  if (item.sprite) {
    if (aligned) {
      const SDL_Rect full = snapped(item.corners[1], item.corners[3]);
      tw = full.w, th = full.h;
    } else {
      tw = static_cast<int>(std::lround((item.corners[3] - item.corners[0]).magnitude() * box.scale));
      th = static_cast<int>(std::lround((item.corners[1] - item.corners[0]).magnitude() * box.scale));
    }
    entry = TextureFor(item.sprite, item.art, tw, th, box.scale);
    tex = entry ? entry->texture : nullptr;
    if (!tex) return;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  }
  if (aligned) {
    const Vertex& tl = item.vertices[1];
    const Vertex& br = item.vertices[3];
    const SDL_Rect dst = snapped(tl.pos, br.pos);
    const SDL_Color c = ToSdl(tl.color);
    if (c.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    ++stats_.copies;
    if (!tex) {
      if (c.a == 255 && FillOpaque(dst, c)) return;
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &dst);
      return;
    }
    const int sx = static_cast<int>(std::lround(tl.uv.x * static_cast<float>(tw)));
    const int sy = static_cast<int>(std::lround(tl.uv.y * static_cast<float>(th)));
    const SDL_Rect src{sx, sy, static_cast<int>(std::lround(br.uv.x * static_cast<float>(tw))) - sx,
                       static_cast<int>(std::lround(br.uv.y * static_cast<float>(th))) - sy};
    if (src.w <= 0 || src.h <= 0) return;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (entry->solid && plain && src.w == tw && src.h == th && dst.w == tw && dst.h == th) {
      // Blend only the rounded corners; copy the opaque rest.
      const int b = entry->band, l = shortcuts_ ? entry->cornerLeft : tw, r = shortcuts_ ? entry->cornerRight : 0;
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      auto part = [&](SDL_Texture* from, int x, int y, int pw, int ph) {
        if (pw <= 0 || ph <= 0) return;
        const SDL_Rect from_{x, y, pw, ph}, to{dst.x + x, dst.y + y, pw, ph};
        SDL_RenderCopy(renderer_, from, &from_, &to);
      };
      for (const int y : {0, th - b}) {
        part(tex, 0, y, l, b);
        part(entry->solid, l, y, tw - l - r, b);
        part(tex, tw - r, y, r, b);
      }
      part(entry->solid, 0, b, tw, th - 2 * b);
      return;
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopy(renderer_, tex, &src, &dst);
    return;
  }
  if (tex && item.vertices.size() == 4 && item.indices.size() == 6 && CopyRotated(item, *entry, box)) return;
  scratch_.clear();
  bool visible = false;
  for (const Vertex& v : item.vertices) {
    const Vec2 p = box.ToWindow(v.pos);
    const SDL_Color c = ToSdl(v.color);
    visible = visible || c.a > 0;
    scratch_.push_back(SDL_Vertex{{p.x, p.y}, c, {v.uv.x, v.uv.y}});
  }
  if (!visible) return;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    // Untextured triangles take the draw blend mode, whatever the last fill left it at.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ++stats_.geometry;
  SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), item.indices.data(),
                     static_cast<int>(item.indices.size()));
}

// A textured quad that is still a rectangle on screen (turned, maybe mirrored, not skewed) is a
// rotated copy, which the software renderer does much faster than triangles.
bool Renderer::CopyRotated(const DrawListItem& item, const SpriteTexture& entry, const Letterbox& box) {
  SDL_Texture* tex = entry.texture;
  const Vertex& bl = item.vertices[0];
  const Vertex& tl = item.vertices[1];
  const Vertex& tr = item.vertices[2];
  const Vertex& br = item.vertices[3];
  const Vec2 p0 = box.ToWindow(bl.pos), p1 = box.ToWindow(tl.pos), p3 = box.ToWindow(br.pos);
  const Vec2 across = p3 - p0, up = p1 - p0;
  // The size to 1/256 pixel and the angle to 1/4096 degree: the float noise of a picture's place
  // on screen neither narrows it by a pixel (SDL truncates the size) nor makes equal pictures
  // turned alike differ, so that they share one turned copy.
  const float w = std::round(across.magnitude() * 256.0f) / 256.0f;
  const float h = std::round(up.magnitude() * 256.0f) / 256.0f;
  if (!(w > 0.5f) || !(h > 0.5f)) return true;                         // nothing to see
  if (std::fabs(Vec2::Dot(across, up)) > 1e-3f * w * h) return false;  // skewed
  if (bl.color != tl.color || bl.color != tr.color || bl.color != br.color) return false;
  const SDL_Color c = ToSdl(bl.color);
  if (c.a == 0) return true;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const float u0 = std::min(bl.uv.x, br.uv.x), u1 = std::max(bl.uv.x, br.uv.x);
  const float v0 = std::min(tl.uv.y, bl.uv.y), v1 = std::max(tl.uv.y, bl.uv.y);
  const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                     std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                     std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
  int flip = SDL_FLIP_NONE;
  if (bl.uv.x > br.uv.x) flip ^= SDL_FLIP_HORIZONTAL;
  if (tl.uv.y > bl.uv.y) flip ^= SDL_FLIP_VERTICAL;
  // On screen (y down) an unmirrored quad turns from "across" to "up" counter-clockwise.
  if (across.x * up.y - across.y * up.x > 0) flip ^= SDL_FLIP_VERTICAL;
  const Vec2 centre = (p1 + p3) * 0.5f;
  const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  const double angle = std::round(std::atan2(across.y, across.x) * 180.0 / 3.14159265358979 * 4096.0) / 4096.0;
  ++stats_.copies;
  if (const Turned* t = TurnedCopy(entry, src, dst, angle, flip)) {
    // The copy's inked pixels go where the turned copy puts them, blended as it blends them.
    const SDL_Rect to{static_cast<int>(dst.x) + t->ink.x, static_cast<int>(dst.y) + t->ink.y, t->ink.w, t->ink.h};
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    if (t->ink.w > 0 && t->ink.h > 0) SDL_RenderCopy(renderer_, t->texture, nullptr, &to);
    ++stats_.turnedCopies;
    return true;
  }
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

// The software renderer turns a picture anew for every turned copy, several times the cost of a
// plain one. A picture drawn turned the same way two frames running is turned once more into a
// picture of its own, which is then blended straight: SDL's turn without blending gives the very
// pixels its blended turn blends (colour and alpha are applied at the blend). The turn puts its
// result at the whole pixel its corner truncates to, the same offset from it wherever that is
// (past the target's edges too, where both blits clip alike).
const Renderer::Turned* Renderer::TurnedCopy(const SpriteTexture& entry, const SDL_Rect& src, const SDL_FRect& dst,
                                             double angle, int flip) {
  if (!software_ || !shortcuts_ || !entry.texture) return nullptr;
  const float diagonal = std::sqrt(dst.w * dst.w + dst.h * dst.h);
  if (!(diagonal < 1024.0f)) return nullptr;
  for (auto& t : entry.turned) {
    if (t.Is(src, dst.w, dst.h, angle, flip)) {
      t.lastUsed = frame_;
      return &t;
    }
  }
  std::erase_if(entry.asked, [&](const Turned& a) { return a.lastUsed < frame_ - 1; });
  auto asked = std::find_if(entry.asked.begin(), entry.asked.end(),
                            [&](const Turned& a) { return a.Is(src, dst.w, dst.h, angle, flip); });
  if (asked == entry.asked.end()) {
    constexpr size_t kAskedPerPicture = 8;
    if (entry.asked.size() < kAskedPerPicture)
      entry.asked.push_back({src, dst.w, dst.h, angle, flip, nullptr, {}, frame_});
    return nullptr;
  }
  const bool again = asked->lastUsed == frame_ - 1;
  asked->lastUsed = frame_;
  if (!again) return nullptr;

  const int side = static_cast<int>(std::ceil(diagonal)) + 8;
  if (!turnScratch_ || turnScratchSide_ < side) {
    if (turnScratch_) SDL_DestroyTexture(turnScratch_);
    turnScratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
    turnScratchSide_ = turnScratch_ ? side : 0;
    if (!turnScratch_) return nullptr;
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  Turned made = *asked;
  std::vector<Uint32> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
  bool ok = SDL_SetRenderTarget(renderer_, turnScratch_) == 0;
  if (ok) {
    const SDL_Rect all{0, 0, side, side};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &all);
    const float cornerX = std::floor((static_cast<float>(side) - dst.w) * 0.5f);
    const float cornerY = std::floor((static_cast<float>(side) - dst.h) * 0.5f);
    const SDL_FRect at{cornerX, cornerY, dst.w, dst.h};
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    ok = SDL_RenderCopyExF(renderer_, entry.texture, &src, &at, angle, nullptr, static_cast<SDL_RendererFlip>(flip)) ==
             0 &&
         SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4) == 0;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    if (ok) {
      SDL_Surface* view =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
      ok = view != nullptr;
      if (view) {
        const SDL_Rect ink = InkOf(view);
        SDL_FreeSurface(view);
        made.ink = {ink.x - static_cast<int>(cornerX), ink.y - static_cast<int>(cornerY), ink.w, ink.h};
        made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         std::max(1, ink.w), std::max(1, ink.h));
        ok = made.texture != nullptr;
        if (ok && ink.w > 0 && ink.h > 0) {
          const Uint32* from =
              pixels.data() + static_cast<size_t>(ink.y) * static_cast<size_t>(side) + static_cast<size_t>(ink.x);
          ok = SDL_UpdateTexture(made.texture, nullptr, from, side * 4) == 0;
        }
        if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
      }
    }
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (!ok) {
    if (made.texture) SDL_DestroyTexture(made.texture);
    return nullptr;
  }
  constexpr size_t kTurnsPerPicture = 4;
  if (entry.turned.size() >= kTurnsPerPicture) {
    auto stale = std::min_element(entry.turned.begin(), entry.turned.end(),
                                  [](const auto& a, const auto& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(stale->texture);
    entry.turned.erase(stale);
  }
  made.lastUsed = frame_;
  entry.turned.push_back(made);
  return &entry.turned.back();
}

void Renderer::DrawText(const DrawListItem& item, const Letterbox& box) {
  if (item.text.empty() || !(item.color.a > 0)) return;
  const float px = static_cast<float>(item.fontSize) * item.unitsToPixels * box.scale;
  if (!(px >= 4.0f)) return;
  const int size = std::min(512, static_cast<int>(std::lround(px)));
  Vec2 w[4];
  for (int i = 0; i < 4; ++i) w[i] = box.ToWindow(item.corners[i]);
  const Vec2 xAxis = w[3] - w[0];
  const float rectWidth = xAxis.magnitude();
  const float rectHeight = (w[1] - w[0]).magnitude();
  // Wrapped at the rect's width (a rect narrower than a glyph does not wrap at all).
  const int wrap = rectWidth >= px ? static_cast<int>(rectWidth) : 0;
  const TextCache::Entry* e = text_.Get(item.text, size, wrap, item.align, item.fontSize >= kDisplayFontSize);
  if (!e) return;
  const Vec2 dir = rectWidth > 0 ? xAxis / rectWidth : Vec2{1, 0};
  const Vec2 centre = (w[0] + w[2]) * 0.5f;
  const float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
  float along = 0;
  if (item.align == Text::Align::Left) along = -rectWidth * 0.5f + tw * 0.5f;
  if (item.align == Text::Align::Right) along = rectWidth * 0.5f - tw * 0.5f;
  (void)rectHeight;
  const Vec2 mid = centre + dir * along;
  const SDL_FRect dst{mid.x - tw * 0.5f, mid.y - th * 0.5f, tw, th};
  const SDL_Color c = ToSdl(item.color);
  SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(e->texture, c.a);
  ++stats_.texts;
  const double angle = std::atan2(dir.y, dir.x) * 180.0 / 3.14159265358979;
  if (std::fabs(angle) < 0.01) {
    // Only the inked part is copied, to where the whole picture's copy puts it (the software
    // renderer places a copy at the whole pixel its corner truncates to).
    if (shortcuts_ && (e->ink.w <= 0 || e->ink.h <= 0)) return;
    const SDL_Rect from = e->ink;
    const SDL_Rect to{static_cast<int>(dst.x) + from.x, static_cast<int>(dst.y) + from.y, from.w, from.h};
    if (software_ && shortcuts_) {
      SDL_RenderCopy(renderer_, e->texture, &from, &to);
    } else {
      SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
    }
  } else {
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
}

void Renderer::DrawTurned(const DrawList& list, const Letterbox& box) {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(box.logicalWidth) * box.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(box.logicalHeight) * box.scale)));
  if (!turnedCanvas_ || w != turnedWidth_ || h != turnedHeight_) {
    if (turnedCanvas_) SDL_DestroyTexture(turnedCanvas_);
    turnedCanvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    turnedWidth_ = w;
    turnedHeight_ = h;
  }
  if (!turnedCanvas_ || SDL_SetRenderTarget(renderer_, turnedCanvas_) != 0) {
    // No picture to draw into (a renderer without targets): the canvas upright, letterboxed.
    DrawUpright(list, Letterbox::Fit(box.windowWidth, box.windowHeight, box.logicalWidth, box.logicalHeight));
    return;
  }
  DrawUpright(list, Letterbox::Fit(w, h, box.logicalWidth, box.logicalHeight));
  const Rect canvas = box.canvasRect();
  const SDL_Rect at{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                    box.turns % 2 ? h : w, box.turns % 2 ? w : h};
  // The software renderer turns a copy by making a turned picture each time, several times a
  // plain frame's cost: there the pixels are read back and turned here into a picture the size of
  // the window's canvas, which is then copied straight.
  SDL_Texture* turnedNow = nullptr;
  if (software_) {
    uprightPixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, uprightPixels_.data(), w * 4) == 0) {
      if (!turnedWindow_ || turnedWindowW_ != at.w || turnedWindowH_ != at.h) {
        if (turnedWindow_) SDL_DestroyTexture(turnedWindow_);
        turnedWindow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
        turnedWindowW_ = at.w;
        turnedWindowH_ = at.h;
      }
      void* out = nullptr;
      int pitch = 0;
      if (turnedWindow_ && SDL_LockTexture(turnedWindow_, nullptr, &out, &pitch) == 0) {
        TurnPixels(uprightPixels_.data(), w, h, box.turns, static_cast<Uint32*>(out), pitch / 4);
        SDL_UnlockTexture(turnedWindow_);
        turnedNow = turnedWindow_;
      }
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (turnedNow && shortcuts_) {
    // Black only around the turned picture, which is copied over the rest.
    const int W = box.windowWidth, H = box.windowHeight;
    const SDL_Rect bars[] = {{0, 0, W, at.y},
                             {0, at.y + at.h, W, H - at.y - at.h},
                             {0, at.y, at.x, at.h},
                             {at.x + at.w, at.y, W - at.x - at.w, at.h}};
    for (const SDL_Rect& r : bars)
      if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  } else {
    SDL_RenderClear(renderer_);
  }
  if (turnedNow) {
    SDL_SetTextureBlendMode(turnedNow, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, turnedNow, nullptr, &at);
    return;
  }
  // Turned about its centre, the upright picture covers the canvas rect.
  const float ccx = canvas.x + canvas.width * 0.5f, ccy = canvas.y + canvas.height * 0.5f;
  const SDL_FRect dst{ccx - static_cast<float>(w) * 0.5f, ccy - static_cast<float>(h) * 0.5f, static_cast<float>(w),
                      static_cast<float>(h)};
  SDL_SetTextureBlendMode(turnedCanvas_, SDL_BLENDMODE_NONE);
  SDL_RenderCopyExF(renderer_, turnedCanvas_, nullptr, &dst, 90.0 * box.turns, nullptr, SDL_FLIP_NONE);
}

// The whole frame, onto the present target: the turned frame's upright picture.
void Renderer::DrawUpright(const DrawList& list, const Letterbox& box) {
  stats_ = {};
  std::vector<SDL_Rect> rects(list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) rects[i] = DrawnRect(list.items[i], box);
  PaintAll(list, box, rects);
  SDL_RenderSetClipRect(renderer_, nullptr);
  EndFrame();
}

void Renderer::EndFrame() {
  text_.EndFrame();
  ++frame_;
  madeThisFrame_ = 0;
  DropUnusedTextures();
}

namespace {

bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].pos != b[i].pos || a[i].color != b[i].color || a[i].uv != b[i].uv) return false;
  return true;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
long Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Adds a damaged rect, merging it with those it meets or nearly meets, so that a changing
// number and its neighbours are one area rather than many slivers.
void AddDamage(std::vector<SDL_Rect>& damage, SDL_Rect r) {
  if (Empty(r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < damage.size(); ++i) {
      const SDL_Rect u = Union(damage[i], r);
      SDL_Rect grown{r.x - 8, r.y - 8, r.w + 16, r.h + 16};
      if (SDL_HasIntersection(&grown, &damage[i]) || Area(u) <= Area(r) + Area(damage[i])) {
        r = u;
        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  damage.push_back(r);
}

}  // namespace

Renderer::Drawn Renderer::Snapshot(const DrawListItem& item, SDL_Rect rect) {
  Drawn d;
  d.item = item;
  if (const Sprite* s = item.sprite) {
    d.texture = s->texture;
    d.size = s->size;
    d.colour = s->placeholderColor;
    d.name = s->name;
    d.label = s->label;
  }
  d.rect = rect;
  return d;
}

// Whether the item draws what it drew last frame: the same geometry, colours, picture (the
// sprite's texture, size, colour and label as the texture cache tells pictures apart), text and
// clip.
bool Renderer::Same(const Drawn& last, const DrawListItem& item) {
  const DrawListItem& a = last.item;
  if (a.kind != item.kind || a.color != item.color || a.sprite != item.sprite || a.art != item.art ||
      a.axisAligned != item.axisAligned || a.text != item.text || a.fontSize != item.fontSize ||
      a.align != item.align || a.unitsToPixels != item.unitsToPixels || a.clipped != item.clipped ||
      a.indices != item.indices || !SameVertices(a.vertices, item.vertices))
    return false;
  if (a.clipped && a.clip != item.clip) return false;
  for (int i = 0; i < 4; ++i)
    if (a.corners[i] != item.corners[i]) return false;
  if (const Sprite* s = item.sprite) {
    if (s->texture != last.texture || s->size != last.size || s->placeholderColor != last.colour ||
        s->name != last.name || s->label != last.label)
      return false;
  }
  return true;
}

// The window pixels an item may touch: its geometry (or its text as rasterized) grown by two
// pixels for edge blending, inside its clip.
SDL_Rect Renderer::DrawnRect(const DrawListItem& item, const Letterbox& box) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto take = [&](Vec2 p, bool first) {
    if (first) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      return;
    }
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  };
  if (item.kind == ItemKind::Text || (item.vertices.empty() && !item.text.empty())) {
    if (item.text.empty() || !(item.color.a > 0)) return {};
    const float px = static_cast<float>(item.fontSize) * item.unitsToPixels * box.scale;
    if (!(px >= 4.0f)) return {};
    const int size = std::min(512, static_cast<int>(std::lround(px)));
    Vec2 w[4];
    for (int i = 0; i < 4; ++i) w[i] = box.ToWindow(item.corners[i]);
    const Vec2 xAxis = w[3] - w[0];
    const float rectWidth = xAxis.magnitude();
    const int wrap = rectWidth >= px ? static_cast<int>(rectWidth) : 0;
    const TextCache::Entry* e = text_.Get(item.text, size, wrap, item.align, item.fontSize >= kDisplayFontSize);
    if (!e) return {};
    const Vec2 dir = rectWidth > 0 ? xAxis / rectWidth : Vec2{1, 0};
    const Vec2 up{-dir.y, dir.x};
    const float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
    float along = 0;
    if (item.align == Text::Align::Left) along = -rectWidth * 0.5f + tw * 0.5f;
    if (item.align == Text::Align::Right) along = rectWidth * 0.5f - tw * 0.5f;
    const Vec2 mid = (w[0] + w[2]) * 0.5f + dir * along;
    bool first = true;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        take(mid + dir * (sx * tw) + up * (sy * th), first);
        first = false;
      }
  } else {
    if (item.vertices.empty() || item.indices.empty()) return {};
    bool first = true;
    for (const Vertex& v : item.vertices) {
      take(box.ToWindow(v.pos), first);
      first = false;
    }
  }
  SDL_Rect r{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2, 0, 0};
  r.w = static_cast<int>(std::ceil(x1)) + 2 - r.x;
  r.h = static_cast<int>(std::ceil(y1)) + 2 - r.y;
  Rect c = item.clipped ? ToWindowRect(item.clip, box) : box.canvasRect();
  const SDL_Rect clip{static_cast<int>(std::floor(c.xMin())), static_cast<int>(std::floor(c.yMin())),
                      static_cast<int>(std::ceil(c.xMax())) - static_cast<int>(std::floor(c.xMin())),
                      static_cast<int>(std::ceil(c.yMax())) - static_cast<int>(std::floor(c.yMin()))};
  SDL_Rect out{};
  if (!SDL_IntersectRect(&r, &clip, &out)) return {};
  return out;
}

// Keeps the textures of an item that is not painted this frame from being dropped as unused: it
// still shows, and the next repaint over it needs them.
void Renderer::TouchTextures(const DrawListItem& item) {
  if (!item.sprite) return;
  auto it = textures_.find(item.sprite);
  if (it == textures_.end()) return;
  for (auto& e : it->second) e->lastUsed = frame_;
}

bool Renderer::CoversCanvas(const DrawList& list) const {
  if (list.items.empty()) return false;
  const DrawListItem& first = list.items.front();
  const Rect& r = first.bounds;
  return first.axisAligned && !first.sprite && !first.clipped && first.vertices.size() == 4 &&
         first.vertices[0].color.a >= 1 && r.xMin() <= 0 && r.yMin() <= 0 &&
         r.xMax() >= static_cast<float>(list.logicalWidth) && r.yMax() >= static_cast<float>(list.logicalHeight);
}

bool Renderer::EnsureCanvas(int width, int height) {
  if (canvasFailed_) return false;
  if (canvas_ && canvasWidth_ == width && canvasHeight_ == height) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  repaintAll_ = true;
  if (!SDL_RenderTargetSupported(renderer_)) {
    canvasFailed_ = true;
    return false;
  }
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!canvas_) {
    canvasFailed_ = true;
    Log::Warning(fmt::format("Renderer.EnsureCanvas():: no {}x{} canvas texture ({}); every frame is drawn whole",
                             width, height, SDL_GetError()));
    return false;
  }
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
  canvasWidth_ = width;
  canvasHeight_ = height;
  return true;
}

void Renderer::DrawItem(const DrawListItem& item, const Letterbox& box, const SDL_Rect* within, SDL_Rect rect) {
  ++stats_.items;
  SetClip(item, box, within);
  provisional_ = false;
  if (item.kind == ItemKind::Text || (item.vertices.empty() && !item.text.empty())) {
    DrawText(item, box);
  } else {
    DrawGeometry(item, box);
  }
  if (provisional_) again_.push_back(rect);
}

// The black bars where the canvas does not reach, within the clip set.
void Renderer::PaintBars(const Letterbox& box) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const Rect canvas = box.canvasRect();
  const float W = static_cast<float>(box.windowWidth), H = static_cast<float>(box.windowHeight);
  const SDL_FRect bars[] = {{0, 0, W, canvas.yMin()},
                            {0, canvas.yMax(), W, H - canvas.yMax()},
                            {0, 0, canvas.xMin(), H},
                            {canvas.xMax(), 0, W - canvas.xMax(), H}};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const SDL_FRect& r : bars)
    if (r.w > 0 && r.h > 0) SDL_RenderFillRectF(renderer_, &r);
}

// Black bars where the canvas does not reach, the background on it (each pixel once), then every item.
void Renderer::PaintAll(const DrawList& list, const Letterbox& box, const std::vector<SDL_Rect>& rects) {
  stats_.whole = true;
  stats_.repainted = static_cast<long>(box.windowWidth) * box.windowHeight;
  SDL_RenderSetClipRect(renderer_, nullptr);
  PaintBars(box);
  const Rect canvas = box.canvasRect();
  // The background shows where nothing is drawn, unless the first item covers the canvas anyway.
  if (!CoversCanvas(list)) {
    const SDL_FRect bg{canvas.x, canvas.y, canvas.width, canvas.height};
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderFillRectF(renderer_, &bg);
  }
  if (!software_ || !shortcuts_) {
    for (size_t i = 0; i < list.items.size(); ++i) DrawItem(list.items[i], box, nullptr, rects[i]);
    return;
  }
  // From the top down: an item that a later one paints over whole is not drawn (its textures are
  // kept), and an opaque fill leaves out the large parts later items paint over.
  const size_t n = list.items.size();
  std::vector<char> hidden(n, 0);
  std::vector<std::vector<SDL_Rect>> coveredAbove(n);
  std::vector<SDL_Rect> covers;
  constexpr size_t kCovers = 16;
  constexpr long kSmallestCover = 64 * 64;
  for (size_t i = n; i-- > 0;) {
    const SDL_Rect& r = rects[i];
    hidden[i] =
        !Empty(r) && std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return Contains(c, r); });
    if (hidden[i]) continue;
    const SDL_Rect cover = OpaqueCover(list.items[i], box);
    if (Area(cover) < kSmallestCover) continue;
    if (!list.items[i].sprite) {
      for (const SDL_Rect& c : covers)
        if (Area(c) * 8 >= Area(cover) && SDL_HasIntersection(&c, &cover)) coveredAbove[i].push_back(c);
    }
    if (covers.size() < kCovers) {
      covers.push_back(cover);
    } else {
      auto smallest = std::min_element(covers.begin(), covers.end(),
                                       [](const SDL_Rect& a, const SDL_Rect& b) { return Area(a) < Area(b); });
      if (Area(*smallest) < Area(cover)) *smallest = cover;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (hidden[i]) {
      ++stats_.hidden;
      TouchTextures(list.items[i]);
      continue;
    }
    coveredAbove_ = coveredAbove[i].empty() ? nullptr : &coveredAbove[i];
    DrawItem(list.items[i], box, nullptr, rects[i]);
  }
  coveredAbove_ = nullptr;
}

// Each damaged area painted as a whole repaint paints it: the bars (where an overlay reached
// into them) and the background, then every item that reaches into it, in order, clipped to it.
void Renderer::PaintDamage(const DrawList& list, const Letterbox& box, const std::vector<SDL_Rect>& rects,
                           const std::vector<SDL_Rect>& damage) {
  const bool covered = CoversCanvas(list);
  const Rect c = box.canvasRect();
  const SDL_Rect canvas{static_cast<int>(std::ceil(c.xMin())), static_cast<int>(std::ceil(c.yMin())),
                        static_cast<int>(std::floor(c.xMax())) - static_cast<int>(std::ceil(c.xMin())),
                        static_cast<int>(std::floor(c.yMax())) - static_cast<int>(std::ceil(c.yMin()))};
  for (const SDL_Rect& d : damage) {
    stats_.repainted += Area(d);
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&d, &canvas, &inside) || !SDL_RectEquals(&inside, &d)) {
      SDL_RenderSetClipRect(renderer_, &d);
      PaintBars(box);
    }
    if (!covered) {
      SDL_RenderSetClipRect(renderer_, &d);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
      SDL_RenderFillRect(renderer_, &d);
    }
    for (size_t i = 0; i < list.items.size(); ++i)
      if (SDL_HasIntersection(&rects[i], &d)) DrawItem(list.items[i], box, &d, rects[i]);
  }
}

bool Renderer::Draw(const DrawList& list, const Letterbox& box, bool onlyIfChanged) {
  if (box.turns != 0) {
    // A turned frame is drawn whole, and so is the first upright one after it.
    repaintAll_ = true;
    DrawTurned(list, box);
    overlays_.clear();
    return true;
  }
  stats_ = {};
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
    outW = box.windowWidth, outH = box.windowHeight;
  // The software renderer's window keeps its pixels from one frame to the next, so it is the kept
  // picture itself: no canvas, and no copy of it into the window.
  const bool direct = software_ && shortcuts_;
  if (direct != lastDirect_) repaintAll_ = true;
  lastDirect_ = direct;
  const bool kept = direct || EnsureCanvas(outW, outH);
  const bool sameBox = box.windowWidth == lastBox_.windowWidth && box.windowHeight == lastBox_.windowHeight &&
                       box.logicalWidth == lastBox_.logicalWidth && box.logicalHeight == lastBox_.logicalHeight &&
                       box.scale == lastBox_.scale && box.offsetX == lastBox_.offsetX &&
                       box.offsetY == lastBox_.offsetY;
  bool whole = !kept || repaintAll_ || !sameBox || list.items.size() != last_.size();

  std::vector<SDL_Rect> rects(list.items.size());
  std::vector<SDL_Rect> damage;
  for (size_t i = 0; i < list.items.size(); ++i) {
    rects[i] = DrawnRect(list.items[i], box);
    if (whole) continue;
    if (!Same(last_[i], list.items[i]) || !SDL_RectEquals(&rects[i], &last_[i].rect)) {
      AddDamage(damage, last_[i].rect);
      AddDamage(damage, rects[i]);
    }
  }
  if (!whole) {
    for (const SDL_Rect& r : again_) AddDamage(damage, r);
    // The front end's overlays drawn over the window since: painted over whenever the window is
    // to show the frame again (they are drawn anew on top).
    if (direct && (!damage.empty() || !onlyIfChanged))
      for (const SDL_Rect& r : overlays_) AddDamage(damage, r);
    long area = 0;
    for (const SDL_Rect& d : damage) area += Area(d);
    // Most of the canvas changed: one repaint is cheaper than many clipped passes.
    if (area * 10 > static_cast<long>(outW) * outH * 6) whole = true;
  }
  again_.clear();

  std::vector<Drawn> now;
  now.reserve(list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) now.push_back(Snapshot(list.items[i], rects[i]));
  last_ = std::move(now);
  lastBox_ = box;
  repaintAll_ = false;

  const bool changed = whole || !damage.empty();
  if (changed) {
    if (kept) SDL_SetRenderTarget(renderer_, direct ? nullptr : canvas_);
    if (whole) {
      PaintAll(list, box, rects);
    } else {
      for (const DrawListItem& item : list.items) TouchTextures(item);
      PaintDamage(list, box, rects, damage);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    for (const DrawListItem& item : list.items) TouchTextures(item);
  }
  EndFrame();
  if (kept) {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!changed && onlyIfChanged) return false;
    if (!direct) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
  }
  // Whatever overlays there were, the window's picture is the frame's now.
  overlays_.clear();
  return true;
}

void Renderer::DrawOverlayText(const std::string& text, Vec2 topLeft, int pixelSize, Color colour, Color background) {
  const TextCache::Entry* e = text_.Get(text, pixelSize, 0, Text::Align::Left);
  if (!e) return;
  const SDL_Color bg = ToSdl(background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
  const SDL_FRect back{topLeft.x - 6, topLeft.y - 4, static_cast<float>(e->width) + 12,
                       static_cast<float>(e->height) + 8};
  SDL_RenderFillRectF(renderer_, &back);
  const int x0 = static_cast<int>(std::floor(back.x)) - 1, y0 = static_cast<int>(std::floor(back.y)) - 1;
  overlays_.push_back({x0, y0, static_cast<int>(std::ceil(back.x + back.w)) + 1 - x0,
                       static_cast<int>(std::ceil(back.y + back.h)) + 1 - y0});
  const SDL_Color c = ToSdl(colour);
  SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(e->texture, c.a);
  const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(e->width), static_cast<float>(e->height)};
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

}  // namespace plat::sdl
