#pragma once
// Development loader: packages of machine and popup templates from a development server. The game
// never calls it; a developer's tool or test does. The server's address is the setting
// TIDECROWN_DEV_SERVER ("http://host:port/path/"), read at Init; there is none by default.
//
// Init downloads the server's version list "info_data.json" (an array of objects with "name"
// and "version") into dicAssetBundleVersion. LoadSlotAseetBundle and LoadPopupAseetBundle fetch
// one package from "AssetBundle/Slot/<name>" or "AssetBundle/Popup/<name>" under the server; the
// first becomes the current machine's package (and is kept under its name), the second is kept.
// Every download runs as a routine of the manager over a frame-polled web request.
#include <map>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"
#include "core/assets/PackageShelf.h"
#include "plat/routine.h"

class AssetBundleManager : public MonoSingleton<AssetBundleManager>, public PackageShelf {
 public:
  enum class AssetType { Lobby = 0, Slot = 1, LocalBundle = 2 };
  static constexpr const char* kServerSetting = "TIDECROWN_DEV_SERVER";

  AssetBundleManager() : PackageShelf("AssetBundleManager", "AssetBundle/") {}

  // The server's address as read at Init, ending in '/'; empty when none is configured.
  std::string server;
  std::map<std::string, int, std::less<>> dicAssetBundleVersion;

  void Init() override;

  // Empty handles when no server is configured or the name is not a plain package name (logged).
  plat::RoutineHandle LoadSlotAseetBundle(std::string assetName);
  plat::RoutineHandle LoadPopupAseetBundle(std::string assetName);

 private:
  plat::Routine LoadVersionList(std::string url);
  plat::Routine LoadPackage(std::string name, std::string url, bool isSlot);
  plat::RoutineHandle StartPackage(std::string name, std::string_view folder, bool isSlot);
};
