/*
 * Spaces small sprites along a chain of points. CreateDotLine walks the points pair by pair and
 * makes each dot as a child through CreateSpriteAtPosition, keeping a reference in dotList so that
 * a later call can destroy it. Init sets spacing and sprite beforehand, as dots already made are
 * not changed by it.
 */
#include "engine/paylines/PayLineDots.h"

#include <cmath>

#include <fmt/format.h>

#include "plat/log.h"

using plat::Vec3;

void LineBehavior::Init(float distance, const plat::Sprite* dot) {
  // NaN fails the comparison too.
  if (distance > 0) {
    dotDistance = distance;
  } else {
    plat::Log::Error(fmt::format("LineBehavior.Init():: '{}' dot spacing {} is not positive; keeping {}",
                                 gameObject().name, distance, dotDistance));
  }
  if (dot) dotSprite = dot;
}

void LineBehavior::CreateDotLine(const std::vector<Vec3>& vec) {
  keyDots = vec;
  if (vec.size() < 2) return;
  for (const auto& old : dotList)
    if (plat::SpriteRenderer* dot = old.get()) plat::Destroy(&dot->gameObject());
  dotList.clear();
  plat::Transform* parent = &transform();
  for (size_t k = 1; k < vec.size(); ++k) {
    const Vec3 start = vec[k - 1];
    const Vec3 end = vec[k];
    const Vec3 d = end - start;
    const float length = d.magnitude();
    dotList.emplace_back(CreateSpriteAtPosition(parent, dotSprite, start));
    // Two equal points get just the dot made above; going on would divide by a zero length.
    if (length == 0) continue;
    // Dots on this segment, both ends counted; the spacing then stretches to fit. Length 7 at
    // distance 3 gives 3.33, so 3 dots 3.5 apart.
    const int c = plat::Mathf::RoundToInt(length > dotDistance ? length / dotDistance + 1 : 2.0f);
    const Vec3 dir = d / length;
    for (int e = 1; e < c - 1; ++e)
      dotList.emplace_back(CreateSpriteAtPosition(
          parent, dotSprite, start + dir * (length * static_cast<float>(e) / static_cast<float>(c - 1))));
    dotList.emplace_back(CreateSpriteAtPosition(parent, dotSprite, end));
  }
}

plat::SpriteRenderer* LineBehavior::CreateSpriteAtPosition(plat::Transform* parent, const plat::Sprite* sprite,
                                                           Vec3 position) {
  plat::GameObject* dot = plat::GameObject::Create("Dot");
  if (parent) {
    // Set before the dot has a parent, so that SetParent(parent, true) preserves it as the world
    // scale.
    dot->transform().localScale = parent->lossyScale();
    dot->transform().SetParent(parent, true);
  }
  dot->transform().setPosition(position);
  plat::SpriteRenderer* r = dot->AddComponent<plat::SpriteRenderer>();
  r->sprite = sprite;
  return r;
}
