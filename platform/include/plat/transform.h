#pragma once
// The placement of a GameObject in the hierarchy: local position, rotation and scale under its
// parent, plus the rect part used by UI objects (sizeDelta, pivot; zero size and a centred pivot
// for everything else). Every GameObject has exactly one Transform, created and destroyed with it.
//
// Children are kept in sibling order (the draw order of UI). Child lookups (GetChild, Find,
// FindDeep, children()) include inactive objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/math.h"

namespace plat {

class GameObject;
class Scene;
struct LifeToken;

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  Quat localRotation{};
  // Rect part (RectTransform): the local rect is sizeDelta placed so that pivot sits at the origin.
  Vec2 sizeDelta{};
  Vec2 pivot{0.5f, 0.5f};

  GameObject& gameObject() const { return *gameObject_; }
  const std::string& name() const;
  // The object's liveness token, so Ref<Transform> reads as null with its object.
  const std::shared_ptr<LifeToken>& lifeToken() const;

  // World placement, composed through the parents.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  // Product of the scales up the chain (ignores skew from rotated, non-uniformly scaled parents).
  Vec3 lossyScale() const;
  Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  // Rotates about a local axis: localRotation = localRotation * AngleAxis(deg, axis).
  void Rotate(Vec3 axis, float degrees);

  // UI position of the pivot relative to the parent (no anchors: the local x, y).
  Vec2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
  void setAnchoredPosition(Vec2 p) { localPosition.x = p.x, localPosition.y = p.y; }
  // Local rect from sizeDelta and pivot: (-pivot * size, size).
  Rect rect() const;

  Matrix4x4 localToWorld() const;
  Matrix4x4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 TransformDirection(Vec3 local) const;  // rotation only
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // Moves this object under `parent` (nullptr: a root of its scene), as the last child. With
  // worldPositionStays the world position, rotation and scale are kept; otherwise the local values
  // are. Moving under an object of another scene moves the subtree to that scene. Parenting to
  // itself or a descendant, or moving an object that is being destroyed, logs an error and does
  // nothing. Activity changes caused by the move run OnEnable/OnDisable (and Awake) as SetActive does.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr (and a logged error) when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Path of child names "a/b/c" below this transform; the first match in sibling order.
  // "" gives this transform. nullptr when absent.
  Transform* Find(std::string_view path) const;
  // First descendant (not this one) with the name, breadth-first in sibling order.
  Transform* FindDeep(std::string_view name) const;

  // Index among the siblings (among the scene's roots for a root).
  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend struct KernelAccess;
  explicit Transform(GameObject* owner) : gameObject_(owner) {}

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

using RectTransform = Transform;

}  // namespace plat
