// Clip evaluation, the Animator and legacy Animation players, property writers and event dispatch.
#include "plat/anim.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "kernel_internal.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/math.h"
#include "plat/time.h"

namespace plat {

// The names end up in log messages and in the keys that keep a warning from repeating. A value
// outside the enum gives "?".
std::string_view ToString(AnimProp prop) {
  switch (prop) {
    case AnimProp::PosX:
      return "PosX";
    case AnimProp::PosY:
      return "PosY";
    case AnimProp::PosZ:
      return "PosZ";
    case AnimProp::ScaleX:
      return "ScaleX";
    case AnimProp::ScaleY:
      return "ScaleY";
    case AnimProp::RotZ:
      return "RotZ";
    case AnimProp::Alpha:
      return "Alpha";
    case AnimProp::Active:
      return "Active";
    case AnimProp::Enabled:
      return "Enabled";
    case AnimProp::SpriteIndex:
      return "SpriteIndex";
    case AnimProp::FillAmount:
      return "FillAmount";
  }
  return "?";
}

std::string_view ToString(AnimParamType type) {
  switch (type) {
    case AnimParamType::Trigger:
      return "Trigger";
    case AnimParamType::Bool:
      return "Bool";
    case AnimParamType::Int:
      return "Int";
    case AnimParamType::Float:
      return "Float";
  }
  return "?";
}

// ---- curves ----

float AnimCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (!(t >= keys.front().t)) return keys.front().v;  // also NaN
  if (t >= keys.back().t) return keys.back().v;
  // First key after t; the segment [a, b) has a positive width.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.t; });
  // The two early returns leave t at or after the first key and before the last, so both
  // neighbours exist. This relies on the keys being sorted by time.
  const AnimKey& b = *it;
  const AnimKey& a = *(it - 1);
  float u = (t - a.t) / (b.t - a.t);
  switch (interp) {
    case Interp::Constant:
      return a.v;
    case Interp::Linear:
      break;
    case Interp::Smooth:
      // Eases in and out with zero slope at both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.15625,
      // and 0.5 stays 0.5.
      u = u * u * (3.0f - 2.0f * u);
      break;
  }
  return a.v + (b.v - a.v) * u;
}

// ---- property writers ----

namespace {
struct WriterEntry {
  AnimProp prop;
  AnimPropertyWriter fn;
};
// A function-local static is built on first use, so registering from another file's static
// initializer works whatever the initialization order.
std::vector<WriterEntry>& Writers() {
  static std::vector<WriterEntry> writers;
  return writers;
}
// These properties live in components this code does not know, so they go through registered
// writers; Sample sets the others itself.
bool TakesWriter(AnimProp p) { return p == AnimProp::Alpha || p == AnimProp::SpriteIndex || p == AnimProp::FillAmount; }
}  // namespace

// Several different writers may serve one property and are tried in registration order.
// Registering the same pair twice has no further effect, while a null writer or a property that
// takes none is logged and refused.
void AnimPropertyWriters::Register(AnimProp prop, AnimPropertyWriter writer) {
  if (!writer || !TakesWriter(prop)) {
    Log::Error(fmt::format("AnimPropertyWriters.Register():: {} takes no writer{}", ToString(prop),
                           writer ? "" : " (null writer)"));
    return;
  }
  for (const WriterEntry& w : Writers())
    if (w.prop == prop && w.fn == writer) return;
  Writers().push_back({prop, writer});
}

// Offers the value to each writer of the property until one returns true. False means that none
// took it, which Sample turns into a warning.
bool AnimPropertyWriters::Write(AnimProp prop, GameObject& target, float value, const Sprite* sprite) {
  // Index loop: a writer may (indirectly) register another one.
  for (size_t i = 0; i < Writers().size(); ++i) {
    // Copied, not referenced: a registration during the call can reallocate the vector.
    WriterEntry w = Writers()[i];
    if (w.prop == prop && w.fn(target, value, sprite)) return true;
  }
  return false;
}

// ---- conditions ----

AnimCondition If(std::string param) { return {std::move(param), AnimCondition::Mode::If, 0}; }
AnimCondition IfNot(std::string param) { return {std::move(param), AnimCondition::Mode::IfNot, 0}; }
AnimCondition Greater(std::string param, float threshold) {
  return {std::move(param), AnimCondition::Mode::Greater, threshold};
}
AnimCondition Less(std::string param, float threshold) {
  return {std::move(param), AnimCondition::Mode::Less, threshold};
}
AnimCondition Equals(std::string param, float threshold) {
  return {std::move(param), AnimCondition::Mode::Equals, threshold};
}

