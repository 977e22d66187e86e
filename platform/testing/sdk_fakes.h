#pragma once
// Scripted SDKs for tests. Set the public fields before the game calls in; every call is recorded.
// Callbacks go through the main queue like the real ones (plat::sdk::PostToMain), after
// `delayFrames` further frames.
//
//   auto social = std::make_shared<FakeSocialSdk>();
//   social->outcome = FakeSocialSdk::Outcome::Cancelled;
//   config.social = social;
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plat/asset.h"
#include "plat/sdk.h"

namespace plat::testing {

class FakeSocialSdk : public SocialSdk {
 public:
  enum class Outcome { Success, Cancelled, Failed };

  // Script.
  bool initSucceeds = true;
  Outcome outcome = Outcome::Success;
  std::string userId = "fake-user-1";
  std::string tokenString = "fake-token";
  std::string name = "Fake Player";
  bool hasPicture = true;
  std::string failError = "scripted login failure";
  std::string graphError;  // non-empty: every graph query fails with it
  int delayFrames = 0;

  // Record.
  int initCalls = 0;
  int activateCalls = 0;
  int loginCalls = 0;
  std::vector<std::string> lastPermissions;
  std::vector<std::string> graphQueries;
  std::vector<bool> hideGameCalls;  // the onHideGame arguments, in order

  bool IsInitialized() override { return initialized_; }
  void Init(Action onInit, std::function<void(bool isGameShown)> onHideGame) override;
  void ActivateApp() override { ++activateCalls; }
  bool IsLoggedIn() override { return loggedIn_; }
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> callback) override;
  const AccessToken* CurrentAccessToken() override { return loggedIn_ ? &token_ : nullptr; }
  void GraphApi(std::string query, HttpMethod method, std::function<void(const GraphResult&)> callback) override;

 private:
  void HideGame(bool shown);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void(bool)> onHideGame_;
  bool initialized_ = false;
  bool loggedIn_ = false;
  AccessToken token_;
  std::unique_ptr<Texture2D> picture_;
};

class FakeAds : public AdsService {
 public:
  FakeAds() = default;
  FakeAds(const FakeAds&) = delete;
  FakeAds& operator=(const FakeAds&) = delete;

  // Script.
  bool supported = true;
  bool ready = true;  // for placements not in readyByPlacement
  std::map<std::string, bool> readyByPlacement;
  ShowResult result = ShowResult::Finished;  // what a shown video reports
  int delayFrames = 0;

  // Record.
  int initializeCalls = 0;
  std::string gameId;
  bool testMode = false;
  std::vector<std::string> shown;  // placements passed to Show, in order (ready or not)

  bool IsSupported() override { return supported; }
  void Initialize(std::string id, bool test) override;
  std::string GameId() override { return gameId; }
  bool TestMode() override { return testMode; }
  bool IsReady(std::string_view placement) override;
  void Show(std::string_view placement, std::function<void(ShowResult)> callback) override;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat::testing
