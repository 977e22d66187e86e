// The social SDK stand-in (a local profile), the main-thread delivery shared by every SDK, and the
// running engine's social SDK.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "plat/asset.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/sdk.h"
#include "plat/synth.h"
#include "plat/template.h"

namespace plat {

// ---- delivery ----

namespace sdk {

// Counts extraFrames down one hop at a time: with 2, two wrappers go through the main queue in
// turn, and the second posts fn itself, so fn runs on the third pass. The engine is looked up
// again on each hop. When none is running, fn is dropped with a log line and its caller hears
// nothing more.
void PostToMain(Action fn, int extraFrames) {
  Engine* engine = Engine::currentOrNull();
  if (!engine) {
    Log::Error("Sdk.PostToMain():: no engine is running; an SDK callback was dropped");
    return;
  }
  if (extraFrames <= 0) {
    engine->Post(std::move(fn));
    return;
  }
  // Posting from inside the main queue lands in the next frame's queue: one frame per hop.
  engine->Post([fn = std::move(fn), extraFrames]() mutable { PostToMain(std::move(fn), extraFrames - 1); });
}

// Steps from separator to separator, so the key counts only at the start of a parameter:
// "me?access_token=abc&x=1" becomes "me?access_token=***&x=1", while "?my_access_token=abc" is
// left as it is. Text without a '?' comes back unchanged.
std::string RedactQuery(std::string_view query) {
  std::string out(query);
  const std::string_view key = "access_token=";
  std::size_t pos = out.find('?');
  while (pos != std::string::npos && pos < out.size()) {
    // When the separator is the last character, start equals out.size(); compare accepts that
    // position and simply finds no match.
    const std::size_t start = pos + 1;  // after '?' or '&'
    if (out.compare(start, key.size(), key) == 0) {
      const std::size_t valueStart = start + key.size();
      std::size_t valueEnd = out.find('&', valueStart);
      if (valueEnd == std::string::npos) valueEnd = out.size();
      out.replace(valueStart, valueEnd - valueStart, "***");
    }
    // Searching from start also works after a replacement, because "***" holds no '&' and the next
    // hit is the separator of the following parameter.
    pos = out.find('&', start);
  }
  return out;
}

}  // namespace sdk

// ---- local profile ----

namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr int kPictureSize = 150;

// getpwuid_r puts the strings it finds into buf, so the name has to be copied into the returned
// string before buf is freed. A return of 0 with found still null means the account has no entry,
// which gives an empty name.
std::string LoginNameOfAccount() {
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name) return found->pw_name;
  return {};
}

}  // namespace

// Cleans in a fixed order: repair the UTF-8, drop control bytes, trim spaces, then cut to
// kMaxNameBytes. An empty result means nothing usable was left, and FromEnvironment then tries its
// next source.
std::string LocalProfile::CleanName(std::string_view raw) {
  std::string kept;
  for (char ch : SanitizeUtf8(raw)) {
    const auto u = static_cast<unsigned char>(ch);
    // Only ASCII control bytes go. Bytes from 0x80 up pass, so multi-byte characters stay whole.
    if (u < 0x20 || u == 0x7f) continue;
    kept.push_back(ch);
  }
  const std::size_t first = kept.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
  if (kept.size() > kMaxNameBytes) {
    // kept[cut] is the first byte to be dropped. If it is a continuation byte, its character
    // straddles the limit and the cut moves back to the lead byte: a three-byte character at 62 to
    // 64 moves the cut from 64 to 62.
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    kept.resize(cut);
    // The cut may have fallen just after a space inside the name, so the end is trimmed a second
    // time.
    kept.erase(kept.find_last_not_of(' ') + 1);
  }
  return kept;
}

// The id comes from the user id alone, so it stays the same between runs of one account and
// RestoreSession can compare against it. Each name source is tried only if the ones before it
// cleaned down to nothing; the last is a constant, so the name is never empty.
LocalProfile LocalProfile::FromEnvironment() {
  LocalProfile p;
  p.userId = fmt::format("local-{}", getuid());
  if (const char* env = std::getenv("TIDECROWN_PLAYER_NAME")) p.name = CleanName(env);
  if (p.name.empty()) p.name = CleanName(LoginNameOfAccount());
  if (p.name.empty())
    if (const char* user = std::getenv("USER")) p.name = CleanName(user);
  if (p.name.empty()) p.name = "Player";
  return p;
}