// Returns the first match, so with duplicate names the later states cannot be reached by name; -1
// means not found.
int AnimatorController::StateIndex(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::ParamIndex(std::string_view param) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == param) return static_cast<int>(i);
  return -1;
}

// An unset or unknown default falls back to state 0, so -1 means that there are no states at all.
int AnimatorController::DefaultStateIndex() const {
  if (states.empty()) return -1;
  int i = defaultState.empty() ? 0 : StateIndex(defaultState);
  return i < 0 ? 0 : i;
}

// ---- the animate phase ----

namespace detail {

// Runs the animate phase over the world's animate list: the players enabled on an active object,
// in creation order (the kernel keeps the list as players are enabled and disabled, so a frame
// costs what the live players cost, not every player made).
struct AnimSystem {
  bool hooked = false;

  static void Run(Engine::World& w) {
    const float dt = Time::deltaTime();
    if (dt == 0) return;  // time scale 0: everything holds
    // Players made during this pass start in the next frame.
    KernelAccess::VisitAnimating(w, [dt](Component* c) { static_cast<AnimPlayer*>(c)->Evaluate(dt); });
  }
};

AnimPlayer::AnimPlayer() {
  MarkAnimated();
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  AnimSystem& sys = e->service<AnimSystem>();
  // The flag makes the first player install the phase hook and later ones skip it; a second hook
  // would advance every player twice per frame.
  if (!sys.hooked) {
    sys.hooked = true;
    e->addPhaseHook(Phase::Animate, [e] { AnimSystem::Run(e->world()); });
  }
}

// Moves the cursor and gathers the events it passes, in order of passes, without firing them. A
// normal step covers times after the old position up to and including the new one, so an event on
// the border between two steps is due once. A fresh cursor also includes its starting time, which
// lets an event at 0 fire.
void AnimPlayer::Advance(ClipCursor& c, float step, std::vector<const AnimEvent*>& due) {
  // Negative, NaN and infinite steps count as zero, so playback does not run backwards. A fresh
  // cursor still collects the events at its position.
  if (!(step > 0) || !std::isfinite(step)) step = 0;
  const bool inclusive = c.fresh;
  c.fresh = false;
  const AnimClip* clip = c.clip;
  if (!clip) {
    // Without a clip the cursor just accumulates seconds, which Normalized reports unchanged.
    c.time += step;
    return;
  }
  auto collect = [&](float lo, float hi, bool incl) {
    for (const AnimEvent& e : clip->events)
      if ((incl ? e.time >= lo : e.time > lo) && e.time <= hi) due.push_back(&e);
  };
  const float len = clip->length;
  if (clip->wrap == AnimWrap::Loop && len > 0) {
    // With length 1, time 0.8 and step 0.5, t1 is 1.3: events after 0.8 up to 1.0 are collected,
    // one loop is counted, then events from 0 to 0.3 are collected and the time ends at 0.3.
    float t1 = c.time + step;
    collect(c.time, std::min(t1, len), inclusive);
    // A huge step over a very short loop must not spin here: passes beyond this many are skipped.
    constexpr int kMaxPasses = 1000;
    int passes = 0;
    while (t1 >= len) {
      t1 -= len;
      ++c.loops;
      if (t1 <= 0) {
        // Ended exactly on the loop's end: the next pass's start events belong to the next step.
        t1 = 0;
        // Makes the next call include time 0, which this step left out.
        c.fresh = true;
        break;
      }
      if (++passes > kMaxPasses) {
        // Takes off all remaining whole passes at once. They still count as loops, but their
        // events are not collected; the max keeps rounding from leaving a negative time.
        const float skipped = std::floor(t1 / len);
        c.loops += static_cast<int64_t>(skipped);
        t1 = std::max(0.0f, t1 - skipped * len);
      }
      collect(0, std::min(t1, len), true);
    }
    c.time = t1;
  } else {
    // Stops at the clip's end. Later steps then cover an empty range, so an event at the end is
    // collected once.
    const float t1 = std::min(c.time + step, std::max(len, 0.0f));
    collect(c.time, t1, inclusive);
    c.time = t1;
  }
}

// Counts in clip lengths, with finished loops as the whole part: 2 loops and 0.5 s into a 2 s clip
// give 2.25. A clip without length counts as complete.
float AnimPlayer::Normalized(const ClipCursor& c) {
  if (!c.clip) return c.time;
  const float len = c.clip->length;
  if (!(len > 0)) return 1;
  return static_cast<float>(c.loops) + c.time / len;
}

// Samples the clip, then fires the due events, stopping with false once a side effect changes the
// epoch or disables the player. The epoch comes by reference so that changes made inside those
// calls show up here; passing a copy would hide them.
bool AnimPlayer::Apply(const ClipCursor& cursor, const std::vector<const AnimEvent*>& due, const uint64_t& epoch) {
  const uint64_t start = epoch;
  // Held locally because a handler may start another clip and overwrite the cursor while this
  // clip's events are being fired.
  const AnimClip* clip = cursor.clip;
  if (!clip) return true;
  Sample(cursor);
  if (epoch != start || !isActiveAndEnabled()) return false;
  for (const AnimEvent* e : due) {
    Fire(*clip, *e);
    if (epoch != start || !isActiveAndEnabled()) return false;
  }
  return true;
}

// Remembers keys per player, so a broken track that is sampled each frame logs once for each
// player rather than once a frame.
void AnimPlayer::WarnOnce(std::string key, std::string_view text) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(std::move(key));
  Log::Warning(text);
}

