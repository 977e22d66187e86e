#pragma once
// Resources by engine-style path: no extension, '/'-separated, case-sensitive
// ("Json/level_Info", "Prefab/021", "Sounds/local/se_button", "coin/coin_03").
//
// Providers, tried in this order when the type does not pick one:
//   1. text files  <resourcesDir>/<path>.json, then <path>.txt                  -> TextAsset
//   2. templates   the TemplateRegistry ("Prefab/kr/X" falls back to "Prefab/X") -> Template
//   3. sprites     the SpriteRegistry (placeholders registered by builders)      -> Sprite
//   4. sounds      "Sounds/<folder>/<name>" from <resourcesDir>/Sounds/<folder>/clips.json
//                  ([{"name":"se_button","length":0.25,"kind":"blip"}])          -> AudioClip
//   5. videos      "Video/<name>" from <resourcesDir>/Video/clips.json
//                  ([{"name":"title","length":8.5}])                             -> VideoClip
// A folder without a clips.json holds nothing ("Sounds/-001/"). A missing or invalid path gives
// nullptr, never a crash; the caller decides what to log. An invalid path (empty segment, "." or
// "..", backslash, leading '/') also logs a warning, since it is a bug in the caller.
//
// Assets are loaded once and owned by the store of the running engine until it shuts down.
// Sprites are placeholders here; the windowed renderer draws a sprite from its picture file under
// <resourcesDir>/Art when one exists (plat_sdl/art.h). Every sound is synthesized.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/asset.h"

namespace plat {

class AnimLibrary;
class Engine;
class Template;
class TemplateRegistry;
class SpriteRegistry;

enum class AssetKind { Any, Text, Template, Sprite, Audio, Video };

template <class T>
struct AssetKindOf {
  static constexpr AssetKind value = AssetKind::Any;
};
template <>
struct AssetKindOf<TextAsset> {
  static constexpr AssetKind value = AssetKind::Text;
};
template <>
struct AssetKindOf<Template> {
  static constexpr AssetKind value = AssetKind::Template;
};
template <>
struct AssetKindOf<Sprite> {
  static constexpr AssetKind value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<AudioClip> {
  static constexpr AssetKind value = AssetKind::Audio;
};
template <>
struct AssetKindOf<VideoClip> {
  static constexpr AssetKind value = AssetKind::Video;
};

// Path rules, shared by the providers.
namespace respath {
// Non-empty segments separated by single '/', none "." or "..", no '\\' or NUL, no leading '/'.
// Folders (LoadAll) may end with one '/'.
bool IsValidPath(std::string_view path);
bool IsValidFolder(std::string_view folder);
// "Sounds/local/se_button" -> "Sounds/local" (empty for a top-level name).
std::string_view Folder(std::string_view path);
// "Sounds/local/se_button" -> "se_button".
std::string_view Leaf(std::string_view path);
// "coin/" -> "coin".
std::string_view TrimFolder(std::string_view folder);
}  // namespace respath

// The assets of one engine run, over the files under `root`. Each engine has one (root =
// EngineConfig::resourcesDir), made on first use and destroyed after the engine's quit sequence;
// the Resources functions route to the running engine's store.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);
  ~ResourceStore();
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  const std::filesystem::path& root() const { return root_; }
  TemplateRegistry& templates() { return *templates_; }
  SpriteRegistry& sprites() { return *sprites_; }
  // The engine's animation library (installed by AnimLibrary::Of).
  AnimLibrary* anims() const { return anims_; }
  void setAnims(AnimLibrary* library) { anims_ = library; }

  // The asset at `path` from the provider of `kind` (all providers in order for Any).
  Asset* Load(std::string_view path, AssetKind kind);
  // The assets directly inside `folder` ("coin/", "Sounds/017"): text files in name order, then
  // templates and sprites in registration order, then manifest clips in manifest order.
  std::vector<Asset*> LoadAll(std::string_view folder, AssetKind kind);

  // Requests for clip names missing from a folder that has a manifest, counted per request, for
  // paths starting with `prefix` ("Sounds/", "Sounds/017/").
  int MissCount(std::string_view prefix) const;
  // The missed paths (each once, in first-miss order), so a test can say which names are missing.
  std::vector<std::string> Misses(std::string_view prefix) const;

  // A text asset made at run time (a table written in code) under `path`: Load finds it there from
  // now on, in place of any file of that name.
  TextAsset* AddText(std::string_view path, std::string text);

  // Takes ownership of an asset made at run time (Sprite::Create); it lives as long as the store.
  template <class T>
  T* Adopt(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    adopted_.push_back(std::move(asset));
    return raw;
  }

  // The running engine's store; nullptr when no engine runs.
  static ResourceStore* Current();
  static ResourceStore& Of(Engine& engine);

 private:
  struct ClipFolder;
  TextAsset* LoadText(std::string_view path);
  const Template* LoadTemplate(std::string_view path) const;
  Sprite* LoadSprite(std::string_view path) const;
  Asset* LoadClip(std::string_view path, AssetKind kind);
  ClipFolder* Manifest(std::string_view folder);
  bool IsClipFolder(std::string_view folder, AssetKind kind) const;

  std::filesystem::path root_;
  std::unique_ptr<TemplateRegistry> templates_;
  std::unique_ptr<SpriteRegistry> sprites_;
  AnimLibrary* anims_ = nullptr;
  std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts_;
  std::map<std::string, std::unique_ptr<ClipFolder>, std::less<>> clipFolders_;
  std::vector<std::unique_ptr<Asset>> adopted_;
  std::map<std::string, int, std::less<>> missCounts_;
  std::vector<std::string> missOrder_;
};

// An asynchronous load: completes after EngineConfig::asyncLoadFrames frames, advanced in the
// engine's async phase, with progress k/N after k frames. The asset is available once done.
class ResourceRequest {
 public:
  ResourceRequest() = default;  // an empty request: done, no asset
  float progress() const;
  bool isDone() const;
  const std::string& path() const;
  // The loaded asset (nullptr before completion, or when the path holds nothing).
  Asset* asset() const;
  template <class T>
  T* asset() const {
    return dynamic_cast<T*>(asset());
  }

  struct State;
  explicit ResourceRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

namespace Resources {

Asset* LoadAsset(std::string_view path, AssetKind kind);
std::vector<Asset*> LoadAllAssets(std::string_view folder, AssetKind kind);

// nullptr when the path holds nothing of type T.
template <class T>
T* Load(std::string_view path) {
  return dynamic_cast<T*>(LoadAsset(path, AssetKindOf<T>::value));
}

template <class T>
std::vector<T*> LoadAll(std::string_view folder) {
  std::vector<T*> out;
  for (Asset* a : LoadAllAssets(folder, AssetKindOf<T>::value))
    if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
  return out;
}

ResourceRequest LoadAsync(std::string_view path);
int MissCount(std::string_view prefix);
std::vector<std::string> Misses(std::string_view prefix);

}  // namespace Resources

}  // namespace plat
