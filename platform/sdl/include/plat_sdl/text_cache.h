#pragma once
// Rasterized strings for the renderer. Each (text, pixel size, wrap width, alignment, face) is
// rasterized once, in white, with DejaVu Sans for body text or the display face (Lato Black) for
// titles and big numbers; the colour is applied when it is drawn, so a
// string that only changes colour is not rasterized again. Entries unused for a while are
// dropped, so count-ups do not pile up textures.
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "plat/ui.h"

namespace plat::sdl {

// The game's fonts: body text (fonts-dejavu-core) and titles and big numbers (fonts-lato).
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDisplayFontPath = "/usr/share/fonts/truetype/lato/Lato-Black.ttf";
// Texts of at least this font size (in the canvas's units) are titles or big numbers.
inline constexpr int kDisplayFontSize = 48;

// The smallest rect holding every pixel of a 32-bit surface whose alpha is above 0 (the rest
// blends to nothing); the whole surface when it has no alpha.
SDL_Rect InkOf(SDL_Surface* surface);

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // The part of the picture with any ink (alpha above 0): the rest blends to nothing.
    SDL_Rect ink{};
    long lastUsed = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, std::string fontPath = kFontPath,
                     std::string displayFontPath = kDisplayFontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The string's texture; nullptr for an empty string or when the font cannot be used (logged
  // once). wrapWidth 0 breaks lines only at '\n'.
  const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, Text::Align align, bool display = false);
  // A font of that pixel size (shared, owned by the cache); nullptr when it cannot be opened. A
  // missing display font is one error, and the body font stands in for it.
  TTF_Font* Font(int pixelSize, bool display = false);

  // Ends a frame: entries unused for `keepFrames` frames are dropped.
  void EndFrame(int keepFrames = 300);

  // How many strings were rasterized so far (cache misses).
  long rasterizations() const { return rasterizations_; }
  size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, int, int, int, bool>;
  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::string displayFontPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  long frame_ = 0;
  long rasterizations_ = 0;
  bool ttfReady_ = false;
  bool reportedFont_ = false;
  bool reportedDisplayFont_ = false;
};

}  // namespace plat::sdl
