/*
 * Keeps packages by name for the development loaders and finds assets in them. Packages arrive
 * from LoadLocalBundle, or from a manager that passes a finished request to TakePackage and then
 * stores the result with BundleRefAdd. Look-ups go either to a named package or to
 * slotAssetBundle, the current machine's package, which shares ownership with the map. Failures
 * are reported through Refuse, which logs them under the owner's name.
 */
#include "core/assets/PackageShelf.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/files.h"
#include "plat/log.h"

// Because '/' and '\' are not in the accepted set, a name cannot add a folder level: "slot-7.pkg"
// passes, "a/b" does not. The ranges are spelled out so that the result does not depend on the
// locale.
bool IsPackageName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// Members are initialised in the order of their declaration, so localAssetPath is ready when
// `path` copies it. The parameter itself has been moved from by then.
PackageShelf::PackageShelf(std::string owner, std::string localPath)
    : localAssetPath(std::move(localPath)), path(localAssetPath), owner_(std::move(owner)) {}

// The record copies the name before the name is moved into the key. A second package under the
// same name replaces the first in the map, but slotAssetBundle goes on holding the old one if that
// was current.
void PackageShelf::BundleRefAdd(std::string bundleName, int version, std::shared_ptr<plat::Package> bundle) {
  AssetBundleRef ref{std::move(bundle), version, bundleName};
  dicAssetBundleRefs.insert_or_assign(std::move(bundleName), std::move(ref));
}

plat::Asset* PackageShelf::GetSlotAsset(std::string_view assetName, std::string_view subPath, plat::AssetKind kind) {
  plat::Log::Info(fmt::format("{}::GetAsset():: assetName={} in the slotAssetBundle.", owner_, assetName));
  if (!slotAssetBundle) {
    Refuse(fmt::format("no machine package is set for '{}'", assetName));
    return nullptr;
  }
  // With subPath "ui" and assetName "btn" the package is asked for "ui/btn".
  const std::string full = subPath.empty() ? std::string(assetName) : fmt::format("{}/{}", subPath, assetName);
  return slotAssetBundle->Load(full, kind);
}

plat::Asset* PackageShelf::GetKeptAsset(std::string_view key, std::string_view assetName, plat::AssetKind kind) {
  plat::Log::Info(fmt::format("{}::GetAsset():: assetName={} in the lobbyAssetBundle.", owner_, assetName));
  plat::Package* package = GetAssetBundle(key);
  if (!package) {
    Refuse(fmt::format("no package '{}' is kept for '{}'", key, assetName));
    return nullptr;
  }
  return package->Load(assetName, kind);
}

plat::AudioClip* PackageShelf::GetSoundAsset(std::string_view assetName) {
  // Without a dot, find returns npos and substr keeps the whole name. With several dots the cut is
  // at the first: "a.b.wav" becomes "a".
  return GetAsset<plat::AudioClip>(assetName.substr(0, assetName.find('.')));
}

plat::Texture2D* PackageShelf::GetTextureAsset(std::string_view assetName) {
  plat::Sprite* sprite = GetAsset<plat::Sprite>(assetName);
  return sprite ? sprite->texture : nullptr;
}

bool PackageShelf::ContainBundle(std::string_view key) const { return dicAssetBundleRefs.count(key) != 0; }

// The pointer is borrowed: unloading or replacing the package can destroy it, so callers should
// not keep it across such calls.
plat::Package* PackageShelf::GetAssetBundle(std::string_view bundleName) const {
  auto it = dicAssetBundleRefs.find(bundleName);
  return it == dicAssetBundleRefs.end() ? nullptr : it->second.AssetBundle.get();
}

void PackageShelf::Unload(std::string_view bundleName, bool /*allObjects*/) {
  plat::Log::Info(fmt::format("Unload Bundle - {}", bundleName));
  if (auto it = dicAssetBundleRefs.find(bundleName); it != dicAssetBundleRefs.end()) {
    // The current machine's package is compared and released before the record is erased;
    // otherwise slotAssetBundle would keep the unloaded package alive and in use.
    if (slotAssetBundle == it->second.AssetBundle) slotAssetBundle.reset();
    dicAssetBundleRefs.erase(it);
  }
}

