#pragma once
// The object-building API used by templates and scene builders. A Builder holds a
// LifecycleSuspension for its whole life: objects and components it creates run no hooks until
// the outermost builder (or suspension) closes, then Awake/OnEnable run in creation order for the
// ones active in the hierarchy.
//
// Widget helpers (images, texts, buttons, toggles, input fields, scroll views) are free functions
// taking the Builder first, declared in their own header, so they need nothing private from here:
//   Image* image(Builder& b, GameObject* parent, std::string name, Rect r, const Sprite* s, ...);
#include <optional>
#include <string>
#include <utility>

#include "plat/asset.h"
#include "plat/object.h"

namespace plat {

class AnimLibrary;
class SpriteRegistry;
class Template;
class TemplateRegistry;

class Builder {
 public:
  // Roots are created under `parent` (nullptr: as roots of the active scene, or of the scene being
  // built when used inside a scene builder).
  explicit Builder(Transform* parent = nullptr);
  ~Builder();
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // The template's root object, with a rect of `size`. One root per build: a second call logs an
  // error (the object is still made, so the builder code does not crash).
  GameObject* root(std::string name, Vec2 size = {});
  // A child placed at localPos, with a rect of `size`, active or not. A null parent logs an error
  // and the object is made where a root would be.
  GameObject* child(GameObject* parent, std::string name, Vec3 localPos = {}, Vec2 size = {}, bool active = true);
  // AddComponent, with hooks suspended. A null object logs an error and gives nullptr.
  template <class T, class... A>
  T* add(GameObject* go, A&&... args) {
    if (!go) {
      LogNullObject(TypeName<T>());
      return nullptr;
    }
    return go->AddComponent<T>(std::forward<A>(args)...);
  }
  // Builds another template under `parent` as part of this build; its root records the template as
  // origin, so it can be cloned later (reelClone, symbolClone, ...). nullptr (logged) when that
  // template builds nothing.
  GameObject* nest(const Template& t, GameObject* parent);

  // A placeholder sprite (registered once per key; see SpriteRegistry). nullptr (logged) when no
  // engine runs.
  const Sprite* sprite(std::string key, Vec2 size, std::optional<Color> colour = std::nullopt, std::string label = {});
  // The running engine's animation clips and controllers.
  AnimLibrary& anims() const;
  TemplateRegistry* templates() const;
  SpriteRegistry* sprites() const;

  Transform* parent() const { return parent_; }
  // The root made by root(), if any.
  GameObject* rootObject() const { return root_; }

 private:
  void LogNullObject(const std::string& typeName) const;
  GameObject* Make(std::string name, Transform* parent);

  LifecycleSuspension suspension_;
  Transform* parent_;
  GameObject* root_ = nullptr;
};

namespace detail {
// Runs t.build under `parent` inside a Builder and records the origin on the returned root.
// The caller decides when the hooks run (by holding an outer suspension or not).
GameObject* BuildTemplate(const Template& t, Transform* parent);
}  // namespace detail

}  // namespace plat
