#pragma once
// The game's pictures: SVG files under <resourcesDir>/Art, drawn by librsvg at the size they are
// shown. A sprite whose key resolves to a picture is drawn from it; any other sprite stays the
// generated placeholder (plat/asset.h), which is also what tests without art see.
//
// A sprite key resolves, in this order, to
//   1. Art/<key>.svg                    "lobby/tile_001" -> Art/lobby/tile_001.svg
//   2. Art/<folder>/pictures.json       an object mapping leaf names of that folder to picture paths
//                                       under Art (no extension): {"symbol_0": "Symbols/Sea/crown"};
//                                       a name ending in '*' maps every leaf starting with the rest
//                                       ({"button_*": "Frames/button"}); exact names win.
// A picture file that does not parse or is over kMaxFileBytes gives the placeholder and one error
// naming the file; a missing file gives the placeholder silently. A bad pictures.json is one error
// naming the file and maps nothing.
//
// Attributes of the root <svg> element the game reads besides the SVG ones:
//   data-slice="L T R B"  a nine-slice picture: the insets (in the picture's units) of the borders.
//                         Drawn at any size, its corners keep their size (times the screen's scale),
//                         the edges stretch along their length and the centre both ways.
//   data-label="true"     the sprite's label is written over the picture (a button frame whose
//                         caption is the label the template gave its sprite).
//
// Files are parsed once, when a sprite first asks for them; each is rasterized once per pixel size
// (and corner scale) and the pixels are kept, so drawing it again at that size builds nothing.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "plat/asset.h"
#include "plat/math.h"

namespace plat {
class Engine;
}

namespace plat::sdl {

class ArtLibrary;
bool WriteContactSheet(ArtLibrary& library, const std::filesystem::path& out, std::string& error);

// Straight (not premultiplied) alpha, one ARGB8888 word per pixel, rows from the top.
struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

class ArtPicture {
 public:
  ~ArtPicture();
  ArtPicture(const ArtPicture&) = delete;
  ArtPicture& operator=(const ArtPicture&) = delete;

  // "Symbols/Sea/crown": the path under Art, without ".svg".
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  // The picture's own size in pixels (its width and height, or its viewBox).
  Vec2 size() const { return size_; }
  bool nineSlice() const { return nineSlice_; }
  // Left, top, right, bottom border insets in the picture's units (nine-slice pictures).
  const float* slice() const { return slice_; }
  bool labelled() const { return labelled_; }

 private:
  friend class ArtLibrary;
  friend bool WriteContactSheet(ArtLibrary&, const std::filesystem::path&, std::string&);
  ArtPicture() = default;

  std::string path_;
  std::filesystem::path file_;
  void* handle_ = nullptr;  // RsvgHandle*
  Vec2 size_{};
  bool nineSlice_ = false;
  float slice_[4] = {0, 0, 0, 0};
  bool labelled_ = false;
};

class ArtLibrary {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  // Pictures larger than this on a side are drawn at it (and scaled). Room for the widest
  // picture of a full-HD window (the lobby's 2,600-unit backdrop), so that it is copied as drawn:
  // a scaled copy reaching past the window's edge costs the software renderer the whole picture.
  static constexpr int kMaxSide = 4096;

  explicit ArtLibrary(std::filesystem::path artDir);
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The library of the running engine (over <resourcesDir>/Art), made on first use; nullptr when
  // no engine runs.
  static ArtLibrary* Current();
  static ArtLibrary& Of(Engine& engine);

  const std::filesystem::path& dir() const { return dir_; }

  // The picture a sprite is drawn from; nullptr for a placeholder (and for sprites that carry a
  // texture of their own). The answer is kept per sprite key.
  const ArtPicture* ForSprite(const Sprite& sprite);
  // The picture for a sprite key (rules above); nullptr when there is none.
  const ArtPicture* Find(std::string_view key);
  // The picture at Art/<path>.svg itself; nullptr when missing or bad.
  const ArtPicture* Load(std::string_view path);

  // The picture's pixels at width x height (clamped to 1..kMaxSide). cornerScale is how many
  // pixels one unit of a nine-slice picture's borders takes (ignored for other pictures). nullptr
  // when librsvg cannot draw it (logged once per picture).
  const ArtImage* Rasterize(const ArtPicture& picture, int width, int height, float cornerScale = 1);

  // Every picture path under the folder ("Cards/back", ...), sorted.
  std::vector<std::string> AllPictures() const;

  // Rasterizations made so far (cache misses) and the time they took.
  long rasterizations() const { return rasterizations_; }
  double rasterMilliseconds() const { return rasterMs_; }
  // Drops every cached image (the pictures stay parsed), for measuring a cold start.
  void DropImages() { images_.clear(); }

 private:
  struct Aliases {
    std::map<std::string, std::string, std::less<>> exact;
    std::vector<std::pair<std::string, std::string>> prefixes;  // longest first
  };
  const Aliases& AliasesOf(std::string_view folder);
  std::unique_ptr<ArtPicture> Parse(std::string_view path, const std::filesystem::path& file);

  std::filesystem::path dir_;
  std::map<std::string, std::unique_ptr<ArtPicture>, std::less<>> pictures_;  // null: missing or bad
  std::map<std::string, const ArtPicture*, std::less<>> byKey_;
  std::map<std::string, Aliases, std::less<>> aliases_;
  using ImageKey = std::tuple<const ArtPicture*, int, int, int>;
  std::map<ImageKey, std::unique_ptr<ArtImage>> images_;
  std::vector<const ArtPicture*> failedToDraw_;
  long rasterizations_ = 0;
  double rasterMs_ = 0;
};

// One sheet of every picture under the library's folder, each fitted into a labelled cell with its
// path under it, written as a PNG. False (with why) when nothing can be written.
bool WriteContactSheet(ArtLibrary& library, const std::filesystem::path& out, std::string& error);

}  // namespace plat::sdl
