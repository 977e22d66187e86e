/*
 * Downloads a version list and single packages from a development server, as routines that poll
 * once a frame. Init reads the server address and starts the list; the two load methods go through
 * StartPackage, which refuses requests while no address is set, and LoadPackage puts the result on
 * the shelf. The routines share dicAssetBundleVersion: the list fills it, and a package looks up
 * its version there when its own download ends.
 */
#include "core/assets/AssetBundleManager.h"

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/json.h"
#include "plat/log.h"

void AssetBundleManager::Init() {
  plat::Log::Info(fmt::format("AssetBundleManager.Init():: version {}, platform Linux", plat::Application::version()));
  server = ServerSetting(kServerSetting);
  if (server.empty()) return;
  StartRoutine(LoadVersionList(server + "info_data.json"), "LoadVersionList");
}

plat::Routine AssetBundleManager::LoadVersionList(std::string url) {
  // The request is owned by the engine, which outlives this routine.
  plat::WebRequest* request = plat::WebRequest::Get(url, kDownloadLimits);
  while (!request->isDone()) co_await plat::NextFrame{};
  if (!request->succeeded()) {
    Refuse(fmt::format("the version list did not load: {}", request->error()));
    co_return;
  }
  const std::string resource = fmt::format("version list {}", url);
  std::optional<plat::Json> list = plat::TryParseJson(request->body(), resource);
  if (!list) co_return;
  if (!list->is_array()) {
    Refuse(fmt::format("{} is not an array", resource));
    co_return;
  }
  // A faulty entry is skipped and the loop goes on, so one bad record does not cost the rest of
  // the list.
  for (size_t i = 0; i < list->size(); ++i) {
    const plat::Json& entry = (*list)[i];
    const std::string where = fmt::format("{} entry {}", resource, i);
    if (!entry.is_object()) {
      Refuse(fmt::format("{} is not an object", where));
      continue;
    }
    std::optional<std::string> name = plat::JsonField<std::string>(entry, "name", where);
    std::optional<int> version = plat::JsonField<int>(entry, "version", where);
    if (!name || !version) continue;
    if (!IsPackageName(*name)) {
      Refuse(fmt::format("{}: field 'name' ('{}') is not a plain package name; skipped", where, *name));
      continue;
    }
    // A name listed twice keeps its last version: 3 followed by 5 leaves 5.
    dicAssetBundleVersion.insert_or_assign(*name, *version);
  }
  plat::Log::Info(
      fmt::format("AssetBundleManager:: version list loaded from {} ({} packages)", url, dicAssetBundleVersion.size()));
}

plat::RoutineHandle AssetBundleManager::LoadSlotAseetBundle(std::string assetName) {
  return StartPackage(std::move(assetName), "AssetBundle/Slot/", true);
}

plat::RoutineHandle AssetBundleManager::LoadPopupAseetBundle(std::string assetName) {
  return StartPackage(std::move(assetName), "AssetBundle/Popup/", false);
}

plat::RoutineHandle AssetBundleManager::StartPackage(std::string name, std::string_view folder, bool isSlot) {
  if (server.empty()) {
    Refuse(fmt::format("package {} is not loaded: no development server is configured", name));
    return {};
  }
  if (!IsPackageName(name)) {
    Refuse(fmt::format("'{}' is not a plain package name; nothing is requested", name));
    return {};
  }
  // Server and folder both end in '/', so the parts join without a separator: "AssetBundle/Slot/"
  // and "reef" give "AssetBundle/Slot/reef" under the server. The address must be built before the
  // name is moved into the routine.
  std::string url = fmt::format("{}{}{}", server, folder, name);
  return StartRoutine(LoadPackage(std::move(name), std::move(url), isSlot), "LoadPackage");
}

// The strings are taken by value because the coroutine outlives the call that starts it;
// references to the caller's strings could dangle after the first suspension.
plat::Routine AssetBundleManager::LoadPackage(std::string name, std::string url, bool isSlot) {
  plat::WebRequest* request = plat::WebRequest::Get(url, kDownloadLimits);
  while (!request->isDone()) co_await plat::NextFrame{};
  std::shared_ptr<plat::Package> package = TakePackage(*request, name);
  if (!package) co_return;
  auto version = dicAssetBundleVersion.find(name);
  // A package whose list entry is absent or has not arrived yet is kept as version 0, and a list
  // that loads later does not update that record.
  BundleRefAdd(name, version == dicAssetBundleVersion.end() ? 0 : version->second, package);
  if (isSlot) slotAssetBundle = package;
}
