// Checks over built templates: every clip event has a receiver on its player's object, every
// player has valid data, and the state names the game plays exist.
#include <algorithm>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/template.h"

namespace plat {

namespace {

// "Root/Panel/Banner" from the template's root down to `go`.
std::string PathOf(const GameObject& go, const GameObject& root) {
  // Names are collected from `go` upwards and then joined in reverse. If `root` is not above `go`,
  // the walk ends at the topmost parent and the path starts there.
  std::vector<const std::string*> names;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    names.push_back(&t->gameObject().name);
    // Tested after the push, so the root's own name is part of the path, and for the root itself
    // it is the whole path.
    if (&t->gameObject() == &root) break;
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

// `entry` points into the table the component handed out and is not a copy, so a Receiver is good
// only as long as that table.
struct Receiver {
  std::string owner;  // class name
  const detail::AnimEventEntry* entry;
};

// Gives one row per component and table entry, in component order. Two components that handle the
// same function name therefore both appear.
std::vector<Receiver> ReceiversOn(const GameObject& go) {
  std::vector<Receiver> out;
  for (Component* c : go.components())
    if (const detail::AnimEventTable* table = detail::ProbeAnimationEvents(*c))
      for (const detail::AnimEventEntry& e : *table) out.push_back({TypeNameOf(*c), &e});
  return out;
}

// Adds at most one problem per event: either nobody has the function name, or some do but none
// accepts the argument kind.
void CheckClipEvents(std::vector<std::string>& out, const std::string& where, const AnimClip& clip,
                     const std::vector<Receiver>& receivers) {
  for (const AnimEvent& ev : clip.events) {
    const detail::AnimArgKind passed = detail::KindOf(ev.arg);
    // The first name match is kept for the message only. Whether the event passes depends on all
    // matches, so one fitting component is enough even if an earlier one takes another kind.
    const Receiver* named = nullptr;
    bool fits = false;
    for (const Receiver& r : receivers) {
      if (r.entry->name != ev.function) continue;
      if (!named) named = &r;
      // A receiver declared with None accepts an event whatever it passes. Otherwise the kinds
      // must be equal, as no conversion is considered here.
      if (r.entry->kind == detail::AnimArgKind::None || r.entry->kind == passed) fits = true;
    }
    if (!named) {
      out.push_back(fmt::format("{}: clip '{}' event '{}' at {}s has no receiver on the object", where, clip.name,
                                ev.function, ev.time));
    } else if (!fits) {
      out.push_back(fmt::format("{}: clip '{}' event '{}' at {}s passes {} but {}.{} takes {}", where, clip.name,
                                ev.function, ev.time, detail::ToString(passed), named->owner, ev.function,
                                detail::ToString(named->entry->kind)));
    }
  }
}

// Skips null and compares by pointer, so a clip shared by several states is checked, and its
// problems reported, once per player.
void AddOnce(std::vector<const AnimClip*>& clips, const AnimClip* c) {
  if (c && std::find(clips.begin(), clips.end(), c) == clips.end()) clips.push_back(c);
}

}  // namespace

// Builds a real instance, so the template's own build code runs, and destroys it after the walk.
// Problems are both logged and returned; an empty result means none were found.
std::vector<std::string> LintTemplate(const Template& t) {
  std::vector<std::string> out;
  if (!Engine::currentOrNull()) {
    out.push_back(fmt::format("'{}': no engine is running", t.path));
  } else if (GameObject* root = Instantiate(t)) {
    for (Transform* tr : root->GetComponentsInChildren<Transform>(true)) {
      GameObject& go = tr->gameObject();
      std::vector<Receiver> receivers;
      // Receivers are gathered at the first player found on an object and reused for a second one,
      // so objects without a player are not probed.
      bool probed = false;
      for (Component* c : go.components()) {
        auto* animator = dynamic_cast<Animator*>(c);
        auto* animation = dynamic_cast<Animation*>(c);
        if (!animator && !animation) continue;
        if (!probed) {
          receivers = ReceiversOn(go);
          probed = true;
        }
        std::vector<const AnimClip*> clips;
        std::string where;
        if (animator) {
          if (!animator->controller) {
            out.push_back(fmt::format("'{}' object '{}': Animator has no controller", t.path, PathOf(go, *root)));
            // Goes on to the next component, since the code below dereferences the controller.
            continue;
          }
          where = fmt::format("'{}' object '{}' Animator '{}'", t.path, PathOf(go, *root), animator->controller->name);
          for (const std::string& p : CheckController(*animator->controller))
            out.push_back(fmt::format("{}: {}", where, p));
          for (const AnimatorController::State& s : animator->controller->states) AddOnce(clips, s.clip);
        } else {
          where = fmt::format("'{}' object '{}' Animation", t.path, PathOf(go, *root));
          for (const AnimClip* c2 : animation->clips) {
            // Reported here because AddOnce drops null silently.
            if (!c2) out.push_back(fmt::format("{}: a null clip in its list", where));
            AddOnce(clips, c2);
          }
          // The default clip need not be in the list, so it is added too; AddOnce ignores it if it
          // is null or already there.
          AddOnce(clips, animation->clip);
        }
        for (const AnimClip* clip : clips) CheckClipEvents(out, where, *clip, receivers);
      }
    }
    Destroy(root);
  } else {
    out.push_back(fmt::format("'{}': the template builds nothing", t.path));
  }
  for (const std::string& p : out) Log::Error(fmt::format("AnimLint.Template():: {}", p));
  return out;
}

// A null `lib` means the current library. A missing library or controller yields a single problem
// instead of one per state.
std::vector<std::string> LintStates(std::string_view controller, const std::vector<std::string>& states,
                                    const AnimLibrary* lib) {
  std::vector<std::string> out;
  if (!lib) lib = AnimLibrary::Current();
  if (!lib) {
    out.push_back(fmt::format("controller '{}': no animation library (no engine is running)", controller));
  } else if (!lib->hasController(controller)) {
    out.push_back(fmt::format("no controller '{}'", controller));
  } else {
    const AnimatorController* c = lib->findController(controller);
    for (const std::string& s : states)
      if (c->StateIndex(s) < 0) out.push_back(fmt::format("controller '{}' has no state '{}'", controller, s));
  }
  for (const std::string& p : out) Log::Error(fmt::format("AnimLint.States():: {}", p));
  return out;
}

}  // namespace plat
