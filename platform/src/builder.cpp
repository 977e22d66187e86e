/*
 * Builds object trees from templates and offers the calls their build functions use. BuildTemplate
 * refuses a template that is already under construction, runs its build function on a fresh
 * Builder, and marks the resulting root with its template. Within that function root() makes the
 * top object, child() adds objects below a parent, and nest() goes back through BuildTemplate for
 * another template. Sprites, templates and animations come from the stores of the running engine.
 */
#include "plat/builder.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/engine.h"
#include "plat/resources.h"
#include "plat/template.h"

namespace plat {

namespace {

// Templates being built right now, outermost first: a template that nests itself (directly or
// through others) would recurse until the stack overflows.
std::vector<const Template*>& BuildStack() {
  static std::vector<const Template*> stack;
  return stack;
}

// Pushes and pops as a pair, so the stack is restored on each way out of BuildTemplate, exceptions
// included. Copying is disabled because a copy would pop a second time.
struct BuildFrame {
  explicit BuildFrame(const Template* t) { BuildStack().push_back(t); }
  ~BuildFrame() { BuildStack().pop_back(); }
  BuildFrame(const BuildFrame&) = delete;
  BuildFrame& operator=(const BuildFrame&) = delete;
};

}  // namespace

Builder::Builder(Transform* parent) : parent_(parent) {}

Builder::~Builder() = default;

GameObject* Builder::Make(std::string name, Transform* parent) { return GameObject::Create(std::move(name), parent); }

GameObject* Builder::root(std::string name, Vec2 size) {
  // A second root is reported but still made and returned; root_ keeps the first.
  if (root_) Log::Error(fmt::format("Builder.root():: '{}': this build already has the root '{}'", name, root_->name));
  GameObject* go = Make(std::move(name), parent_);
  go->transform().sizeDelta = size;
  if (!root_) root_ = go;
  return go;
}

GameObject* Builder::child(GameObject* parent, std::string name, Vec3 localPos, Vec2 size, bool active) {
  Transform* p = parent_;
  if (parent) {
    p = &parent->transform();
  } else {
    Log::Error(fmt::format("Builder.child():: '{}' has a null parent; made at the root level instead", name));
  }
  GameObject* go = Make(std::move(name), p);
  go->transform().localPosition = localPos;
  go->transform().sizeDelta = size;
  if (!active) go->SetActive(false);
  return go;
}

// Returns null when BuildTemplate refuses or fails, so the caller has to check.
GameObject* Builder::nest(const Template& t, GameObject* parent) {
  Transform* p = parent_;
  if (parent) {
    p = &parent->transform();
  } else {
    Log::Error(fmt::format("Builder.nest():: '{}' has a null parent; made at the root level instead", t.path));
  }
  return detail::BuildTemplate(t, p);
}

const Sprite* Builder::sprite(std::string key, Vec2 size, std::optional<Color> colour, std::string label) {
  ResourceStore* store = ResourceStore::Current();
  if (!store) {
    Log::Error(fmt::format("Builder.sprite():: no engine is running (sprite '{}')", key));
    return nullptr;
  }
  return store->sprites().add(std::move(key), size, colour, std::move(label));
}

AnimLibrary& Builder::anims() const { return AnimLibrary::Of(Engine::current()); }

TemplateRegistry* Builder::templates() const {
  ResourceStore* store = ResourceStore::Current();
  return store ? &store->templates() : nullptr;
}

SpriteRegistry* Builder::sprites() const {
  ResourceStore* store = ResourceStore::Current();
  return store ? &store->sprites() : nullptr;
}

void Builder::LogNullObject(const std::string& typeName) const {
  Log::Error(fmt::format("Builder.add():: cannot add {} to a null object", typeName));
}

namespace detail {

GameObject* BuildTemplate(const Template& t, Transform* parent) {
  auto& stack = BuildStack();
  // Compares addresses, not paths. If A nests B and B nests A, the inner A is found on the stack
  // and yields null, while the outer builds carry on.
  if (std::find(stack.begin(), stack.end(), &t) != stack.end()) {
    Log::Error(fmt::format("Instantiate():: template '{}' contains itself; not built again", t.path));
    return nullptr;
  }
  if (!t.build) {
    Log::Error(fmt::format("Instantiate():: template '{}' has no builder", t.path));
    return nullptr;
  }
  BuildFrame frame(&t);
  Builder b(parent);
  GameObject* root = t.build(b);
  if (!root) {
    Log::Error(fmt::format("Instantiate():: template '{}' built no root object", t.path));
    // The build function may have made a root and then returned null; that tree is destroyed so it
    // does not stay in the scene.
    if (b.rootObject()) Destroy(b.rootObject());
    return nullptr;
  }
  // Nested templates have finished by now, so their roots already carry their own origin.
  root->setOrigin(&t);
  return root;
}

}  // namespace detail

}  // namespace plat
