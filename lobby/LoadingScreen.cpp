#include <fmt/format.h>

#include "lobby/LobbyScreens.h"
#include "lobby/UILoading.h"
#include "plat/builder.h"
#include "plat/ui_builder.h"

UILoading* BuildLoadingScreen(plat::Builder& b, plat::GameObject* canvas) {
  const plat::Vec2 kScreen{kScreenWidth, kScreenHeight};
  plat::GameObject* root = b.child(canvas, "Panel_Loading", {}, kScreen);
  UILoading* loading = b.add<UILoading>(root);
  plat::GameObject* pages = b.child(root, "pages", {}, kScreen);
  loading->loading_page_parent_tf = &pages->transform();
  plat::Image* page0 = plat::ui::image(b, pages, "page_000", {0, 0, 1920, 1080},
                                       b.sprite("loading/page_000", kScreen, plat::Color{0.05f, 0.2f, 0.35f, 1}, "LOADING"));
  page0->gameObject().SetActive(false);
  loading->arr_loading_page_tf.push_back(&page0->transform());
  plat::GameObject* etc = b.child(root, "etc", {}, kScreen, false);
  loading->etc_obj = etc;
  plat::Image* bar = plat::ui::image(b, etc, "bar", {0, -420, 1200, 40},
                                     b.sprite("loading/bar", {1200, 40}, plat::Color{0.9f, 0.75f, 0.2f, 1}, ""));
  bar->type = plat::Image::Type::Filled;
  bar->fillMethod = plat::Image::FillMethod::Horizontal;
  bar->setFillAmount(0);
  loading->slider = bar;
  plat::GameObject* swap = b.child(root, "swap", {}, kScreen, false);
  loading->swap_obj = swap;
  for (int i = 0; i < 3; ++i) {
    plat::GameObject* slot = b.child(swap, fmt::format("slot_{}", i), {static_cast<float>((i - 1) * 2436), 0, 0}, kScreen);
    b.child(slot, "frame", {}, kScreen);
    b.child(slot, "lock", {}, kScreen, false);
    loading->arr_swap_parent_tf[static_cast<size_t>(i)] = &slot->transform();
  }
  loading->swap_ui_obj = b.child(root, "swap_ui", {}, kScreen, false);
  return loading;
}
