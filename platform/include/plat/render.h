#pragma once
// Render data: plain components and values that the windowed renderer draws and tests read.
// Nothing here draws; the headless build only keeps the state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/asset.h"
#include "plat/math.h"
#include "plat/object.h"

namespace plat {

// A named shader with the material properties it reads. Find gives a stable pointer for the known
// names ("Sprites/Default", "UI/Default", "Unlit/Color", "Unlit/Texture"); any other name is a
// warning and nullptr.
class Shader {
 public:
  static const Shader* Find(std::string_view name);

  const std::string& name() const { return name_; }
  bool HasProperty(std::string_view property) const;

 private:
  Shader(std::string name, std::vector<std::string> properties)
      : name_(std::move(name)), properties_(std::move(properties)) {}

  std::string name_;
  std::vector<std::string> properties_;
};

class Material {
 public:
  Material() = default;
  explicit Material(const Shader* s) : shader(s) {}

  std::string name;
  const Shader* shader = nullptr;
  Color color = Color::white();

  // Whether the shader reads that property ("_Color", "_MainTex"); false without a shader.
  bool HasProperty(std::string_view property) const { return shader && shader->HasProperty(property); }
};

// Base of the drawable components. Each renderer starts with a material of its own on
// "Sprites/Default", so code that sets its shader or colour never meets a null material; a
// template may share or replace it. The component's enabled flag says whether it draws.
class Renderer : public Component {
 public:
  Renderer();

  std::shared_ptr<Material> material;
  int sortingOrder = 0;
  int sortingLayerID = 0;
};

// Animation clips reach it through the Alpha (colour alpha) and SpriteIndex (sprite) tracks.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  const Sprite* sprite = nullptr;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
};

// Vertex lists of a drawable mesh. Each triangle is three indices into vertices; uv and colors are
// either empty or one per vertex.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec2> uv;
  std::vector<Color> colors;

  // Empties every list (the name stays).
  void Clear();
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Empty when the lists form a drawable mesh; otherwise what is wrong, naming the list and the
  // first bad entry. A renderer skips (and reports) a mesh with a problem instead of reading out of
  // range.
  std::string Problem() const;
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {};

// A polyline with widths and colours from its start to its end.
class LineRenderer : public Renderer {
 public:
  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or cuts from the end. A negative count logs an error and is 0.
  void setPositionCount(int count);
  // An index outside [0, positionCount) logs an error and changes nothing.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  // Sets the first min(points, positionCount) positions; the count does not change.
  void SetPositions(const std::vector<Vec3>& points);
  const std::vector<Vec3>& positions() const { return positions_; }

 private:
  std::vector<Vec3> positions_;
};

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
};

}  // namespace plat
