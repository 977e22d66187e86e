#pragma once
// Packages: a set of the game's resource files that arrives from outside the application's own
// resources, as a folder or as an archive (tar, optionally gzip-compressed, or zip). Packages are
// data, never code: a package's files are laid out as under the resources folder and are read
// the way the resources read theirs:
//   text       "<path>.json", then "<path>.txt"                               -> TextAsset
//   templates  "<path>.template": one line naming a template the game registered
//              ("Prefab/021"), found through Resources                       -> Template
//   pictures   "<path>.png"                                                   -> Sprite over a Texture2D
//   sounds     "<folder>/<name>" from "<folder>/clips.json", as sound manifests are written
//                                                                             -> AudioClip
//
// Opening checks every entry before anything is kept, and refuses the whole package (with the
// reason naming the package and the entry) when an entry's name could reach outside the package
// (absolute, "..", ".", empty segments, backslashes), when an entry is a link or a device rather
// than a file, and when the entries are too many or too large (Limits: a small archive cannot
// unpack into gigabytes). Nothing is written to disk.
//
// Assets loaded from a package are owned by the running engine's resource store, so what a
// picture or a clip handed out stays valid for the run even after the package is dropped.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/asset.h"
#include "plat/resources.h"

namespace plat {

class Package {
 public:
  struct Limits {
    size_t maxFiles = 4096;
    size_t maxFileBytes = 64u << 20;
    size_t maxTotalBytes = 256u << 20;
  };

  // nullptr, with the reason in `why`, when the package cannot be opened or is refused.
  static std::unique_ptr<Package> FromFolder(std::string name, const std::filesystem::path& folder, std::string* why,
                                             Limits limits);
  static std::unique_ptr<Package> FromFolder(std::string name, const std::filesystem::path& folder,
                                             std::string* why = nullptr) {
    return FromFolder(std::move(name), folder, why, Limits{});
  }
  static std::unique_ptr<Package> FromArchive(std::string name, std::string_view bytes, std::string* why,
                                              Limits limits);
  static std::unique_ptr<Package> FromArchive(std::string name, std::string_view bytes, std::string* why = nullptr) {
    return FromArchive(std::move(name), bytes, why, Limits{});
  }

  const std::string& name() const { return name_; }
  // The files' paths inside the package, in name order.
  std::vector<std::string> files() const;
  // The bytes of one file ("Json/table.json"), or nullptr.
  const std::string* File(std::string_view path) const;

  // The asset at `path` (a resource path: no extension), nullptr when the package holds none
  // of that kind. A file that is there but cannot be read as its kind (a bad picture, a
  // template line naming nothing) is logged as an error naming the package and the file.
  Asset* Load(std::string_view path, AssetKind kind);
  template <class T>
  T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, AssetKindOf<T>::value));
  }

 private:
  explicit Package(std::string name) : name_(std::move(name)) {}
  Asset* LoadText(std::string_view path);
  Asset* LoadTemplate(std::string_view path);
  Asset* LoadPicture(std::string_view path);
  Asset* LoadClip(std::string_view path);

  std::string name_;
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, Asset*, std::less<>> loaded_;  // "<kind>:<path>" -> asset (owned by the store)
};

// RGBA pixels of a PNG picture; nullptr, with the reason in `why`, when the bytes are not one
// or the picture is larger than 8192 pixels on a side.
std::unique_ptr<Texture2D> DecodePng(std::string name, std::string_view bytes, std::string* why = nullptr);

}  // namespace plat
