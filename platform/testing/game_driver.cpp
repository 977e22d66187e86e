/*
 * Runs a game in an engine that can be torn down and rebuilt, and plays it by queueing input and
 * stepping frames. Boot wires every new engine to the clock, random sources and preferences held
 * by the driver, which is how they carry over a restart. Calls that take a path resolve it through
 * find; click and hold then go through PressAt, which steps the frames itself while
 * OnPointerRecord gathers the outcome. Queued input needs a frame to take effect, and
 * setDeviceOrientation leaves that frame to the caller.
 */
#include "game_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "plat/anim.h"
#include "plat/audio.h"
#include "plat/resources.h"
#include "plat/script.h"
#include "plat/ui.h"

namespace plat::testing {

namespace {

// The engine owns its clock and random source; these hand the calls to the driver's, which live
// across restarts.
class ForwardingClock final : public Clock {
 public:
  // Only a reference is kept, so the target must outlive the engine that owns this wrapper.
  explicit ForwardingClock(Clock& target) : target_(target) {}
  DateTimeUtc UtcNow() override { return target_.UtcNow(); }

 private:
  Clock& target_;
};

class ForwardingRandom final : public RandomSource {
 public:
  explicit ForwardingRandom(RandomSource& target) : target_(target) {}
  int RangeInt(int lo, int hiExcl) override { return target_.RangeInt(lo, hiExcl); }
  float RangeFloat(float lo, float hiIncl) override { return target_.RangeFloat(lo, hiIncl); }
  void FillBelow(int span, std::span<int> out) override { target_.FillBelow(span, out); }
  void SwapEachWithDrawn(std::span<int> cells) override { target_.SwapEachWithDrawn(cells); }
  void SwapEachWithLater(std::span<int> cells) override { target_.SwapEachWithLater(cells); }
  std::string State() const override { return target_.State(); }

 private:
  RandomSource& target_;
};

}  // namespace

EngineConfig HeadlessDefaults() {
  EngineConfig cfg;
  cfg.headless = true;
  return cfg;
}

GameDriver::GameDriver(RegisterFn registerGame, ConfigFn makeConfig, std::string bootScene)
    : registerGame_(registerGame),
      makeConfig_(makeConfig ? std::move(makeConfig) : ConfigFn(HeadlessDefaults)),
      bootScene_(std::move(bootScene)),
      prefs_(std::make_shared<MemoryPrefsStore>()) {
  Boot();
}

GameDriver::~GameDriver() { engine_.reset(); }

void GameDriver::Boot() {
  EngineConfig cfg = makeConfig_();
  // First boot only. Later boots carry on from the clock time and the random position already
  // reached, and ignore the seed and clock base of the new config.
  if (!random_) {
    clock_.Set(cfg.simClockBase);
    random_ = std::make_unique<ScriptedSource>(ScriptedSource::Fallback::Seeded, cfg.seed);
    // A separate source with a seed derived from the same one, so extra draws from random_ do not
    // shift the results.
    resultRandom_ = std::make_unique<ScriptedSource>(ScriptedSource::Fallback::Seeded, StreamSeed(cfg.seed, 0));
    // A played game draws thousands of numbers a spin, for as long as the run lasts: no tape.
    random_->setTapeKept(false);
    resultRandom_->setTapeKept(false);
  }
  if (cfg.dataDir.empty()) {
    // Created once and then reused, so files written before a restart are found again after it.
    if (!tempData_) tempData_.emplace("tidecrown-driver");
    cfg.dataDir = tempData_->path();
  }
  dataDir_ = cfg.dataDir;
  cfg.clock = std::make_unique<ForwardingClock>(clock_);
  cfg.random = std::make_unique<ForwardingRandom>(*random_);
  cfg.resultRandom = std::make_unique<ForwardingRandom>(*resultRandom_);
  cfg.prefs = prefs_;
  // A null registerGame_ leaves whatever registration the config brought.
  if (registerGame_) cfg.registerGame = registerGame_;
  engine_ = std::make_unique<Engine>(std::move(cfg));

  // Keyed by clip address, so entries made under an earlier engine must not be matched against the
  // clips of this one.
  soundFolders_.clear();
  PointerEvents().AddListener([this](const PointerRecord& r) { OnPointerRecord(r); });

  std::string scene = bootScene_;
  // With no boot scene named and none registered, the engine runs without a loaded scene.
  if (scene.empty()) {
    const std::vector<std::string> names = engine_->scenes().names();
    if (!names.empty()) scene = names.front();
  }
  if (!scene.empty()) engine_->LoadScene(scene);
}

void GameDriver::restart() {
  // The old engine must go first: the assignment in Boot alone would construct the new one while
  // the old was still alive.
  engine_.reset();
  Boot();
}

void GameDriver::kill() {
  // A copy taken before the teardown, because the quit sequence may save. Writing it back before
  // Boot means the new engine sees only what was saved before the kill.
  const PrefsMap saved = prefs_->saved();
  engine_.reset();
  prefs_->save(saved);
  Boot();
}

void GameDriver::frames(int n) { engine_->RunFrames(n); }

void GameDriver::seconds(float s) { engine_->RunSeconds(s); }

bool GameDriver::waitUntil(const std::function<bool()>& pred, float maxSeconds) {
  return engine_->RunUntil(pred, maxSeconds);
}

GameObject* GameDriver::find(std::string_view path) { return script::FindPath(path); }

bool GameDriver::shown(std::string_view path) {
  const GameObject* go = find(path);
  return go && go->activeInHierarchy();
}

bool GameDriver::active(std::string_view path) {
  GameObject* go = find(path);
  if (!go) {
    ADD_FAILURE() << "GameDriver::active: nothing at '" << path << "'";
    return false;
  }
  return go->activeInHierarchy();
}

}  // namespace plat::testing

