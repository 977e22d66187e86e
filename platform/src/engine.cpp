// The engine: construction and shutdown, the frame phases, hooks, the main-thread queue.
#include "plat/engine.h"

#include <cmath>
#include <cstdlib>

#include "kernel_internal.h"
#include "plat/application.h"
#include "plat/files.h"
#include "plat/log.h"
#include "plat/run_status.h"
#include "plat/time.h"

namespace plat {

// Weak: the template module supplies it when it is linked in.
namespace {

// Set early in the constructor and cleared as the last step of the destructor, so quit handlers,
// services and static resets can still call Engine::current() while the engine goes down.
Engine* g_current = nullptr;

// A function-local static, so the list is already constructed when RegisterStaticReset is called
// during the initialisation of globals elsewhere.
std::vector<std::function<void()>>& StaticResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

TimeState& GlobalTime() {
  static TimeState t;
  return t;
}

Engine::World& CurrentWorld() { return Engine::current().world(); }

// The constant result lets a namespace-scope variable be initialised with the call. An empty
// function is dropped and still returns true. Callbacks stay registered after they run, so each
// later engine's destructor runs them again.
bool RegisterStaticReset(std::function<void()> reset) {
  if (reset) StaticResets().push_back(std::move(reset));
  return true;
}

// ---- construction and shutdown ----

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (g_current) {
    Log::Error("Engine():: another engine is still running; only one engine may exist at a time");
    std::abort();
  }
  g_current = this;
  RunStatus::Reset();

  GlobalTime() = TimeState{};
  Time::maximumDeltaTime = config_.maximumDeltaTime;
  Application::targetFrameRate = -1;
  Application::runInBackground = false;

  world_ = std::make_unique<World>();
  world_->engine = this;
  world_->persistent = KernelAccess::NewScene(*world_, "DontDestroyOnLoad");
  world_->active = KernelAccess::NewScene(*world_, "Untitled");

  // A supplied clock is moved out of config_, so config_.clock is spent afterwards. The fallback
  // is given a callback that reports unscaled frame time, a value that advances only when Step
  // runs.
  clock_ = config_.clock
               ? std::move(config_.clock)
               : std::make_unique<SimClock>(config_.simClockBase, [] { return Time::unscaledTimeAsDouble(); });
  random_ = config_.random ? std::move(config_.random) : std::make_unique<Mt19937Source>(config_.seed);
  // A second generator beside random_, with a seed derived from the same config value, so draws
  // from one stream do not shift the sequence of the other.
  resultRandom_ = config_.resultRandom ? std::move(config_.resultRandom)
                                       : std::make_unique<Mt19937Source>(StreamSeed(config_.seed, 0));
  std::shared_ptr<PrefsStore> store = config_.prefs ? config_.prefs : std::make_shared<MemoryPrefsStore>();
  prefs_ = std::make_unique<Prefs>(std::move(store));
  secure_ = config_.secure ? config_.secure : std::make_shared<MemorySecureStore>();
  // These globals receive raw pointers while the engine keeps ownership, so the destructor has to
  // take them back before its members die.
  Clock::SetCurrent(clock_.get());
  Random::SetSource(random_.get());
  ResultRandom::SetSource(resultRandom_.get());
  Prefs::SetCurrent(prefs_.get());

