/*
 * Checks the pool and its dotted lines from the outside: where dots land, what set-up creates, and
 * which lines show. The dot tests drive a line on its own with key points, then a whole pool over
 * the fixture's reels, comparing world positions. The set-up and visibility tests reuse one pool
 * through a series of calls, so each case starts from the state the last one left. Destroyed
 * objects leave only at the end of a frame, hence a step before children are counted again. Misuse
 * is checked through the error log.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/paylines/PayLineTemplates.h"
#include "engine/paylines/PayLinesPool.h"
#include "pay_line_fixture.h"
#include "plat/render.h"

namespace {

using pay_line_test::PayLineFixture;
using plat::Vec3;

// Positions are read in world space and in list order, so the checks cover the parents' offsets
// and the direction of drawing too.
std::vector<Vec3> DotPositions(const LineBehavior& line) {
  std::vector<Vec3> out;
  for (const auto& dot : line.dotList) out.push_back(dot->transform().position());
  return out;
}

// A failed size check returns from this helper only, which keeps the loop inside both vectors; the
// calling test carries on. The tolerance absorbs rounding in interpolated dots such as those at
// thirds.
void ExpectNear(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-4f) << "dot " << k;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-4f) << "dot " << k;
    EXPECT_NEAR(got[k].z, want[k].z, 1e-4f) << "dot " << k;
  }
}

// Each segment gets round(L / spacing + 1) evenly spaced dots (halves to even), at least its two
// ends; a zero-length segment one.
TEST_F(PayLineFixture, DotsAreSpacedAlongEachSegment) {
  struct Case {
    std::string name;
    std::vector<Vec3> keys;
    std::vector<Vec3> dots;
  };
  // Four dots over a length of 5 leave three gaps of 5/3 each.
  const float third = 5.0f / 3.0f;
  // The expected dots rest on the default spacing of 2. Length 1.5 gives 1.75, rounded to 2. In
  // the two-segment case, lengths 3 and 4 give 2 and 3 dots, so the shared key point (3, 0, 0)
  // appears twice and the total is five.
  const std::vector<Case> cases = {
      {"length 5: 3.5 rounds to 4", {{0, 0, 1}, {5, 0, 1}}, {{0, 0, 1}, {third, 0, 1}, {2 * third, 0, 1}, {5, 0, 1}}},
      {"length 1.5: its two ends", {{0, 0, 0}, {0, 1.5f, 0}}, {{0, 0, 0}, {0, 1.5f, 0}}},
      {"length 3: 2.5 rounds to 2", {{0, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {3, 0, 0}}},
      {"zero length: one dot", {{1, 1, 0}, {1, 1, 0}}, {{1, 1, 0}}},
      {"two segments share a key point",
       {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
       {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 2, 0}, {3, 4, 0}}},
      {"one key point: nothing", {{1, 1, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineBehavior* line = add<LineBehavior>("line");
    line->CreateDotLine(c.keys);
    ExpectNear(DotPositions(*line), c.dots);
    EXPECT_EQ(line->transform().childCount(), static_cast<int>(c.dots.size()));
  }
  // Drawn again, the line's dots are replaced, not added to.
  LineBehavior* line = add<LineBehavior>("again");
  line->CreateDotLine({{0, 0, 0}, {5, 0, 0}});
  // Length 1 gives 1.5, rounded to 2 dots, against 4 from the first drawing; dots that piled up
  // would make 6 children.
  line->CreateDotLine({{0, 0, 0}, {1, 0, 0}});
  step(1);
  EXPECT_EQ(line->transform().childCount(), 2);
}

TEST_F(PayLineFixture, DotSpacingMustBePositive) {
  LineBehavior* line = add<LineBehavior>("line");
  const plat::Sprite* own = line->dotSprite;
  for (float bad : {0.0f, -3.0f}) {
    line->Init(bad, nullptr);
    EXPECT_EQ(line->dotDistance, 2.0f);
  }
  EXPECT_EQ(log.count(plat::LogLevel::Error, "is not positive; keeping 2"), 2) << log.dump();
  EXPECT_EQ(line->dotSprite, own);  // a null dot keeps the sprite
  // Length 4 gives 3 dots only at spacing 2, so the kept value is shown to be the one used in
  // drawing.
  line->CreateDotLine({{0, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(line->dotList.size(), 3u);
}

// The dotted pool over a 5x3 grid: the middle line's dots run from 30 left of the first reel to 30
// right of the last at the pool's depth, under the hidden line object.
TEST_F(PayLineFixture, DottedPoolDrawsEveryLine) {
  BuildReels(5, 3);
  PayLinesPool* pool = NewPool();
  // The cells lie at world depth 10 (3 plus the parent's 7), so dots found at -5 cannot have taken
  // their depth from the reels.
  pool->transform().localPosition = {0, 0, -5};
  pool->Init(2, 20.0f, nullptr);
  pool->DrawDotPayLines(-5, reels, IntGrid{{1, 1, 1, 1, 1}, {0, 1, 2, 1, 0}}, 30);
  ASSERT_EQ(pool->dotlineList.size(), 2u);
  EXPECT_TRUE(pool->lineList.empty());
  const LineBehavior* middle = pool->GetDotPayLine(0);
  // Margins of 30 at spacing 20: 2.5 -> 2 dots; reel gaps of 200: 11 dots each.
  ASSERT_EQ(middle->dotList.size(), 2u + 4u * 11u + 2u);
  const std::vector<Vec3> got = DotPositions(*middle);
  EXPECT_EQ(got.front(), (Vec3{-420, 60, -5}));
  // Dots 1 and 2 coincide: the left margin's segment ends at the first reel's centre and the first
  // gap's segment starts there.
  EXPECT_EQ(got[1], (Vec3{-390, 60, -5}));
  EXPECT_EQ(got[2], (Vec3{-390, 60, -5}));
  EXPECT_NEAR(got[3].x, -370, 1e-3f);
  EXPECT_EQ(got.back(), (Vec3{440, 60, -5}));
  for (const auto& dot : middle->dotList) {
    EXPECT_EQ(dot->transform().parent(), &middle->transform());
    EXPECT_FALSE(dot->gameObject().activeInHierarchy());
    EXPECT_EQ(dot->sprite, plat::Resources::Load<plat::Sprite>(paylines::kDotSprite));
  }
  const LineBehavior* vee = pool->GetDotPayLine(1);
  // Dot 2 is the first reel's key point; row 0 lies 100 above the middle row, at 160.
  EXPECT_EQ(DotPositions(*vee)[2], (Vec3{-390, 160, -5}));
  pool->SetDotOrderInLayer(7);
  for (const auto& dot : vee->dotList) EXPECT_EQ(dot->sortingOrder, 7);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// Set-up makes hidden children named by 1-based line number, coloured by kind, and a later set-up
// replaces the earlier lines.
TEST_F(PayLineFixture, SetUpMakesNamedHiddenLines) {
  PayLinesPool* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  ASSERT_GE(pool->arrColor.size(), 50u);
  const plat::Color red = plat::Color::red();
  enum Kind { Ribbon, OneColour, Renderer, Dots };
  struct Case {
    Kind kind;
    int lines;
  };
  // All four kinds are set up on the same pool, so each pass also checks that the previous kind's
  // lines are gone.
  for (const Case c : {Case{Ribbon, 12}, Case{OneColour, 3}, Case{Renderer, 4}, Case{Dots, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    switch (c.kind) {
      case Ribbon:
        pool->Init(c.lines, 4.0f);
        break;
      case OneColour:
        pool->OneColorInit(c.lines, red, 4.0f);
        break;
      case Renderer:
        pool->Init(c.lines, plat::Color::black(), 4.0f);
        break;
      case Dots:
        pool->Init(c.lines, 20.0f, nullptr);
        break;
    }
    step(1);  // earlier lines are gone after the frame
    ASSERT_EQ(pool->transform().childCount(), c.lines);
    EXPECT_EQ(pool->LineCount(), c.lines);
    // Ribbon, one-colour and renderer lines share lineList while dotted ones use dotlineList; the
    // list not in use must be emptied when the kind changes.
    EXPECT_EQ(pool->lineList.empty(), c.kind == Dots);
    EXPECT_EQ(pool->dotlineList.empty(), c.kind != Dots);
    for (int i = 0; i < c.lines; ++i) {
      plat::GameObject& obj = pool->transform().GetChild(i)->gameObject();
      EXPECT_EQ(obj.name, fmt::format("DrawMeshLine{:02}", i + 1));
      EXPECT_FALSE(obj.activeSelf());
      // Only the one-colour kind shows the colour passed in. The others take arrColor by line
      // index, the renderer kind included, although it is passed black.
      const plat::Color want = c.kind == OneColour ? red : pool->arrColor[static_cast<size_t>(i)];
      if (c.kind == Ribbon || c.kind == OneColour) {
        const DrawMeshLine* line = pool->GetPayLine(i);
        EXPECT_EQ(line->lineHeight, 4.0f);
        EXPECT_EQ(obj.GetComponent<plat::MeshRenderer>()->material->color, want);
        EXPECT_EQ(obj.GetComponent<plat::MeshRenderer>()->material->shader, plat::Shader::Find("Sprites/Default"));
        // The filter must hold the same mesh object as the line, or what is drawn into the line's
        // mesh would not be rendered.
        EXPECT_EQ(obj.GetComponent<plat::MeshFilter>()->mesh, line->mesh);
      } else if (c.kind == Renderer) {
        const plat::LineRenderer* r = obj.GetComponent<plat::LineRenderer>();
        EXPECT_EQ(r->startWidth, 4.0f);
        EXPECT_EQ(r->startColor, want);
        EXPECT_EQ(r->endColor, want);
      } else {
        EXPECT_EQ(pool->GetDotPayLine(i)->dotDistance, 20.0f);
      }
    }
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
  // Too few colours: reported, and the lines past them are white.
  pool->arrColor.resize(2);
  pool->Init(4, 1.0f);
  EXPECT_TRUE(log.contains("arrColor has 2 colours for 4 lines")) << log.dump();
  EXPECT_EQ(pool->GetPayLine(3)->meshRenderer->material->color, plat::Color::white());
}

// Showing lines by number; one-line cycling hides only the line it showed last.
TEST_F(PayLineFixture, OneLineCyclingHidesOnlyTheLastShownLine) {
  for (bool dots : {false, true}) {
    SCOPED_TRACE(dots ? "dotted pool" : "ribbon pool");
    PayLinesPool* pool = NewPool();
    if (dots)
      pool->Init(9, 20.0f, nullptr);
    else
      pool->Init(9, 4.0f);
    enum Op { One, Show, Hide, HideAll };
    struct Step {
      Op op;
      int index;
      std::set<int> shown;
      int oldIndex;
    };
    const std::vector<Step> steps = {
        {One, 3, {3}, 3},    {One, 5, {5}, 5},    {One, 5, {5}, 5},     {Show, 1, {1, 5}, 5},
        {Hide, 5, {1}, 5},   {One, 2, {1, 2}, 2}, {HideAll, 0, {}, -1}, {Show, 7, {7}, -1},
        {One, 0, {0, 7}, 0}, {One, 9, {7}, -1},  // outside the pool: reported; the last shown line is hidden
        {Show, -1, {7}, -1}, {Hide, 12, {7}, -1},
    };
    for (size_t s = 0; s < steps.size(); ++s) {
      const Step& st = steps[s];
      switch (st.op) {
        case One:
          pool->ShowOneLine(st.index);
          break;
        case Show:
          pool->Show(st.index);
          break;
        case Hide:
          pool->Hide(st.index);
          break;
        case HideAll:
          pool->HideAll();
          break;
      }
      std::set<int> shown;
      for (int i = 0; i < 9; ++i)
        if (pool->transform().GetChild(i)->gameObject().activeSelf()) shown.insert(i);
      EXPECT_EQ(shown, st.shown) << "step " << s;
      EXPECT_EQ(pool->oldIndex, st.oldIndex) << "step " << s;
    }
    // The three errors come from One 9, Show -1 and Hide 12.
    EXPECT_EQ(log.count(plat::LogLevel::Error, "is not in the pool (9 lines)"), 3) << log.dump();
    // Without this the dotted pass would count the ribbon pass's errors as well.
    log.clear();
    plat::Destroy(&pool->gameObject());
    step(1);
  }
  // Before any set-up the pool has no lines: reported, nothing else.
  PayLinesPool* bare = add<PayLinesPool>("bare");
  bare->Show(0);
  bare->ShowOneLine(0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "is not in the pool (0 lines)"), 2);
}

}  // namespace