namespace plat::testing {

// ---- playing like a player ----

std::string GameDriver::PathOf(const GameObject* go) { return go ? script::PathOf(*go) : std::string(); }

void GameDriver::OnPointerRecord(const PointerRecord& r) {
  // Unset outside PressAt, so records caused by drag are ignored.
  GameObject* watched = clickWatch_.get();
  if (!watched) return;
  // Only the first press counts; later ones in the same watch leave hitPath alone.
  if (r.kind == PointerEventKind::Press && !pressSeen_) {
    pressSeen_ = true;
    clickSeen_.hitPath = PathOf(r.hit.get());
  }
  if (r.kind == PointerEventKind::Click && r.acted) {
    GameObject* target = r.target.get();
    // The handler may sit on the watched object or on an ancestor. Watching "Panel/btn/Label"
    // counts a click taken by "Panel/btn", but not one taken by a sibling or by a child of the
    // label.
    if (target && (target == watched || watched->transform().IsChildOf(&target->transform())))
      clickSeen_.invoked = true;
  }
}

ClickResult GameDriver::PressAt(GameObject* go, int holdFrames) {
  if (!EventSystem::current()) ADD_FAILURE() << "GameDriver: no EventSystem is enabled, so pointers reach nothing";
  // Measured once, before any frame runs. The release uses the same point, so an object that moves
  // during the hold may no longer be under the pointer. Callers must have checked go for null.
  const Vec2 at = ScreenCenterOf(*go);
  if (const std::string_view dialog = script::OpenSdkDialog(); !dialog.empty()) {
    // Passes as many frames as a real press would: the hold plus one for the release, so 2 for a
    // click.
    frames(std::max(1, holdFrames) + 1);
    return ClickResult{false, std::string(dialog)};
  }
  // The watch and its results are set before the pointer goes down, since the records arrive while
  // the frames run.
  clickWatch_ = go;
  clickSeen_ = {};
  pressSeen_ = false;
  input().PointerDown(at);
  frames(std::max(1, holdFrames));
  input().PointerUp(at);
  // The release is handled in this frame, so the watch may be cleared only after it.
  frames(1);
  clickWatch_.reset();
  return clickSeen_;
}

ClickResult GameDriver::click(std::string_view path) {
  GameObject* go = find(path);
  if (!go) {
    ADD_FAILURE() << "GameDriver::click: nothing at '" << path << "'";
    return {};
  }
  return PressAt(go, 1);
}

ClickResult GameDriver::hold(std::string_view path, float seconds) {
  GameObject* go = find(path);
  if (!go) {
    ADD_FAILURE() << "GameDriver::hold: nothing at '" << path << "'";
    return {};
  }
  const double dt = engine_->config().fixedDelta;
  // Rounds up to whole frames: 0.3 s at a step of 1/64 s is 19.2, so 20 frames. The small
  // subtraction absorbs floating-point error: 0.1 s at 0.02 s comes out a hair above 5 and must
  // give 5, not 6. A zero or negative time or step gives one frame.
  const int n = dt > 0 && seconds > 0 ? static_cast<int>(std::ceil(static_cast<double>(seconds) / dt - 1e-6)) : 1;
  return PressAt(go, n);
}

bool GameDriver::clickDirect(std::string_view path) {
  GameObject* go = find(path);
  if (!go) {
    ADD_FAILURE() << "GameDriver::clickDirect: nothing at '" << path << "'";
    return false;
  }
  GameObject* target = nullptr;
  // Climbs from the object itself and stops at the nearest one with an enabled click handler;
  // disabled handlers do not stop the climb.
  for (Transform* t = &go->transform(); t && !target; t = t->parent())
    for (Component* c : t->gameObject().components())
      if (dynamic_cast<IPointerClickHandler*>(c) && c->isActiveAndEnabled()) target = &t->gameObject();
  if (!target) {
    ADD_FAILURE() << "GameDriver::clickDirect: no active click handler at or above '" << path << "'";
    return false;
  }
  PointerEventData d;
  d.position = d.pressPosition = ScreenCenterOf(*go);
  d.eligibleForClick = true;
  d.pointerPress = target;
  d.pointerCurrentRaycast = go;
  bool acted = false;
  // Every enabled handler on the target gets the click, not just the first.
  for (Component* c : target->components()) {
    auto* h = dynamic_cast<IPointerClickHandler*>(c);
    if (!h || !c->isActiveAndEnabled()) continue;
    auto* s = dynamic_cast<Selectable*>(c);
    // A handler that is not a Selectable always counts as acting. A Selectable that is not
    // interactable is still called but does not count.
    if (!s || s->IsInteractable()) acted = true;
    h->OnPointerClick(d);
  }
  return acted;
}

bool GameDriver::drag(Vec2 from, Vec2 to, int steps) {
  // At least one step, which also keeps the division below from being by zero.
  steps = std::max(1, steps);
  if (!script::OpenSdkDialog().empty()) {
    // The same frames as a real drag: one for the press, one per step and one for the release, so
    // 12 for 10 steps.
    frames(steps + 2);
    return false;
  }
  input().PointerDown(from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // Counting from 1 puts the last move exactly on `to`: 4 steps land at 25, 50, 75 and 100
    // percent of the way.
    input().PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    frames(1);
  }
  input().PointerUp(to);
  frames(1);
  return true;
}

bool GameDriver::drag(std::string_view path, Vec2 by, int steps) {
  GameObject* go = find(path);
  if (!go) {
    ADD_FAILURE() << "GameDriver::drag: nothing at '" << path << "'";
    return false;
  }
  const Vec2 from = ScreenCenterOf(*go);
  return drag(from, from + by, steps);
}

void GameDriver::swipe(float dy) {
  const Vec2 centre{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
  drag(centre, centre + Vec2{0, dy}, 10);
}

bool GameDriver::type(std::string_view path, std::string typed) {
  GameObject* go = find(path);
  InputField* field = go ? go->GetComponent<InputField>() : nullptr;
  if (!field) {
    ADD_FAILURE() << "GameDriver::type: no input field at '" << path << "'";
    return false;
  }
  click(path);
  // The click result is not consulted; focus alone decides whether the text is sent, so it cannot
  // land in another field.
  if (!field->isFocused()) return false;
  input().Text(std::move(typed) + "\n");
  frames(1);
  return true;
}

void GameDriver::pressBack(int n) {
  input().KeyDown(KeyCode::Escape);
  frames(std::max(1, n));
  input().KeyUp(KeyCode::Escape);
  frames(1);
}

void GameDriver::setDeviceOrientation(DeviceOrientation orientation) { input().SetDeviceOrientation(orientation); }

std::string GameDriver::text(std::string_view path) {
  GameObject* go = find(path);
  if (go) {
    // The field is tried first, so an object carrying both components reports what was typed.
    if (auto* f = go->GetComponent<InputField>()) return f->text;
    if (auto* t = go->GetComponent<Text>()) return t->text;
  }
  ADD_FAILURE() << "GameDriver::text: no text at '" << path << "'";
  return {};
}

bool GameDriver::interactable(std::string_view path) {
  GameObject* go = find(path);
  // This is the component's own flag, whereas clickDirect asks IsInteractable().
  if (auto* s = go ? go->GetComponent<Selectable>() : nullptr) return s->interactable;
  ADD_FAILURE() << "GameDriver::interactable: no button, toggle or field at '" << path << "'";
  return false;
}

std::string GameDriver::animatorState(std::string_view path) {
  GameObject* go = find(path);
  if (auto* a = go ? go->GetComponent<Animator>() : nullptr) return std::string(a->CurrentState());
  ADD_FAILURE() << "GameDriver::animatorState: no animator at '" << path << "'";
  return {};
}

std::vector<std::string> GameDriver::playingSounds() {
  std::vector<std::string> out;
  for (AudioSource* s : AudioSource::Live()) {
    if (!s->isPlaying() || !s->clip) continue;
    auto it = soundFolders_.find(s->clip);
    if (it == soundFolders_.end()) {
      // Which sound folder holds the clip: each folder's manifest is loaded (once) to compare.
      std::error_code ec;
      std::vector<std::string> folders;
      // With the error code, a missing Sounds folder yields no entries instead of throwing, and
      // the clip is then reported by its bare name.
      for (const auto& e : std::filesystem::directory_iterator(engine_->config().resourcesDir / "Sounds", ec))
        if (e.is_directory(ec)) folders.push_back(e.path().filename().string());
      // Directory order is unspecified and emplace keeps the first entry, so sorting makes a clip
      // listed in two folders always report the alphabetically first.
      std::sort(folders.begin(), folders.end());
      for (const std::string& f : folders)
        for (AudioClip* c : Resources::LoadAll<AudioClip>("Sounds/" + f)) soundFolders_.emplace(c, f);
      it = soundFolders_.find(s->clip);
    }
    out.push_back(it != soundFolders_.end() ? it->second + "/" + s->clip->name : s->clip->name);
  }
  return out;
}

}  // namespace plat::testing
