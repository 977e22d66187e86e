#pragma once
// Object templates: builder functions registered by resource path ("Prefab/021", "Prefab/Popup_Shop"),
// instantiated into the scene tree. Building runs inside a LifecycleSuspension, so every field a
// builder wires is in place before the first Awake of the new objects.
//
//   GameObject* BuildCoin(Builder& b) {
//     GameObject* root = b.root("coin", {64, 64});
//     b.add<Coin>(root)->value = 5;          // Coin::Awake already sees value == 5
//     return root;
//   }
//   registries.templates.add("Prefab/coin", &BuildCoin);
//   GameObject* c = Instantiate(*Resources::Load<Template>("Prefab/coin"), parent);
//
// The object a template builds remembers it (GameObject::origin()), which is how
// Instantiate(GameObject*) copies an object: it runs the same builder again.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/asset.h"
#include "plat/log.h"
#include "plat/object.h"

namespace plat {

class Builder;
class SceneRegistry;
class AnimLibrary;  // animation clips and controllers (plat/anim.h)

using BuildFn = GameObject* (*)(Builder&);

class Template : public Asset {
 public:
  Template(std::string templatePath, BuildFn fn);
  std::string path;
  BuildFn build = nullptr;
};

// A typed template value: a field that holds "a template whose root has a T".
template <class T>
struct Prefab {
  const Template* t = nullptr;
  explicit operator bool() const { return t != nullptr; }
};

class TemplateRegistry {
 public:
  // Registers a builder. A path registered twice, an invalid path or a null builder is a logged
  // error: nothing is registered (the first registration stays) and nullptr is returned.
  const Template* add(std::string path, BuildFn build);
  // The template at `path`; "Prefab/kr/X" falls back to "Prefab/X". nullptr when absent.
  const Template* find(std::string_view path) const;
  // Paths in registration order.
  std::vector<std::string> paths() const;
  // Templates directly inside `folder`, in registration order.
  std::vector<const Template*> inFolder(std::string_view folder) const;

 private:
  std::vector<std::unique_ptr<Template>> order_;
  std::map<std::string, const Template*, std::less<>> byPath_;
};

// Placeholder sprites by key ("coin/coin_01", "S021/symbol_3"). A key registered again returns the
// sprite registered first (builders run on every instantiation); a different size, colour or label
// for the same key is logged as a warning.
class SpriteRegistry {
 public:
  // Without a colour the sprite gets one derived from its key (ColorForKey).
  const Sprite* add(std::string key, Vec2 size, std::optional<Color> colour, std::string label);
  const Sprite* find(std::string_view key) const;
  // Sprites directly inside `folder`, in registration order.
  std::vector<const Sprite*> inFolder(std::string_view folder) const;
  int size() const { return static_cast<int>(order_.size()); }

  // A stable, fairly saturated colour from the key's hash.
  static Color ColorForKey(std::string_view key);

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<Sprite> sprite;
  };
  std::vector<Entry> order_;
  std::map<std::string, Sprite*, std::less<>> byKey_;
};

// What the game registers itself into at start-up (registerGame): the running engine's registries.
struct Registries {
  TemplateRegistry& templates;
  SceneRegistry& scenes;
  AnimLibrary& anims;
  SpriteRegistry& sprites;
};

// Builds the template under `parent` (nullptr: a root of the active scene), records the template as
// the root's origin and runs Awake/OnEnable of the new objects that are active. nullptr (logged)
// when the builder returns nothing.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

// A copy of `original`: its origin's builder runs again, then the copy gets the original's local
// placement (position, rotation, scale, size, pivot), activeSelf and the name "<name>(Clone)".
// An object without origin (not built by a template) logs an error and gives nullptr.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

namespace detail {
// The component of `copy` at the position `c` has on its own object (same index in add order),
// when it has type `type`; nullptr otherwise.
Component* CounterpartOf(const Component& c, GameObject& copy);
void LogMissingComponent(std::string_view what, std::string_view typeName);
}  // namespace detail

// Builds the template and returns the T on its root. A root without a T logs an error; the built
// object is destroyed and nullptr returned.
template <class T>
T* Instantiate(Prefab<T> prefab, Transform* parent = nullptr) {
  if (!prefab.t) {
    detail::LogMissingComponent("an empty Prefab", TypeName<T>());
    return nullptr;
  }
  GameObject* go = Instantiate(*prefab.t, parent);
  if (!go) return nullptr;
  if (T* t = go->GetComponent<T>()) return t;
  detail::LogMissingComponent(prefab.t->path, TypeName<T>());
  Destroy(go);
  return nullptr;
}

// Copies the object of `componentOfOriginal` and returns the matching component of the copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* componentOfOriginal, Transform* parent = nullptr) {
  if (!componentOfOriginal) {
    detail::LogMissingComponent("a null component", TypeName<T>());
    return nullptr;
  }
  GameObject* copy = Instantiate(&componentOfOriginal->gameObject(), parent);
  if (!copy) return nullptr;
  if (T* t = dynamic_cast<T*>(detail::CounterpartOf(*componentOfOriginal, *copy))) return t;
  detail::LogMissingComponent(copy->name, TypeName<T>());
  Destroy(copy);
  return nullptr;
}

}  // namespace plat
