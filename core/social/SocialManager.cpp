/*
 * Carries a social login from the SDK's answer into the player record and on to the lobby's top
 * bar. FBLogin parks two callbacks in members, and AuthCallback takes them out, stores the id and
 * token, and starts two independent requests, for the name and for the picture. A returning player
 * enters at FBUserDataAllLoad, which starts the same two. Both build their query from the id in
 * the record, so it must be set first. The end of the picture request, not of the name request,
 * refreshes the top bar.
 */
#include "core/social/SocialManager.h"

#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "plat/asset.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/time.h"

void SocialManager::Init() {
  plat::SocialSdk& sdk = plat::Sdks::social();
  if (sdk.IsInitialized()) {
    // An SDK that is already running only needs activating; otherwise InitCallback does that once
    // the start has succeeded.
    sdk.ActivateApp();
  } else {
    sdk.Init(plat::Bind(this, &SocialManager::InitCallback), plat::Bind(this, &SocialManager::OnHideGame));
  }
  // Does not wait for the SDK's answer, so the name pool does not depend on a successful start.
  LoadNameList();
}

void SocialManager::LoadNameList() {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(kNameList);
  if (!asset) {
    plat::Log::Error(fmt::format("SocialManager.Init():: {} is missing; the table players have no names", kNameList));
    return;
  }
  const std::optional<plat::Json> list = plat::TryParseJson(asset->text, kNameList);
  if (!list) return;  // the parse error names the resource
  if (!list->is_array()) {
    plat::Log::Error(
        fmt::format("SocialManager.Init():: {}: expected an array of {{\"name\": ...}} objects", kNameList));
    return;
  }
  // A bad element costs only itself, and the other names keep their order. Names are appended
  // without clearing the pool, so a second run on the same manager would double them.
  for (size_t i = 0; i < list->size(); ++i) {
    const plat::Json& entry = (*list)[i];
    if (!entry.is_object()) {
      plat::Log::Error(fmt::format("SocialManager.Init():: {}: element {} is not an object; skipped", kNameList, i));
      continue;
    }
    if (auto name = plat::JsonField<std::string>(entry, "name", kNameList)) dummy_name_list.push_back(std::move(*name));
  }
}

void SocialManager::InitCallback() {
  plat::SocialSdk& sdk = plat::Sdks::social();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    plat::Log::Info("SocialManager.InitCallback():: Facebook SDK initialized");
  } else {
    plat::Log::Warning("SocialManager.InitCallback():: Failed to Initialize the Facebook SDK");
  }
}

