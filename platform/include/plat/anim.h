#pragma once
// Animation: clips (property tracks and named events), animator controllers (states, parameters,
// transitions), the Animator and the legacy clip player Animation, event receivers, the library
// that clips and controllers are registered in, and the checks run over templates.
//
// Evaluation (both players), once per frame in the engine's animate phase, in creation order, for
// every player that is enabled and whose object is active in the hierarchy:
// - A frame whose scaled step (Time::deltaTime) is 0 evaluates nothing: time scale 0 freezes
//   clips, events and transitions alike.
// - State time advances by deltaTime x Animator::speed x the state's speed (the legacy player: by
//   deltaTime). Steps below 0 count as 0: clips never run backwards.
// - Events fire for clip times in (t0, t1]; the first evaluation of a newly entered state (or a
//   newly played clip) also includes its start time, so an event at 0 fires once on entry. A Loop
//   clip wraps and fires its events again on each pass; when a step ends exactly on the loop's end,
//   the next pass's start events fire in the following evaluation. A Once clip stops at its length
//   and fires its end event once. Events of one evaluation fire in time order.
// - Tracks are sampled at the new time, before that evaluation's events fire.
// - An event calls InvokeAnimationEvent(function, arg) on every component of the player's own
//   object, in component order; when none takes it the error
//   "AnimationEvent 'fn' on 'obj' has no receiver" is logged. Processing of this evaluation stops
//   once the player is no longer active and enabled, or an event handler has entered another state
//   (or played another clip).
// - Animator, after the events: any-state transitions ("*") are tried first, then those of the
//   current state, in declaration order. The first whose conditions all hold (and whose exit time,
//   if it has one, has been reached: NormalizedTime() >= exitTime) switches at once, without
//   blending, to the target at time 0; the triggers its conditions tested are consumed. At most one
//   transition per evaluation; the new state is first evaluated in the next frame. An any-state
//   transition into the state already playing is taken only when it consumes a trigger (a bool
//   held true would otherwise restart the state every frame).
//
// Animator lifecycle: the first use (Play, a parameter, or the first OnEnable) enters the
// controller's default state with the declared parameter defaults. OnDisable (deactivation or
// setEnabled(false)) makes the next OnEnable do that again (state and parameters) unless
// keepStateOnDisable is set. Assigning another controller resets the same way on next use.
//
// Clip DSL (AnimLibrary), names "<owner>/<clip>":
//   L.clip("UINormalWin/Show", 2.0f).alpha("", {{0, 0}, {0.2f, 1}}).event(2.0f, "Hide");
//   L.clip("UIWin/Loop", 1.0f).loop().scale("Label", {{0, 1}, {0.5f, 1.2f}, {1, 1}}, AnimCurve::Interp::Smooth);
//   L.controller("UIWin").trigger("IsVertical").boolean("IsShow").state("Idle", "UIWin/Idle")
//    .state("Show", "UIWin/Show").any("Vertical", If("IsVertical")).from("Idle", "Show", If("IsShow"))
//    .exit("Show", "Idle", 1.0f).defaultState("Idle");
// Clips must be registered before the controllers whose states use them. Bad data (unsorted keys,
// events outside the clip, transitions to unknown states, conditions on undeclared parameters,
// ...) is logged as an error naming the clip or controller and the field, when it is defined.
//
// Event receivers, in the component class (leaves the access at public):
//   class UINormalWin : public Component { ... void Hide(); PLAT_EVENTS(UINormalWin, PLAT_EV(Hide)) };
//   PLAT_EVENTS(BonusWheel, PLAT_EV_STR(SoundPlay), PLAT_EV_INT(Step), PLAT_EV_FLOAT(Volume))
// A class deriving from a class that already declares receivers keeps them with
//   PLAT_EVENTS_EXTENDS(S021UIWin, UIWin, PLAT_EV(ChangeFreeSpin))
// (plain PLAT_EVENTS there would hide the base's receivers). A receiver given an argument of
// another type gets the default value ("" / 0) and a warning is logged; the lint reports it.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "plat/object.h"

