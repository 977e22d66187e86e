#pragma once
// The engine: owns the scenes, objects, routines and the frame loop. One engine per process at a
// time; the static facades (Time, SceneManager, Application, Clock, Random, PlayerPrefs, ...)
// reach it through Engine::current().
//
// One frame, Step(dt), runs these phases in order:
//   1  Time          frame time (plat/time.h)
//   2  MainQueue     callbacks queued with Post (SDK results), in queue order; callbacks posted
//                    while the queue runs wait for the next frame
//   3  Input         input state and UI event dispatch                      (hook)
//   4  Async         AsyncOperations advance (resources, scene loads)
//   5  Start         pending Start calls
//   6  Update        Update, creation order
//   7  Routines      routine steps, start order
//   8  Animate       animators and animations evaluate, fire clip events   (hook)
//   9  LateUpdate    LateUpdate, creation order
//   10 MediaClocks   audio and video clocks (unscaled)                       (hook)
//   11 Destroy       destroy flush, then a pending scene change
//   12 PrefsFlush    preferences saved if changed
//   13 Render        drawing and screenshots (windowed front end)            (hook)
// then, if Quit was requested, the quit sequence.
//
// Modules plug into phases without touching the engine: addPhaseHook(phase, fn) runs fn in that
// phase, after the phase's built-in work, hooks in the order they were added. Per-engine state of
// a module lives in service<T>(): one T per engine, made on first use, destroyed (in reverse order
// of creation) after the quit sequence, when the engine goes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "plat/clock.h"
#include "plat/event.h"
#include "plat/prefs.h"
#include "plat/random.h"
#include "plat/scene.h"
#include "plat/securestore.h"

namespace plat {

struct Registries;  // plat/template.h
class SocialSdk;    // plat/sdk.h
class AdsService;
class AdNetwork;
class Engine;

enum class Phase : int {
  Time = 1,
  MainQueue,
  Input,
  Async,
  Start,
  Update,
  Routines,
  Animate,
  LateUpdate,
  MediaClocks,
  Destroy,
  PrefsFlush,
  Render,
};
inline constexpr int kPhaseCount = 13;

// Every member has a default, so designated initializers work: EngineConfig{.prefs = store}.
struct EngineConfig {
  bool headless = true;
  // Step() advances by this much simulated time. 1/64 gives exact binary fractions.
  float fixedDelta = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
#ifdef SLOT_RESOURCES_DIR
  std::filesystem::path resourcesDir = SLOT_RESOURCES_DIR;
#else
  std::filesystem::path resourcesDir = "resources";
#endif
  // Empty: $XDG_DATA_HOME/tidecrown/ or ~/.local/share/tidecrown/ (created on first use).
  std::filesystem::path dataDir{};
  int logicalWidth = 1920;
  int logicalHeight = 1080;
  float dpi = 160;
  int asyncLoadFrames = 6;
  // Wall time at unscaled game time 0 for the default SimClock: 2025-01-01T00:00:00Z.
  DateTimeUtc simClockBase{DateTimeUtc::kUnixEpochTicks + 1'735'689'600LL * DateTimeUtc::kTicksPerSecond};
  uint32_t seed = 1;
  std::string version = "1.0.0";
  // The developer setting (--developer): the game offers its developer buttons and test panels,
  // and play scripts may set the player record. Read through Application::developerMode().
  bool developer = false;

  // Left null, the engine makes the headless defaults: SimClock(simClockBase + unscaled time),
  // Mt19937Source(seed), MemoryPrefsStore, MemorySecureStore. Stores are shared so that a test can
  // keep one across two engines ("restart the app").
  std::unique_ptr<Clock> clock{};
  std::unique_ptr<RandomSource> random{};
  // The result stream (plat/random.h ResultRandom); left null: Mt19937Source(StreamSeed(seed, 0)).
  std::unique_ptr<RandomSource> resultRandom{};
  std::shared_ptr<PrefsStore> prefs{};
  std::shared_ptr<SecureStore> secure{};
  // The SDKs (plat/sdk.h). Left null, Sdks:: gives the engine's offline stand-ins (LocalSocialSdk,
  // LocalAds, LocalAdNetwork). Shared, like the stores, so a test can keep a handle on its fake.
  std::shared_ptr<SocialSdk> social{};
  std::shared_ptr<AdsService> ads{};
  std::shared_ptr<AdNetwork> adNetwork{};

  // Registers the game's templates, scenes, clips and sprites; run once by the Engine constructor.
  void (*registerGame)(Registries&) = nullptr;
};

// Game statics register a reset that every Engine destructor runs (in registration order), so each
// test starts from a clean process state. Registrations stay for the whole process: register once,
// e.g. `static const bool reg = RegisterStaticReset([] { cache.clear(); });`.
bool RegisterStaticReset(std::function<void()> reset);

// Defined by the template module (plat/template.h owns Registries): builds the Registries over this
// engine's stores and calls registerGame with them. The Engine constructor calls it when
// EngineConfig::registerGame is set.
void RunRegisterGame(Engine& engine, void (*registerGame)(Registries&));

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  // Runs the quit sequence if it has not run, then destroys services and runs the static resets.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; aborts with a message when there is none.
  static Engine& current();
  static Engine* currentOrNull();

