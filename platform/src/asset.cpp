/*
 * Creates blank textures, cuts sprites out of textures and hands them to the current
 * ResourceStore, which owns them, and synthesizes an audio clip's samples when they are first
 * asked for.
 */
#include "plat/asset.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/resources.h"

namespace plat {

Asset::~Asset() = default;

Texture2D::Texture2D(std::string assetName, int w, int h) : Asset(std::move(assetName)) {
  width = std::max(0, w);
  height = std::max(0, h);
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vec2 pivot) {
  if (!texture) {
    Log::Error("Sprite.Create():: texture is null");
    return nullptr;
  }
  // Written as a negated conjunction so that a NaN anywhere fails and is refused. On a texture 64
  // wide, x 60 with width 8 reaches 68 and is refused too.
  if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
        rect.x + rect.width <= static_cast<float>(texture->width) &&
        rect.y + rect.height <= static_cast<float>(texture->height))) {
    Log::Error(fmt::format("Sprite.Create():: rect {} is not inside texture '{}' ({}x{})", ToString(rect),
                           texture->name, texture->width, texture->height));
    return nullptr;
  }
  ResourceStore* store = ResourceStore::Current();
  if (!store) {
    Log::Error(fmt::format("Sprite.Create():: no engine is running to own the sprite of '{}'", texture->name));
    return nullptr;
  }
  auto s = std::make_unique<Sprite>(texture->name, Vec2{rect.width, rect.height}, Color{1, 1, 1, 1}, std::string{});
  s->texture = texture;
  s->textureRect = rect;
  s->pivot = pivot;
  return store->Adopt(std::move(s));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  // Synthesized once and then kept, so later calls return the same vector.
  if (!samples_) samples_ = synth::Synthesize(kind, name, length, frequency);
  return *samples_;
}

}  // namespace plat
