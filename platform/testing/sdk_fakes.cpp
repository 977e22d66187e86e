/*
 * Stands in for the social and ads services: a call is recorded at once, and its callback is
 * posted to the main queue through Deliver. Each fake owns a shared flag that Deliver watches
 * weakly, so callbacks still queued when a fake is destroyed do nothing. The social fake reads its
 * script when the callback runs, while the ads fake settles the result inside Show.
 */
#include "sdk_fakes.h"

namespace plat::testing {

namespace {
// Posts fn unless the fake that made it has gone by then.
void Deliver(const std::shared_ptr<bool>& alive, int frames, Action fn) {
  // The weak pointer must not keep the flag alive: its expiry is what tells that the fake, and the
  // this captured in fn, are gone.
  std::weak_ptr<bool> weak = alive;
  sdk::PostToMain(
      [weak, fn = std::move(fn)] {
        if (weak.lock()) fn();
      },
      frames);
}
}  // namespace

void FakeSocialSdk::HideGame(bool shown) {
  hideGameCalls.push_back(shown);
  if (onHideGame_) onHideGame_(shown);
}

void FakeSocialSdk::Init(Action onInit, std::function<void(bool isGameShown)> onHideGame) {
  ++initCalls;
  onHideGame_ = std::move(onHideGame);
  Deliver(alive_, delayFrames, [this, onInit = std::move(onInit)] {
    // Read at delivery, so initSucceeds can still be changed while the callback waits. onInit is
    // called on failure too, and the game has to ask IsInitialized.
    initialized_ = initSucceeds;
    if (onInit) onInit();
  });
}

void FakeSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                             std::function<void(const LoginResult&)> callback) {
  ++loginCalls;
  // Copied here because the list is moved into the second callback below.
  lastPermissions = permissions;
  // The game hears that it is hidden through a post without extra delay; it is shown again just
  // before the login result arrives.
  Deliver(alive_, 0, [this] { HideGame(false); });
  Deliver(alive_, delayFrames, [this, permissions = std::move(permissions), callback = std::move(callback)] {
    LoginResult r;
    switch (outcome) {
      case Outcome::Success:
        loggedIn_ = true;
        token_ = AccessToken{userId, tokenString, permissions};
        break;
      // Cancelling or failing also ends an earlier login, so CurrentAccessToken returns null
      // afterwards.
      case Outcome::Cancelled:
        loggedIn_ = false;
        token_ = {};
        r.cancelled = true;
        r.error = "User cancelled login";
        break;
      case Outcome::Failed:
        loggedIn_ = false;
        token_ = {};
        r.error = failError;
        break;
    }
    HideGame(true);
    if (callback) callback(r);
  });
}

void FakeSocialSdk::GraphApi(std::string query, HttpMethod method, std::function<void(const GraphResult&)> callback) {
  graphQueries.push_back(query);
  Deliver(alive_, delayFrames, [this, query = std::move(query), method, callback = std::move(callback)] {
    GraphResult r;
    // "fake-user-1?fields=name" is matched as "fake-user-1"; without a '?' find returns npos and
    // the whole query is kept.
    const std::string path = query.substr(0, query.find('?'));
    if (!graphError.empty()) {
      r.error = graphError;
    } else if (!loggedIn_) {
      r.error = "not logged in";
    } else if (method != HttpMethod::Get) {
      r.error = "only GET is scripted";
    } else if (path == userId) {
      r.result = Json{{"id", userId}, {"name", name}};
    } else if (path == userId + "/picture") {
      // Without a picture the result has neither texture nor error. The texture is made once and
      // stays owned by the fake, so the pointer handed out is valid only as long as the fake
      // lives.
      if (hasPicture) {
        if (!picture_) picture_ = std::make_unique<Texture2D>(userId + "/picture", 150, 150);
        r.texture = picture_.get();
      }
    } else {
      r.error = "unscripted query '" + path + "'";
    }
    if (callback) callback(r);
  });
}

void FakeAds::Initialize(std::string id, bool test) {
  ++initializeCalls;
  gameId = std::move(id);
  testMode = test;
}

bool FakeAds::IsReady(std::string_view placement) {
  if (auto it = readyByPlacement.find(std::string(placement)); it != readyByPlacement.end()) return it->second;
  return ready;
}

void FakeAds::Show(std::string_view placement, std::function<void(ShowResult)> callback) {
  shown.emplace_back(placement);
  // Fixed now, so changing ready or result while the callback waits does not alter this video's
  // outcome.
  const ShowResult outcome = IsReady(placement) ? result : ShowResult::Failed;
  Deliver(alive_, delayFrames, [callback = std::move(callback), outcome] {
    if (callback) callback(outcome);
  });
}

}  // namespace plat::testing
