#pragma once
// The drawn pay lines of a machine: one line object per pay line, children of the pool, named
// "DrawMeshLine01", "DrawMeshLine02", ... by 1-based line number. A pool holds ribbon lines (or
// line-renderer lines) in lineList or dotted lines in dotlineList, never both; lines are drawn
// once over the reels and start hidden. Line numbers below are 0-based.
//
// A line's key points are its left end (margin left of the first reel's symbol), the centre of
// the symbol in the line's row on each reel, and its right end (margin right of the last).
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/paylines/PayLineDots.h"
#include "engine/paylines/PayLineMesh.h"
#include "plat/asset.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/template.h"

class Reel;

class PayLinesPool : public plat::Component {
 public:
  // ---- template values ----
  plat::Prefab<DrawMeshLine> cloneDrawMeshLine;   // ribbon: mesh renderer + mesh filter
  plat::Prefab<DrawMeshLine> cloneDrawMeshLine2;  // line renderer
  plat::Prefab<LineBehavior> cloneDotLine;        // dots
  std::vector<plat::Color> arrColor;              // colour of each line, by line number

  std::vector<plat::Ref<DrawMeshLine>> lineList;
  std::vector<plat::Ref<LineBehavior>> dotlineList;
  int oldIndex = -1;  // line shown by the last ShowOneLine; -1 none

  // Set-up: each replaces any lines made before with payLinesNum new, hidden lines.
  // Ribbons in the line's own colour from arrColor.
  void Init(int payLinesNum, float lineHeight);
  // Ribbons all in one colour.
  void OneColorInit(int payLinesNum, plat::Color color, float lineHeight);
  // Line-renderer lines in the colours of arrColor (`color` is not used).
  void Init(int payLinesNum, plat::Color color, float lineHeight);
  // Dotted lines with that spacing; a null dot keeps the template's sprite.
  void Init(int payLinesNum, float distance, const plat::Sprite* dot);

  // Drawing, once after set-up. arrPayLines is the shape table [line, reel]. Every reel is set to
  // show its strip from position 0 first. A line whose rows do not fit the reels is logged and
  // left undrawn; a table that is not as long as the pool is logged and the lines both have drawn.
  void DrawPayLines(const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines, float margin);
  void DrawPayLines2(float z, const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines, float margin);
  void DrawDotPayLines(float z, const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines, float margin);

  // Showing. A line number outside the pool is logged and changes nothing.
  void Show(int index);
  void Hide(int index);  // oldIndex stays
  void HideAll();        // oldIndex = -1
  // Hides the line shown by the previous call, then shows this one.
  void ShowOneLine(int index);
  void SetDotOrderInLayer(int layer);
  DrawMeshLine* GetPayLine(int index) const;
  LineBehavior* GetDotPayLine(int index) const;

  // Lines of the kind this pool holds.
  int LineCount() const;

 protected:
  void OnDestroy() override;

 private:
  enum class Kind { Ribbon, OneColorRibbon, Renderer, Dots };
  void Setup(Kind kind, int payLinesNum, plat::Color color, float lineHeight, float distance, const plat::Sprite* dot);
  void DestroyLines();
  plat::GameObject* LineObject(int index) const;
  plat::GameObject* CheckedLine(int index, const char* operation) const;
  // Key points of every line at depth z; false (logged) when the table and reels do not fit.
  bool KeyPoints(const char* operation, const std::vector<plat::Ref<Reel>>& arrReel, const IntGrid& arrPayLines,
                 int minReels, int line, std::vector<plat::Vec3>& points, std::vector<plat::Vec3>& nexts) const;
  int DrawableLines(const char* operation, const std::vector<plat::Ref<Reel>>& arrReel,
                    const IntGrid& arrPayLines) const;
};
