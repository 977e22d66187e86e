#pragma once
// The two outside SDKs the game talks to (a social network login, rewarded video adverts, plus an
// ad network told of a first run), as interfaces, and their offline stand-ins. Nothing here
// contacts a network.
//
// Every callback an SDK makes reaches the game on the main thread, in the engine's main-queue
// phase (phase 2, through Engine::Post) of a later frame, never inside the call that asked for it.
//
// The running engine's SDKs are Sdks::social(), ads() and adNetwork(): the ones EngineConfig holds,
// or, where it holds none, the engine's own LocalSocialSdk / LocalAds / LocalAdNetwork.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/event.h"
#include "plat/json.h"

namespace plat {

class Texture2D;

// ---- social network ----

struct AccessToken {
  std::string userId;
  std::string tokenString;  // opaque; never logged
  std::vector<std::string> permissions;
};

struct LoginResult {
  bool cancelled = false;
  std::string error;  // empty on success
};

enum class HttpMethod { Get, Post, Delete };

struct GraphResult {
  std::string error;             // empty on success
  Json result = Json::object();  // the answer's fields ("name", "id")
  Texture2D* texture = nullptr;  // the picture, for picture queries
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() = 0;
  // onInit runs once initialisation is done; onHideGame(false) when the SDK's own screen covers the
  // game, onHideGame(true) when the game shows again.
  virtual void Init(Action onInit, std::function<void(bool isGameShown)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(const LoginResult&)> callback) = 0;
  // nullptr while nobody is logged in.
  virtual const AccessToken* CurrentAccessToken() = 0;
  virtual void GraphApi(std::string query, HttpMethod method, std::function<void(const GraphResult&)> callback) = 0;
};

// ---- adverts ----

enum class ShowResult { Failed, Skipped, Finished };

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual bool IsSupported() = 0;
  virtual void Initialize(std::string gameId, bool testMode) = 0;
  virtual std::string GameId() = 0;
  virtual bool TestMode() = 0;
  virtual bool IsReady(std::string_view placement) = 0;
  // Always answers: Finished or Skipped after a shown video, Failed when none could be shown.
  virtual void Show(std::string_view placement, std::function<void(ShowResult)> callback) = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void NotifyNewUser() = 0;
};

// ---- delivery ----

namespace sdk {
// Runs fn in the main-queue phase of the running engine: the next such phase (this frame's when
// called before it), plus `extraFrames` further frames. Without a running engine the call is
// dropped with a logged error, since nothing would ever deliver it.
void PostToMain(Action fn, int extraFrames = 0);
// The query text with the value of every access_token parameter replaced by "***", for logs.
std::string RedactQuery(std::string_view query);
}  // namespace sdk

// ---- offline stand-ins ----

// Who the local profile is. FromEnvironment: the name from TIDECROWN_PLAYER_NAME, else the login
// name of the local account (passwd entry, then $USER), else "Player"; control characters are
// dropped and the name is cut to 64 bytes on a character boundary. The id is "local-<uid>".
struct LocalProfile {
  std::string userId;
  std::string name;
  static LocalProfile FromEnvironment();
  // The cleaning FromEnvironment applies (exposed for tests): empty when nothing printable is left.
  static std::string CleanName(std::string_view raw);
};

class LocalSocialSdk;

// The login question put to the player. The front end (or a test) answers it once; later answers,
// and answers after the SDK is gone, are ignored with a warning.
class PendingLogin {
 public:
  const std::vector<std::string>& permissions() const { return permissions_; }
  bool answered() const { return answered_; }
  void Accept();
  void Cancel();

 private:
  friend class LocalSocialSdk;
  struct Link;
  PendingLogin(std::vector<std::string> permissions, std::shared_ptr<Link> link)
      : permissions_(std::move(permissions)), link_(std::move(link)) {}
  void Answer(bool accepted);

  std::vector<std::string> permissions_;
  std::shared_ptr<Link> link_;
  bool answered_ = false;
};

// The default social SDK: a local profile. A login raises onHideGame(false), opens a PendingLogin
// and waits for the answer; then onHideGame(true) and the result: success with the profile (its
// access token carries the permissions asked for) or cancelled. Graph queries are answered
// locally for the logged-in user: "<id>" (the name; any access_token parameter is accepted and
// ignored, the stand-in needs none) and "<id>/picture" (a 150x150 generated picture, owned by the
// SDK). Queries and tokens are never logged. An accepted login is kept in the engine's secure
// store ("social-session") and logs the same profile in again at the next Init, until a login is
// cancelled; a kept session of another profile is dropped.
class LocalSocialSdk : public SocialSdk {
 public:
  explicit LocalSocialSdk(LocalProfile profile = LocalProfile::FromEnvironment());
  ~LocalSocialSdk() override;

  bool IsInitialized() override;
  void Init(Action onInit, std::function<void(bool isGameShown)> onHideGame) override;
  void ActivateApp() override {}
  bool IsLoggedIn() override;
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> callback) override;
  const AccessToken* CurrentAccessToken() override;
  void GraphApi(std::string query, HttpMethod method, std::function<void(const GraphResult&)> callback) override;

  const LocalProfile& profile() const;
  // The open login question, null when none is open.
  std::shared_ptr<PendingLogin> pendingLogin() const;
  // Told of each login question as it opens (the windowed front end shows its dialog from it).
  void setPromptListener(std::function<void(const std::shared_ptr<PendingLogin>&)> listener);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

struct LocalAdsSettings {
  bool supported = true;
  // False: no placement is ever ready, and Show reports Failed.
  bool ready = true;
  // How long a "video" runs, in unscaled seconds, before it reports Finished.
  double watchSeconds = 3.0;
};

// The default advert service: "shows" a rewarded video for watchSeconds of unscaled time and then
// reports Finished, or Skipped when dismissed first. One video at a time; a placement is ready once
// the service is initialised, when the settings allow it and no video is showing. The game id is
// whatever Initialize was given (a setting of the game, never a literal here).
class LocalAds : public AdsService {
 public:
  explicit LocalAds(LocalAdsSettings settings = {});
  ~LocalAds() override;

  bool IsSupported() override;
  void Initialize(std::string gameId, bool testMode) override;
  std::string GameId() override;
  bool TestMode() override;
  bool IsReady(std::string_view placement) override;
  void Show(std::string_view placement, std::function<void(ShowResult)> callback) override;

  // The player closes the video before its end: Skipped.
  void Dismiss();
  bool showing() const;
  std::string showingPlacement() const;
  // Unscaled seconds left of the showing video; 0 when none.
  double secondsLeft() const;
  const LocalAdsSettings& settings() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The default ad-network plugin: counts the first-run notices.
class LocalAdNetwork : public AdNetwork {
 public:
  void NotifyNewUser() override { ++newUserNotices_; }
  int newUserNotices() const { return newUserNotices_; }

 private:
  int newUserNotices_ = 0;
};

// The running engine's SDKs (see the top of this file). Abort through Engine::current() when no
// engine runs.
struct Sdks {
  static SocialSdk& social();
  static AdsService& ads();
  static AdNetwork& adNetwork();
};

}  // namespace plat
