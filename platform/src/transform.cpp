// Transform: world placement through the parents, reparenting, sibling order and lookups.
#include <algorithm>
#include <deque>

#include "kernel_internal.h"
#include "plat/log.h"

namespace plat {

const std::string& Transform::name() const { return gameObject_->name; }
const std::shared_ptr<LifeToken>& Transform::lifeToken() const { return gameObject_->lifeToken(); }

// localPosition is expressed in the parent's space, so the parent's matrix is applied, not this
// object's own. For a root, local and world are the same.
Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorld().MultiplyPoint3x4(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
  localPosition = parent_ ? parent_->worldToLocal().MultiplyPoint3x4(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quat world) {
  localRotation = parent_ ? Quat::Inverse(parent_->rotation()) * world : world;
}

// Multiplies per axis up the chain and ignores rotation, so under a rotated parent with uneven
// scale it only approximates what localToWorld() does.
Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale; }

// Multiplying on the right turns about the object's own axis. Normalising keeps rounding errors
// from building up over many calls.
void Transform::Rotate(Vec3 axis, float degrees) {
  localRotation = (localRotation * Quat::AngleAxis(degrees, axis)).normalized();
}

// In local space, with the pivot at the origin: size 100 by 40 and pivot (0.5, 0.5) put the corner
// at (-50, -20).
Rect Transform::rect() const { return Rect(-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y); }

// Rebuilt through all ancestors on each call with nothing cached, so the cost grows with depth.
Matrix4x4 Transform::localToWorld() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorld() * local : local;
}

Matrix4x4 Transform::worldToLocal() const { return localToWorld().inverse(); }

Vec3 Transform::TransformPoint(Vec3 local) const { return localToWorld().MultiplyPoint3x4(local); }
// Rotation only: position and scale have no effect, so the length is kept.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return worldToLocal().MultiplyPoint3x4(world); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// An object counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// All the checks come before the first change, so a refused move leaves the hierarchy as it was.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  GameObject& go = *gameObject_;
  if (go.destroying_ || (parent && parent->gameObject_->destroying_)) {
    Log::Error(fmt::format("Transform.SetParent():: cannot move '{}' under '{}': an object is being destroyed", go.name,
                           parent ? parent->name() : std::string("(root)")));
    return;
  }
  // A loop in the parent chain would keep root(), IsChildOf() and localToWorld() from ever ending.
  if (parent && parent->IsChildOf(this)) {
    Log::Error(
        fmt::format("Transform.SetParent():: cannot move '{}' under its own descendant '{}'", go.name, parent->name()));
    return;
  }
  Vec3 worldPos{}, worldScale{};
  Quat worldRot{};
  if (worldPositionStays) {
    // Must be read before the detach, while the old parent still determines the placement.
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }

  KernelAccess::Detach(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (parent->gameObject_->scene_ != go.scene_) KernelAccess::SetSubtreeScene(go, parent->gameObject_->scene_);
  } else {
    // A new root stays in its current scene and goes to the end of that scene's root list.
    go.scene_->rootOrder_.push_back(this);
  }

  if (worldPositionStays) {
    if (parent) {
      Vec3 ps = parent->lossyScale();
      localRotation = (Quat::Inverse(parent->rotation()) * worldRot).normalized();
      // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's
      // scale is 0 no value could restore the world scale, so the local one is kept.
      localScale = {ps.x != 0 ? worldScale.x / ps.x : localScale.x, ps.y != 0 ? worldScale.y / ps.y : localScale.y,
                    ps.z != 0 ? worldScale.z / ps.z : localScale.z};
      localPosition = parent->InverseTransformPoint(worldPos);
    } else {
      localPosition = worldPos;
      localRotation = worldRot;
      localScale = worldScale;
    }
  }

  // Done last, so that whatever these calls trigger meets the final parent and placement.
  KernelAccess::RefreshPending(go);
  KernelAccess::UpdateActivity(go);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error(fmt::format("Transform.GetChild():: index {} out of range for '{}' ({} children)", index, name(),
                           childCount()));
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

namespace {

// Leading slashes are skipped at each level, so "a//b" finds the same as "a/b", and an empty path
// gives the starting transform itself.
const Transform* FindPath(const Transform* t, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return t;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Transform* child : t->children()) {
    if (child->name() != head) continue;
    // Siblings may share a name: if the first "a" has no "b" below it, the search for "a/b" goes
    // on with the next "a".
    if (const Transform* hit = FindPath(child, rest)) return hit;
  }
  return nullptr;
}

}  // namespace

Transform* Transform::Find(std::string_view path) const { return const_cast<Transform*>(FindPath(this, path)); }

// Searches level by level, so a match nearer to this object wins over a deeper one. The object
// itself is not tested, and the name is compared whole, not split at '/'.
Transform* Transform::FindDeep(std::string_view name) const {
  std::deque<const Transform*> queue(children_.begin(), children_.end());
  while (!queue.empty()) {
    const Transform* t = queue.front();
    queue.pop_front();
    if (t->name() == name) return const_cast<Transform*>(t);
    queue.insert(queue.end(), t->children_.begin(), t->children_.end());
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  auto& sib = KernelAccess::Siblings(const_cast<Transform&>(*this));
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? -1 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = KernelAccess::Siblings(*this);
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  // Clamped after the removal, so index is the final position: of four siblings three remain, and
  // 3 puts this one last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// The count still includes this object and so is one too high; the clamp in SetSiblingIndex brings
// it down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(KernelAccess::Siblings(*this).size())); }

}  // namespace plat
