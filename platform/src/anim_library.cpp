// The animation library: clip and controller definitions (the DSL), their checks and lookups.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/math.h"
#include "plat/resources.h"

namespace plat {

namespace {

// Builds named animation clips and controllers through chained builder calls, stores them in a
// library and answers lookups by name. Bad input is logged and then dropped, clamped or kept, so a
// faulty definition does not stop the chain. The library owns each clip and controller, and a
// builder only holds a pointer to the one it fills. Clip calls check their data at once, while a
// controller is checked as a whole when its builder is destroyed. Clips must be defined before the
// controller states that name them, because a state resolves its clip immediately.
bool IsFlagType(AnimParamType t) { return t == AnimParamType::Trigger || t == AnimParamType::Bool; }

std::string_view ModeName(AnimCondition::Mode m) {
  switch (m) {
    case AnimCondition::Mode::If:
      return "If";
    case AnimCondition::Mode::IfNot:
      return "IfNot";
    case AnimCondition::Mode::Greater:
      return "Greater";
    case AnimCondition::Mode::Less:
      return "Less";
    case AnimCondition::Mode::Equals:
      return "Equals";
  }
  // Reached only for a value outside the listed modes, so a message can still be formatted.
  return "?";
}

void ClipError(const AnimClip& c, std::string_view what) {
  Log::Error(fmt::format("AnimLibrary.clip():: clip '{}': {}", c.name, what));
}

}  // namespace

// Returns one message per problem and changes nothing; an empty result means no check failed. It
// neither logs nor stops at the first problem, so the caller sees all of them together.
std::vector<std::string> CheckController(const AnimatorController& c) {
  std::vector<std::string> out;
  const std::string who = fmt::format("controller '{}'", c.name);
  // An entry is a duplicate when looking up its name yields another index. With a first-match
  // lookup and parameters a, b, a, index 2 resolves to 0 and is reported, while index 0 is not.
  // States use the same test below.
  for (size_t i = 0; i < c.params.size(); ++i)
    if (c.ParamIndex(c.params[i].name) != static_cast<int>(i))
      out.push_back(fmt::format("{}: parameter '{}' is declared twice", who, c.params[i].name));
  for (size_t i = 0; i < c.states.size(); ++i) {
    const AnimatorController::State& s = c.states[i];
    if (c.StateIndex(s.name) != static_cast<int>(i))
      out.push_back(fmt::format("{}: state '{}' is declared twice", who, s.name));
    // The negated comparison is also true for NaN, which a plain speed < 0 would let through;
    // isfinite adds infinity. Zero is accepted.
    if (!(s.speed >= 0) || !std::isfinite(s.speed))
      out.push_back(fmt::format("{}: state '{}' has speed {} (must be a finite number >= 0)", who, s.name, s.speed));
  }
  if (c.states.empty()) out.push_back(fmt::format("{} has no states", who));
  // An empty default state is allowed and not reported; only a name that matches no state is.
  if (!c.defaultState.empty() && c.StateIndex(c.defaultState) < 0)
    out.push_back(fmt::format("{}: default state '{}' is not one of its states", who, c.defaultState));
  for (const AnimatorTransition& t : c.transitions) {
    const std::string tr = fmt::format("{}: transition '{}' -> '{}'", who, t.from, t.to);
    // "*" is accepted as a source without being a declared state. The target has no such wildcard
    // and must name a state.
    if (t.from != "*" && c.StateIndex(t.from) < 0) out.push_back(fmt::format("{} starts from an unknown state", tr));
    if (c.StateIndex(t.to) < 0) out.push_back(fmt::format("{} leads to an unknown state", tr));
    if (t.exitTime && (!(*t.exitTime >= 0) || !std::isfinite(*t.exitTime)))
      out.push_back(fmt::format("{} has exit time {} (must be a finite number >= 0)", tr, *t.exitTime));
    if (t.when.empty() && !t.exitTime)
      out.push_back(fmt::format("{} has neither conditions nor an exit time, so it fires every frame", tr));
    for (const AnimCondition& cond : t.when) {
      const int p = c.ParamIndex(cond.param);
      if (p < 0) {
        out.push_back(fmt::format("{}: condition on undeclared parameter '{}'", tr, cond.param));
        // Without a declared parameter there is no type to compare the mode with, so the remaining
        // check is skipped for this condition only.
        continue;
      }
      const AnimParamType type = c.params[static_cast<size_t>(p)].type;
      const bool flagMode = cond.mode == AnimCondition::Mode::If || cond.mode == AnimCondition::Mode::IfNot;
      // If and IfNot belong to Trigger and Bool parameters, the other modes to the rest. If on an
      // Int gives true != false and is reported, Greater on a Trigger gives false != true and is
      // reported, and Equals on a Float gives false on both sides and passes.
      if (flagMode != IsFlagType(type))
        out.push_back(fmt::format("{}: {} cannot test the {} parameter '{}'", tr, ModeName(cond.mode), ToString(type),
                                  cond.param));
    }
  }
  return out;
}

// ---- clips ----

namespace {

// Checks and orders one track's keys; false when nothing usable is left.
bool PrepareKeys(const AnimClip& clip, const AnimTrack& t, std::vector<AnimKey>& keys) {
  const std::string what = fmt::format("track '{}' {}", t.path, ToString(t.prop));
  const size_t before = keys.size();
  // This must run before the sort: a NaN time breaks the ordering that std::is_sorted and
  // std::stable_sort require of their comparison.
  std::erase_if(keys, [](const AnimKey& k) { return !std::isfinite(k.t) || !std::isfinite(k.v); });
  if (keys.size() != before) ClipError(clip, fmt::format("{}: keys with a non-finite time or value are dropped", what));
  if (keys.empty()) {
    ClipError(clip, fmt::format("{} has no keys; the track is dropped", what));
    return false;
  }
  if (!std::is_sorted(keys.begin(), keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; })) {
    ClipError(clip, fmt::format("{}: keys are not in time order; sorted", what));
    // The stable sort keeps keys with equal times in the order they were written. Times 1, 0, 1
    // become 0, 1, 1 with the two keys at 1 not swapped.
    std::stable_sort(keys.begin(), keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
  }
  return true;
}

AnimTrack MakeTrack(std::string path, AnimProp prop, std::vector<AnimKey> keys, AnimCurve::Interp interp) {
  AnimTrack t;
  t.path = std::move(path);
  t.prop = prop;
  t.curve.keys = std::move(keys);
  t.curve.interp = interp;
  return t;
}

}  // namespace

// Needs the length set by AnimLibrary::clip. With a length of 0 the wrap mode is left untouched.
ClipBuilder& ClipBuilder::loop() {
  if (!(clip_->length > 0)) {
    ClipError(*clip_, "a loop needs a length > 0; it plays once");
    return *this;
  }
  clip_->wrap = AnimWrap::Loop;
  return *this;
}

// All the track methods end here, so each track passes the same checks. A rejected track is logged
// and the builder returned, which keeps the chain going.
ClipBuilder& ClipBuilder::track(AnimTrack t) {
  if (t.prop == AnimProp::Enabled && t.component.empty()) {
    ClipError(*clip_, fmt::format("track '{}' Enabled names no component class; the track is dropped", t.path));
    return *this;
  }
  if (!PrepareKeys(*clip_, t, t.curve.keys)) return *this;
  if (t.prop == AnimProp::SpriteIndex) {
    // Counts the sprites added so far, so a track's sprites must be in the clip before the track
    // is. An index out of range is only logged, and the track is still added. With 2 sprites, a
    // key value of 1.6 rounds to 2 and is reported.
    const int count = static_cast<int>(clip_->sprites.size());
    for (const AnimKey& k : t.curve.keys) {
      const int idx = Mathf::RoundToInt(k.v);
      if (idx < 0 || idx >= count) {
        ClipError(*clip_, fmt::format("track '{}' SpriteIndex: index {} at {}s is outside the clip's {} sprites",
                                      t.path, idx, k.t, count));
      }
    }
  }
  clip_->tracks.push_back(std::move(t));
  return *this;
}

ClipBuilder& ClipBuilder::posX(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::PosX, std::move(k), i));
}
ClipBuilder& ClipBuilder::posY(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::PosY, std::move(k), i));
}
ClipBuilder& ClipBuilder::posZ(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::PosZ, std::move(k), i));
}
ClipBuilder& ClipBuilder::scaleX(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::ScaleX, std::move(k), i));
}
ClipBuilder& ClipBuilder::scaleY(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::ScaleY, std::move(k), i));
}
ClipBuilder& ClipBuilder::rotZ(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::RotZ, std::move(k), i));
}
ClipBuilder& ClipBuilder::alpha(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::Alpha, std::move(k), i));
}
ClipBuilder& ClipBuilder::fill(std::string p, Keys k, Interp i) {
  return track(MakeTrack(std::move(p), AnimProp::FillAmount, std::move(k), i));
}