  const EngineConfig& config() const { return config_; }
  SceneRegistry& scenes() { return scenes_; }
  Clock& clock() { return *clock_; }
  RandomSource& random() { return *random_; }
  RandomSource& resultRandom() { return *resultRandom_; }
  // A fresh result stream for a run reseeded with `seed` (a script's seed line).
  void ReseedResultStream(uint32_t seed);
  Prefs& prefs() { return *prefs_; }
  SecureStore& secureStore() { return *secure_; }

  // Replaces the active scene (see plat/scene.h): at once between frames, or in this frame's
  // destroy phase when called during a frame. Unknown names log an error.
  void LoadScene(std::string_view name);
  AsyncOperation* LoadSceneAsync(std::string_view name);
  Scene& activeScene();

  // One frame with fixedDelta, or with the given unscaled step (negative or non-finite: 0, logged).
  // Does nothing once the engine has quit.
  void Step();
  void Step(float unscaledDt);
  void RunFrames(int frames);
  // Steps fixedDelta until `seconds` of unscaled time have passed.
  void RunSeconds(float seconds);
  // Steps until pred() holds (checked before each frame and after the last); false if it still
  // does not hold after maxSeconds of unscaled time, or the engine quit first.
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds);

  // True while Step is running.
  bool inFrame() const { return inFrame_; }
  Phase phase() const { return phase_; }

  // Queues fn for phase 2 of the next frame (or of this frame, when posted before phase 2).
  void Post(Action fn);

  // Sends OnApplicationPause(paused) to every awakened component that is active and enabled, in
  // creation order, when the value changes.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool hasQuit() const { return hasQuit_; }

  using HookId = uint64_t;
  HookId addPhaseHook(Phase phase, std::function<void()> fn);
  // Safe from inside a hook; unknown ids are ignored.
  void removePhaseHook(HookId id);

  // Takes ownership of op (kept until the engine goes) and advances it from the next frame on.
  template <class T>
  T* StartAsync(std::unique_ptr<T> op) {
    T* raw = op.get();
    AdoptAsync(std::move(op));
    return raw;
  }

  template <class T>
  T& service() {
    for (auto& s : services_)
      if (s->type == std::type_index(typeid(T))) return static_cast<Box<T>&>(*s).value;
    auto box = std::make_unique<Box<T>>();
    T& ref = box->value;
    services_.push_back(std::move(box));
    return ref;
  }
  template <class T>
  T* findService() {
    for (auto& s : services_)
      if (s->type == std::type_index(typeid(T))) return &static_cast<Box<T>&>(*s).value;
    return nullptr;
  }

  // The data folder (see Application::persistentDataPath), created on first use.
  std::filesystem::path dataDir();

  struct World;  // kernel state (objects, components, routines), private to the kernel sources
  World& world() { return *world_; }

 private:
  struct ServiceBase {
    explicit ServiceBase(std::type_index t) : type(t) {}
    virtual ~ServiceBase() = default;
    std::type_index type;
  };
  template <class T>
  struct Box : ServiceBase {
    Box() : ServiceBase(std::type_index(typeid(T))) {}
    T value{};
  };
  struct Hook {
    HookId id;
    Phase phase;
    std::function<void()> fn;
    bool removed = false;
  };

  void AdoptAsync(std::unique_ptr<AsyncOperation> op);
  void RunHooks(Phase phase);
  void AdvanceAsync();
  void RunQuitSequence();
  void BeginPhase(Phase p) { phase_ = p; }

  EngineConfig config_;
  SceneRegistry scenes_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<RandomSource> resultRandom_;
  std::unique_ptr<Prefs> prefs_;
  std::shared_ptr<SecureStore> secure_;
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<AsyncOperation>> asyncOps_;
  std::vector<AsyncOperation*> runningAsync_;
  std::vector<Action> mainQueue_;
  std::vector<Hook> hooks_;
  std::vector<std::unique_ptr<ServiceBase>> services_;
  HookId nextHookId_ = 1;
  int hookDepth_ = 0;
  bool dataDirReady_ = false;
  std::filesystem::path dataDir_;
  Phase phase_ = Phase::Time;
  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
};

}  // namespace plat
