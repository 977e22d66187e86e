/*
 * Keeps the templates and sprites a game registers and builds objects from the templates.
 * RunRegisterGame passes the registries to the game's function; the entries it adds are owned in
 * registration order, with a second index by path or key for lookup. Instantiate runs a template's
 * builder, and copying a live object means rebuilding it from the template it came from, then
 * carrying over a few root properties. Both forms hold a LifecycleSuspension during the work, so
 * hooks do not run on a half-built object.
 */
#include "plat/template.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/engine.h"
#include "plat/resources.h"
#include "plat/synth.h"

namespace plat {

// The base class is initialised first, so Leaf() reads templatePath before path moves it away.
Template::Template(std::string templatePath, BuildFn fn)
    : Asset(std::string(respath::Leaf(templatePath))), path(std::move(templatePath)), build(fn) {}

// ---- TemplateRegistry ----

const Template* TemplateRegistry::add(std::string path, BuildFn build) {
  if (!respath::IsValidPath(path)) {
    Log::Error(fmt::format("TemplateRegistry.add():: invalid template path '{}'", path));
    return nullptr;
  }
  if (!build) {
    Log::Error(fmt::format("TemplateRegistry.add():: template '{}' has no builder", path));
    return nullptr;
  }
  // The first registration stays, so pointers already handed out keep matching what find()
  // returns.
  if (byPath_.count(path)) {
    Log::Error(fmt::format("TemplateRegistry.add():: template '{}' is registered twice; the first stays", path));
    return nullptr;
  }
  // Each template is allocated on its own, so growth of order_ does not move it and the raw
  // pointers in byPath_ and with callers stay valid. The path is copied here because it is moved
  // into the index below.
  order_.push_back(std::make_unique<Template>(path, build));
  const Template* t = order_.back().get();
  byPath_.emplace(std::move(path), t);
  return t;
}

const Template* TemplateRegistry::find(std::string_view path) const {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  // An exact match wins. Otherwise "Prefab/kr/Shop" falls back to "Prefab/Shop", so a localized
  // variant needs registering only where it differs.
  constexpr std::string_view kLocalized = "Prefab/kr/";
  if (path.substr(0, kLocalized.size()) == kLocalized) {
    const std::string plain = "Prefab/" + std::string(path.substr(kLocalized.size()));
    if (auto it = byPath_.find(plain); it != byPath_.end()) return it->second;
  }
  return nullptr;
}

std::vector<std::string> TemplateRegistry::paths() const {
  std::vector<std::string> out;
  out.reserve(order_.size());
  for (const auto& t : order_) out.push_back(t->path);
  return out;
}

// Compares the whole folder, so templates in its subfolders are left out; the result keeps
// registration order.
std::vector<const Template*> TemplateRegistry::inFolder(std::string_view folder) const {
  folder = respath::TrimFolder(folder);
  std::vector<const Template*> out;
  for (const auto& t : order_)
    if (respath::Folder(t->path) == folder) out.push_back(t.get());
  return out;
}

// ---- SpriteRegistry ----

Color SpriteRegistry::ColorForKey(std::string_view key) {
  // Hue from the hash, saturation and value in a band that reads well behind white labels.
  const std::uint32_t h = synth::Fnv1a(key);
  // The hue in sixths of the colour circle, from 0 to just under 6; the whole part picks the case
  // below. A hash remainder of 90 gives 1.5.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  // Runs from 0.45 to 0.74.
  const float sat = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
  const float val = 0.80f;
  const float c = val * sat;
  // The middle channel, before m lifts all three. With hue 1.5 and saturation 0.5, c is 0.4, x is
  // 0.2 and m is 0.4, so case 1 gives red 0.6, green 0.8, blue 0.4.
  const float x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
  const float m = val - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return Color{r + m, g + m, b + m, 1.0f};
}

const Sprite* SpriteRegistry::add(std::string key, Vec2 size, std::optional<Color> colour, std::string label) {
  if (!respath::IsValidPath(key)) {
    Log::Error(fmt::format("SpriteRegistry.add():: invalid sprite key '{}'", key));
    return nullptr;
  }
  const Color c = colour ? *colour : ColorForKey(key);
  // Unlike a repeated template, a repeated sprite key returns the existing sprite, and warns only
  // if the new data differs.
  if (auto it = byKey_.find(key); it != byKey_.end()) {
    Sprite* s = it->second;
    if (s->size.x != size.x || s->size.y != size.y || !(s->placeholderColor == c) || s->label != label)
      Log::Warning(fmt::format(
          "SpriteRegistry.add():: sprite '{}' registered again with another size, colour or label; the first stays",
          key));
    return s;
  }
  auto owned = std::make_unique<Sprite>(std::string(respath::Leaf(key)), size, c, std::move(label));
  Sprite* s = owned.get();
  s->key = key;
  // The index copies the key before the next line moves it into the entry.
  byKey_.emplace(key, s);
  order_.push_back(Entry{std::move(key), std::move(owned)});
  return s;
}

const Sprite* SpriteRegistry::find(std::string_view key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

std::vector<const Sprite*> SpriteRegistry::inFolder(std::string_view folder) const {
  folder = respath::TrimFolder(folder);
  std::vector<const Sprite*> out;
  for (const Entry& e : order_)
    if (respath::Folder(e.key) == folder) out.push_back(e.sprite.get());
  return out;
}

// ---- Instantiate ----

namespace detail {

void LogMissingComponent(std::string_view what, std::string_view typeName) {
  Log::Error(fmt::format("Instantiate():: {} has no {} on its root; nothing instantiated", what, typeName));
}

// Pairs components by position: the third on the original maps to the third on the copy. This
// relies on both roots being built in the same order. If components were added or removed since,
// the index may be out of range or the exact types may differ, and the result is null.
Component* CounterpartOf(const Component& c, GameObject& copy) {
  const std::vector<Component*> mine = c.gameObject().components();
  const auto it = std::find(mine.begin(), mine.end(), &c);
  if (it == mine.end()) return nullptr;
  const std::size_t index = static_cast<std::size_t>(it - mine.begin());
  const std::vector<Component*> theirs = copy.components();
  if (index >= theirs.size() || typeid(*theirs[index]) != typeid(c)) return nullptr;
  return theirs[index];
}

}  // namespace detail

GameObject* Instantiate(const Template& t, Transform* parent) {
  LifecycleSuspension suspended;  // hooks of the new objects run when this closes
  return detail::BuildTemplate(t, parent);
}

// Only the root's placement, size, pivot, name and own active flag are taken from the original.
// Changes made to its children or component fields since it was built are not carried over,
// because the rest comes fresh from the builder.
GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || !original->alive()) {
    Log::Error("Instantiate():: the object to copy is null or destroyed");
    return nullptr;
  }
  const Template* t = original->origin();
  if (!t) {
    Log::Error(fmt::format("Instantiate():: '{}' was not built by a template and cannot be copied", original->name));
    return nullptr;
  }
  LifecycleSuspension suspended;
  GameObject* copy = detail::BuildTemplate(*t, parent);
  if (!copy) return nullptr;
  const Transform& from = original->transform();
  Transform& to = copy->transform();
  to.localPosition = from.localPosition;
  to.localRotation = from.localRotation;
  to.localScale = from.localScale;
  to.sizeDelta = from.sizeDelta;
  to.pivot = from.pivot;
  copy->name = original->name + "(Clone)";
  copy->SetActive(original->activeSelf());
  return copy;
}

// ---- registration ----

void RunRegisterGame(Engine& engine, void (*registerGame)(Registries&)) {
  // A null function is allowed and registers nothing.
  if (!registerGame) return;
  ResourceStore& store = ResourceStore::Of(engine);
  Registries r{store.templates(), engine.scenes(), AnimLibrary::Of(engine), store.sprites()};
  registerGame(r);
}

}  // namespace plat