// Adds two separate tracks with the same keys. The first call copies the path and keys because the
// second one moves them away.
ClipBuilder& ClipBuilder::scale(std::string p, Keys k, Interp i) {
  scaleX(p, k, i);
  return scaleY(std::move(p), std::move(k), i);
}

// Takes no interpolation argument, since an on/off value has no meaningful in-between; Constant is
// fixed.
ClipBuilder& ClipBuilder::active(std::string p, Keys k) {
  return track(MakeTrack(std::move(p), AnimProp::Active, std::move(k), Interp::Constant));
}

// The component class is set before the track is passed on, because track() drops an Enabled track
// without one.
ClipBuilder& ClipBuilder::enabled(std::string p, std::string componentClass, Keys k) {
  AnimTrack t = MakeTrack(std::move(p), AnimProp::Enabled, std::move(k), Interp::Constant);
  t.component = std::move(componentClass);
  return track(std::move(t));
}

// Index keys count from the start of this call's list, not from the start of the clip's shared
// sprite list. If the clip already holds 3 sprites, a key value of 0 becomes 3, the first sprite
// of the new list.
ClipBuilder& ClipBuilder::sprites(std::string p, std::vector<const Sprite*> list, Keys indexKeys) {
  // Read before the insert below, as afterwards the size would include the new sprites and shift
  // each index too far.
  const float base = static_cast<float>(clip_->sprites.size());
  // A null sprite is logged but stays in the list, so the indices of the sprites after it do not
  // move.
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) ClipError(*clip_, fmt::format("track '{}' SpriteIndex: sprite #{} is null", p, i));
  // The sprites go in before track() runs, which checks the shifted indices against the clip's
  // sprite count.
  clip_->sprites.insert(clip_->sprites.end(), list.begin(), list.end());
  for (AnimKey& k : indexKeys) k.v += base;
  return track(MakeTrack(std::move(p), AnimProp::SpriteIndex, std::move(indexKeys), Interp::Constant));
}

