/*
 * Builds the core's managers, each on its own root object, when the "Boot" scene is built or a
 * caller asks directly. Managers that already exist are left alone, so running it again adds no
 * duplicates.
 */
#include "core/CoreBoot.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/ApplicationManager.h"
#include "core/ads/AdsManager.h"
#include "core/social/SocialManager.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/TrackingManager.h"
#include "core/Util.h"
#include "plat/application.h"
#include "plat/scene.h"
#include "plat/template.h"

namespace {

template <class T>
void CreateManager() {
  if (T::HasInstance()) return;
  plat::GameObject::Create(plat::TypeName<T>())->template AddComponent<T>();
}

}  // namespace

void RegisterCore(plat::Registries& registries) {
  registries.scenes.add("Boot", [](plat::Scene&) { CreateCoreManagers(); });
}

void CreateCoreManagers() {
  CreateManager<ApplicationManager>();
  CreateManager<TrackingManager>();
  CreateManager<SoundManager>();
  // The version is copied only when the data manager is created here. An empty application version
  // leaves the default "0.0.0".
  if (!DataManager::HasInstance()) {
    CreateManager<DataManager>();
    // One version for the whole game: the title shows the application's, as the options do.
    if (std::string version = plat::Application::version(); !version.empty())
      DataManager::Instance()->Version = std::move(version);
  }
  CreateManager<SocialManager>();
  CreateManager<AdsManager>();
}

std::string DescribePlayer() {
  if (!DataManager::HasInstance()) return "no player record: the data manager has not started";
  const DataManager* data = DataManager::Instance();
  // Readiness is tested before myInfo is dereferenced, because Init is what creates the record.
  if (!data->IsReady()) return "no player record: " + data->StartupError();
  const MyInfo& me = *data->myInfo;
  // A MaxExp of 0 marks the top level, where there is no next threshold to print.
  const std::string maxExp = me.MaxExp == 0 ? std::string("top level") : Util::AddComma(me.MaxExp);
  return fmt::format("player {}: chips {}, level {}, experience {} / {}", me.NickName().value_or("(no name)"),
                     Util::AddComma(me.Chip), me.Level, Util::AddComma(me.Exp), maxExp);
}
