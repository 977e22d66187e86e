#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "lobby/LobbyScreens.h"
#include "core/SlotList.h"
#include "lobby/UILoading.h"
#include "plat/builder.h"
#include "plat/log.h"
#include "plat/ui_builder.h"

namespace {

constexpr plat::Vec2 kScreen{kScreenWidth, kScreenHeight};
// Machine templates are named with three digits ("Prefab/007"), so numbers above this have no
// machine and get no page picture.
constexpr int kHighestMachineNumber = 999;

// The machine numbers of the catalogue in catalogue order: the data manager's when it has read
// the catalogue, otherwise read here.
std::vector<int> CatalogueMachineNumbers() {
  SlotList own;
  const SlotList* list = nullptr;
  if (DataManager::HasInstance() && DataManager::Instance()->slotList) {
    list = DataManager::Instance()->slotList.get();
  } else {
    std::string error;
    if (!own.Set(&error)) plat::Log::Error(fmt::format("BuildLoadingScreen():: no page pictures: {}", error));
    list = &own;
  }
  std::vector<int> numbers;
  for (size_t i = 0; i < list->slotInfo_list.size(); ++i) {
    const int m = list->slotInfo_list[i].slot_index;
    if (m < 0 || m > kHighestMachineNumber) {
      plat::Log::Warning(
          fmt::format("BuildLoadingScreen():: \"{}\" element {}: machine number \"SI\" {} is outside "
                      "0..{}; it gets no page picture",
                      SlotList::kResource, i, m, kHighestMachineNumber));
      continue;
    }
    numbers.push_back(m);
  }
  return numbers;
}

// A placeholder colour per machine, so neighbouring pages are told apart.
plat::Color PageColour(int m) {
  static constexpr std::array<plat::Color, 6> kPalette = {
      plat::Color{0.05f, 0.2f, 0.35f, 1}, plat::Color{0.35f, 0.1f, 0.3f, 1},  plat::Color{0.1f, 0.3f, 0.15f, 1},
      plat::Color{0.4f, 0.25f, 0.05f, 1}, plat::Color{0.15f, 0.15f, 0.4f, 1}, plat::Color{0.35f, 0.08f, 0.08f, 1}};
  return kPalette[static_cast<size_t>(m) % kPalette.size()];
}

// Page pictures are one slide wide, wider than the screen, so that pages side by side abut.
constexpr plat::Vec2 kPage{UILoading::kPageDistance, kScreenHeight};

// A page picture under the pictures' home, hidden, with its own hidden "Lock" mark. The picture's
// art names its machine; `label` is written only on the placeholder drawn where that art is missing,
// so no caption is laid over the art's own title.
plat::Transform* BuildPage(plat::Builder& b, plat::GameObject* home, const std::string& name, const std::string& key,
                           plat::Color colour, const std::string& label) {
  plat::Image* page = plat::ui::image(b, home, name, {0, 0, kPage.x, kPage.y}, b.sprite(key, kPage, colour, label));
  plat::ui::image(b, &page->gameObject(), "Lock", {0, 160, 220, 220},
                  b.sprite("loading/page_lock", {220, 220}, plat::Color{0.2f, 0.2f, 0.2f, 0.9f}, "LOCK"));
  page->transform().Find("Lock")->gameObject().SetActive(false);
  page->gameObject().SetActive(false);
  return &page->transform();
}

plat::Transform* BuildPagePicture(plat::Builder& b, plat::GameObject* home, int m) {
  return BuildPage(b, home, fmt::format("page_{:03}", m), fmt::format("loading/page_{:03}", m), PageColour(m),
                   fmt::format("MACHINE {:03}", m));
}

// A border of four bars around the screen, with no fill so the page shows through.
void BuildFrame(plat::Builder& b, plat::GameObject* slot) {
  plat::GameObject* frame = b.child(slot, "frame", {}, kScreen);
  const plat::Color gold{0.95f, 0.8f, 0.3f, 1};
  constexpr float kEdge = 24;
  const std::array<plat::Rect, 4> edges = {plat::Rect{0, (kScreen.y - kEdge) / 2, kScreen.x, kEdge},
                                           plat::Rect{0, -(kScreen.y - kEdge) / 2, kScreen.x, kEdge},
                                           plat::Rect{-(kScreen.x - kEdge) / 2, 0, kEdge, kScreen.y},
                                           plat::Rect{(kScreen.x - kEdge) / 2, 0, kEdge, kScreen.y}};
  const std::array<const char*, 4> names = {"top", "bottom", "left", "right"};
  for (size_t i = 0; i < edges.size(); ++i) {
    const plat::Vec2 size{edges[i].width, edges[i].height};
    plat::ui::image(b, frame, names[i], edges[i], b.sprite(fmt::format("loading/frame_{}", names[i]), size, gold, ""));
  }
}

}  // namespace