void AnimPlayer::Sample(const ClipCursor& c) {
  const AnimClip& clip = *c.clip;
  for (const AnimTrack& tr : clip.tracks) {
    // The path is resolved from the player's own transform on every sample, so a target that
    // appears later starts being driven then.
    Transform* target = transform().Find(tr.path);
    // Formatted only on the way to a warning: this runs for every track of every frame.
    auto key = [&] { return fmt::format("{}|{}|{}", clip.name, tr.path, ToString(tr.prop)); };
    if (!target) {
      WarnOnce(key(), fmt::format("{}.Sample():: clip '{}': no object '{}' under '{}'", TypeNameOf(*this), clip.name,
                                  tr.path, gameObject().name));
      continue;
    }
    const float v = tr.curve.Evaluate(c.time);
    Transform& t = *target;
    GameObject& go = t.gameObject();
    switch (tr.prop) {
      case AnimProp::PosX:
        t.localPosition.x = v;
        break;
      case AnimProp::PosY:
        t.localPosition.y = v;
        break;
      case AnimProp::PosZ:
        t.localPosition.z = v;
        break;
      case AnimProp::ScaleX:
        t.localScale.x = v;
        break;
      case AnimProp::ScaleY:
        t.localScale.y = v;
        break;
      case AnimProp::RotZ:
        if (t.localRotation.x == 0 && t.localRotation.y == 0) {
          t.localRotation = Quat::Euler(0, 0, v);  // the usual case: no read-back drift
        } else {
          // With a tilt about x or y, those two angles are read back and kept, and only z is
          // replaced.
          const Vec3 e = t.localEulerAngles();
          t.setLocalEulerAngles({e.x, e.y, v});
        }
        break;
      case AnimProp::Active: {
        // Curves carry floats, so 0.5 and above means on. The call is made only on a change, not
        // again in each frame.
        const bool on = v >= 0.5f;
        if (go.activeSelf() != on) go.SetActive(on);
        break;
      }
      case AnimProp::Enabled: {
        Component* found = nullptr;
        for (Component* comp : go.components())
          if (TypeNameOf(*comp) == tr.component) {
            found = comp;
            break;
          }
        if (!found) {
          WarnOnce(key(), fmt::format("{}.Sample():: clip '{}': no {} on '{}' to enable", TypeNameOf(*this), clip.name,
                                      tr.component, go.name));
          break;
        }
        const bool on = v >= 0.5f;
        if (found->enabled() != on) found->setEnabled(on);
        break;
      }
      case AnimProp::SpriteIndex: {
        // Rounds to the nearest index, so 1.6 picks sprite 2. With three sprites, 2.6 rounds to 3,
        // which is out of range and leaves the target as it was.
        const int idx = Mathf::RoundToInt(v);
        if (idx < 0 || idx >= static_cast<int>(clip.sprites.size())) {
          WarnOnce(key(), fmt::format("{}.Sample():: clip '{}': sprite index {} on '{}' is outside its {} sprites",
                                      TypeNameOf(*this), clip.name, idx, go.name, clip.sprites.size()));
          break;
        }
        if (!AnimPropertyWriters::Write(tr.prop, go, v, clip.sprites[static_cast<size_t>(idx)]))
          WarnOnce(key(), fmt::format("{}.Sample():: clip '{}': nothing on '{}' takes {}", TypeNameOf(*this), clip.name,
                                      go.name, ToString(tr.prop)));
        break;
      }
      case AnimProp::Alpha:
      case AnimProp::FillAmount:
        if (!AnimPropertyWriters::Write(tr.prop, go, v, nullptr))
          WarnOnce(key(), fmt::format("{}.Sample():: clip '{}': nothing on '{}' takes {}", TypeNameOf(*this), clip.name,
                                      go.name, ToString(tr.prop)));
        break;
    }
  }
}