namespace plat {

class Engine;
class Sprite;

// ---- clips ----

enum class AnimProp { PosX, PosY, PosZ, ScaleX, ScaleY, RotZ, Alpha, Active, Enabled, SpriteIndex, FillAmount };
// "PosX", "Alpha", ... for log lines.
std::string_view ToString(AnimProp prop);

struct AnimKey {
  float t = 0;
  float v = 0;
};

// A curve through keys in time order. Before the first key it holds the first value, after the
// last the last value; an empty curve is 0. Constant holds each key's value until the next key;
// Smooth eases in and out of every key (zero slope at the keys). Two keys at the same time make a
// step: from that time on the later one applies.
struct AnimCurve {
  enum class Interp { Linear, Constant, Smooth };
  std::vector<AnimKey> keys;
  Interp interp = Interp::Linear;
  float Evaluate(float t) const;
};

// One animated property of the object at `path` below the player's object ("" = that object,
// "a/b" = Transform::Find). Active is on when the value is >= 0.5. Enabled acts on the first
// component of class `component` (TypeNameOf) on the target. SpriteIndex picks from the clip's
// sprites (value rounded). Alpha, SpriteIndex and FillAmount go through AnimPropertyWriters.
struct AnimTrack {
  std::string path;
  AnimProp prop = AnimProp::PosX;
  AnimCurve curve;
  std::string component;  // Enabled only
};

struct AnimEvent {
  float time = 0;
  std::string function;
  EventArg arg;
};

enum class AnimWrap { Once, Loop };

struct AnimClip {
  std::string name;  // "<owner>/<clip>"
  float length = 0;  // seconds
  AnimWrap wrap = AnimWrap::Once;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;       // in time order
  std::vector<const Sprite*> sprites;  // for SpriteIndex tracks
};

// Writers for the properties that live on UI or render components (Alpha, SpriteIndex,
// FillAmount). The module owning those components registers a writer per property; a writer
// returns false when the target has nothing it handles, and the next writer registered for that
// property is tried. Registrations last for the process (registering the same function again does
// nothing), so a module may register from any code path that runs before its components animate.
using AnimPropertyWriter = bool (*)(GameObject& target, float value, const Sprite* sprite);
struct AnimPropertyWriters {
  // Only Alpha, SpriteIndex and FillAmount take writers; other properties log an error.
  static void Register(AnimProp prop, AnimPropertyWriter writer);
  // True when a writer handled it.
  static bool Write(AnimProp prop, GameObject& target, float value, const Sprite* sprite);
};

// ---- controllers ----

enum class AnimParamType { Trigger, Bool, Int, Float };
std::string_view ToString(AnimParamType type);

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals };
  std::string param;
  Mode mode = Mode::If;
  float threshold = 0;
};
// If / IfNot test a bool or trigger; Greater / Less / Equals compare an int or float parameter.
AnimCondition If(std::string param);
AnimCondition IfNot(std::string param);
AnimCondition Greater(std::string param, float threshold);
AnimCondition Less(std::string param, float threshold);
AnimCondition Equals(std::string param, float threshold);

struct AnimatorTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::vector<AnimCondition> when;
  std::optional<float> exitTime;  // normalized time of `from`
};

struct AnimatorController {
  struct State {
    std::string name;
    const AnimClip* clip = nullptr;  // null: an empty state whose normalized time counts seconds
    float speed = 1;
  };
  std::string name;
  std::vector<AnimParam> params;
  std::vector<State> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // -1 when absent.
  int StateIndex(std::string_view state) const;
  int ParamIndex(std::string_view param) const;
  // The default state's index (the first state when defaultState is empty or unknown); -1 when
  // there are no states.
  int DefaultStateIndex() const;
};

// Faults of a controller's data, one line each, naming the controller and the field: duplicate
// states or parameters, an unknown default state, transitions from or to unknown states,
// conditions on undeclared parameters or of a mode that does not fit the parameter's type, a
// transition from a state with neither conditions nor exit time, negative state speeds.
std::vector<std::string> CheckController(const AnimatorController& controller);

// ---- players ----

namespace detail {
struct AnimSystem;

// Where a player is in its clip: time within the current pass, passes completed, and whether the
// next evaluation is the first of this clip (it then includes the start time).
struct ClipCursor {
  const AnimClip* clip = nullptr;
  float time = 0;
  int64_t loops = 0;
  bool fresh = false;
};

// Base of the two players: registered with the engine's animate phase at construction.
class AnimPlayer : public Component {
 protected:
  AnimPlayer();
  // Advances `cursor` by `step` and collects the events that fall due, in time order.
  static void Advance(ClipCursor& cursor, float step, std::vector<const AnimEvent*>& due);
  // Samples the cursor's tracks, then fires `due` on this object. False when processing stopped:
  // the player is no longer active and enabled, or `epoch` moved (a handler entered another state).
  bool Apply(const ClipCursor& cursor, const std::vector<const AnimEvent*>& due, const uint64_t& epoch);
  static float Normalized(const ClipCursor& cursor);

