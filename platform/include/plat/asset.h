#pragma once
// Assets: the things the game loads by resource path. All of them are owned by the resource store
// of the running engine and live until it shuts down, so pointers to them stay valid for the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plat/math.h"
#include "plat/synth.h"

namespace plat {

class Asset {
 public:
  Asset() = default;
  explicit Asset(std::string assetName) : name(std::move(assetName)) {}
  virtual ~Asset();
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  std::string name;
};

// A text resource ("Json/level_Info"): the file's bytes, unchanged.
class TextAsset : public Asset {
 public:
  TextAsset(std::string assetName, std::string content) : Asset(std::move(assetName)), text(std::move(content)) {}
  std::string text;
};

// RGBA8 pixels, row-major from the top row: width * height * 4 bytes.
class Texture2D : public Asset {
 public:
  Texture2D(std::string assetName, int w, int h);
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// A picture. Placeholder sprites have no texture: the front end draws a rounded rectangle in
// placeholderColor with the label centred on it.
class Sprite : public Asset {
 public:
  Sprite() = default;
  Sprite(std::string assetName, Vec2 spriteSize, Color colour, std::string text)
      : Asset(std::move(assetName)), size(spriteSize), placeholderColor(colour), label(std::move(text)) {}

  // The registry key it is found by ("lobby/tile_001"); empty for sprites made at run time.
  std::string key;
  Vec2 size{};             // in pixels
  Vec2 pivot{0.5f, 0.5f};  // normalized
  Color placeholderColor{1, 1, 1, 1};
  std::string label;
  Texture2D* texture = nullptr;  // null for placeholders
  Rect textureRect{};            // the part of the texture shown (pixels)

  // A sprite over part of a texture (the social photo). Owned by the running engine's resource
  // store; nullptr (logged) for a null texture or when no engine is running.
  static Sprite* Create(Texture2D* texture, Rect rect, Vec2 pivot);
};

// A sound. The samples are synthesized from the clip's kind the first time they are asked for.
class AudioClip : public Asset {
 public:
  AudioClip(std::string assetName, float seconds, synth::Kind clipKind)
      : Asset(std::move(assetName)), length(seconds), kind(clipKind) {}

  float length = 0;
  int frequency = synth::kSampleRate;
  int channels = 1;
  synth::Kind kind = synth::Kind::Blip;

  const std::vector<std::int16_t>& samples() const;

 private:
  mutable std::optional<std::vector<std::int16_t>> samples_;
};

// A video: only its length matters (the front end shows a titled progress panel).
class VideoClip : public Asset {
 public:
  VideoClip(std::string assetName, double seconds) : Asset(std::move(assetName)), length(seconds) {}
  double length = 0;
};

}  // namespace plat