UILoading* BuildLoadingScreen(plat::Builder& b, plat::GameObject* canvas) {
  plat::GameObject* root = b.child(canvas, "Panel_Loading", {}, kScreen);
  UILoading* loading = b.add<UILoading>(root);

  // Page pictures by machine number (numbers outside the catalogue stay empty), and the loading
  // screen's own picture for machines without one, unnamed: the bar's text says LOADING.
  plat::GameObject* pages = b.child(root, "pages", {}, kScreen);
  loading->loading_page_parent_tf = &pages->transform();
  loading->default_page_tf =
      BuildPage(b, pages, "page_loading", "loading/page_loading", plat::Color{0.08f, 0.08f, 0.12f, 1}, "");
  const std::vector<int> numbers = CatalogueMachineNumbers();
  const int highest = numbers.empty() ? -1 : *std::max_element(numbers.begin(), numbers.end());
  loading->arr_loading_page_tf.resize(static_cast<size_t>(highest + 1));
  for (int m : numbers) {
    auto& entry = loading->arr_loading_page_tf[static_cast<size_t>(m)];
    if (!entry) entry = BuildPagePicture(b, pages, m);
  }

  // The loading screen's decorations and fill bar.
  plat::GameObject* etc = b.child(root, "etc", {}, kScreen, false);
  loading->etc_obj = etc;
  plat::ui::text(b, etc, "txt_loading", {0, -350, 800, 70}, "LOADING...", 48);
  plat::ui::image(b, etc, "bar_bg", {0, -420, 1220, 60},
                  b.sprite("loading/bar_bg", {1220, 60}, plat::Color{0.1f, 0.1f, 0.1f, 0.85f}, ""));
  plat::Image* bar = plat::ui::image(b, etc, "bar", {0, -420, 1200, 40},
                                     b.sprite("loading/bar", {1200, 40}, plat::Color{0.9f, 0.75f, 0.2f, 1}, ""));
  bar->type = plat::Image::Type::Filled;
  bar->fillMethod = plat::Image::FillMethod::Horizontal;
  bar->setFillAmount(0);
  loading->slider = bar;

  // The pager's sliding container: previous, current and next slot, one page distance apart,
  // each ending with its frame and its lock overlay.
  plat::GameObject* swap = b.child(root, "swap", {}, kScreen, false);
  loading->swap_obj = swap;
  // Drawn first: a machine's loading screen keeps the container up under its page and bar.
  swap->transform().SetAsFirstSibling();
  // Behind the three slots, as wide as they are together: whatever the pictures' own edges, the
  // lobby never shows through the pager, standing or sliding.
  plat::ui::image(b, swap, "backdrop", {0, 0, kPage.x * 3, kPage.y},
                  b.sprite("loading/backdrop", {kPage.x * 3, kPage.y}, plat::Color{0.03f, 0.03f, 0.05f, 1}, ""))
      ->raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * UILoading::kPageDistance;
    plat::GameObject* slot = b.child(swap, fmt::format("slot_{}", i), {x, 0, 0}, kScreen);
    BuildFrame(b, slot);
    plat::Image* lock = plat::ui::image(b, slot, "lock", {0, 0, kPage.x, kPage.y},
                                        b.sprite("loading/lock_overlay", kPage, plat::Color{0, 0, 0, 0.6f}, ""));
    // Between the page's name, which shows through the overlay, and the play button.
    plat::ui::text(b, &lock->gameObject(), "txt_locked", {0, -292, 1400, 80}, "LOCKED", 64)->raycastTarget = false;
    lock->gameObject().SetActive(false);
    loading->arr_swap_parent_tf[static_cast<size_t>(i)] = &slot->transform();
  }

  // The pager's buttons.
  plat::GameObject* ui = b.child(root, "swap_ui", {}, kScreen, false);
  loading->swap_ui_obj = ui;
  const plat::Color arrow{0.2f, 0.5f, 0.8f, 1};
  plat::ui::button(b, ui, "btn_prev", {-840, 0, 160, 220}, "<", b.sprite("loading/btn_prev", {160, 220}, arrow, "<"))
      ->onClick.AddListener(plat::Bind(loading, &UILoading::OnClickPrevButton));
  plat::ui::button(b, ui, "btn_next", {840, 0, 160, 220}, ">", b.sprite("loading/btn_next", {160, 220}, arrow, ">"))
      ->onClick.AddListener(plat::Bind(loading, &UILoading::OnClickNextButton));
  loading->play_button = plat::ui::button(b, ui, "btn_play", {0, -400, 380, 130}, "PLAY");
  loading->play_button->onClick.AddListener(plat::Bind(loading, &UILoading::OnClickPlayButton));
  plat::ui::button(b, ui, "btn_close", {860, 440, 120, 120}, "X")
      ->onClick.AddListener(plat::Bind(loading, &UILoading::OnClickCloseButton));
  return loading;
}
