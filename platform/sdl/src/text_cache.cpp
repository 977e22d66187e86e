/*
 * Turns strings into white textures and keeps them for reuse across frames. Get looks a text up by
 * its content, size, wrap width, alignment and font choice, and on a miss rasterizes it with a
 * handle from Font, which opens each size once. Failures are cached like successes, so a missing
 * font or a failed render is not retried on each call. EndFrame advances the frame counter that
 * Get stamps on entries, and destroys those left unused for too long. An Entry pointer from Get
 * must therefore not be kept across EndFrame.
 */
#include "plat_sdl/text_cache.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "plat/log.h"

namespace plat::sdl {

SDL_Rect InkOf(SDL_Surface* s) {
  // Without 32-bit pixels and an alpha mask there is no ink to tell from background, so the whole
  // surface counts.
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return {0, 0, s->w, s->h};
  // The bounds start inverted, so the first inked pixel sets all four. If x1 is still -1
  // afterwards, nothing was inked. Both ends are inclusive: ink in columns 3 to 7 gives a width of
  // 7 - 3 + 1 = 5.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & s->format->Amask) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(s);
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, std::string displayFontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), displayFontPath_(std::move(displayFontPath)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Warning(fmt::format("TextCache.TextCache():: SDL_ttf did not start: {}", TTF_GetError()));
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  // A missing display font shares the body font's handle: close each handle once.
  std::vector<TTF_Font*> open;
  for (auto& [size, f] : fonts_)
    if (f && std::find(open.begin(), open.end(), f) == open.end()) open.push_back(f);
  for (TTF_Font* f : open) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool display) {
  if (!ttfReady_) return nullptr;
  auto it = fonts_.find({pixelSize, display});
  if (it != fonts_.end()) return it->second;
  if (display) {
    TTF_Font* f = TTF_OpenFont(displayFontPath_.c_str(), pixelSize);
    if (!f && !reportedDisplayFont_) {
      reportedDisplayFont_ = true;
      Log::Error(
          fmt::format("TextCache.Font():: cannot open the display font {} ({}; it comes with fonts-lato): "
                      "titles and big numbers are drawn with {}",
                      displayFontPath_, TTF_GetError(), fontPath_));
    }
    // The body handle is stored under both keys, {size, true} and {size, false}, which is why the
    // destructor must look for duplicates. It may be null if the body font fails too.
    if (!f) f = Font(pixelSize, false);
    fonts_.emplace(std::pair{pixelSize, true}, f);
    return f;
  }
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f && !reportedFont_) {
    reportedFont_ = true;
    Log::Warning(
        fmt::format("TextCache.Font():: cannot open the font {}: {} (texts are not drawn)", fontPath_, TTF_GetError()));
  }
  fonts_.emplace(std::pair{pixelSize, false}, f);
  return f;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, Text::Align align,
                                       bool display) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  // Negative wrap widths become 0, so they share one entry with the unwrapped text.
  Key key{text, pixelSize, std::max(0, wrapWidth), static_cast<int>(align), display};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize, display)) {
    ++rasterizations_;
    // Alignment is state on the font handle, which other entries share, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(font, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    // The key holds no colour. White lets one texture take any tint, because SDL's colour
    // modulation multiplies.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (s) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.width = s->w;
      e.height = s->h;
      e.ink = InkOf(s);
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
  }
  auto [pos, inserted] = entries_.emplace(std::move(key), e);
  (void)inserted;
  return pos->second.texture ? &pos->second : nullptr;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  // The sweep runs every 60th frame, so an entry can outlive keepFrames a little. With keepFrames
  // 100, an entry last used at frame 10 survives frame 60 (50) and goes at frame 120 (110).
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > keepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat::sdl