// ---- the local social SDK ----

struct PendingLogin::Link {
  // Weak because the State owns the pending login: a strong pointer back would form a cycle that
  // keeps both alive.
  std::weak_ptr<LocalSocialSdk::State> state;
};

// Held through a shared_ptr so that posted callbacks can carry a weak_ptr to it and do nothing
// once it is gone.
struct LocalSocialSdk::State {
  LocalProfile profile;
  bool initialized = false;
  bool loggedIn = false;
  AccessToken token;
  // Numbers the accepted logins, the first giving "local-session-1". It is not saved with the
  // session, so a new State starts again from 0.
  std::uint64_t sessions = 0;
  std::function<void(bool)> onHideGame;
  std::function<void(const std::shared_ptr<PendingLogin>&)> promptListener;
  // Set from the login request until its answer. While it is set, further login requests fail.
  std::shared_ptr<PendingLogin> pending;
  std::function<void(const LoginResult&)> loginCallback;
  // Owned here. Picture() hands out the bare pointer, which is valid no longer than this State.
  std::unique_ptr<Texture2D> picture;

  // The session is kept in the engine's secure store, as a real SDK keeps its token, so that a
  // later start of the same profile finds the player still logged in.
  static constexpr std::string_view kSessionKey = "social-session";

  // Null when no engine runs; the callers then skip the store and the session lives in memory
  // only.
  static SecureStore* Store() {
    Engine* engine = Engine::currentOrNull();
    return engine ? &engine->secureStore() : nullptr;
  }

  // Writes one field per line, each ended by a newline: user id, token, then any permissions, as
  // in "local-1000\nlocal-session-1\nemail\n". RestoreSession splits the same layout, so the two
  // must change together.
  void RememberSession() {
    if (SecureStore* store = Store()) {
      std::string text = fmt::format("{}\n{}\n", token.userId, token.tokenString);
      for (const std::string& p : token.permissions) text += p + "\n";
      store->Set(kSessionKey, text);
    }
  }

  void ForgetSession() {
    if (SecureStore* store = Store()) store->Delete(kSessionKey);
  }

