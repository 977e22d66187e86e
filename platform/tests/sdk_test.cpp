// The SDK stand-ins: the local social login with its hide-game calls, local graph answers, the
// advert timer, main-queue delivery, the engine's defaults and the scripted fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "plat/asset.h"
#include "plat/core.h"
#include "plat/sdk.h"
#include "scene_fixture.h"
#include "sdk_fakes.h"

namespace plat {
namespace {

// The id is the first part of the graph queries below, so changing it here means changing those
// tables too.
LocalProfile Alice() { return LocalProfile{"local-7", "Alice"}; }

class SdkTest : public testing::SceneFixture {
 protected:
  // Records where a callback ran: outside any frame (-1) or in the named phase.
  int phaseNow() { return engine().inFrame() ? static_cast<int>(engine().phase()) : -1; }
  // Callbacks are expected in this phase and no other: -1 would mean that one ran directly inside
  // the call that caused it.
  static constexpr int kMainQueue = static_cast<int>(Phase::MainQueue);

  // Init the way the game's social manager does: the hide-game flag drives the time scale.
  void initSocial(SocialSdk& sdk) {
    // The callbacks capture the fixture and write to its members, so an SDK passed in must not
    // deliver them after the test object is gone. shown == false freezes the game by setting the
    // time scale to 0, and true restores it to 1.
    sdk.Init([this] { initPhases.push_back(phaseNow()); },
             [this](bool shown) {
               hideCalls.push_back(shown);
               hidePhases.push_back(phaseNow());
               Time::setTimeScale(shown ? 1.0f : 0.0f);
             });
  }