// Offers the event to every component on the player's own object, not just the first that accepts
// it. It is an error only if none does.
void AnimPlayer::Fire(const AnimClip& clip, const AnimEvent& e) {
  bool handled = false;
  for (Component* c : gameObject().components())
    if (c->InvokeAnimationEvent(e.function, e.arg)) handled = true;
  if (!handled)
    Log::Error(fmt::format("{}.Event():: AnimationEvent '{}' on '{}' has no receiver (clip '{}' at {}s)",
                           TypeNameOf(*this), e.function, gameObject().name, clip.name, e.time));
}

// ---- receivers ----

std::string_view ToString(AnimArgKind kind) {
  switch (kind) {
    case AnimArgKind::None:
      return "no argument";
    case AnimArgKind::String:
      return "a string";
    case AnimArgKind::Int:
      return "an int";
    case AnimArgKind::Float:
      return "a float";
  }
  return "?";
}

AnimArgKind KindOf(const EventArg& arg) {
  if (std::holds_alternative<std::string>(arg)) return AnimArgKind::String;
  if (std::holds_alternative<int>(arg)) return AnimArgKind::Int;
  if (std::holds_alternative<float>(arg)) return AnimArgKind::Float;
  return AnimArgKind::None;
}

// Own entries go in before the base table's and the first of a name wins, so a derived receiver
// replaces the base receiver of the same name.
AnimEventTable JoinEventTables(std::initializer_list<AnimEventEntry> own, const AnimEventTable* base) {
  AnimEventTable out;
  auto has = [&out](std::string_view n) {
    return std::any_of(out.begin(), out.end(), [n](const AnimEventEntry& e) { return e.name == n; });
  };
  for (const AnimEventEntry& e : own)
    if (!has(e.name)) out.push_back(e);
  if (base)
    for (const AnimEventEntry& e : *base)
      if (!has(e.name)) out.push_back(e);
  return out;
}

namespace {
// While set, DispatchAnimationEvent reports its table here instead of calling anything.
const AnimEventTable** g_probe = nullptr;
}  // namespace

bool DispatchAnimationEvent(Component& self, const AnimEventTable& table, std::string_view function,
                            const EventArg& arg) {
  // During a probe the table's address is handed out and no receiver runs; returning true reports
  // the event as handled.
  if (g_probe) {
    *g_probe = &table;
    return true;
  }
  for (const AnimEventEntry& e : table)
    if (e.name == function) {
      e.call(self, arg);
      return true;
    }
  return false;
}

// Finds a component's table by sending it an event while the probe is set. The result stays null
// if the component's handler does not reach DispatchAnimationEvent.
const AnimEventTable* ProbeAnimationEvents(Component& c) {
  const AnimEventTable* found = nullptr;
  struct Guard {
    const AnimEventTable** saved;
    // Restores the previous probe on every way out, exceptions included, so nested probes work and
    // normal dispatch resumes.
    ~Guard() { g_probe = saved; }
  } guard{g_probe};
  g_probe = &found;
  c.InvokeAnimationEvent("", EventArg{});
  return found;
}

void WarnArgMismatch(const Component& self, std::string_view function, const EventArg& arg, AnimArgKind wanted) {
  Log::Warning(fmt::format(
      "{}.{}():: AnimationEvent '{}' on '{}' passes {} but the receiver takes {}; the default is used",
      TypeNameOf(self), function, function, self.gameObject().name, ToString(KindOf(arg)), ToString(wanted)));
}

}  // namespace detail

