/*
 * Creates the line objects of a pool, runs them through the reels' symbols and switches them on
 * and off. The public set-up calls all end in Setup, which fills either lineList or dotlineList
 * and leaves the lines hidden. The drawing calls share two steps: DrawableLines checks reels and
 * table and rewinds the reels, then KeyPoints turns one table row into positions in the pool's
 * space. The draw call has to match the set-up kind, as each kind of line accepts only its own
 * data. Showing works by line index afterwards and needs no reels.
 */
#include "engine/paylines/PayLinesPool.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/reels/Reel.h"
#include "engine/reels/Symbol.h"
#include "plat/log.h"

using plat::Vec3;

namespace {
// x of the ribbon's closing point: only its height matters, the band ends at the right end.
constexpr float kEndMarkX = -100;
}  // namespace

void PayLinesPool::Init(int payLinesNum, float lineHeight) {
  Setup(Kind::Ribbon, payLinesNum, plat::Color::white(), lineHeight, 0, nullptr);
}

void PayLinesPool::OneColorInit(int payLinesNum, plat::Color color, float lineHeight) {
  Setup(Kind::OneColorRibbon, payLinesNum, color, lineHeight, 0, nullptr);
}

void PayLinesPool::Init(int payLinesNum, plat::Color color, float lineHeight) {
  (void)color;
  Setup(Kind::Renderer, payLinesNum, plat::Color::white(), lineHeight, 0, nullptr);
}

void PayLinesPool::Init(int payLinesNum, float distance, const plat::Sprite* dot) {
  Setup(Kind::Dots, payLinesNum, plat::Color::white(), 0, distance, dot);
}

void PayLinesPool::Setup(Kind kind, int payLinesNum, plat::Color color, float lineHeight, float distance,
                         const plat::Sprite* dot) {
  // Lines of an earlier set-up would otherwise stay in the scene, unreachable.
  DestroyLines();
  const char* field = kind == Kind::Dots       ? "cloneDotLine"
                      : kind == Kind::Renderer ? "cloneDrawMeshLine2"
                                               : "cloneDrawMeshLine";
  const bool hasTemplate = kind == Kind::Dots       ? static_cast<bool>(cloneDotLine)
                           : kind == Kind::Renderer ? static_cast<bool>(cloneDrawMeshLine2)
                                                    : static_cast<bool>(cloneDrawMeshLine);
  if (!hasTemplate) {
    plat::Log::Error(
        fmt::format("PayLinesPool.Init():: '{}' has no {} template; no lines made", gameObject().name, field));
    return;
  }
  if (payLinesNum < 0) {
    plat::Log::Error(
        fmt::format("PayLinesPool.Init():: '{}' asked for {} lines; no lines made", gameObject().name, payLinesNum));
    return;
  }
  // OneColorRibbon uses the colour passed in, while dots take no colour at all.
  const bool perLineColour = kind == Kind::Ribbon || kind == Kind::Renderer;
  if (perLineColour && static_cast<int>(arrColor.size()) < payLinesNum)
    plat::Log::Error(
        fmt::format("PayLinesPool.Init():: '{}' arrColor has {} colours for {} lines; the others are white",
                    gameObject().name, arrColor.size(), payLinesNum));
  for (int i = 0; i < payLinesNum; ++i) {
    // A line number past the end of arrColor falls back to white: with 50 colours, index 50 is the
    // first white line.
    const plat::Color lineColour = !perLineColour                          ? color
                                   : i < static_cast<int>(arrColor.size()) ? arrColor[static_cast<size_t>(i)]
                                                                           : plat::Color::white();
    // Index 0 becomes "DrawMeshLine01"; from index 99 on the number simply grows to three digits.
    const std::string name = fmt::format("DrawMeshLine{:02}", i + 1);
    plat::GameObject* obj = nullptr;
    if (kind == Kind::Dots) {
      LineBehavior* line = plat::Instantiate(cloneDotLine, &transform());
      // Lines made so far stay, so LineCount can be lower than the number asked for.
      if (!line) break;  // logged by Instantiate
      obj = &line->gameObject();
      obj->name = name;
      line->Init(distance, dot);
      dotlineList.emplace_back(line);
    } else {
      DrawMeshLine* line =
          plat::Instantiate(kind == Kind::Renderer ? cloneDrawMeshLine2 : cloneDrawMeshLine, &transform());
      if (!line) break;
      obj = &line->gameObject();
      obj->name = name;
      if (kind == Kind::Renderer)
        line->LineInit(lineColour, lineHeight);
      else
        line->Init(lineColour, lineHeight);
      lineList.emplace_back(line);
    }
    // Key points are computed in the pool's space, so a line must sit on the pool's origin at
    // scale 1 for a ribbon's vertices to land on the symbols.
    obj->transform().localPosition = {0, 0, 0};
    obj->transform().localScale = {1, 1, 1};
    obj->SetActive(false);
  }
}

