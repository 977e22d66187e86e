/*
 * Builds the templates from which a pay-line pool and its lines are cloned. RegisterPayLinesPool
 * stores one build function per path, and BuildPool looks up the three line templates by those
 * same paths to fill the pool's prefab fields. The components put on each line root are the ones
 * its line class later asks its own game object for.
 */
#include "engine/paylines/PayLineTemplates.h"

#include <cmath>
#include <string>

#include "engine/paylines/PayLineDots.h"
#include "engine/paylines/PayLineMesh.h"
#include "engine/paylines/PayLinesPool.h"
#include "plat/builder.h"
#include "plat/render.h"
#include "plat/template.h"

namespace paylines {
namespace {

// Bright, well separated colours: hues stepped by the golden ratio.
plat::Color LineColour(int i) {
  const float hue = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * 6.0f;
  const int sector = static_cast<int>(hue);
  const float f = hue - static_cast<float>(sector);
  const float s = 0.85f;
  const float p = 1 - s, q = 1 - s * f, t = 1 - s * (1 - f);
  switch (sector % 6) {
    case 0:
      return {1, t, p, 1};
    case 1:
      return {q, 1, p, 1};
    case 2:
      return {p, 1, t, 1};
    case 3:
      return {p, q, 1, 1};
    case 4:
      return {t, p, 1, 1};
    default:
      return {1, p, q, 1};
  }
}

plat::GameObject* BuildRibbon(plat::Builder& b) {
  plat::GameObject* root = b.root("DrawMeshLine");
  // Drawn in the pool's place among the screens (the pool lies over its machine's reels).
  b.add<plat::MeshRenderer>(root);
  // DrawMeshLine::Init fetches both the renderer and the filter from this object; without the
  // filter the band has nowhere to show.
  b.add<plat::MeshFilter>(root);
  b.add<DrawMeshLine>(root);
  return root;
}

plat::GameObject* BuildRendererLine(plat::Builder& b) {
  plat::GameObject* root = b.root("DrawMeshLine");
  b.add<plat::LineRenderer>(root);
  b.add<DrawMeshLine>(root);
  return root;
}

plat::GameObject* BuildDotLine(plat::Builder& b) {
  plat::GameObject* root = b.root("DotLine");
  LineBehavior* line = b.add<LineBehavior>(root);
  line->dotSprite = b.sprite(std::string(kDotSprite), {16, 16}, plat::Color{1, 0.95f, 0.6f, 1}, "");
  return root;
}

plat::GameObject* BuildPool(plat::Builder& b) {
  plat::GameObject* root = b.root("PayLinesPool");
  PayLinesPool* pool = b.add<PayLinesPool>(root);
  // Without a registry the prefab fields stay empty, and the pool then logs an error and makes no
  // lines when set up.
  if (plat::TemplateRegistry* t = b.templates()) {
    pool->cloneDrawMeshLine.t = t->find(kRibbonPath);
    pool->cloneDrawMeshLine2.t = t->find(kRendererPath);
    pool->cloneDotLine.t = t->find(kDotPath);
  }
  for (int i = 0; i < kPayLineColours; ++i) pool->arrColor.push_back(LineColour(i));
  return root;
}

}  // namespace
}  // namespace paylines

void RegisterPayLinesPool(plat::Registries& registries) {
  registries.templates.add(std::string(paylines::kRibbonPath), &paylines::BuildRibbon);
  registries.templates.add(std::string(paylines::kRendererPath), &paylines::BuildRendererLine);
  registries.templates.add(std::string(paylines::kDotPath), &paylines::BuildDotLine);
  registries.templates.add(std::string(paylines::kPoolPath), &paylines::BuildPool);
}
