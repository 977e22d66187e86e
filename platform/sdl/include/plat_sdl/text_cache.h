#pragma once
// Rasterized strings for the renderer. Each (text, pixel size, wrap width, alignment) is
// rasterized once, in white, with DejaVu Sans; the colour is applied when it is drawn, so a
// string that only changes colour is not rasterized again. Entries unused for a while are
// dropped, so count-ups do not pile up textures.
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "plat/ui.h"

namespace plat::sdl {

// The game's font (fonts-dejavu-core).
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, std::string fontPath = kFontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The string's texture; nullptr for an empty string or when the font cannot be used (logged
  // once). wrapWidth 0 breaks lines only at '\n'.
  const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, Text::Align align);
  // A font of that pixel size (shared, owned by the cache); nullptr when it cannot be opened.
  TTF_Font* Font(int pixelSize);

  // Ends a frame: entries unused for `keepFrames` frames are dropped.
  void EndFrame(int keepFrames = 300);

  // How many strings were rasterized so far (cache misses).
  long rasterizations() const { return rasterizations_; }
  size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, int, int, int>;
  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  long frame_ = 0;
  long rasterizations_ = 0;
  bool ttfReady_ = false;
  bool reportedFont_ = false;
};

}  // namespace plat::sdl
