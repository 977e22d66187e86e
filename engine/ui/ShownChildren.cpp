/*
 * Reaches children by index with the bounds checked in one place, Child, which Show and AllShown
 * both go through.
 */
#include "engine/ui/ShownChildren.h"

namespace shown_children {

plat::GameObject* Child(const plat::Transform* parent, int k) {
  if (!parent || k < 0 || k >= parent->childCount()) return nullptr;
  plat::Transform* t = parent->GetChild(k);
  return t ? &t->gameObject() : nullptr;
}

void Show(const plat::Transform* parent, int k, bool shown) {
  if (plat::GameObject* child = Child(parent, k)) child->SetActive(shown);
}

bool AllShown(const plat::Transform* parent) {
  // Tests each child's own active flag, so a hidden parent does not matter here.
  for (int k = 0; parent && k < parent->childCount(); ++k)
    if (const plat::GameObject* child = Child(parent, k); child && !child->activeSelf()) return false;
  return true;
}

}  // namespace shown_children