ClipBuilder& ClipBuilder::event(float time, std::string function, EventArg arg) {
  if (function.empty()) {
    ClipError(*clip_, fmt::format("the event at {}s names no function; dropped", time));
    return *this;
  }
  if (!std::isfinite(time) || time < 0 || time > clip_->length) {
    // With a length of 2, a time of 2.5 becomes 2 and -1 becomes 0; NaN and infinity become 0. The
    // clamp relies on the length being finite and not negative, which AnimLibrary::clip ensures.
    const float clamped = std::isfinite(time) ? std::clamp(time, 0.0f, clip_->length) : 0.0f;
    ClipError(*clip_,
              fmt::format("event '{}' at {}s is outside 0..{}s; moved to {}s", function, time, clip_->length, clamped));
    time = clamped;
  }
  // Keeps events ordered by time whatever the call order. upper_bound places a new event after
  // those with an equal time, so events at the same moment stay in the order they were added.
  auto at = std::upper_bound(clip_->events.begin(), clip_->events.end(), time,
                             [](float t, const AnimEvent& e) { return t < e.time; });
  clip_->events.insert(at, AnimEvent{time, std::move(function), std::move(arg)});
  return *this;
}

// ---- controllers ----

ControllerBuilder::~ControllerBuilder() {
  if (!ctrl_) return;
  for (const std::string& p : CheckController(*ctrl_)) Log::Error(fmt::format("AnimLibrary.controller():: {}", p));
}

ControllerBuilder& ControllerBuilder::trigger(std::string name) {
  ctrl_->params.push_back({std::move(name), AnimParamType::Trigger, 0});
  return *this;
}
// Every parameter type stores its default as a float, so a boolean becomes 1 or 0.
ControllerBuilder& ControllerBuilder::boolean(std::string name, bool defaultValue) {
  ctrl_->params.push_back({std::move(name), AnimParamType::Bool, defaultValue ? 1.0f : 0.0f});
  return *this;
}
// The default is converted to float, which holds whole numbers exactly only up to 16,777,216 in
// magnitude; larger ones may be rounded.
ControllerBuilder& ControllerBuilder::integer(std::string name, int defaultValue) {
  ctrl_->params.push_back({std::move(name), AnimParamType::Int, static_cast<float>(defaultValue)});
  return *this;
}
ControllerBuilder& ControllerBuilder::real(std::string name, float defaultValue) {
  ctrl_->params.push_back({std::move(name), AnimParamType::Float, defaultValue});
  return *this;
}

// Uses the silent lookup so that the error can name the controller and state. A state whose clip
// is not found is still added with a null clip, as empty() does, so transitions naming it remain
// valid.
ControllerBuilder& ControllerBuilder::state(std::string name, std::string_view clipName, float speed) {
  const AnimClip* clip = lib_->lookupClip(clipName);
  if (!clip)
    Log::Error(
        fmt::format("AnimLibrary.controller():: controller '{}' state '{}': no clip '{}' (define clips before "
                    "the controllers using them)",
                    ctrl_->name, name, clipName));
  ctrl_->states.push_back({std::move(name), clip, speed});
  return *this;
}

ControllerBuilder& ControllerBuilder::empty(std::string name) {
  ctrl_->states.push_back({std::move(name), nullptr, 1});
  return *this;
}