void PayLinesPool::DestroyLines() {
  // A reference can be empty if its line was destroyed elsewhere, hence the test.
  for (const auto& line : lineList)
    if (DrawMeshLine* l = line.get()) plat::Destroy(&l->gameObject());
  for (const auto& line : dotlineList)
    if (LineBehavior* l = line.get()) plat::Destroy(&l->gameObject());
  lineList.clear();
  dotlineList.clear();
  // The remembered index belonged to the lines just removed.
  oldIndex = -1;
}

void PayLinesPool::OnDestroy() { DestroyLines(); }

int PayLinesPool::LineCount() const {
  // Works for both kinds because a set-up fills one list only, after DestroyLines has emptied
  // both.
  return static_cast<int>(!lineList.empty() ? lineList.size() : dotlineList.size());
}

// Returns how many lines can be drawn, 0 after a missing reel or a table with too few columns.
// Columns beyond the reels are ignored. Despite being const it changes the reels, by setting their
// stop index.
int PayLinesPool::DrawableLines(const char* operation, const std::vector<plat::Ref<Reel>>& arrReel,
                                const IntGrid& arrPayLines) const {
  const int reels = static_cast<int>(arrReel.size());
  for (int i = 0; i < reels; ++i) {
    if (!arrReel[static_cast<size_t>(i)].get()) {
      plat::Log::Error(fmt::format("PayLinesPool.{}():: reel {} is missing; no lines drawn", operation, i));
      return 0;
    }
  }
  if (arrPayLines.cols() < reels) {
    plat::Log::Error(fmt::format("PayLinesPool.{}():: the pay-line table has {} reels for {} reels; no lines drawn",
                                 operation, arrPayLines.cols(), reels));
    return 0;
  }
  const int lines = LineCount();
  if (arrPayLines.rows() != lines)
    plat::Log::Error(fmt::format("PayLinesPool.{}():: the pay-line table has {} lines for a pool of {}; drawing {}",
                                 operation, arrPayLines.rows(), lines, std::min(lines, arrPayLines.rows())));
  // Comes after the checks, so a refused call leaves the reels as they were. KeyPoints reads
  // symbols by row relative to this stop position.
  for (const auto& ref : arrReel) ref.get()->SetStopSymbolIndex(0);
  return std::min(lines, arrPayLines.rows());
}

