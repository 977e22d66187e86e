#pragma once
// One drawn pay line. The ribbon kind builds a flat band mesh of thickness 2 x lineHeight through
// the line's key points (left end, one point per reel, right end), two vertices per key point
// (lower, then upper), widening the band at the bends so it keeps its thickness. The
// line-renderer kind only hands its key points to a line renderer.
#include <memory>
#include <vector>

#include "plat/math.h"
#include "plat/object.h"
#include "plat/render.h"

class DrawMeshLine : public plat::Component {
 public:
  float lineHeight = 1;  // half the band's thickness, world units
  plat::Ref<plat::MeshRenderer> meshRenderer;
  std::vector<plat::Ref<plat::Transform>> transforms;  // template value; not read
  plat::Ref<plat::LineRenderer> lineRenderer;
  std::vector<plat::Vec3> verticies;
  std::vector<int> triangles;
  std::vector<plat::Vec2> uvs;
  int count = 0;  // running base of the triangle indices from the third key point on
  std::shared_ptr<plat::Mesh> mesh;
  plat::Vec3 vPrev{};
  int prevIndex = 0;

  // Ribbon kind: colours the mesh renderer's material ("Sprites/Default") and gives the mesh
  // filter a new mesh of this line.
  void Init(plat::Color color, float height);
  // Line-renderer kind: start width and both colours.
  void LineInit(plat::Color color, float height);

  // Left end a and first reel point b; n is the point of the next row on the first reel.
  void AddFirstMesh(plat::Vec3 a, plat::Vec3 b, plat::Vec3 n, int row);
  void AddSecondMesh(plat::Vec3 p, plat::Vec3 n, int row, int nextRow);
  // A further key point. `end` marks the line's last point (straight band end).
  void AddMesh(plat::Vec3 p, plat::Vec3 n, int row, int nextRow, bool end = false);
  // The lower and upper vertex of key point p.
  void AddVertices(plat::Vec3 p, plat::Vec3 n, int row, int nextRow, bool end);
  // Hands the built lists to the mesh and empties them.
  void DrawMesh();
  void AddLinePositions(const std::vector<plat::Vec3>& points);
};