  // Comes last so that the game's registration code finds the world, clock, random sources and
  // prefs in place.
  if (config_.registerGame) {
    RunRegisterGame(*this, config_.registerGame);
  }
}

void Engine::ReseedResultStream(uint32_t seed) {
  // Must be read before the assignment below, which destroys the old generator and changes what
  // resultRandom_ points to. If the old one was installed, the global pointer would be left
  // dangling without the reinstall; a source put in by other code stays.
  const bool installed = &ResultRandom::Source() == resultRandom_.get();
  resultRandom_ = std::make_unique<Mt19937Source>(StreamSeed(seed, 0));
  if (installed) ResultRandom::SetSource(resultRandom_.get());
}

// The order matters: objects go first, while services and prefs still exist, then services from
// the back of the list, then the static resets. After an earlier quit the first step does nothing.
Engine::~Engine() {
  RunQuitSequence();
  while (!services_.empty()) services_.pop_back();
  for (const auto& reset : StaticResets()) reset();

  // Each global is cleared only while it still points to this engine's own object, so a
  // replacement installed by other code survives.
  if (Clock::Current() == clock_.get()) Clock::SetCurrent(nullptr);
  if (&Random::Source() == random_.get()) Random::SetSource(nullptr);
  if (&ResultRandom::Source() == resultRandom_.get()) ResultRandom::SetSource(nullptr);
  if (Prefs::Current() == prefs_.get()) Prefs::SetCurrent(nullptr);
  prefs_.reset();
  GlobalTime() = TimeState{};
  Time::maximumDeltaTime = 1.0f / 3.0f;
  g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) {
    Log::Error("Engine.current():: no engine is running (create a plat::Engine first)");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

// Resolved on first use. The ready flag takes the result of EnsureDir, so a failed creation is
// tried again on the next call, and the path is returned even when the folder could not be made.
std::filesystem::path Engine::dataDir() {
  if (!dataDirReady_) {
    dataDir_ = config_.dataDir.empty() ? DefaultDataDir() : config_.dataDir;
    dataDirReady_ = EnsureDir(dataDir_);
  }
  return dataDir_;
}

// ---- quit ----

void Engine::Quit() {
  quitRequested_ = true;
  // Quitting destroys every object it can, which must not happen under running callbacks. When
  // anything is in progress only the request is kept, and Step acts on it at the end of the frame.
  if (!inFrame_ && world_->dispatchDepth == 0 && !world_->flushing && world_->suspensionDepth == 0) RunQuitSequence();
}

// hasQuit_ turns true only after the last step, so Application::isPlaying() still answers true
// inside quit handlers.
void Engine::RunQuitSequence() {
  if (hasQuit_) return;
  quitRequested_ = true;
  World& w = *world_;
  KernelAccess::SendQuit(w);
  KernelAccess::Flush(w);
  // Hooks may create objects while everything goes; a few rounds take those too.
  for (int round = 0; round < 8 && KernelAccess::HasObjects(w); ++round) {
    for (auto& scene : w.scenes) KernelAccess::DestroyAllIn(w, *scene);
    KernelAccess::Flush(w);
  }
  if (KernelAccess::HasObjects(w))
    Log::Error("Engine.Quit():: objects keep being created while quitting; some were not destroyed");
  // Posted actions that have not run yet are dropped, not run.
  mainQueue_.clear();
  // Written after the objects are gone, so values they store in their quit or destroy handlers are
  // included.
  prefs_->Flush();
  hasQuit_ = true;
}

// ---- frames ----

void Engine::Step() { Step(config_.fixedDelta); }

// Runs one frame as a fixed sequence of phases; where a phase has built-in work, that comes before
// its hooks. An invalid step still runs a full frame and raises the frame count, with zero elapsed
// time.
void Engine::Step(float unscaledDt) {
  if (hasQuit_) return;
  if (inFrame_) {
    Log::Error("Engine.Step():: called from inside a frame; ignored");
    return;
  }
  if (!std::isfinite(unscaledDt) || unscaledDt < 0) {
    Log::Error(fmt::format("Engine.Step():: invalid frame step {}; using 0", unscaledDt));
    unscaledDt = 0;
  }
  World& w = *world_;
  inFrame_ = true;

  BeginPhase(Phase::Time);
  TimeState& t = GlobalTime();
  ++t.frameCount;
  t.unscaledDeltaTime = unscaledDt;
  // The cap and the scale touch only scaled time. With a step of 1.0, a maximum of 0.25 and a
  // scale of 2, deltaTime is 0.5 and time grows by 0.5, while unscaledTime grows by 1.0.
  t.deltaTime = std::min(unscaledDt, Time::maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDt;
  RunHooks(Phase::Time);

  BeginPhase(Phase::MainQueue);
  if (!mainQueue_.empty()) {
    std::vector<Action> queue;
    // Swapped out so that an action which posts another neither moves the vector being walked nor
    // extends this pass; the new action waits for the next frame.
    queue.swap(mainQueue_);
    KernelAccess::DispatchGuard guard(w);
    for (Action& fn : queue) fn();
  }
  RunHooks(Phase::MainQueue);

  BeginPhase(Phase::Input);
  RunHooks(Phase::Input);

  BeginPhase(Phase::Async);
  AdvanceAsync();
  RunHooks(Phase::Async);

  BeginPhase(Phase::Start);
  KernelAccess::RunStarts(w);
  RunHooks(Phase::Start);

  BeginPhase(Phase::Update);
  KernelAccess::RunUpdates(w, false);
  RunHooks(Phase::Update);

  BeginPhase(Phase::Routines);
  KernelAccess::ResumeRoutines(w);
  RunHooks(Phase::Routines);

  BeginPhase(Phase::Animate);
  RunHooks(Phase::Animate);

  BeginPhase(Phase::LateUpdate);
  KernelAccess::RunUpdates(w, true);
  RunHooks(Phase::LateUpdate);

  BeginPhase(Phase::MediaClocks);
  RunHooks(Phase::MediaClocks);

  BeginPhase(Phase::Destroy);
  KernelAccess::Flush(w);
  while (!w.pendingScenes.empty()) {
    // Copied and erased before the change runs, because the change may queue further ones. The
    // loop takes those in the same frame, in order.
    PendingSceneChange change = w.pendingScenes.front();
    w.pendingScenes.erase(w.pendingScenes.begin());
    KernelAccess::ChangeScene(w, change.name, change.op);
  }
  RunHooks(Phase::Destroy);

  BeginPhase(Phase::PrefsFlush);
  prefs_->FlushIfDirty();
  RunHooks(Phase::PrefsFlush);

  BeginPhase(Phase::Render);
  RunHooks(Phase::Render);

  inFrame_ = false;
  if (quitRequested_) RunQuitSequence();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !hasQuit_; ++i) Step();
}

namespace {
// Rounds up, with a little slack for float error: 0.3f / 0.1f is about 3.00000007, which would
// give 4 frames without the subtraction and gives 3 with it. The negated comparisons also turn NaN
// into 0 frames.
int FramesFor(float seconds, float fixedDelta) {
  if (!(seconds > 0) || !(fixedDelta > 0)) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(seconds) / static_cast<double>(fixedDelta) - 1e-6));
}
}  // namespace