ControllerBuilder& ControllerBuilder::add(AnimatorTransition t) {
  ctrl_->transitions.push_back(std::move(t));
  return *this;
}

ControllerBuilder& ControllerBuilder::defaultState(std::string name) {
  ctrl_->defaultState = std::move(name);
  return *this;
}

// ---- library ----

AnimLibrary::AnimLibrary() = default;
AnimLibrary::~AnimLibrary() = default;

// Always returns a usable builder, even when the name is empty or taken.
ClipBuilder AnimLibrary::clip(std::string name, float length) {
  auto c = std::make_unique<AnimClip>();
  c->name = std::move(name);
  // Stays valid after the unique_ptr is moved into a vector, and when that vector grows, because
  // the clip itself does not move.
  AnimClip* raw = c.get();
  if (!std::isfinite(length) || length < 0) {
    ClipError(*raw, fmt::format("length {} is not a finite number >= 0; 0 is used", length));
    length = 0;
  }
  raw->length = length;
  if (raw->name.empty() || clipByName_.count(raw->name)) {
    Log::Error(
        raw->name.empty()
            ? std::string("AnimLibrary.clip():: a clip needs a name; not registered")
            : fmt::format("AnimLibrary.clip():: clip '{}' is defined twice; the first definition stays", raw->name));
    // A rejected clip is kept alive here because the returned builder still writes to it. Lookups
    // and clips() do not see it.
    discardedClips_.push_back(std::move(c));
  } else {
    clipByName_.emplace(raw->name, raw);
    clips_.push_back(std::move(c));
  }
  return ClipBuilder(raw);
}

// Follows the same scheme as clip(): the first definition of a name wins, and a rejected
// controller is kept aside for its builder. The builder also gets the library, which it needs to
// resolve clip names in state().
ControllerBuilder AnimLibrary::controller(std::string name) {
  auto c = std::make_unique<AnimatorController>();
  c->name = std::move(name);
  AnimatorController* raw = c.get();
  if (raw->name.empty() || ctrlByName_.count(raw->name)) {
    Log::Error(raw->name.empty() ? std::string("AnimLibrary.controller():: a controller needs a name; not registered")
                                 : fmt::format("AnimLibrary.controller():: controller '{}' is defined twice; the first "
                                               "definition stays",
                                               raw->name));
    discardedControllers_.push_back(std::move(c));
  } else {
    ctrlByName_.emplace(raw->name, raw);
    controllers_.push_back(std::move(c));
  }
  return ControllerBuilder(raw, this);
}

// Returns null for an unknown name without logging, which lets hasClip() probe quietly and
// findClip() and state() write their own messages.
const AnimClip* AnimLibrary::lookupClip(std::string_view name) const {
  auto it = clipByName_.find(name);
  return it == clipByName_.end() ? nullptr : it->second;
}

const AnimClip* AnimLibrary::findClip(std::string_view name) const {
  const AnimClip* c = lookupClip(name);
  if (!c) Log::Error(fmt::format("AnimLibrary.findClip():: no clip '{}'", name));
  return c;
}

const AnimatorController* AnimLibrary::findController(std::string_view name) const {
  auto it = ctrlByName_.find(name);
  if (it == ctrlByName_.end()) {
    Log::Error(fmt::format("AnimLibrary.findController():: no controller '{}'", name));
    return nullptr;
  }
  return it->second;
}

bool AnimLibrary::hasClip(std::string_view name) const { return lookupClip(name) != nullptr; }
bool AnimLibrary::hasController(std::string_view name) const { return ctrlByName_.find(name) != ctrlByName_.end(); }

// Lists registered clips in definition order. The pointers are borrowed from the library and must
// not be deleted or used after it is gone.
std::vector<const AnimClip*> AnimLibrary::clips() const {
  std::vector<const AnimClip*> out;
  for (const auto& c : clips_) out.push_back(c.get());
  return out;
}

std::vector<const AnimatorController*> AnimLibrary::controllers() const {
  std::vector<const AnimatorController*> out;
  for (const auto& c : controllers_) out.push_back(c.get());
  return out;
}

AnimLibrary& AnimLibrary::Of(Engine& engine) {
  AnimLibrary& lib = engine.service<AnimLibrary>();
  ResourceStore& store = ResourceStore::Of(engine);
  // Connects the library to the engine's resource store on the first call; later calls find it
  // already set and skip this.
  if (store.anims() != &lib) store.setAnims(&lib);
  return lib;
}

// Returns null when there is no current engine, so callers must check. Going through Of() means
// the resource store is connected here too.
AnimLibrary* AnimLibrary::Current() {
  Engine* e = Engine::currentOrNull();
  return e ? &Of(*e) : nullptr;
}

}  // namespace plat
