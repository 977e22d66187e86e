#pragma once
// What the two development package managers (AssetBundleManager, AssetDataManager) share: the
// packages they keep by name, the package of the current machine, the asset look-ups with their
// log lines, the local package folder, and the download of one package from a server.
//
// Packages are the platform's (plat/package.h): folders or archives of the game's own resource
// files, data and never code. A package name is one plain file name (IsPackageName); a name from
// a server's list or a caller that is not one is refused, so it can neither leave the local
// package folder nor change the address it is fetched from.
//
// The servers are settings, never built in: an environment variable read when the manager starts;
// unset or empty, the manager logs that no server is configured and loads nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "plat/asset.h"
#include "plat/package.h"
#include "plat/resources.h"
#include "plat/web.h"

struct AssetBundleRef {
  std::shared_ptr<plat::Package> AssetBundle;
  int Version = 0;
  std::string BundleName;
};

// Letters, digits, '_', '-' and '.', at most 128 characters, not "." or "..".
bool IsPackageName(std::string_view name);

class PackageShelf {
 public:
  // Downloads are limited to this size and time.
  static constexpr plat::WebLimits kDownloadLimits{.maxBodyBytes = 256u << 20, .timeoutSeconds = 120};

  // `owner` names the manager in its log lines ("AssetBundleManager").
  PackageShelf(std::string owner, std::string localPath);
  virtual ~PackageShelf() = default;

  std::string localAssetPath;
  // "{localAssetPath}{path}/" once SetPath ran: the folder, under the private data folder, that
  // LoadLocalBundle reads from (localAssetPath itself until then).
  std::string path;
  std::string slotpath;
  std::shared_ptr<plat::Package> slotAssetBundle;
  std::map<std::string, AssetBundleRef, std::less<>> dicAssetBundleRefs;

  void BundleRefAdd(std::string bundleName, int version, std::shared_ptr<plat::Package> bundle);

  // From the current machine's package, "subPath/assetName" (assetName alone without a subPath);
  // logs "<owner>::GetAsset():: assetName=X in the slotAssetBundle.".
  template <class T>
  T* GetAsset(std::string_view assetName, std::string_view subPath = {}) {
    return dynamic_cast<T*>(GetSlotAsset(assetName, subPath, plat::AssetKindOf<T>::value));
  }
  // The clip named before the first '.' of `assetName` ("se_spin.wav" -> "se_spin").
  plat::AudioClip* GetSoundAsset(std::string_view assetName);
  // The picture's pixels.
  plat::Texture2D* GetTextureAsset(std::string_view assetName);
  // From the package kept under `Key`; logs "<owner>::GetAsset():: assetName=X in the lobbyAssetBundle.".
  template <class T>
  T* GetBundleAsset(std::string_view Key, std::string_view assetName) {
    return dynamic_cast<T*>(GetKeptAsset(Key, assetName, plat::AssetKindOf<T>::value));
  }

  bool ContainBundle(std::string_view key) const;
  bool IsLoadingComplete(std::string_view bundleName) const { return ContainBundle(bundleName); }
  plat::Package* GetAssetBundle(std::string_view bundleName) const;
  // Logs "Unload Bundle - <name>" and forgets the package. Assets already taken from it stay valid
  // for the run whatever `allObjects` says: the engine's store owns them.
  void Unload(std::string_view bundleName, bool allObjects);
  // The kept package of the lower-cased name becomes the current machine's, or
  // "Not Found Key in dicAssetBundleRefs - <name>" is logged.
  void SetSlotBundle(std::string_view assetName);
  void SetPath(std::string_view folder);
  void SetSlotPath(std::string_view folder);

  // Keeps the package `bundleName` found in the local package folder, as a folder or an archive
  // file. False, with the error logged, when there is none or it is refused.
  bool LoadLocalBundle(std::string_view bundleName);

 protected:
  // The setting's value with a '/' added at its end, or empty (logged) when it is unset.
  std::string ServerSetting(const char* variable) const;
  // The package a finished download carries, or nullptr with the error logged; its success is
  // logged as "<owner>:: package N loaded from URL (K files)".
  std::shared_ptr<plat::Package> TakePackage(plat::WebRequest& request, const std::string& name) const;
  // Logs "<owner>:: <what>" as an error; false, for `return Refuse(...)`.
  bool Refuse(std::string_view what) const;
  const std::string& owner() const { return owner_; }

 private:
  plat::Asset* GetSlotAsset(std::string_view assetName, std::string_view subPath, plat::AssetKind kind);
  plat::Asset* GetKeptAsset(std::string_view key, std::string_view assetName, plat::AssetKind kind);
  std::string owner_;
};