// The search uses the lower-cased name while BundleRefAdd stores names unchanged, so only packages
// kept under a lower-case name can be found: "Reef" looks for "reef". A miss leaves the current
// package as it was.
void PackageShelf::SetSlotBundle(std::string_view assetName) {
  std::string lower(assetName);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto it = dicAssetBundleRefs.find(lower);
  if (it == dicAssetBundleRefs.end()) {
    plat::Log::Info(fmt::format("Not Found Key in dicAssetBundleRefs - {}", assetName));
    return;
  }
  slotAssetBundle = it->second.AssetBundle;
}

// Each call starts again from localAssetPath, so folders replace one another instead of nesting:
// with "AssetBundle/", "Popup" gives "AssetBundle/Popup/" and a later "Slot" gives
// "AssetBundle/Slot/".
void PackageShelf::SetPath(std::string_view folder) { path = fmt::format("{}{}/", localAssetPath, folder); }
void PackageShelf::SetSlotPath(std::string_view folder) { slotpath = fmt::format("{}{}/", localAssetPath, folder); }

bool PackageShelf::LoadLocalBundle(std::string_view bundleName) {
  namespace fs = std::filesystem;
  // The check comes before the path is joined, because appending an absolute path with '/' would
  // discard the data folder in front of it.
  if (!IsPackageName(bundleName))
    return Refuse(fmt::format("'{}' is not a plain package name; nothing is loaded", bundleName));
  const fs::path where = plat::Application::persistentDataPath() / path / std::string(bundleName);
  std::error_code ec;
  // symlink_status does not follow a link at the final name, so a link counts as neither folder
  // nor file and ends in the last branch. So does a missing entry, which the error_code overload
  // reports without throwing.
  const fs::file_status status = fs::symlink_status(where, ec);
  std::string why;
  std::unique_ptr<plat::Package> package;
  if (fs::is_directory(status)) {
    package = plat::Package::FromFolder(std::string(bundleName), where, &why);
  } else if (fs::is_regular_file(status)) {
    plat::ReadOutcome read = plat::ReadDataFile(where, kDownloadLimits.maxBodyBytes);
    if (read.status != plat::ReadStatus::Ok) return Refuse(fmt::format("local package: {}", read.why));
    package = plat::Package::FromArchive(std::string(bundleName), read.text, &why);
  } else {
    return Refuse(fmt::format("no local package '{}' at {}", bundleName, where.string()));
  }
  if (!package) return Refuse(why);
  // The file count is logged first, because the next call moves the package away. Local packages
  // are kept as version 0.
  plat::Log::Info(fmt::format("{}:: package {} loaded from {} ({} files)", owner_, bundleName, where.string(),
                              package->files().size()));
  BundleRefAdd(std::string(bundleName), 0, std::move(package));
  return true;
}

std::string PackageShelf::ServerSetting(const char* variable) const {
  const char* value = std::getenv(variable);
  std::string server = value ? value : "";
  if (server.empty()) {
    plat::Log::Info(
        fmt::format("{}:: no development server is configured ({} is not set); nothing is loaded", owner_, variable));
    return server;
  }
  // An empty setting has already returned, which matters because back() on an empty string is
  // undefined. A value ending in "/dev" becomes "/dev/", so callers can append relative paths
  // directly.
  if (server.back() != '/') server += '/';
  return server;
}

// The request must be finished before this call. The package is only returned, not kept: the
// caller has to pass it to BundleRefAdd. The body is taken out of the request, so a request can be
// used here once.
std::shared_ptr<plat::Package> PackageShelf::TakePackage(plat::WebRequest& request, const std::string& name) const {
  if (!request.succeeded()) {
    Refuse(fmt::format("package {} did not load: {}", name, request.error()));
    return nullptr;
  }
  std::string why;
  const std::string bytes = request.TakeBody();
  std::shared_ptr<plat::Package> package = plat::Package::FromArchive(name, bytes, &why);
  if (!package) {
    Refuse(fmt::format("package {} from {} is refused: {}", name, request.url(), why));
    return nullptr;
  }
  plat::Log::Info(
      fmt::format("{}:: package {} loaded from {} ({} files)", owner_, name, request.url(), package->files().size()));
  return package;
}

bool PackageShelf::Refuse(std::string_view what) const {
  plat::Log::Error(fmt::format("{}:: {}", owner_, what));
  return false;
}
