/*
 * Loads a picture from the web into an interface image without blocking the caller. GetImage
 * downloads the PNG, decodes it, gives the texture to the resource store and sets a sprite on the
 * image. LoadImageFromURL adds a step before that: it asks for a JSON answer, reads the picture's
 * address from it and passes that to GetImage. Failed downloads, undecodable pictures and unusable
 * answers are logged through LoadingError.
 */
#include "core/assets/AssetLoader.h"

#include <memory>

#include <fmt/format.h>

#include "plat/json.h"
#include "plat/log.h"
#include "plat/object.h"
#include "plat/package.h"
#include "plat/web.h"

namespace {

void LoadingError(std::string_view message) {
  plat::Log::Error(fmt::format("AssetLoader.LoadImage():: Loading Error. message={}", message));
}

}  // namespace

void AssetLoader::GetImage(std::string imageUrl, plat::Image* image) {
  plat::Log::Info("Start GetImage");
  // The image may be destroyed while the request runs, so the callback keeps this reference and
  // checks it before use instead of holding the raw pointer.
  plat::Ref<plat::Image> target = image;
  // The request is owned by the engine; its completion runs in the frame's async phase.
  plat::WebRequest* request = plat::WebRequest::Get(imageUrl, kLimits);
  request->OnCompleted([request, target] {
    if (!request->succeeded()) return LoadingError(request->error());
    // The size is logged before TakeBody hands the bytes to the decoder.
    plat::Log::Info(fmt::format("size - {}", request->body().size()));
    std::string why;
    std::unique_ptr<plat::Texture2D> decoded = plat::DecodePng(request->url(), request->TakeBody(), &why);
    plat::ResourceStore* store = plat::ResourceStore::Current();
    if (!decoded) return LoadingError(fmt::format("{}: {}", request->url(), why));
    if (!store) return;
    plat::Texture2D* texture = store->Adopt(std::move(decoded));
    // The rectangle covers the whole texture: 256 by 128 pixels give {0, 0, 256, 128}.
    const plat::Sprite* sprite = plat::Sprite::Create(
        texture, plat::Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)},
        {0.5f, 0.5f});
    if (!sprite) return;
    if (plat::Image* shown = target.get()) shown->sprite = sprite;
    plat::Log::Info("end GetImage");
  });
}

void AssetLoader::LoadImageFromURL(std::string imageUrl, plat::Image* image) {
  plat::Ref<plat::Image> target = image;
  // The suffix starts with '&', so the caller's address must already contain a '?' query for it to
  // count as a parameter.
  plat::WebRequest* request = plat::WebRequest::Get(imageUrl + "&redirect=false", kLimits);
  request->OnCompleted([request, target] {
    if (!request->succeeded()) return LoadingError(request->error());
    std::optional<plat::Json> answer = plat::TryParseJson(request->body());
    // The tests run left to right, so "data" is looked up only in a parsed object that has it. The
    // pointer refers into `answer` and is valid only inside this callback.
    const plat::Json* data = answer && answer->is_object() && answer->contains("data") ? &(*answer)["data"] : nullptr;
    if (!data || !data->is_object() || !data->contains("url") || !(*data)["url"].is_string())
      return LoadingError(fmt::format("{}: the answer has no text at data.url", request->url()));
    GetImage((*data)["url"].get<std::string>(), target.get());
  });
}