 private:
  friend struct AnimSystem;
  virtual void Evaluate(float deltaTime) = 0;
  void Sample(const ClipCursor& cursor);
  void Fire(const AnimClip& clip, const AnimEvent& event);
  void WarnOnce(std::string key, std::string_view text);

  std::vector<std::string> warned_;
};
}  // namespace detail

class Animator : public detail::AnimPlayer {
 public:
  const AnimatorController* controller = nullptr;
  float speed = 1;
  bool keepStateOnDisable = false;

  // Enters `state` at once at normalizedTime (clamped to >= 0). An unknown state logs the warning
  // "Animator.Play():: state 'X' not in 'ctrl'" and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0);
  // Setting or reading a parameter the controller does not declare, or of another type, logs a
  // warning and changes nothing (reads give false).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // bools and triggers
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);

  // Empty without a controller or states.
  std::string_view CurrentState() const;
  // Passes through the current state's clip: 0.5 halfway through the first pass, 2.25 a quarter
  // into the third pass of a loop; a Once clip stops at 1.
  float NormalizedTime() const;
  bool HasState(std::string_view state) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Evaluate(float deltaTime) override;
  // Enters the default state with default parameters when not yet done for this controller.
  bool Sync();
  void Reset();
  void Enter(int state, float normalizedTime);
  // `param`: the index of c.param in the controller, -1 when absent.
  bool Holds(const AnimCondition& c, int param) const;
  bool TryTransitions();
  // Index of a declared parameter of one of `types`, or -1 (warned).
  int ParamFor(std::string_view method, std::string_view name, std::initializer_list<AnimParamType> types) const;
  float Value(int param) const;

  // A transition that may leave the current state, with its target and its conditions'
  // parameters looked up (-1: absent): the transitions are tried for every live player each
  // frame, so the names are looked up once per state entered, not once per frame.
  struct Route {
    const AnimatorTransition* transition = nullptr;
    bool fromAny = false;
    int to = -1;
    bool usesTrigger = false;
    std::vector<int> params;
  };
  // The routes out of state_ (from any state first, then from it), built for a controller of the
  // sizes noted.
  const std::vector<Route>& RoutesOut();

  const AnimatorController* initFor_ = nullptr;
  std::vector<Route> routes_;
  const AnimatorController* routesFor_ = nullptr;
  int routesState_ = -1;
  size_t routesSizes_[3] = {};
  std::vector<float> values_;
  detail::ClipCursor cursor_;
  int state_ = -1;
  uint64_t epoch_ = 0;
  bool resetPending_ = false;
};

// The legacy clip player.
class Animation : public detail::AnimPlayer {
 public:
  std::vector<const AnimClip*> clips;
  const AnimClip* clip = nullptr;  // the default clip
  bool playAutomatically = false;  // play `clip` from its start on every OnEnable

  // Plays the clip named `name` (its full "<owner>/<clip>" name, or the part after the last '/')
  // from `clips` or the default clip, from its start; a clip already playing keeps playing.
  // An unknown name logs a warning and returns false.
  bool Play(std::string_view name);
  // Stops and rewinds; the pose stays as last sampled.
  void Stop();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const { return playing_; }

 protected:
  void OnEnable() override;

 private:
  void Evaluate(float deltaTime) override;
  void Begin(const AnimClip* c);
  const AnimClip* Lookup(std::string_view name) const;

  detail::ClipCursor cursor_;
  uint64_t epoch_ = 0;
  bool playing_ = false;
};

// ---- library and DSL ----

class AnimLibrary;

// Chained definition of one clip (returned by AnimLibrary::clip). Keys are {time, value}; each
// method checks its data and logs errors naming the clip and the field.
class ClipBuilder {
 public:
  using Keys = std::vector<AnimKey>;
  using Interp = AnimCurve::Interp;