  // A kept session of this profile logs it in again; one of another profile, or unreadable, is
  // dropped.
  void RestoreSession() {
    SecureStore* store = Store();
    const std::optional<std::string> text = store ? store->Get(kSessionKey) : std::nullopt;
    // Covers both a missing store and a missing entry. Past this point store is non-null, since
    // text can only have come from it.
    if (!text) return;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text->size();) {
      const std::size_t end = text->find('\n', at);
      // A last line without its newline is taken as cut off and ignored: "local-1000\nlocal-ses"
      // yields one line and is dropped by the check below.
      if (end == std::string::npos) break;
      lines.push_back(text->substr(at, end - at));
      at = end + 1;
    }
    // Two lines are enough, because a session may have no permissions. The same check makes the
    // begin() + 2 below valid.
    if (lines.size() < 2 || lines[0] != profile.userId || lines[1].empty()) {
      Log::Warning("LocalSocialSdk.Init():: the kept session is not this profile's; it is dropped");
      store->Delete(kSessionKey);
      return;
    }
    loggedIn = true;
    token = AccessToken{lines[0], lines[1], std::vector<std::string>(lines.begin() + 2, lines.end())};
  }

  // The flag says whether the game is shown: false goes out when a login prompt opens, true once
  // it has been answered.
  void RaiseHideGame(bool shown) {
    if (onHideGame) onHideGame(shown);
  }

  // A placeholder portrait: a head and shoulders in a lighter tone on a background coloured from
  // the name, so different players look different and the same one always looks the same.
  Texture2D* Picture() {
    if (picture) return picture.get();
    picture = std::make_unique<Texture2D>(fmt::format("{}/picture", profile.userId), kPictureSize, kPictureSize);
    const Color bg = SpriteRegistry::ColorForKey(profile.name);
    // Halfway from the background to white on each channel, so 0.8 becomes 0.9.
    const Color fg{0.5f + bg.r * 0.5f, 0.5f + bg.g * 0.5f, 0.5f + bg.b * 0.5f, 1};
    const float n = static_cast<float>(kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
      for (int x = 0; x < kPictureSize; ++x) {
        // The half added to x samples the middle of the pixel, which keeps the figure symmetric:
        // the columns run from 0.5/150 to 149.5/150.
        const float fx = (static_cast<float>(x) + 0.5f) / n;
        const float fy = (static_cast<float>(y) + 0.5f) / n;  // 0 at the top row
        const float hx = fx - 0.5f, hy = fy - 0.40f;
        // An ellipse centred on the bottom edge, so only its upper half falls inside the picture.
        // Dividing by the half-axes lets the test below compare with 1.
        const float sx = (fx - 0.5f) / 0.38f, sy = (fy - 1.0f) / 0.30f;
        const bool head = hx * hx + hy * hy <= 0.18f * 0.18f;
        const bool shoulders = sx * sx + sy * sy <= 1.0f;
        const Color c = head || shoulders ? fg : bg;
        std::uint8_t* px =
            &picture->rgba[(static_cast<std::size_t>(y) * kPictureSize + static_cast<std::size_t>(x)) * 4];
        px[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
        px[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
        px[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
        px[3] = 255;
      }
    }
    return picture.get();
  }
};

void PendingLogin::Accept() { Answer(true); }
void PendingLogin::Cancel() { Answer(false); }

// Closes the question at once, but the login state changes only when the posted closure runs on
// the main queue. Until then IsLoggedIn() still gives the earlier state.
void PendingLogin::Answer(bool accepted) {
  if (answered_) {
    Log::Warning("PendingLogin.Answer():: this login was already answered; ignored");
    return;
  }
  answered_ = true;
  std::shared_ptr<LocalSocialSdk::State> s = link_ ? link_->state.lock() : nullptr;
  // Also turns away a question that is no longer the one this SDK has open.
  if (!s || s->pending.get() != this) {
    Log::Warning("PendingLogin.Answer():: the social SDK that asked is gone; ignored");
    return;
  }
  // Keeps this question alive to the end of the call even when the SDK held the only reference.
  const std::shared_ptr<PendingLogin> keep = std::move(s->pending);
  s->pending = nullptr;
  std::function<void(const LoginResult&)> callback = std::move(s->loginCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  s->loginCallback = nullptr;
  std::weak_ptr<LocalSocialSdk::State> weak = s;
  sdk::PostToMain([weak, accepted, permissions = permissions_, callback = std::move(callback)] {
    auto st = weak.lock();
    if (!st) return;
    LoginResult result;
    if (accepted) {
      st->loggedIn = true;
      st->token = AccessToken{st->profile.userId, fmt::format("local-session-{}", ++st->sessions), permissions};
      st->RememberSession();
    } else {
      // A cancel ends any earlier session too, so "is someone logged in?" agrees with the answer.
      st->loggedIn = false;
      st->token = {};
      st->ForgetSession();
      result.cancelled = true;
      result.error = "the player cancelled the login";
    }
    // The session is already updated here, so both the hide-game handler and the login callback
    // see the new state, in that order.
    st->RaiseHideGame(true);
    if (callback) callback(result);
  });
}

LocalSocialSdk::LocalSocialSdk(LocalProfile profile) : state_(std::make_shared<State>()) {
  state_->profile = std::move(profile);
}

LocalSocialSdk::~LocalSocialSdk() = default;

bool LocalSocialSdk::IsInitialized() { return state_->initialized; }

// A kept session is restored at once, so IsLoggedIn() can be true before IsInitialized() is. The
// flag is set just before onInit runs, which lets onInit start a login itself.
void LocalSocialSdk::Init(Action onInit, std::function<void(bool isGameShown)> onHideGame) {
  state_->onHideGame = std::move(onHideGame);
  // Calling Init again while logged in must not replace the live token with the stored one.
  if (!state_->loggedIn) state_->RestoreSession();
  std::weak_ptr<State> weak = state_;
  sdk::PostToMain([weak, onInit = std::move(onInit)] {
    auto st = weak.lock();
    if (!st) return;
    st->initialized = true;
    if (onInit) onInit();
  });
}

bool LocalSocialSdk::IsLoggedIn() { return state_->loggedIn; }

void LocalSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                              std::function<void(const LoginResult&)> callback) {
  std::weak_ptr<State> weak = state_;
  // Moves callback out of the enclosing call, so it can serve only once and each use returns right
  // after it. The failure is posted, not called here, so the caller has returned before hearing of
  // it.
  const auto fail = [&](std::string error) {
    Log::Warning(fmt::format("LocalSocialSdk.LogInWithReadPermissions():: {}", error));
    sdk::PostToMain([weak, callback = std::move(callback), error = std::move(error)] {
      if (weak.lock() && callback) callback(LoginResult{false, error});
    });
  };
  if (!state_->initialized) return fail("the social SDK is not initialised");
  if (state_->pending) return fail("a login is already in progress");

  // The callback and the question are stored before the listener hears of them, because it may
  // answer on the spot and Answer() needs both.
  state_->loginCallback = std::move(callback);
  state_->pending = std::shared_ptr<PendingLogin>(
      new PendingLogin(std::move(permissions), std::make_shared<PendingLogin::Link>(PendingLogin::Link{weak})));
  // Posted ahead of the listener call, so it precedes the post Answer() makes if the listener
  // replies at once.
  sdk::PostToMain([weak] {
    if (auto st = weak.lock()) st->RaiseHideGame(false);
  });
  if (state_->promptListener) state_->promptListener(state_->pending);
}

// Points into the State, where a later answer overwrites the token in place; copy whatever must
// last.
const AccessToken* LocalSocialSdk::CurrentAccessToken() { return state_->loggedIn ? &state_->token : nullptr; }

// Works out the answer immediately and delivers it through the main queue, errors included.
// Parameters are ignored: for user "local-1000", "local-1000/picture?width=50" is matched as
// "local-1000/picture".
void LocalSocialSdk::GraphApi(std::string query, HttpMethod method, std::function<void(const GraphResult&)> callback) {
  GraphResult r;
  const std::string path = query.substr(0, query.find('?'));
  const std::string& id = state_->profile.userId;
  if (!state_->loggedIn) {
    r.error = "nobody is logged in";
  } else if (method != HttpMethod::Get) {
    r.error = "only GET queries are answered";
  } else if (path == id) {
    r.result = Json{{"id", id}, {"name", state_->profile.name}};
  } else if (path == id + "/picture") {
    r.texture = state_->Picture();
  } else {
    // Only the path is named: the parameters may hold a token.
    r.error = fmt::format("unsupported query '{}'", path);
  }
  if (!r.error.empty()) Log::Warning(fmt::format("LocalSocialSdk.GraphApi():: {}", r.error));
  std::weak_ptr<State> weak = state_;
  sdk::PostToMain([weak, r = std::move(r), callback = std::move(callback)] {
    // The texture belongs to the State, so nothing is delivered once that is gone.
    if (weak.lock() && callback) callback(r);
  });
}

const LocalProfile& LocalSocialSdk::profile() const { return state_->profile; }

std::shared_ptr<PendingLogin> LocalSocialSdk::pendingLogin() const { return state_->pending; }

void LocalSocialSdk::setPromptListener(std::function<void(const std::shared_ptr<PendingLogin>&)> listener) {
  state_->promptListener = std::move(listener);
}

// ---- the running engine's social SDK ----

namespace {
struct DefaultSocialSdk {
  std::shared_ptr<SocialSdk> sdk;
};
}  // namespace

// An SDK set in the engine's configuration wins. Otherwise a local one is created on first use and
// kept in the engine's service, so later calls meet the same login state.
SocialSdk& Sdks::social() {
  Engine& engine = Engine::current();
  if (const auto& configured = engine.config().social) return *configured;
  DefaultSocialSdk& d = engine.service<DefaultSocialSdk>();
  if (!d.sdk) d.sdk = std::make_shared<LocalSocialSdk>();
  return *d.sdk;
}

}  // namespace plat
