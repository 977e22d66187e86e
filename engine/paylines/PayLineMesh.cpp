/*
 * Builds one pay line, either as a flat band mesh or as positions for a line renderer. For a band
 * the calls must run Init, AddFirstMesh, AddSecondMesh, AddMesh for each further point, then
 * DrawMesh, because the triangle indices are fixed by that order. Each step leaves its point and
 * row in vPrev and prevIndex, from which AddVertices tells how the line bends at the next one. The
 * line renderer needs only LineInit and then AddLinePositions.
 */
#include "engine/paylines/PayLineMesh.h"

#include <cstdlib>

#include <fmt/format.h>

#include "plat/log.h"

using plat::Vec3;

void DrawMeshLine::Init(plat::Color color, float height) {
  lineHeight = height;
  meshRenderer = gameObject().GetComponent<plat::MeshRenderer>();
  if (plat::MeshRenderer* r = meshRenderer.get()) {
    if (!r->material) r->material = std::make_shared<plat::Material>();
    r->material->shader = plat::Shader::Find("Sprites/Default");
    r->material->color = color;
  } else {
    plat::Log::Error(
        fmt::format("DrawMeshLine.Init():: '{}' has no MeshRenderer; the line is not coloured", gameObject().name));
  }
  mesh = std::make_shared<plat::Mesh>();
  mesh->name = gameObject().name;
  if (plat::MeshFilter* filter = gameObject().GetComponent<plat::MeshFilter>())
    filter->mesh = mesh;
  else
    plat::Log::Error(
        fmt::format("DrawMeshLine.Init():: '{}' has no MeshFilter; the line shows nothing", gameObject().name));
  verticies.clear();
  triangles.clear();
  uvs.clear();
  count = 0;
}

void DrawMeshLine::LineInit(plat::Color color, float height) {
  lineHeight = height;
  lineRenderer = gameObject().GetComponent<plat::LineRenderer>();
  plat::LineRenderer* r = lineRenderer.get();
  if (!r) {
    plat::Log::Error(fmt::format("DrawMeshLine.LineInit():: '{}' has no LineRenderer", gameObject().name));
    return;
  }
  r->startWidth = height;
  r->startColor = color;
  r->endColor = color;
}

void DrawMeshLine::AddFirstMesh(Vec3 a, Vec3 b, Vec3 n, int row) {
  const float h = lineHeight;
  // DrawMesh empties the lists but leaves count alone, so a new band has to restart it here.
  count = 0;
  verticies.clear();
  // These four go in as lower a, lower b, upper a, upper b, so b owns vertices 1 and 3. Later
  // points append a lower and upper pair.
  verticies.push_back({a.x, a.y - h, a.z});
  // The edge on the inner side of the bend stops h short of b: the upper one if the line rises
  // next, the lower one if it falls.
  verticies.push_back(b.y <= n.y ? Vec3{b.x, b.y - h, b.z} : Vec3{b.x - h, b.y - h, b.z});
  verticies.push_back({a.x, a.y + h, a.z});
  verticies.push_back(b.y >= n.y ? Vec3{b.x, b.y + h, b.z} : Vec3{b.x - h, b.y + h, b.z});
  triangles.clear();
  triangles.insert(triangles.end(), {0, 2, 1, 2, 3, 1});
  uvs.clear();
  uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  vPrev = b;
  prevIndex = row;
}

void DrawMeshLine::AddSecondMesh(Vec3 p, Vec3 n, int row, int nextRow) {
  // Must come before vPrev and prevIndex are overwritten, since AddVertices compares p with the
  // previous point.
  AddVertices(p, n, row, nextRow, false);
  triangles.insert(triangles.end(), {1, 3, 4, 3, 5, 4});
  uvs.insert(uvs.end(), {{1, 0}, {1, 1}});
  vPrev = p;
  prevIndex = row;
}

void DrawMeshLine::AddMesh(Vec3 p, Vec3 n, int row, int nextRow, bool end) {
  AddVertices(p, n, row, nextRow, end);
  // The third key point has count 0 and joins vertices 4 and 5 to its own 6 and 7; the next has
  // count 2 and joins 6 and 7 to 8 and 9.
  const int c = count;
  triangles.insert(triangles.end(), {c + 4, c + 5, c + 6, c + 5, c + 7, c + 6});
  count += 2;
  uvs.insert(uvs.end(), {{1, 0}, {1, 1}});
  vPrev = p;
  prevIndex = row;
}