  ClipBuilder& loop();
  ClipBuilder& posX(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& posY(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& posZ(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& scaleX(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& scaleY(std::string path, Keys keys, Interp interp = Interp::Linear);
  // scaleX and scaleY with the same keys.
  ClipBuilder& scale(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& rotZ(std::string path, Keys keys, Interp interp = Interp::Linear);  // degrees
  ClipBuilder& alpha(std::string path, Keys keys, Interp interp = Interp::Linear);
  ClipBuilder& fill(std::string path, Keys keys, Interp interp = Interp::Linear);
  // Stepped properties (Constant): 1 = active / enabled.
  ClipBuilder& active(std::string path, Keys keys);
  ClipBuilder& enabled(std::string path, std::string componentClass, Keys keys);
  // Sprite index keys into `sprites` (appended to the clip's sprite list in order).
  ClipBuilder& sprites(std::string path, std::vector<const Sprite*> sprites, Keys indexKeys);
  ClipBuilder& track(AnimTrack track);
  ClipBuilder& event(float time, std::string function, EventArg arg = {});

  AnimClip& get() const { return *clip_; }

 private:
  friend class AnimLibrary;
  explicit ClipBuilder(AnimClip* clip) : clip_(clip) {}
  AnimClip* clip_;
};

// Chained definition of one controller (returned by AnimLibrary::controller). When the chain's
// statement ends, the finished controller is checked (CheckController) and faults are logged.
class ControllerBuilder {
 public:
  ControllerBuilder(ControllerBuilder&& o) noexcept : ctrl_(o.ctrl_), lib_(o.lib_) { o.ctrl_ = nullptr; }
  ControllerBuilder(const ControllerBuilder&) = delete;
  ControllerBuilder& operator=(const ControllerBuilder&) = delete;
  ~ControllerBuilder();

  ControllerBuilder& trigger(std::string name);
  ControllerBuilder& boolean(std::string name, bool defaultValue = false);
  ControllerBuilder& integer(std::string name, int defaultValue = 0);
  ControllerBuilder& real(std::string name, float defaultValue = 0);
  // A state playing the registered clip `clipName` (logged error when absent: the state stays,
  // empty).
  ControllerBuilder& state(std::string name, std::string_view clipName, float speed = 1);
  // A state without a clip.
  ControllerBuilder& empty(std::string name);
  // From any state.
  template <class... C>
  ControllerBuilder& any(std::string to, C... when) {
    return add({"*", std::move(to), {std::move(when)...}, std::nullopt});
  }
  template <class... C>
  ControllerBuilder& from(std::string fromState, std::string to, C... when) {
    return add({std::move(fromState), std::move(to), {std::move(when)...}, std::nullopt});
  }
  // Taken once `fromState` reaches exitTime (normalized) and the conditions hold.
  template <class... C>
  ControllerBuilder& exit(std::string fromState, std::string to, float exitTime, C... when) {
    return add({std::move(fromState), std::move(to), {std::move(when)...}, exitTime});
  }
  ControllerBuilder& defaultState(std::string name);

  AnimatorController& get() const { return *ctrl_; }

 private:
  friend class AnimLibrary;
  ControllerBuilder(AnimatorController* c, AnimLibrary* lib) : ctrl_(c), lib_(lib) {}
  ControllerBuilder& add(AnimatorTransition t);
  AnimatorController* ctrl_;
  AnimLibrary* lib_;
};

// Clips and controllers by name, in registration order. Each engine has one (Of / Current), handed
// to registerGame and reached by templates through Builder::anims(); tests may also make their own.
class AnimLibrary {
 public:
  AnimLibrary();
  ~AnimLibrary();
  AnimLibrary(const AnimLibrary&) = delete;
  AnimLibrary& operator=(const AnimLibrary&) = delete;

  // Defines a clip (Once; .loop() for a loop). A name defined twice, an empty name or a bad length
  // (negative, non-finite) is a logged error; a second definition is built but not registered.
  ClipBuilder clip(std::string name, float length);
  ControllerBuilder controller(std::string name);

  // Lookups: nullptr (and a logged error naming the missing name) when absent.
  const AnimClip* findClip(std::string_view name) const;
  const AnimatorController* findController(std::string_view name) const;
  // Quiet lookups.
  bool hasClip(std::string_view name) const;
  bool hasController(std::string_view name) const;
  std::vector<const AnimClip*> clips() const;
  std::vector<const AnimatorController*> controllers() const;

  // The engine's library, made on first use and installed as the resource store's library (so
  // Builder::anims() finds it).
  static AnimLibrary& Of(Engine& engine);
  // The running engine's library; nullptr when no engine runs.
  static AnimLibrary* Current();

 private:
  const AnimClip* lookupClip(std::string_view name) const;
  std::vector<std::unique_ptr<AnimClip>> clips_;
  std::vector<std::unique_ptr<AnimatorController>> controllers_;
  std::vector<std::unique_ptr<AnimClip>> discardedClips_;
  std::vector<std::unique_ptr<AnimatorController>> discardedControllers_;
  std::map<std::string, AnimClip*, std::less<>> clipByName_;
  std::map<std::string, AnimatorController*, std::less<>> ctrlByName_;
  friend class ControllerBuilder;
};

// ---- checks ----

// Instantiates the template in the running engine, and for every Animator and Animation on every
// object of it (inactive ones included) reports: a missing controller, the controller's faults, and
// every event of every clip the player can play that has no receiver on that object (or one taking
// another argument type). Each problem is also logged as an error. The built object is destroyed.
std::vector<std::string> LintTemplate(const Template& t);
// The names a game passes to Animator::Play on objects using `controller`: one problem (logged as
// an error) per name the controller lacks, or for a missing controller. lib null: the running
// engine's library.
std::vector<std::string> LintStates(std::string_view controller, const std::vector<std::string>& states,
                                    const AnimLibrary* lib = nullptr);

// ---- event receivers ----

namespace detail {
enum class AnimArgKind { None, String, Int, Float };
std::string_view ToString(AnimArgKind kind);
// The kind an event argument holds (None for no argument).
AnimArgKind KindOf(const EventArg& arg);

struct AnimEventEntry {
  std::string_view name;
  AnimArgKind kind;
  void (*call)(Component& self, const EventArg& arg);
};
using AnimEventTable = std::vector<AnimEventEntry>;

AnimEventTable JoinEventTables(std::initializer_list<AnimEventEntry> own, const AnimEventTable* base);
// Calls the entry named `function`; true when there is one. While a probe runs it only reports
// the table.
bool DispatchAnimationEvent(Component& self, const AnimEventTable& table, std::string_view function,
                            const EventArg& arg);
// The receiver table of a component declared with PLAT_EVENTS; nullptr for other components.
const AnimEventTable* ProbeAnimationEvents(Component& c);

// Logs the warning for an event argument of the wrong type.
void WarnArgMismatch(const Component& self, std::string_view function, const EventArg& arg, AnimArgKind wanted);

template <class T>
T AnimArg(const Component& self, std::string_view function, const EventArg& arg) {
  if (const T* v = std::get_if<T>(&arg)) return *v;
  if constexpr (std::is_same_v<T, std::string>) {
    WarnArgMismatch(self, function, arg, AnimArgKind::String);
  } else if constexpr (std::is_same_v<T, int>) {
    WarnArgMismatch(self, function, arg, AnimArgKind::Int);
  } else {
    WarnArgMismatch(self, function, arg, AnimArgKind::Float);
  }
  return T{};
}
}  // namespace detail

}  // namespace plat

#define PLAT_EVENTS_IMPL_(Class, baseTable, ...)                                                                   \
 public:                                                                                                           \
  static const ::plat::detail::AnimEventTable& AnimationEventTable() {                                             \
    using PlatEventSelf_ = Class;                                                                                  \
    static const ::plat::detail::AnimEventTable table = ::plat::detail::JoinEventTables({__VA_ARGS__}, baseTable); \
    return table;                                                                                                  \
  }                                                                                                                \
  bool InvokeAnimationEvent(::std::string_view function, const ::plat::EventArg& arg) override {                   \
    return ::plat::detail::DispatchAnimationEvent(*this, AnimationEventTable(), function, arg);                    \
  }

#define PLAT_EVENTS(Class, ...) PLAT_EVENTS_IMPL_(Class, nullptr, __VA_ARGS__)
#define PLAT_EVENTS_EXTENDS(Class, Base, ...) PLAT_EVENTS_IMPL_(Class, &Base::AnimationEventTable(), __VA_ARGS__)

#define PLAT_EV(fn)                                                                                          \
  ::plat::detail::AnimEventEntry {                                                                           \
#fn, ::plat::detail::AnimArgKind::None,                                                                  \
        [](::plat::Component & self_, const ::plat::EventArg&) { static_cast<PlatEventSelf_&>(self_).fn(); } \
  }
#define PLAT_EV_ARG_(fn, kind, Type)                                                                              \
  ::plat::detail::AnimEventEntry {                                                                                \
#fn, ::plat::detail::AnimArgKind::kind,                                                                       \
        [](::plat::Component & self_,                                                                             \
           const ::plat::EventArg&                                                                                \
               arg_) { static_cast<PlatEventSelf_&>(self_).fn(::plat::detail::AnimArg<Type>(self_, #fn, arg_)); } \
  }
#define PLAT_EV_STR(fn) PLAT_EV_ARG_(fn, String, std::string)
#define PLAT_EV_INT(fn) PLAT_EV_ARG_(fn, Int, int)
#define PLAT_EV_FLOAT(fn) PLAT_EV_ARG_(fn, Float, float)
