#pragma once
// One dotted pay line: small sprites spaced evenly along each segment of the line's key points,
// both ends of every segment included (so an inner key point carries two dots at one place).
#include <vector>

#include "plat/asset.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/render.h"

class LineBehavior : public plat::Component {
 public:
  std::vector<plat::Vec3> keyDots;
  std::vector<plat::Ref<plat::SpriteRenderer>> dotList;
  // Template values of the burning dotted line; not read.
  std::vector<plat::Material> mpB;
  std::vector<plat::Ref<plat::Renderer>> rend;
  int dotSortingLayerID = 0;
  float burnTime = 1;
  int burnSpeed = 4;
  const plat::Sprite* dotSprite = nullptr;  // set in the template
  float dotDistance = 2;                    // wanted spacing of the dots

  // A spacing that is not positive is refused (logged) and the current one kept; a null dot keeps
  // the template's sprite.
  void Init(float distance, const plat::Sprite* dot);
  // Makes the dots along the points, replacing any made before. Fewer than two points make none.
  void CreateDotLine(const std::vector<plat::Vec3>& vec);
  // One dot at a world position, a child of `parent` (when given) with the parent's world scale.
  plat::SpriteRenderer* CreateSpriteAtPosition(plat::Transform* parent, const plat::Sprite* sprite,
                                               plat::Vec3 position);
};
