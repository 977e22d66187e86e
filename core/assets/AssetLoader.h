#pragma once
// Development loader: pictures by web address into an image, and resources by path. The game
// never calls it. Requests are frame-polled (plat/web.h); the picture is set when its answer
// has arrived and decoded (PNG), if the image still exists then.
#include <string>
#include <string_view>

#include "plat/resources.h"
#include "plat/ui.h"
#include "plat/web.h"

class AssetLoader {
 public:
  // Logs "Start GetImage", then "size - <bytes>" and "end GetImage" once the picture is shown, or
  // "AssetLoader.LoadImage():: Loading Error. message=<reason>" as an error.
  static void GetImage(std::string imageUrl, plat::Image* image);
  // Asks `imageUrl` followed by "&redirect=false" for the picture's address (the member "url" of
  // the member "data" of the JSON answer), then GetImage with it.
  static void LoadImageFromURL(std::string imageUrl, plat::Image* image);
  template <class T>
  static T* Load(std::string_view path) {
    return plat::Resources::Load<T>(path);
  }

  // Picture answers are limited to this size and time.
  static constexpr plat::WebLimits kLimits{.maxBodyBytes = 16u << 20, .timeoutSeconds = 30};
};
