#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/paylines/PayLinesPool.h"
#include "pay_line_fixture.h"
#include "plat/render.h"

namespace {

using pay_line_test::PayLineFixture;
using plat::Vec3;

struct RibbonCase {
  std::string name;
  int rows;
  std::vector<int> shape;                      // row of the line on each reel
  std::vector<float> xs;                       // local x of each reel; empty: centred columns 200 apart
  std::vector<std::pair<int, Vec3>> vertices;  // vertex index -> expected position
};

// Ribbons over reels of known placement: thickness h = 4, ends 30 beyond the outer reels. World x
// of the centred five reels: -390, -190, 10, 210, 410. Row heights (world): three rows 160, 60,
// -40; four rows 210, 110, 10, -90.
TEST_F(PayLineFixture, RibbonMeshesFollowTheLineShape) {
  const std::vector<RibbonCase> cases = {
      {"straight middle line, 5x3",
       3,
       {1, 1, 1, 1, 1},
       {},
       {{0, {-420, 56, 0}},
        {1, {-390, 56, 0}},
        {2, {-420, 64, 0}},
        {3, {-390, 64, 0}},
        {4, {-190, 56, 0}},
        {5, {-190, 64, 0}},
        {6, {10, 56, 0}},
        {7, {10, 64, 0}},
        {8, {210, 56, 0}},
        {9, {210, 64, 0}},
        {10, {410, 56, 0}},
        {11, {410, 64, 0}},
        {12, {440, 56, 0}},
        {13, {440, 64, 0}}}},
      {"V over three rows, 5x3",
       3,
       {0, 1, 2, 1, 0},
       {},
       {{0, {-420, 156, 0}},
        {1, {-394, 156, 0}},
        {2, {-420, 164, 0}},
        {3, {-390, 164, 0}},
        {4, {-190, 56, 0}},
        {5, {-190, 68, 0}},  // straight down
        {6, {12, -44, 0}},
        {7, {12, -32, 0}},  // bottom corner (1, 1)
        {8, {210, 52, 0}},
        {9, {210, 64, 0}},  // straight up
        {10, {414, 156, 0}},
        {11, {410, 164, 0}},  // up, then level
        {12, {440, 156, 0}},
        {13, {440, 164, 0}}}},
      {"zigzag over four rows",
       4,
       {0, 3, 0, 3, 0},
       {},
       {{1, {-394, 206, 0}},
        {3, {-390, 214, 0}},
        {4, {-190, -94, 0}},
        {5, {-190, -72, 0}},  // bottom corner (3, 3)
        {6, {10, 192, 0}},
        {7, {10, 214, 0}},  // top corner (3, 3)
        {8, {210, -94, 0}},
        {9, {210, -72, 0}},
        {10, {414, 206, 0}},
        {11, {410, 214, 0}},
        {12, {440, 206, 0}},
        {13, {440, 214, 0}}}},
      {"uneven slopes over four rows",
       4,
       {0, 2, 0, 3, 1},
       {},
       {{4, {-190, 6, 0}},
        {5, {-190, 22, 0}},  // bottom corner (2, 2)
        {6, {10, 195, 0}},
        {7, {10, 214, 0}},  // top corner (2, 3): drop of 3.75 h
        {8, {210, -94, 0}},
        {9, {210, -75, 0}},  // bottom corner (3, 2)
        {10, {414, 106, 0}},
        {11, {410, 114, 0}},
        {12, {440, 106, 0}},
        {13, {440, 114, 0}}}},
      // The second reel sits at x = -100, the value the band's closing point carries: its bend
      // must still be mitred ("down, then level"), not cut square as a line end.
      {"reel at x = -100, 4x3",
       3,
       {0, 1, 1, 1},
       {-310, -110, 90, 290},
       {{1, {-304, 156, 0}},
        {4, {-100, 56, 0}},
        {5, {-96, 64, 0}},
        {6, {100, 56, 0}},
        {7, {100, 64, 0}},
        {8, {300, 56, 0}},
        {9, {300, 64, 0}},
        {10, {330, 56, 0}},
        {11, {330, 64, 0}}}},
  };
  for (const RibbonCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.shape.size());
    reels.clear();
    BuildReels(n, c.rows, c.xs);
    IntGrid table(1, n);
    for (int i = 0; i < n; ++i) table(0, i) = c.shape[static_cast<size_t>(i)];
    PayLinesPool* pool = NewPool();
    ASSERT_NE(pool, nullptr);
    pool->Init(1, 4.0f);
    pool->DrawPayLines(reels, table, 30);
    const DrawMeshLine* line = pool->GetPayLine(0);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->mesh, nullptr);
    const plat::Mesh& mesh = *line->mesh;
    // n + 2 key points, two vertices each; two triangles between neighbouring key points.
    EXPECT_EQ(mesh.vertexCount(), 2 * (n + 2));
    EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.triangles.size(), static_cast<size_t>(6 * (n + 1)));
    EXPECT_EQ(mesh.Problem(), "");
    // The band is stitched pair to pair.
    EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 12),
              (std::vector<int>{0, 2, 1, 2, 3, 1, 1, 3, 4, 3, 5, 4}));
    EXPECT_EQ(std::vector<int>(mesh.triangles.end() - 6, mesh.triangles.end()),
              (std::vector<int>{2 * n, 2 * n + 1, 2 * n + 2, 2 * n + 1, 2 * n + 3, 2 * n + 2}));
    for (const auto& [k, v] : c.vertices) {
      ASSERT_LT(k, mesh.vertexCount());
      EXPECT_EQ(mesh.vertices[static_cast<size_t>(k)], v) << "vertex " << k;
    }
    // The building lists are handed over and emptied.
    EXPECT_TRUE(line->verticies.empty() && line->triangles.empty() && line->uvs.empty());
    EXPECT_EQ(log.errors(), 0) << log.dump();
    plat::Destroy(&pool->gameObject());
    for (const auto& r : reels) plat::Destroy(r->transform().parent());
    step(1);
  }
}

