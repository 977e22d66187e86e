/*
 * Supplies the coin fountain's placeholder art and scene objects. RegisterCoinDirection enters the
 * sprite and the two template builders in the registries and gives the GUI manager the fountain's
 * start and per-frame functions. BuildCoinDirectionHolders later loads those templates by path and
 * nests them in an inactive holder, so registration has to come first. Flight paths are marked
 * with plain named children.
 */
#include "engine/ui/CoinDirectionTemplates.h"

#include <string>

#include "core/GUIManager.h"
#include "engine/ui/UICoinDirection.h"
#include "plat/builder.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace {

constexpr std::string_view kCoinSprite = "coin/coin_01";
constexpr std::string_view kCoinTemplate = "Prefab/CoinDirection/coin";
constexpr std::string_view kEffectTemplate = "Prefab/CoinDirection/effect";
constexpr plat::Vec2 kCoinSize{64, 64};
constexpr plat::Color kGold{0.95f, 0.78f, 0.2f, 1};

plat::GameObject* BuildCoin(plat::Builder& b) {
  plat::GameObject* root = b.root("coin", kCoinSize);
  plat::Image* img = b.add<plat::Image>(root);
  img->sprite = b.sprite(std::string(kCoinSprite), kCoinSize, kGold, "$");
  // The coins are decoration, so they must not catch clicks meant for what lies below them.
  img->raycastTarget = false;
  return root;
}

plat::GameObject* BuildEffect(plat::Builder& b) {
  plat::GameObject* root = b.root("effect", {200, 200});
  b.child(root, "pos_start");
  b.child(root, "pos_end");
  return root;
}

plat::GameObject* Nest(plat::Builder& b, std::string_view path, plat::GameObject* parent) {
  const plat::Template* t = plat::Resources::Load<plat::Template>(path);
  // An unregistered path is logged and skipped: the holder is still built, only without that
  // object, and BuildCoinDirectionHolders goes on with the next piece.
  if (!t) {
    plat::Log::Error(fmt::format("BuildCoinDirectionHolders():: template '{}' is not registered", path));
    return nullptr;
  }
  return b.nest(*t, parent);
}

}  // namespace

void RegisterCoinDirection(plat::Registries& registries) {
  registries.sprites.add(std::string(kCoinSprite), kCoinSize, kGold, "$");
  registries.templates.add(std::string(kCoinTemplate), &BuildCoin);
  registries.templates.add(std::string(kEffectTemplate), &BuildEffect);
  // The GUI manager builds the fountain when it starts and advances it every frame.
  GUIManager::SetCoinFountain({[] { UICoinDirection::Init(); }, &UICoinDirection::Process});
}

void BuildCoinDirectionHolders(plat::Builder& b, plat::GameObject* panel) {
  plat::GameObject* hide = b.child(panel, "coin_hide", {}, {}, false);
  Nest(b, kCoinTemplate, hide);
  Nest(b, kEffectTemplate, hide);
  b.child(panel, "coin_show");
}

void BuildCoinPathMarkers(plat::Builder& b, plat::GameObject* set, plat::Vec3 start, plat::Vec3 mid1, plat::Vec3 mid2,
                          plat::Vec3 end) {
  b.child(set, "pos_start", start);
  b.child(set, "pos_mid_1", mid1);
  b.child(set, "pos_mid_2", mid2);
  b.child(set, "pos_end", end);
}