  std::vector<int> initPhases;
  std::vector<bool> hideCalls;
  std::vector<int> hidePhases;
};

TEST_F(SdkTest, LoginHidesTheGameUntilAnsweredAndReportsTheAnswer) {
  struct Case {
    const char* name;
    bool accept;
  };
  for (const Case c : {Case{"accepted", true}, Case{"cancelled", false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine, but the recorded calls belong to the fixture and have to be
    // cleared by hand.
    restart();
    log.clear();
    hideCalls.clear();
    hidePhases.clear();
    initPhases.clear();
    LocalSocialSdk sdk(Alice());
    initSocial(sdk);
    EXPECT_FALSE(sdk.IsInitialized());  // only once the init callback is delivered
    step(1);
    ASSERT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(initPhases, std::vector<int>{kMainQueue});

    std::vector<LoginResult> results;
    std::vector<int> resultPhases;
    sdk.LogInWithReadPermissions({"public_profile", "email"}, [&](const LoginResult& r) {
      results.push_back(r);
      resultPhases.push_back(phaseNow());
    });
    // The hide call is queued for the next frame, while the question itself is open as soon as the
    // call returns.
    EXPECT_TRUE(hideCalls.empty());  // nothing inside the call
    ASSERT_TRUE(sdk.pendingLogin());
    EXPECT_EQ(sdk.pendingLogin()->permissions(), (std::vector<std::string>{"public_profile", "email"}));

    step(1);
    EXPECT_EQ(hideCalls, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Frames and the main queue go on while scaled time stands still, which is what allows an
    // answer to arrive at all.
    step(5);  // the player thinks: the game stays frozen
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_TRUE(results.empty());

    // Keeps the prompt alive, since the SDK lets go of it when it is answered and the test answers
    // it again further down.
    std::shared_ptr<PendingLogin> prompt = sdk.pendingLogin();
    c.accept ? prompt->Accept() : prompt->Cancel();
    // Answering closes the question at once, but the result is delivered with the next frame.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(sdk.pendingLogin());
    step(1);
    EXPECT_EQ(hideCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(hidePhases, (std::vector<int>{kMainQueue, kMainQueue}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(resultPhases, std::vector<int>{kMainQueue});
    EXPECT_EQ(results[0].cancelled, !c.accept);
    // A cancelled login carries an error text as well as the cancelled flag, so an empty error
    // alone means success.
    EXPECT_EQ(results[0].error.empty(), c.accept);
    EXPECT_EQ(sdk.IsLoggedIn(), c.accept);
    if (c.accept) {
      const AccessToken* token = sdk.CurrentAccessToken();
      ASSERT_NE(token, nullptr);
      EXPECT_EQ(token->userId, "local-7");
      EXPECT_EQ(token->permissions, (std::vector<std::string>{"public_profile", "email"}));
      EXPECT_FALSE(token->tokenString.empty());
      // The token is a credential and must stay out of the log.
      EXPECT_FALSE(log.contains(token->tokenString));
    } else {
      EXPECT_EQ(sdk.CurrentAccessToken(), nullptr);
    }

    // The warning is the only effect of a late answer: no further result and no further hide call.
    prompt->Accept();  // a second answer changes nothing
    step(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(hideCalls.size(), 2u);
    EXPECT_EQ(log.count(LogLevel::Warning, "already answered"), 1);
  }
}

TEST_F(SdkTest, LoginRefusalsAreReportedThroughTheCallback) {
  LocalSocialSdk sdk(Alice());
  std::vector<std::string> errors;
  const auto record = [&](const LoginResult& r) { errors.push_back(r.error); };

  // A refusal also comes through the callback a frame later, so callers have a single place to
  // handle every outcome.
  sdk.LogInWithReadPermissions({"email"}, record);  // before Init
  EXPECT_TRUE(errors.empty());
  step(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not initialised"), std::string::npos);
  EXPECT_FALSE(sdk.pendingLogin());

  initSocial(sdk);
  step(1);
  sdk.LogInWithReadPermissions({"email"}, record);
  // The second login is refused without disturbing the first: its error arrives alone, as the
  // second entry, and the first question stays open.
  sdk.LogInWithReadPermissions({"email"}, record);  // while the first question is open
  step(1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("already in progress"), std::string::npos);
  ASSERT_TRUE(sdk.pendingLogin());
  sdk.pendingLogin()->Accept();  // the first login is still answerable
  step(1);
  ASSERT_EQ(errors.size(), 3u);
  // The third entry belongs to the first login, whose empty error means that it succeeded.
  EXPECT_EQ(errors[2], "");
  EXPECT_TRUE(sdk.IsLoggedIn());

  // A later cancel ends the session, so the SDK never reports a cancelled login as logged in.
  sdk.LogInWithReadPermissions({"email"}, record);
  // Cancelling a new login also ends the session gained by the earlier one.
  sdk.pendingLogin()->Cancel();
  step(1);
  EXPECT_FALSE(sdk.IsLoggedIn());
}

TEST_F(SdkTest, PromptListenerSeesEachQuestionAndAnswersOutliveTheSdk) {
  // Declared outside the block so that the prompt outlives the SDK that made it.
  std::shared_ptr<PendingLogin> seen;
  {
    LocalSocialSdk sdk(Alice());
    sdk.setPromptListener([&](const std::shared_ptr<PendingLogin>& p) { seen = p; });
    initSocial(sdk);
    step(1);
    int calls = 0;
    sdk.LogInWithReadPermissions({"email"}, [&](const LoginResult&) { ++calls; });
    // The listener has already run by the time the login call returns, so no step is needed.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen, sdk.pendingLogin());
  }
  // The login callback refers to a counter that went out of scope with the block, so it must not
  // be called here; the answer only logs a warning.
  seen->Accept();  // the SDK is gone: ignored, no crash
  step(2);
  EXPECT_EQ(log.count(LogLevel::Warning, "gone"), 1);
}

TEST_F(SdkTest, GraphQueriesAreAnsweredLocallyWithoutNeedingAToken) {
  LocalSocialSdk sdk(Alice());
  initSocial(sdk);
  step(1);
  // The login callback may be null, as the result is checked through IsLoggedIn instead.
  sdk.LogInWithReadPermissions({"public_profile"}, nullptr);
  sdk.pendingLogin()->Accept();
  step(1);
  ASSERT_TRUE(sdk.IsLoggedIn());

  struct Case {
    std::string query;
    HttpMethod method;
    std::string name;  // expected "name" field, "" for none
    bool picture;
    std::string error;  // substring, "" = success
  };
  // Queries with, without and with an arbitrary token are answered alike: what matters is that
  // someone is logged in, that the method is GET and that the path names the profile or its
  // picture. The error for an unknown path quotes only the part before the question mark, which
  // keeps the token out of it.
  const std::vector<Case> cases = {
      {"local-7?access_token=SECRET-TOKEN&fields=", HttpMethod::Get, "Alice", false, ""},
      {"local-7?fields=name", HttpMethod::Get, "Alice", false, ""},
      {"local-7", HttpMethod::Get, "Alice", false, ""},
      {"local-7/picture?type=square&height=150&width=150", HttpMethod::Get, "", true, ""},
      {"local-7", HttpMethod::Post, "", false, "only GET"},
      {"someone-else?access_token=SECRET-TOKEN", HttpMethod::Get, "", false, "unsupported query 'someone-else'"},
      {"local-7/friends?access_token=SECRET-TOKEN", HttpMethod::Get, "", false, "unsupported query"},
  };
  const Texture2D* firstPicture = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::optional<GraphResult> got;
    sdk.GraphApi(c.query, c.method, [&](const GraphResult& r) { got = r; });
    // Nothing is delivered inside the call, not even for a query that is refused.
    EXPECT_FALSE(got);
    step(1);
    ASSERT_TRUE(got);
    if (c.error.empty()) {
      EXPECT_EQ(got->error, "");
    } else {
      EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
    }
    EXPECT_EQ(got->result.value("name", std::string()), c.name);
    EXPECT_EQ(got->texture != nullptr, c.picture);
    if (got->texture) {
      EXPECT_EQ(got->texture->width, 150);
      EXPECT_EQ(got->texture->height, 150);
      // Four bytes per pixel: 150 * 150 * 4 = 90000. The next check compares the first byte of the
      // corner pixel with that of the centre, at offset (75 * 150 + 75) * 4 = 45300.
      ASSERT_EQ(got->texture->rgba.size(), 150u * 150u * 4u);
      EXPECT_NE(got->texture->rgba[0], got->texture->rgba[(75 * 150 + 75) * 4]);  // not a flat square
      firstPicture = got->texture;
    }
  }
  std::optional<GraphResult> again;
  sdk.GraphApi("local-7/picture", HttpMethod::Get, [&](const GraphResult& r) { again = r; });
  step(1);
  ASSERT_TRUE(again);
  // Asking again without size parameters gives the same texture object, so a caller must not
  // delete it.
  EXPECT_EQ(again->texture, firstPicture);  // one picture, owned by the SDK
  // Covers the refused queries too, as their tokens could leak through an error message.
  EXPECT_FALSE(log.contains("SECRET-TOKEN")) << log.dump();
}

TEST_F(SdkTest, AKeptSessionLogsTheSameProfileInAtTheNextStartUntilALoginIsCancelled) {
  // Logs in and answers in one go. A failed ASSERT inside the lambda leaves only the lambda, so
  // the test goes on and its later checks report as well.
  auto loginAnswered = [&](LocalSocialSdk& sdk, bool accept) {
    sdk.LogInWithReadPermissions({"public_profile"}, [](const LoginResult&) {});
    ASSERT_TRUE(sdk.pendingLogin());
    accept ? sdk.pendingLogin()->Accept() : sdk.pendingLogin()->Cancel();
    step(1);
  };
  std::string token;
  {
    // Each block stands for one run of the game: its SDK is destroyed at the end, while the engine
    // and its secure store carry on to the next.
    LocalSocialSdk first(Alice());
    initSocial(first);
    step(1);
    loginAnswered(first, true);
    ASSERT_TRUE(first.IsLoggedIn());
    // Copied as a string because the token object belongs to the SDK that is about to go.
    token = first.CurrentAccessToken()->tokenString;
  }
  {
    LocalSocialSdk again(Alice());  // the next start
    initSocial(again);
    // No step comes before this check: the kept session is restored inside Init, although the init
    // callback is still waiting in the queue.
    ASSERT_TRUE(again.IsLoggedIn());
    EXPECT_EQ(again.CurrentAccessToken()->tokenString, token);
    EXPECT_EQ(again.CurrentAccessToken()->permissions, std::vector<std::string>{"public_profile"});
    std::optional<GraphResult> got;
    again.GraphApi("local-7?fields=", HttpMethod::Get, [&](const GraphResult& r) { got = r; });
    step(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "");
    EXPECT_EQ(got->result.value("name", std::string()), "Alice");
    loginAnswered(again, false);  // a cancel ends the session for good
  }
  {
    LocalSocialSdk afterCancel(Alice());
    initSocial(afterCancel);
    EXPECT_FALSE(afterCancel.IsLoggedIn());
    step(1);
    // Logs in again so that the store holds a session of local-7 for the other profile to find.
    loginAnswered(afterCancel, true);
  }
  // A session kept for local-7 must not log local-8 in. It is dropped with a warning, so it cannot
  // come back at a later start.
  LocalSocialSdk other(LocalProfile{"local-8", "Bob"});  // another profile on the same store
  initSocial(other);
  EXPECT_FALSE(other.IsLoggedIn());
  EXPECT_EQ(log.count(LogLevel::Warning, "not this profile's"), 1);
  EXPECT_FALSE(engine().secureStore().Get("social-session")) << "dropped";
  EXPECT_FALSE(log.contains(token)) << log.dump();
}

TEST_F(SdkTest, GraphQueryBeforeLoginFails) {
  LocalSocialSdk sdk(Alice());
  std::optional<GraphResult> got;
  sdk.GraphApi("local-7?fields=name", HttpMethod::Get, [&](const GraphResult& r) { got = r; });
  step(1);
  ASSERT_TRUE(got);
  // A query without a session is refused through the callback, even though the same query succeeds
  // after a login.
  EXPECT_NE(got->error.find("nobody is logged in"), std::string::npos);
  EXPECT_EQ(got->texture, nullptr);
}

// The whole parameter name has to match, so my_access_token keeps its value. An empty value is
// masked as well, and a repeated parameter is masked each time.
TEST(SdkHelpersTest, RedactQueryHidesEveryTokenValue) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"123?access_token=abc&fields=", "123?access_token=***&fields="},
      {"123?fields=name&access_token=abc", "123?fields=name&access_token=***"},
      {"123?access_token=&x=1", "123?access_token=***&x=1"},
      {"123?access_token=a&access_token=b", "123?access_token=***&access_token=***"},
      {"123/picture?type=square", "123/picture?type=square"},
      {"access_token=abc", "access_token=abc"},  // no parameters: nothing to hide
      {"123?my_access_token=abc", "123?my_access_token=abc"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sdk::RedactQuery(in), out) << in;
}

// Cleaning trims the ends, drops control characters and replaces bytes that are not valid UTF-8.
// The limit is 64 bytes, not characters: 40 accented letters of 2 bytes each are cut to 32. After
// 63 single-byte letters an accented one would end at byte 65, so it is dropped whole.
TEST(SdkHelpersTest, ProfileNamesAreCleaned) {
  const std::string longName(70, 'x');
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";  // 80 bytes of 'é'
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Alice", "Alice"},
      {"  Bob Smith \n", "Bob Smith"},
      {"Eve\x1b[31m", "Eve[31m"},
      {"\t\n ", ""},
      {"", ""},
      {longName, std::string(64, 'x')},
      {accented, accented.substr(0, 64)},
      {std::string(63, 'y') + "\xC3\xA9", std::string(63, 'y')},  // not cut inside a character
      {"bad\xFFname", "bad\xEF\xBF\xBDname"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(LocalProfile::CleanName(in), out) << in;
}

TEST(SdkHelpersTest, ProfileNameComesFromTheSettingElseTheAccount) {
  // The variable belongs to the whole test process, so its value is put back at the end.
  const char* saved = std::getenv("TIDECROWN_PLAYER_NAME");
  // Copies the value, because the pointer from getenv may no longer hold it after setenv.
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;

  setenv("TIDECROWN_PLAYER_NAME", " Captain Nemo ", 1);
  EXPECT_EQ(LocalProfile::FromEnvironment().name, "Captain Nemo");
  // This value cleans to an empty name, so it must act as if the variable were not set.
  setenv("TIDECROWN_PLAYER_NAME", "\n", 1);  // nothing printable: the account's name
  const LocalProfile fallback = LocalProfile::FromEnvironment();
  unsetenv("TIDECROWN_PLAYER_NAME");
  const LocalProfile account = LocalProfile::FromEnvironment();
  EXPECT_FALSE(account.name.empty());
  EXPECT_EQ(fallback.name, account.name);
  // Searching backwards from position 0 can match only there, which makes this a "starts with"
  // check.
  EXPECT_EQ(account.userId.rfind("local-", 0), 0u);

  // If there was no value before, the variable is already unset by this point.
  if (restore) setenv("TIDECROWN_PLAYER_NAME", restore->c_str(), 1);
}

TEST_F(SdkTest, AdvertReportsFinishedSkippedOrFailedInTheQueuePhase) {
  enum class Act { Wait, DismissAt10, ShowTwice };
  struct Case {
    const char* name;
    LocalAdsSettings settings;
    bool initialize;
    Act act;
    int frames;
    std::vector<ShowResult> results;  // the first Show's result, then the second's (ShowTwice)
    int deliveredAtFrame;             // frame of the first result
  };
  // A supported, ready advert of half a second, which at 64 frames a second lasts 32 frames.
  const LocalAdsSettings half{true, true, 0.5};
  const std::vector<Case> cases = {
      {"watched to the end", half, true, Act::Wait, 40, {ShowResult::Finished}, 32},
      {"dismissed", half, true, Act::DismissAt10, 40, {ShowResult::Skipped}, 11},
      {"not ready", LocalAdsSettings{true, false, 0.5}, true, Act::Wait, 5, {ShowResult::Failed}, 1},
      {"not initialised", half, false, Act::Wait, 5, {ShowResult::Failed}, 1},
      {"unsupported", LocalAdsSettings{false, true, 0.5}, true, Act::Wait, 5, {ShowResult::Failed}, 1},
      {"one video at a time", half, true, Act::ShowTwice, 40, {ShowResult::Failed, ShowResult::Finished}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    LocalAds ads(c.settings);
    if (c.initialize) ads.Initialize("game-id-from-settings", true);
    EXPECT_EQ(ads.GameId(), c.initialize ? "game-id-from-settings" : "");
    // All three conditions are needed; with one missing, Show must report Failed.
    const bool readyExpected = c.initialize && c.settings.supported && c.settings.ready;
    EXPECT_EQ(ads.IsReady("rewardedVideo"), readyExpected);

    std::vector<ShowResult> results;
    std::vector<int> frames, phases;
    const auto record = [&](ShowResult r) {
      results.push_back(r);
      frames.push_back(Time::frameCount());
      phases.push_back(phaseNow());
    };
    ads.Show("rewardedVideo", record);
    if (readyExpected) {
      EXPECT_TRUE(ads.showing());
      EXPECT_EQ(ads.showingPlacement(), "rewardedVideo");
      // One running advert blocks the other placements as well.
      EXPECT_FALSE(ads.IsReady("ShopReward"));  // busy
    }
    if (c.act == Act::ShowTwice) ads.Show("ShopReward", record);
    EXPECT_TRUE(results.empty());  // never inside the call
    // Stepping frame by frame puts Dismiss between frames 10 and 11, outside any frame, so its
    // result has to wait for the next queue phase.
    for (int f = 1; f <= c.frames; ++f) {
      if (c.act == Act::DismissAt10 && f == 11) {
        ads.Dismiss();
        EXPECT_TRUE(results.empty());
      }
      step(1);
    }
    // Results are compared in order of delivery. With ShowTwice the second call is refused in
    // frame 1, ahead of the first one, which finishes in frame 32.
    EXPECT_EQ(results, c.results);
    // Guards the access to the first element below.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], c.deliveredAtFrame);
    for (int p : phases) EXPECT_EQ(p, kMainQueue);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.IsReady("rewardedVideo"), readyExpected);  // ready again afterwards
  }
}

TEST_F(SdkTest, AdvertTimerRunsOnUnscaledTime) {
  LocalAds ads(LocalAdsSettings{true, true, 0.5});
  ads.Initialize("id", false);
  int finished = 0;
  ads.Show("ShopReward", [&](ShowResult r) { finished += r == ShowResult::Finished; });
  // Time is frozen after Show, as the game may do during an advert; a timer on scaled time would
  // never end.
  Time::setTimeScale(0);
  step(16);
  // 16 frames at 64 a second take 0.25 off the half second. These values are exact in binary.
  EXPECT_DOUBLE_EQ(ads.secondsLeft(), 0.25);
  step(16);
  EXPECT_EQ(finished, 1);
  EXPECT_DOUBLE_EQ(ads.secondsLeft(), 0);
}

TEST_F(SdkTest, EngineUsesConfiguredSdksElseTheLocalStandIns) {
  SocialSdk& social = Sdks::social();
  EXPECT_NE(dynamic_cast<LocalSocialSdk*>(&social), nullptr);
  // Asking twice must give the same object, otherwise a login made through one would be unknown to
  // the other.
  EXPECT_EQ(&social, &Sdks::social());
  EXPECT_NE(dynamic_cast<LocalAds*>(&Sdks::ads()), nullptr);
  auto* network = dynamic_cast<LocalAdNetwork*>(&Sdks::adNetwork());
  ASSERT_NE(network, nullptr);
  Sdks::adNetwork().NotifyNewUser();
  EXPECT_EQ(network->newUserNotices(), 1);

  EngineConfig cfg = DefaultConfig();
  // The test keeps its own shared pointers, so it can still compare addresses after the
  // configuration has been moved into the engine.
  auto fakeSocial = std::make_shared<testing::FakeSocialSdk>();
  auto fakeAds = std::make_shared<testing::FakeAds>();
  cfg.social = fakeSocial;
  cfg.ads = fakeAds;
  restart(std::move(cfg));
  EXPECT_EQ(&Sdks::social(), fakeSocial.get());
  EXPECT_EQ(&Sdks::ads(), fakeAds.get());
  // Each SDK is chosen separately: the ad network was not configured, so it stays local beside the
  // two fakes.
  EXPECT_NE(dynamic_cast<LocalAdNetwork*>(&Sdks::adNetwork()), nullptr);
}

TEST_F(SdkTest, FakesFollowTheirScriptAfterTheScriptedDelay) {
  struct Case {
    const char* name;
    testing::FakeSocialSdk::Outcome outcome;
    int delayFrames;
    bool loggedIn;
    bool cancelled;
  };
  using O = testing::FakeSocialSdk::Outcome;
  const std::vector<Case> cases = {
      {"success at once", O::Success, 0, true, false},
      {"success after 3 frames", O::Success, 3, true, false},
      {"cancel", O::Cancelled, 1, false, true},
      {"failure", O::Failed, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    hideCalls.clear();
    testing::FakeSocialSdk fake;
    fake.outcome = c.outcome;
    fake.delayFrames = c.delayFrames;
    initSocial(fake);
    std::optional<LoginResult> result;
    // The login follows Init without a frame in between, which the fake accepts.
    fake.LogInWithReadPermissions({"email"}, [&](const LoginResult& r) { result = r; });
    // With a delay of 0 the result comes in the first frame. With a delay of 3 the game is hidden
    // but unanswered after 3 frames, and the fourth brings the result.
    step(std::max(1, c.delayFrames));
    if (c.delayFrames > 0) {
      EXPECT_FALSE(result);
      EXPECT_EQ(hideCalls, std::vector<bool>{false});
      EXPECT_EQ(Time::timeScale(), 0.0f);
      step(1);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(hideCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(fake.IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(result->cancelled, c.cancelled);
    // Cancelled and failed logins both carry an error; only the cancelled flag tells them apart.
    EXPECT_EQ(result->error.empty(), c.loggedIn);
    EXPECT_EQ(fake.lastPermissions, std::vector<std::string>{"email"});
  }

  testing::FakeSocialSdk fake;
  // A profile without a picture is not an error: the query succeeds and the texture is null.
  fake.hasPicture = false;
  initSocial(fake);
  fake.LogInWithReadPermissions({}, nullptr);
  step(1);
  std::optional<GraphResult> picture;
  fake.GraphApi(fake.userId + "/picture?type=square", HttpMethod::Get, [&](const GraphResult& r) { picture = r; });
  step(1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->error, "");
  EXPECT_EQ(picture->texture, nullptr);
  EXPECT_EQ(fake.graphQueries.size(), 1u);

  testing::FakeAds ads;
  // ShopReward is marked not ready, so it reports Failed although the scripted result is Skipped.
  ads.readyByPlacement["ShopReward"] = false;
  ads.result = ShowResult::Skipped;
  ads.delayFrames = 2;
  std::vector<ShowResult> got;
  ads.Show("rewardedVideo", [&](ShowResult r) { got.push_back(r); });
  ads.Show("ShopReward", [&](ShowResult r) { got.push_back(r); });
  step(2);
  EXPECT_TRUE(got.empty());
  // A delay of 2 means two silent frames and delivery in the third, in the order the adverts were
  // shown.
  step(1);
  EXPECT_EQ(got, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed}));
  EXPECT_EQ(ads.shown, (std::vector<std::string>{"rewardedVideo", "ShopReward"}));
}

}  // namespace
}  // namespace plat
