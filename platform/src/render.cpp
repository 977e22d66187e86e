/*
 * Holds the data that describes what to draw: a fixed table of shaders, sprite and line renderers,
 * and meshes. A Renderer starts with a material on the default sprite shader, and the first
 * SpriteRenderer made registers the functions through which animation sets alpha and sprite. Bad
 * names and indices are logged, and mesh faults are returned as text.
 */
#include "plat/render.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/log.h"

namespace plat {

// The name has to match exactly, including case. An unknown one gives null, which callers have to
// expect.
const Shader* Shader::Find(std::string_view name) {
  // Built once; the vector never changes afterwards, so the pointers stay valid for the process.
  static const std::vector<Shader> known = {
      Shader("Sprites/Default", {"_MainTex", "_Color"}),
      Shader("UI/Default", {"_MainTex", "_Color"}),
      Shader("Unlit/Color", {"_Color"}),
      Shader("Unlit/Texture", {"_MainTex"}),
  };
  for (const Shader& s : known)
    if (s.name_ == name) return &s;
  Log::Warning(fmt::format("Shader.Find():: unknown shader '{}'", name));
  return nullptr;
}

bool Shader::HasProperty(std::string_view property) const {
  return std::find(properties_.begin(), properties_.end(), property) != properties_.end();
}

// Each renderer gets a material of its own, so changing one does not show on the others.
Renderer::Renderer() : material(std::make_shared<Material>(Shader::Find("Sprites/Default"))) {}

namespace {

// False tells the caller that the target has no SpriteRenderer. The unused parameter is there
// because both writers share one signature.
bool WriteSpriteAlpha(GameObject& target, float value, const Sprite*) {
  SpriteRenderer* r = target.GetComponent<SpriteRenderer>();
  if (!r) return false;
  r->color.a = value;
  return true;
}

bool WriteSpriteIndex(GameObject& target, float, const Sprite* sprite) {
  SpriteRenderer* r = target.GetComponent<SpriteRenderer>();
  if (!r) return false;
  r->sprite = sprite;
  return true;
}

}  // namespace

SpriteRenderer::SpriteRenderer() {
  // Once per process, before any sprite renderer can be animated.
  static const bool registered = [] {
    AnimPropertyWriters::Register(AnimProp::Alpha, &WriteSpriteAlpha);
    AnimPropertyWriters::Register(AnimProp::SpriteIndex, &WriteSpriteIndex);
    return true;
  }();
  (void)registered;
}

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  uv.clear();
  colors.clear();
}

// Returns the first inconsistency found, or an empty string when there is none. uv and colors are
// optional, but when filled they need one entry per vertex.
std::string Mesh::Problem() const {
  if (triangles.size() % 3 != 0)
    return fmt::format("mesh '{}': triangles holds {} indices, not a multiple of 3", name, triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const int t = triangles[i];
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 4 vertices, 3 passes and 4 does not.
    if (t < 0 || static_cast<std::size_t>(t) >= vertices.size())
      return fmt::format("mesh '{}': triangles[{}] = {} is outside the {} vertices", name, i, t, vertices.size());
  }
  if (!uv.empty() && uv.size() != vertices.size())
    return fmt::format("mesh '{}': uv holds {} entries for {} vertices", name, uv.size(), vertices.size());
  if (!colors.empty() && colors.size() != vertices.size())
    return fmt::format("mesh '{}': colors holds {} entries for {} vertices", name, colors.size(), vertices.size());
  return {};
}

void LineRenderer::setPositionCount(int count) {
  if (count < 0) {
    Log::Error(fmt::format("LineRenderer.positionCount():: negative count {} on '{}'; using 0", count, name()));
    count = 0;
  }
  // Shrinking drops positions from the end; growing keeps the old ones and appends default ones.
  positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(fmt::format("LineRenderer.SetPosition():: index {} is outside the {} positions of '{}'", index,
                           positionCount(), name()));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error(fmt::format("LineRenderer.GetPosition():: index {} is outside the {} positions of '{}'", index,
                           positionCount(), name()));
    return {};
  }
  return positions_[static_cast<std::size_t>(index)];
}

// Does not change the count, so setPositionCount has to come first. With 3 positions and 5 points,
// the last two points are dropped; with fewer points, the remaining positions keep their values.
void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
  const std::size_t n = std::min(points.size(), positions_.size());
  std::copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), positions_.begin());
}

}  // namespace plat