// ---- Animator ----

void Animator::OnEnable() {
  // Re-enabling starts over unless OnDisable was told to keep the state. Sync then covers a
  // controller assigned in the meantime.
  if (resetPending_ && controller) Reset();
  resetPending_ = false;
  Sync();
}

void Animator::OnDisable() { resetPending_ = !keepStateOnDisable; }

// Sets the animator up on first use and again when another controller is assigned. Only the
// pointer is compared, so editing the same controller in place does not trigger a reset. False
// means there is no controller.
bool Animator::Sync() {
  if (!controller) return false;
  if (controller != initFor_) Reset();
  return true;
}

// Rebuilds values_ parallel to the controller's params, so one index serves both. Triggers start
// unset whatever their default says.
void Animator::Reset() {
  initFor_ = controller;
  values_.clear();
  for (const AnimParam& p : controller->params)
    values_.push_back(p.type == AnimParamType::Trigger ? 0.0 : static_cast<double>(p.defaultValue));
  state_ = -1;
  cursor_ = {};
  // Enter raises the epoch too, but it is not reached when the controller has no states.
  ++epoch_;
  const int d = controller->DefaultStateIndex();
  if (d >= 0) Enter(d, 0);
}

// Starts a state at a position given in clip lengths and marks the cursor fresh, so events at
// exactly that position fire on the next evaluation.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  const AnimatorController::State& st = controller->states[static_cast<size_t>(state)];
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  cursor_ = {};
  cursor_.clip = st.clip;
  cursor_.fresh = true;
  if (!st.clip) {
    cursor_.time = normalizedTime;
  } else if (st.clip->wrap == AnimWrap::Loop && st.clip->length > 0) {
    // For a looping 4 s clip, 2.25 becomes 2 loops and 1 s. A clip that does not loop is clamped
    // instead, so 2.25 means its end.
    const float whole = std::floor(normalizedTime);
    cursor_.loops = static_cast<int64_t>(whole);
    cursor_.time = (normalizedTime - whole) * st.clip->length;
  } else {
    cursor_.time = std::min(normalizedTime, 1.0f) * std::max(st.clip->length, 0.0f);
  }
  ++epoch_;
}

// Enters the state even if it is already current, which restarts it; Animation::Play lets a
// running clip continue.
void Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller) {
    Log::Warning(fmt::format("Animator.Play():: '{}' has no controller (state '{}')", gameObject().name, state));
    return;
  }
  // Must come before Enter: with a newly assigned controller, the next Sync would otherwise reset
  // over the state chosen here.
  Sync();
  const int idx = controller->StateIndex(state);
  if (idx < 0) {
    Log::Warning(fmt::format("Animator.Play():: state '{}' not in '{}'", state, controller->name));
    return;
  }
  Enter(idx, normalizedTime);
}

// Looks up a parameter for the named method and checks its type. Each failure logs a warning and
// gives -1, so callers need only test the sign.
int Animator::ParamFor(std::string_view method, std::string_view name,
                       std::initializer_list<AnimParamType> types) const {
  if (!controller) {
    Log::Warning(
        fmt::format("Animator.{}():: '{}' has no controller (parameter '{}')", method, gameObject().name, name));
    return -1;
  }
  const int i = controller->ParamIndex(name);
  if (i < 0) {
    Log::Warning(fmt::format("Animator.{}():: parameter '{}' not in '{}' (on '{}')", method, name, controller->name,
                             gameObject().name));
    return -1;
  }
  const AnimParamType type = controller->params[static_cast<size_t>(i)].type;
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    Log::Warning(fmt::format("Animator.{}():: parameter '{}' of '{}' is a {} (on '{}')", method, name, controller->name,
                             ToString(type), gameObject().name));
    return -1;
  }
  return i;
}

