#pragma once
// What a pay-line pool sized by the canvas scale factor must show: the pool scaled (and placed,
// where its size says) and each line drawn once, from the margin left of its first cell to the
// margin right of its last, as thick as twice the line height, both shrunk by the pool's scale.
#include <gtest/gtest.h>

#include "engine/paylines/PayLineMesh.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/ReelMachine.h"
#include "engine/reels/Symbol.h"

namespace slot_test {

inline void ExpectScaledPayLines(const ReelMachine& machine, const ReelMachine::ScaledPayLines& size, int lines) {
  const PayLinesPool* pool = machine.GetPayLinesPool();
  ASSERT_NE(pool, nullptr) << "no pool";
  ASSERT_NE(PayTable::payLines, nullptr);
  const plat::Transform& t = pool->transform();
  EXPECT_EQ(t.localScale, (plat::Vec3{size.scale, size.scale, 1}));
  if (size.at) {
    EXPECT_EQ(t.localPosition, (plat::Vec3{size.at->x, size.at->y, 1}));
  }
  EXPECT_EQ(t.childCount(), lines) << "lines drawn at another size first";
  ASSERT_EQ(pool->LineCount(), lines);
  const IntGrid& shapes = *PayTable::payLines;
  const int last = static_cast<int>(machine.GetReels().size()) - 1;
  const float margin = size.margin * size.scale;
  const float height = size.lineHeight * size.scale;
  for (int l = 0; l < lines; ++l) {
    SCOPED_TRACE(l);
    const DrawMeshLine* line = pool->GetPayLine(l);
    ASSERT_TRUE(line && line->mesh && line->mesh->vertexCount() >= 4);
    const Symbol* firstCell = machine.VisibleCell(0, shapes(l, 0));
    const Symbol* lastCell = machine.VisibleCell(last, shapes(l, last));
    ASSERT_TRUE(firstCell && lastCell);
    const plat::Vec3 first = firstCell->transform().position();
    const plat::Vec3 end = lastCell->transform().position();
    const auto& v = line->mesh->vertices;
    const plat::Vec3 low = line->transform().TransformPoint(v[0]);
    const plat::Vec3 high = line->transform().TransformPoint(v[2]);
    const plat::Vec3 right = line->transform().TransformPoint(v[v.size() - 1]);
    EXPECT_NEAR(low.x, first.x - margin, 1e-3f);
    EXPECT_NEAR(low.y, first.y - height, 1e-3f);
    EXPECT_NEAR(high.y, first.y + height, 1e-3f);
    EXPECT_NEAR(right.x, end.x + margin, 1e-3f);
    EXPECT_NEAR(right.y, end.y + height, 1e-3f);
  }
}

}  // namespace slot_test
