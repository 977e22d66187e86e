/*
 * Fetches one test machine package from a configured address and places its template in the game's
 * machine layer. Init reads the address and calls loadslot, whose routine polls the download,
 * keeps the package and hands it to PlaceTestMachine. The package stays kept even when the machine
 * cannot be placed.
 */
#include "core/assets/AssetDataManager.h"

#include <cstdlib>

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "plat/log.h"
#include "plat/template.h"

void AssetDataManager::Init() {
  const char* value = std::getenv(kStorageSetting);
  // getenv returns null for an unset variable, and a std::string must not be built from null. The
  // address is used exactly as given, with no '/' added, because it names the archive itself.
  storage = value ? value : "";
  if (storage.empty()) {
    plat::Log::Info(fmt::format("AssetDataManager:: no storage host is configured ({} is not set); nothing is loaded",
                                kStorageSetting));
    return;
  }
  loadslot();
}

plat::RoutineHandle AssetDataManager::loadslot() {
  if (storage.empty()) {
    Refuse("the test package is not loaded: no storage host is configured");
    return {};
  }
  return StartRoutine(LoadTestSlot(storage), "LoadTestSlot");
}

plat::Routine AssetDataManager::LoadTestSlot(std::string url) {
  // The request is owned by the engine, which outlives this routine.
  plat::WebRequest* request = plat::WebRequest::Get(url, kDownloadLimits);
  while (!request->isDone()) {
    // Progress is a fraction, so 0.42 is logged as "42%".
    plat::Log::Info(fmt::format("AssetDataManager::loadslot():: {} {:.0f}%", kTestSlot, request->progress() * 100));
    co_await plat::NextFrame{};
  }
  std::shared_ptr<plat::Package> package = TakePackage(*request, std::string(kTestSlot));
  if (!package) co_return;
  BundleRefAdd(std::string(kTestSlot), 0, package);
  dic_bundle_list.insert_or_assign(std::string(kTestSlot), package);
  PlaceTestMachine(*package);
}

void AssetDataManager::PlaceTestMachine(plat::Package& package) {
  GUIManager* gui = GUIManager::Existing();
  if (!gui || !gui->panel_slot_obj) {
    plat::Log::Warning("AssetDataManager:: there is no machine layer; the test machine is not placed");
    return;
  }
  // A machine that is already open keeps its place, since going on would overwrite slot_obj.
  if (gui->IsInGame()) {
    plat::Log::Info("AssetDataManager:: a machine is open; the test machine is not placed");
    return;
  }
  plat::Template* machine = package.Load<plat::Template>(kTestTemplate);
  if (!machine) {
    Refuse(fmt::format("package {} has no template {}", kTestSlot, kTestTemplate));
    return;
  }
  gui->slot_obj = plat::Instantiate(*machine, &gui->panel_slot_obj->transform());
}

void AssetDataManager::removedata() {
  // Both the list and the shelf hold shared ownership, so the package can be released only after
  // both let go. The placed machine in slot_obj is left alone.
  dic_bundle_list.erase(std::string(kTestSlot));
  Unload(kTestSlot, true);
}