// Being const, this cannot sync. Until the current controller has been set up, it answers with the
// values Reset would load.
float Animator::Value(int param) const {
  if (controller == initFor_ && param < static_cast<int>(values_.size()))
    return static_cast<float>(values_[static_cast<size_t>(param)]);
  const AnimParam& p = controller->params[static_cast<size_t>(param)];
  return p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParamFor("SetTrigger", name, {AnimParamType::Trigger});
  // The index refers to the current controller, while values_ may still belong to the previous one
  // until Sync has run. The other setters follow the same order.
  if (i < 0 || !Sync()) return;
  values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParamFor("ResetTrigger", name, {AnimParamType::Trigger});
  if (i < 0 || !Sync()) return;
  values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParamFor("SetBool", name, {AnimParamType::Bool});
  if (i < 0 || !Sync()) return;
  values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  // Triggers are accepted too, so a trigger reads as true from being set until a transition
  // consumes it or it is reset.
  const int i = ParamFor("GetBool", name, {AnimParamType::Bool, AnimParamType::Trigger});
  return i >= 0 && Value(i) != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ParamFor("SetInteger", name, {AnimParamType::Int});
  if (i < 0 || !Sync()) return;
  values_[static_cast<size_t>(i)] = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ParamFor("SetFloat", name, {AnimParamType::Float});
  if (i < 0 || !Sync()) return;
  values_[static_cast<size_t>(i)] = value;
}

std::string_view Animator::CurrentState() const {
  if (!controller) return {};
  // Before the controller has been set up, reports the state that Reset would enter.
  const int s = controller == initFor_ ? state_ : controller->DefaultStateIndex();
  return s >= 0 ? std::string_view(controller->states[static_cast<size_t>(s)].name) : std::string_view();
}

float Animator::NormalizedTime() const {
  if (!controller || controller != initFor_ || state_ < 0) return 0;
  return Normalized(cursor_);
}

bool Animator::HasState(std::string_view state) const { return controller && controller->StateIndex(state) >= 0; }

// An unknown parameter fails every mode, IfNot included. Flags answer only to If and IfNot,
// numbers only to the comparisons; a mismatched pair does not hold.
bool Animator::Holds(const AnimCondition& c, int i) const {
  if (i < 0) return false;
  const AnimParamType type = controller->params[static_cast<size_t>(i)].type;
  const double v = values_[static_cast<size_t>(i)];
  const bool flag = type == AnimParamType::Trigger || type == AnimParamType::Bool;
  const double th = c.threshold;
  switch (c.mode) {
    case AnimCondition::Mode::If:
      return flag && v != 0;
    case AnimCondition::Mode::IfNot:
      return flag && v == 0;
    case AnimCondition::Mode::Greater:
      return !flag && v > th;
    case AnimCondition::Mode::Less:
      return !flag && v < th;
    case AnimCondition::Mode::Equals:
      return !flag && v == th;
  }
  return false;
}

// Lists the transitions that can leave the current state, with names resolved to indices so that
// evaluation need not search by name each frame. The list is rebuilt when the controller, the
// state or one of the three counts changes.
const std::vector<Animator::Route>& Animator::RoutesOut() {
  const AnimatorController& ctrl = *controller;
  // Routes point into the transitions vector, which may move its elements when it grows.
  const size_t sizes[3] = {ctrl.states.size(), ctrl.params.size(), ctrl.transitions.size()};
  if (routesFor_ == controller && routesState_ == state_ && std::equal(sizes, sizes + 3, routesSizes_)) return routes_;
  routesFor_ = controller;
  routesState_ = state_;
  std::copy(sizes, sizes + 3, routesSizes_);
  routes_.clear();
  const std::string& current = ctrl.states[static_cast<size_t>(state_)].name;
  // Transitions from "*" are listed first and so win over the state's own; within each group the
  // declared order decides.
  for (int pass = 0; pass < 2; ++pass) {
    const bool anyPass = pass == 0;
    for (const AnimatorTransition& tr : ctrl.transitions) {
      const bool fromAny = tr.from == std::string_view("*");
      if (anyPass != fromAny || (!fromAny && tr.from != current)) continue;
      Route route{&tr, fromAny, ctrl.StateIndex(tr.to), false, {}};
      for (const AnimCondition& c : tr.when) {
        const int p = ctrl.ParamIndex(c.param);
        route.params.push_back(p);
        if (p >= 0 && ctrl.params[static_cast<size_t>(p)].type == AnimParamType::Trigger) route.usesTrigger = true;
      }
      routes_.push_back(std::move(route));
    }
  }
  return routes_;
}

