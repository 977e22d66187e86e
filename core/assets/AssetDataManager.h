#pragma once
// Development loader, the twin of AssetBundleManager: it keeps packages as AssetBundleRef records
// and fetches one test machine package from a storage host. The game never calls it. The
// package's address is the setting TIDECROWN_STORAGE_HOST (the whole URL of the archive), read at
// Init; there is none by default.
//
// Init and loadslot download the package, logging the progress each frame, keep it as "testslot"
// and, when no machine is open, place its template "007" under the machine layer as the open
// machine. removedata forgets it.
#include <map>
#include <memory>
#include <string>

#include "core/MonoSingleton.h"
#include "core/assets/PackageShelf.h"
#include "plat/routine.h"

class AssetDataManager : public MonoSingleton<AssetDataManager>, public PackageShelf {
 public:
  static constexpr const char* kStorageSetting = "TIDECROWN_STORAGE_HOST";
  static constexpr std::string_view kTestSlot = "testslot";
  static constexpr std::string_view kTestTemplate = "007";

  AssetDataManager() : PackageShelf("AssetDataManager", "Assets/AssetBundle/") {}

  // The test package's address as read at Init; empty when none is configured.
  std::string storage;
  std::map<std::string, std::shared_ptr<plat::Package>, std::less<>> dic_bundle_list;

  void Init() override;
  // Empty handle when no storage host is configured.
  plat::RoutineHandle loadslot();
  void removedata();

 private:
  plat::Routine LoadTestSlot(std::string url);
  void PlaceTestMachine(plat::Package& package);
};