void DrawMeshLine::AddVertices(Vec3 p, Vec3 n, int row, int nextRow, bool end) {
  const float h = lineHeight;
  const float x = p.x, y = p.y, z = p.z;
  const float yp = vPrev.y;
  // Steepness is measured in rows, direction by the y values: coming from row 0 to row 2 and going
  // on to row 1 gives dp 2 and dn 1.
  const int dp = std::abs(row - prevIndex);
  const int dn = std::abs(row - nextRow);
  Vec3 lower{x, y - h, z};
  Vec3 upper{x, y + h, z};
  if (end) {
    // straight band end
  } else if (y > n.y && y > yp) {
    // Top corner: the lower edge drops further so the band keeps its thickness on both slopes.
    if (dp == 2 && dn == 2) {
      lower = {x, y - 3 * h, z};
    } else if (dp == 1 && dn == 1) {
      lower = {x + 0.5f * h, y - 2 * h, z};
      upper = {x + 0.5f * h, y + h, z};
    } else if (dp == 1 && dn == 2) {
      lower = {x - 0.5f * h, y - 2 * h, z};
    } else if (dp == 2 && dn == 1) {
      lower = {x + 0.5f * h, y - 2 * h, z};
    } else if (dp == 3 && dn == 3) {
      lower = {x, y - 4.5f * h, z};
    } else {
      // Other slope pairs (four or more rows): a drop between those of the even pairs.
      lower = {x, y - 0.75f * static_cast<float>(dp + dn) * h, z};
    }
  } else if (y < n.y && y < yp) {
    // Bottom corner, mirrored.
    if (dp == 2 && dn == 2) {
      upper = {x, y + 3 * h, z};
    } else if (dp == 1 && dn == 1) {
      lower = {x + 0.5f * h, y - h, z};
      upper = {x + 0.5f * h, y + 2 * h, z};
    } else if (dp == 1 && dn == 2) {
      upper = {x - 0.5f * h, y + 2 * h, z};
    } else if (dp == 2 && dn == 1) {
      upper = {x + 0.5f * h, y + 2 * h, z};
    } else if (dp == 3 && dn == 3) {
      upper = {x, y + 4.5f * h, z};
    } else {
      // Row steps of 1 and 3 come here as well: 0.75 * 4 * h lifts the edge by 3h, as for steps of
      // 2 and 2.
      upper = {x, y + 0.75f * static_cast<float>(dp + dn) * h, z};
    }
  } else if (y == yp && y < n.y) {
    // From here on one side is level or the slope keeps its direction. Where a level stretch meets
    // a slope, only the inner edge moves, by h towards the level side.
    upper = {x - h, y + h, z};
  } else if (y == yp && y > n.y) {
    lower = {x - h, y - h, z};
  } else if (y > yp && y == n.y) {
    lower = {x + h, y - h, z};
  } else if (y < yp && y == n.y) {
    upper = {x + h, y + h, z};
  } else if (yp > y && y > n.y) {
    // Falling on both sides: the band is made 3h high here instead of 2h, because a slanted band
    // looks thinner than its vertical height.
    upper = {x, y + 2 * h, z};
  } else if (yp < y && y < n.y) {
    lower = {x, y - 2 * h, z};
  }
  verticies.push_back(lower);
  verticies.push_back(upper);
}

void DrawMeshLine::DrawMesh() {
  if (!mesh) {
    plat::Log::Error(
        fmt::format("DrawMeshLine.DrawMesh():: '{}' was drawn before Init; nothing shown", gameObject().name));
  } else {
    mesh->Clear();
    mesh->vertices = verticies;
    mesh->triangles = triangles;
    mesh->uv = uvs;
  }
  // Emptied even when there was no mesh, so the next band does not start on leftovers.
  verticies.clear();
  triangles.clear();
  uvs.clear();
}

void DrawMeshLine::AddLinePositions(const std::vector<Vec3>& points) {
  plat::LineRenderer* r = lineRenderer.get();
  if (!r) {
    plat::Log::Error(fmt::format("DrawMeshLine.AddLinePositions():: '{}' has no LineRenderer", gameObject().name));
    return;
  }
  r->setPositionCount(static_cast<int>(points.size()));
  r->SetPositions(points);
}