bool Animator::TryTransitions() {
  const AnimatorController& ctrl = *controller;
  const float normalized = NormalizedTime();
  for (const Route& route : RoutesOut()) {
    const AnimatorTransition& tr = *route.transition;
    // The normalized time includes finished loops, so an exit time of 1.5 waits for the middle of
    // the second pass and stays met afterwards.
    if (tr.exitTime && normalized < *tr.exitTime) continue;
    bool holds = true;
    for (size_t k = 0; k < tr.when.size() && holds; ++k) holds = Holds(tr.when[k], route.params[k]);
    if (!holds) continue;
    // Without this, an any-state transition on a bool that stays true would restart its own target
    // every frame. A trigger is allowed because taking the transition clears it.
    if (route.to < 0 || (route.fromAny && route.to == state_ && !route.usesTrigger)) continue;
    // Every condition held, and Holds rejects -1, so these indices are valid. Triggers are cleared
    // only here, once the transition is certain, so one that fails leaves them set.
    for (const int p : route.params)
      if (ctrl.params[static_cast<size_t>(p)].type == AnimParamType::Trigger) values_[static_cast<size_t>(p)] = 0;
    Enter(route.to, 0);
    return true;
  }
  return false;
}

// Advances and samples the current state, fires its events, and only then tries transitions, at
// most one per frame. Conditions therefore see parameters set by this frame's handlers.
void Animator::Evaluate(float deltaTime) {
  if (!Sync() || state_ < 0) return;
  const AnimatorController::State& st = controller->states[static_cast<size_t>(state_)];
  const uint64_t epoch = epoch_;
  std::vector<const AnimEvent*> due;
  Advance(cursor_, deltaTime * speed * st.speed, due);
  if (!Apply(cursor_, due, epoch_)) return;
  // A handler that assigns another controller does not raise the epoch by itself, so the pointer
  // is compared as well; the parameter values would not match the new controller.
  if (epoch != epoch_ || controller != initFor_ || state_ < 0) return;
  TryTransitions();
}

// ---- Animation ----

namespace {
// Accepts the full name or the part after the last slash: "a/b/c" matches "a/b/c" and "c", but not
// "b/c".
bool NameMatches(const AnimClip& c, std::string_view name) {
  if (c.name == name) return true;
  const size_t slash = c.name.rfind('/');
  return slash != std::string::npos && std::string_view(c.name).substr(slash + 1) == name;
}
}  // namespace

// The clips list is searched in order before the single clip, so an entry there wins when both
// match.
const AnimClip* Animation::Lookup(std::string_view name) const {
  for (const AnimClip* c : clips)
    if (c && NameMatches(*c, name)) return c;
  if (clip && NameMatches(*clip, name)) return clip;
  return nullptr;
}

void Animation::Begin(const AnimClip* c) {
  cursor_ = {};
  cursor_.clip = c;
  cursor_.fresh = true;
  playing_ = true;
  ++epoch_;
}

bool Animation::Play(std::string_view name) {
  const AnimClip* c = Lookup(name);
  if (!c) {
    Log::Warning(fmt::format("Animation.Play():: no clip '{}' on '{}'", name, gameObject().name));
    return false;
  }
  // Asking for the clip that is already running succeeds without rewinding it.
  if (playing_ && cursor_.clip == c) return true;
  Begin(c);
  return true;
}

// Rewinds the cursor but does not sample, so the targets keep the values they last had. The raised
// epoch keeps the remaining due events from firing when a handler calls this.
void Animation::Stop() {
  playing_ = false;
  cursor_.time = 0;
  cursor_.loops = 0;
  cursor_.fresh = true;
  ++epoch_;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ && cursor_.clip && NameMatches(*cursor_.clip, name);
}

// Each enable starts the clip from the beginning, not from where a disable left it.
void Animation::OnEnable() {
  if (playAutomatically && clip) Begin(clip);
}

void Animation::Evaluate(float deltaTime) {
  if (!playing_ || !cursor_.clip) return;
  std::vector<const AnimEvent*> due;
  Advance(cursor_, deltaTime, due);
  const AnimClip& c = *cursor_.clip;
  // A Once clip that reached its end has finished: handlers of its end event already see that.
  if (!(c.wrap == AnimWrap::Loop && c.length > 0) && cursor_.time >= c.length) playing_ = false;
  Apply(cursor_, due, epoch_);
}

}  // namespace plat