// Fills points with the symbol centre on each reel, and nexts with the place on the same reel of
// the row the line takes on the next one, which tells whether it goes up or down. On false both
// lists may be partly filled, so callers must skip the line.
bool PayLinesPool::KeyPoints(const char* operation, const std::vector<plat::Ref<Reel>>& arrReel,
                             const IntGrid& arrPayLines, int minReels, int line, std::vector<Vec3>& points,
                             std::vector<Vec3>& nexts) const {
  const int n = static_cast<int>(arrReel.size());
  points.clear();
  nexts.clear();
  if (n < minReels) {
    plat::Log::Error(fmt::format("PayLinesPool.{}():: {} reels; a line needs at least {}", operation, n, minReels));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const Reel* reel = arrReel[static_cast<size_t>(i)].get();
    const int row = arrPayLines(line, i);
    const Symbol* symbol = reel->GetStopSymbol(row);
    // -1 marks the last reel, which has no next row; its entry in nexts is a zero vector.
    const int nextRow = i < n - 1 ? arrPayLines(line, i + 1) : -1;
    const Symbol* next = nextRow == -1 ? nullptr : reel->GetStopSymbol(nextRow);
    // The next reel's row must have a symbol on this reel too. With rows 0 then 3, and no symbol
    // for row 3, the line is given up at reel 0 and the log names row 3 on reel 1.
    if (!symbol || (nextRow != -1 && !next)) {
      plat::Log::Error(
          fmt::format("PayLinesPool.{}():: line {} has row {} on reel {}, outside its {} rows; "
                      "the line is not drawn",
                      operation, line, symbol ? nextRow : row, symbol ? i + 1 : i, reel->rows()));
      return false;
    }
    // Lines are drawn in the pool's own space, so that a pool moved or scaled before drawing still
    // runs its lines through the symbols.
    points.push_back(transform().InverseTransformPoint(symbol->transform().position()));
    nexts.push_back(next ? transform().InverseTransformPoint(next->transform().position()) : Vec3{});
  }
  return true;
}

void PayLinesPool::DrawPayLines(const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines, float margin) {
  // DrawableLines counts whichever kind the pool holds, so the result is capped by lineList; for a
  // dotted pool that gives 0 and keeps the index below in range.
  const int lines = std::min(DrawableLines("DrawPayLines", arrReel, arrPayLines), static_cast<int>(lineList.size()));
  const int n = static_cast<int>(arrReel.size());
  std::vector<Vec3> points, nexts;
  for (int l = 0; l < lines; ++l) {
    DrawMeshLine* line = lineList[static_cast<size_t>(l)].get();
    // Three reels are the minimum because reels 0 and 1 have their own calls and the right end is
    // added only by the last branch, which a two-reel line would never reach.
    if (!line || !KeyPoints("DrawPayLines", arrReel, arrPayLines, 3, l, points, nexts)) continue;
    for (int i = 0; i < n; ++i) {
      const Vec3 p{points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y, 0};
      const Vec3 next{nexts[static_cast<size_t>(i)].x, nexts[static_cast<size_t>(i)].y, 0};
      const int row = arrPayLines(l, i);
      const int nextRow = i < n - 1 ? arrPayLines(l, i + 1) : -1;
      // Five reels give 7 key points: 4 vertices from the first call, 2 from the second and 2 from
      // each of four AddMesh calls, 14 in all.
      if (i == 0) {
        line->AddFirstMesh({p.x - margin, p.y, 0}, p, next, row);
      } else if (i == 1) {
        line->AddSecondMesh(p, next, row, nextRow);
      } else if (i < n - 1) {
        line->AddMesh(p, next, row, nextRow);
      } else {
        // The right end is level with the last symbol, so the last reel's point is shaped as a
        // slope running into a level stretch.
        const Vec3 e{p.x + margin, p.y, 0};
        line->AddMesh(p, e, row, -1);
        // With end set, AddVertices keeps both edges straight whatever the next point is.
        line->AddMesh(e, {kEndMarkX, p.y, 0}, row, -1, true);
      }
    }
    // Until this call the band exists only in the line's lists.
    line->DrawMesh();
  }
}

void PayLinesPool::DrawPayLines2(float z, const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines,
                                 float margin) {
  const int lines = std::min(DrawableLines("DrawPayLines2", arrReel, arrPayLines), static_cast<int>(lineList.size()));
  std::vector<Vec3> points, nexts;
  for (int l = 0; l < lines; ++l) {
    DrawMeshLine* line = lineList[static_cast<size_t>(l)].get();
    // One reel is enough here, but not none: front() and back() below need a point.
    if (!line || !KeyPoints("DrawPayLines2", arrReel, arrPayLines, 1, l, points, nexts)) continue;
    // The positions are the left end, one per reel and the right end, so 5 reels give 7.
    std::vector<Vec3> keys{{points.front().x - margin, points.front().y, z}};
    for (const Vec3& p : points) keys.push_back({p.x, p.y, z});
    keys.push_back({points.back().x + margin, points.back().y, z});
    line->AddLinePositions(keys);
  }
}