void Engine::RunSeconds(float seconds) { RunFrames(FramesFor(seconds, config_.fixedDelta)); }

// The condition is tested once before any step, so a zero limit still gets one check, and again
// after each step, including one that quits the engine.
bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
  if (pred()) return true;
  const int frames = FramesFor(maxSeconds, config_.fixedDelta);
  for (int i = 0; i < frames && !hasQuit_; ++i) {
    Step();
    if (pred()) return true;
  }
  return false;
}

// ---- queue, pause, hooks, async ----

void Engine::Post(Action fn) {
  // An action posted before this frame's MainQueue phase, say from a Time hook, still runs in this
  // frame.
  if (fn) mainQueue_.push_back(std::move(fn));
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  KernelAccess::SendPause(*world_, paused);
}

// An empty function gets an id too but is not stored, so removing that id later matches nothing.
Engine::HookId Engine::addPhaseHook(Phase phase, std::function<void()> fn) {
  HookId id = nextHookId_++;
  if (fn) hooks_.push_back(Hook{id, phase, std::move(fn)});
  return id;
}

void Engine::removePhaseHook(HookId id) {
  // Only marked here, since RunHooks may be walking the vector by index and erasing would shift
  // the entries under it. The outermost RunHooks sweeps the marked ones.
  for (Hook& h : hooks_)
    if (h.id == id) h.removed = true;
  if (hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
}

void Engine::RunHooks(Phase phase) {
  if (hooks_.empty()) return;
  ++hookDepth_;
  // The count is fixed up front: a hook added for the running phase first fires next frame, one
  // added for a later phase fires in this frame.
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i) {
    if (hooks_[i].phase != phase || hooks_[i].removed) continue;
    std::function<void()> fn = hooks_[i].fn;  // the hook may add hooks (the vector may move)
    fn();
  }
  --hookDepth_;
  if (hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
}

// asyncOps_ owns the operation and runningAsync_ only points to it. One that is already done is
// never put on the running list.
void Engine::AdoptAsync(std::unique_ptr<AsyncOperation> op) {
  op->startFrame_ = Time::frameCount();
  if (!op->isDone()) runningAsync_.push_back(op.get());
  asyncOps_.push_back(std::move(op));
}

void Engine::AdvanceAsync() {
  const int frame = Time::frameCount();
  const size_t n = runningAsync_.size();
  for (size_t i = 0; i < n; ++i) {
    AsyncOperation* op = runningAsync_[i];
    // An operation adopted in frame 10 first advances in frame 11, even if it was adopted before
    // the Async phase. Access is by index because Advance may adopt more operations and grow the
    // vector.
    if (!op->isDone() && op->startFrame_ < frame) op->Advance();
  }
  std::erase_if(runningAsync_, [](AsyncOperation* op) { return op->isDone(); });
}

// ---- Time ----

float Time::deltaTime() { return GlobalTime().deltaTime; }
float Time::unscaledDeltaTime() { return GlobalTime().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(GlobalTime().time); }
float Time::unscaledTime() { return static_cast<float>(GlobalTime().unscaledTime); }
double Time::timeAsDouble() { return GlobalTime().time; }
double Time::unscaledTimeAsDouble() { return GlobalTime().unscaledTime; }
float Time::timeScale() { return GlobalTime().timeScale; }
int Time::frameCount() { return GlobalTime().frameCount; }

// Zero is allowed and freezes scaled time while unscaled time goes on. The current frame's
// deltaTime is already computed once its Time phase has begun the hooks, so a change made after
// that shows from the next frame.
void Time::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error(fmt::format("Time.setTimeScale():: invalid time scale {}; ignored", scale));
    return;
  }
  GlobalTime().timeScale = scale;
}

// ---- Application ----

std::filesystem::path Application::persistentDataPath() { return Engine::current().dataDir(); }

bool Application::isPlaying() {
  Engine* e = Engine::currentOrNull();
  return e && !e->hasQuit();
}

void Application::Quit() {
  if (Engine* e = Engine::currentOrNull()) e->Quit();
}

std::string Application::version() {
  Engine* e = Engine::currentOrNull();
  return e ? e->config().version : std::string();
}

bool Application::developerMode() {
  Engine* e = Engine::currentOrNull();
  return e && e->config().developer;
}

}  // namespace plat