void SocialManager::OnHideGame(bool isGameShown) { plat::Time::setTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialManager::FBLogin(plat::Action success, plat::Action error) {
  // There is one slot for each callback: a second login started before the first is answered
  // replaces both.
  success_callback = std::move(success);
  error_callback = std::move(error);
  plat::Sdks::social().LogInWithReadPermissions({"public_profile", "email"},
                                                plat::Bind(this, &SocialManager::AuthCallback));
}

void SocialManager::AuthCallback(const plat::LoginResult& result) {
  // The callbacks belong to this login only.
  plat::Action success = std::move(success_callback);
  plat::Action error = std::move(error_callback);
  // Cleared before success or error runs, so a callback that starts another login keeps the
  // callbacks it stores.
  success_callback = nullptr;
  error_callback = nullptr;

  plat::SocialSdk& sdk = plat::Sdks::social();
  // The SDK's own login state decides the outcome; from result only the error text is used, for
  // the log.
  const plat::AccessToken* token = sdk.IsLoggedIn() ? sdk.CurrentAccessToken() : nullptr;
  // The record is looked up only when there is a token, so a failed login does not also log a
  // missing record.
  MyInfo* info = token ? Info("AuthCallback") : nullptr;
  if (!token || !info) {
    if (!result.error.empty()) plat::Log::Warning(fmt::format("SocialManager.AuthCallback():: {}", result.error));
    plat::Log::Info("SocialManager.AuthCallback():: User cancelled login");
    // Reached without a login, without a token or without a player record; in each case nothing
    // has been stored.
    if (error) error();
    return;
  }
  plat::Log::Info(fmt::format("SocialManager.AuthCallback():: user id: {}", token->userId));
  // Kept in memory now, stored with the next save of the player record.
  info->SetFaceBookID(token->userId);
  info->SetFaceBookToken(token->tokenString);
  for (const std::string& permission : token->permissions)
    plat::Log::Info(fmt::format("SocialManager.AuthCallback():: permission: {}", permission));
  // Has to follow SetFaceBookID, because both requests read the id back from the record.
  GetUserName();
  GetPlayerPhoto(plat::Bind(this, &SocialManager::RefreshTopBar));
  // The name and the picture arrive later.
  if (success) success();
}

void SocialManager::GetUserName() {
  MyInfo* info = Info("GetUserName");
  if (!info) return;
  if (!info->FaceBookID() || info->FaceBookID()->empty()) {
    plat::Log::Warning("SocialManager.GetUserName():: no social id; the name is not asked for");
    return;
  }
  // The SDK authenticates the request itself: the access token never goes into the query text.
  plat::Sdks::social().GraphApi(fmt::format("{0}?fields=", *info->FaceBookID()), plat::HttpMethod::Get,
                                plat::Bind(this, [this](const plat::GraphResult& r) {
                                  if (!r.error.empty()) {
                                    plat::Log::Error(fmt::format("SocialManager.GetUserName():: {}", r.error));
                                    return;
                                  }
                                  // Looked up again instead of capturing info, since the record
                                  // may have changed or gone by the time the answer arrives.
                                  MyInfo* target = Info("GetUserName");
                                  if (!target) return;
                                  auto name = plat::JsonField<std::string>(r.result, "name", "the social name answer");
                                  if (!name) return;  // logged, naming the field
                                  target->SetNickName(std::move(name));
                                }));
}

// Each early return runs completeCallBack too, so a caller that waits for it is not left hanging
// when no request is sent.
void SocialManager::GetPlayerPhoto(plat::Action completeCallBack) {
  MyInfo* info = Info("GetPlayerPhoto");
  if (!info) {
    if (completeCallBack) completeCallBack();
    return;
  }
  // MyFace serves as the cache: while it is set, no request goes out.
  if (info->MyFace) {
    if (completeCallBack) completeCallBack();
    return;
  }
  if (!info->FaceBookID() || info->FaceBookID()->empty()) {
    plat::Log::Warning("SocialManager.GetPlayerPhoto():: no social id; no picture is asked for");
    if (completeCallBack) completeCallBack();
    return;
  }
  plat::Log::Info("SocialManager.GetPlayerPhoto():: Try to get player photo...");
  plat::Sdks::social().GraphApi(
      fmt::format("{0}/picture?type=square&height=150&width=150", *info->FaceBookID()), plat::HttpMethod::Get,
      plat::Bind(this, [this, done = std::move(completeCallBack)](const plat::GraphResult& r) {
        MyInfo* target = Info("GetPlayerPhoto");
        // Without a texture MyFace stays as it was, so a later call can ask again.
        if (target && r.texture) {
          plat::Log::Info("SocialManager.GetPlayerPhoto():: Player photo received..");
          const plat::Rect whole(0, 0, static_cast<float>(r.texture->width), static_cast<float>(r.texture->height));
          target->MyFace = plat::Sprite::Create(r.texture, whole, plat::Vec2(0.5f, 0.5f));
        } else {
          plat::Log::Info("SocialManager.GetPlayerPhoto():: NO player photo, new query: ....");
        }
        // Runs after MyFace is set, so a refresh started from here already finds the new picture.
        if (done) done();
      }));
}

void SocialManager::FBUserDataAllLoad() {
  GetUserName();
  GetPlayerPhoto(plat::Bind(this, &SocialManager::RefreshTopBar));
}

// method only fills the log prefix, so the entry names the step that found no record.
MyInfo* SocialManager::Info(std::string_view method) {
  DataManager* data = DataManager::Instance();
  MyInfo* info = data ? data->myInfo.get() : nullptr;
  if (!info) plat::Log::Error(fmt::format("SocialManager.{}():: the data manager holds no player record", method));
  return info;
}

void SocialManager::RefreshTopBar() {
  // Empty until a top bar has installed itself, so the picture may arrive with nothing to refresh.
  if (refresh_top_bar) refresh_top_bar();
}