// Every line of a table gets its ribbon; a row outside the reels or a table that does not match
// the pool is reported and leaves only the affected lines undrawn.
TEST_F(PayLineFixture, BadTablesAreReportedAndSkipped) {
  BuildReels(5, 3);
  struct Case {
    std::string name;
    IntGrid table;
    int poolLines;
    std::vector<int> drawn;  // vertex count of each pool line after drawing
    std::string error;
  };
  const std::vector<Case> cases = {
      {"three good lines", IntGrid{{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 1, 0, 1, 2}}, 3, {14, 14, 14}, ""},
      {"a row below the window",
       IntGrid{{1, 1, 1, 1, 1}, {0, 1, 3, 1, 0}},
       2,
       {14, 0},
       "line 1 has row 3 on reel 2, outside its 3 rows"},
      {"more pool lines than the table",
       IntGrid{{1, 1, 1, 1, 1}},
       2,
       {14, 0},
       "the pay-line table has 1 lines for a pool of 2; drawing 1"},
      {"a table narrower than the reels", IntGrid{{1, 1, 1}}, 1, {0}, "the pay-line table has 3 reels for 5 reels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    PayLinesPool* pool = NewPool();
    pool->Init(c.poolLines, 2.0f);
    pool->DrawPayLines(reels, c.table, 10);
    for (int l = 0; l < c.poolLines; ++l)
      EXPECT_EQ(pool->GetPayLine(l)->mesh->vertexCount(), c.drawn[static_cast<size_t>(l)]) << "line " << l;
    if (c.error.empty())
      EXPECT_EQ(log.errors(), 0) << log.dump();
    else
      EXPECT_TRUE(log.contains(c.error)) << log.dump();
    plat::Destroy(&pool->gameObject());
    step(1);
  }
}

}  // namespace