void PayLinesPool::DrawDotPayLines(float z, const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines,
                                   float margin) {
  // Capped by dotlineList for the same reason as in DrawPayLines: a pool of another kind has no
  // dotted lines to index.
  const int lines =
      std::min(DrawableLines("DrawDotPayLines", arrReel, arrPayLines), static_cast<int>(dotlineList.size()));
  std::vector<Vec3> points, nexts;
  for (int l = 0; l < lines; ++l) {
    LineBehavior* line = dotlineList[static_cast<size_t>(l)].get();
    if (!line || !KeyPoints("DrawDotPayLines", arrReel, arrPayLines, 1, l, points, nexts)) continue;
    std::vector<Vec3> keys{{points.front().x - margin, points.front().y, z}};
    for (const Vec3& p : points) keys.push_back({p.x, p.y, z});
    keys.push_back({points.back().x + margin, points.back().y, z});
    line->CreateDotLine(keys);
  }
}

// Gives null without logging for an index out of range or a line already destroyed, which lets
// HideAll pass over gaps silently; CheckedLine adds the log for calls that name a line.
plat::GameObject* PayLinesPool::LineObject(int index) const {
  if (index < 0 || index >= LineCount()) return nullptr;
  const size_t k = static_cast<size_t>(index);
  if (!lineList.empty()) {
    DrawMeshLine* l = lineList[k].get();
    return l ? &l->gameObject() : nullptr;
  }
  LineBehavior* l = dotlineList[k].get();
  return l ? &l->gameObject() : nullptr;
}

plat::GameObject* PayLinesPool::CheckedLine(int index, const char* operation) const {
  plat::GameObject* obj = LineObject(index);
  if (!obj)
    plat::Log::Error(
        fmt::format("PayLinesPool.{}():: line {} is not in the pool ({} lines)", operation, index, LineCount()));
  return obj;
}

void PayLinesPool::Show(int index) {
  // Does not touch oldIndex, so a line shown this way is not hidden by the next ShowOneLine.
  if (plat::GameObject* obj = CheckedLine(index, "Show")) obj->SetActive(true);
}

void PayLinesPool::Hide(int index) {
  if (plat::GameObject* obj = CheckedLine(index, "Hide"); obj && obj->activeSelf()) obj->SetActive(false);
}

void PayLinesPool::HideAll() {
  oldIndex = -1;
  for (int i = 0; i < LineCount(); ++i)
    if (plat::GameObject* obj = LineObject(i); obj && obj->activeSelf()) obj->SetActive(false);
}

void PayLinesPool::ShowOneLine(int index) {
  if (oldIndex != -1) Hide(oldIndex);
  // Cleared before the new index is checked: a bad index still hides the previous line and leaves
  // none remembered.
  oldIndex = -1;
  plat::GameObject* obj = CheckedLine(index, "ShowOneLine");
  if (!obj) return;
  obj->SetActive(true);
  oldIndex = index;
}

void PayLinesPool::SetDotOrderInLayer(int layer) {
  for (const auto& ref : dotlineList) {
    const LineBehavior* line = ref.get();
    if (!line) continue;
    // Reaches only dots that exist now, so call it after DrawDotPayLines; dots made by a later
    // drawing do not get this order.
    for (plat::Transform* child : line->transform().children())
      if (plat::SpriteRenderer* r = child->gameObject().GetComponent<plat::SpriteRenderer>()) r->sortingOrder = layer;
  }
}

DrawMeshLine* PayLinesPool::GetPayLine(int index) const {
  // A dotted pool has an empty lineList, so every index gives null here, without a log.
  if (index < 0 || index >= static_cast<int>(lineList.size())) return nullptr;
  return lineList[static_cast<size_t>(index)].get();
}

LineBehavior* PayLinesPool::GetDotPayLine(int index) const {
  if (index < 0 || index >= static_cast<int>(dotlineList.size())) return nullptr;
  return dotlineList[static_cast<size_t>(index)].get();
}
