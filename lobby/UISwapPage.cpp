/*
 * Cycles banner pages through two holders, one in view and one waiting beside it. OnEnable resets
 * the layout, fills both holders and starts SwapRoutine, which slides the pair at each interval;
 * OnMoveEnd then returns the old page, refills the emptied holder and swaps the two references.
 * With two or more pages running, page_index names the page in the waiting holder, not the one in
 * view.
 */
#include "lobby/UISwapPage.h"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "plat/log.h"

void UISwapPage::Awake() {
  // The homes belong to the two places, not to the holders, whose roles swap after each slide.
  if (current) current_home_ = current->localPosition;
  if (next) next_home_ = next->localPosition;
  arr_pages.clear();
  if (pages_parent)
    for (plat::Transform* page : pages_parent->children()) arr_pages.emplace_back(page);
  max_page = static_cast<int32_t>(arr_pages.size());
  plat::Transform* toggles = transform().Find("Toggles");
  if (max_page < 2) {
    if (toggles) toggles->gameObject().SetActive(false);
    return;
  }
  // A child without a Toggle still takes an entry, which keeps toggle positions in step with page
  // positions.
  arr_toggles.clear();
  if (toggles)
    for (plat::Transform* child : toggles->children())
      arr_toggles.emplace_back(child->gameObject().GetComponent<plat::Toggle>());
}

void UISwapPage::OnEnable() {
  if (max_page < 1 || !current || !next) {
    if (max_page >= 1)
      plat::Log::Error(fmt::format("UISwapPage.OnEnable():: '{}' has no current/next holder", gameObject().name));
    return;
  }
  if (page_index < 0 || page_index >= max_page) page_index = 0;
  // A restart begins from a clean layout: a slide left unfinished when the carousel was hidden
  // is dropped, every page goes home and both holders return to their places.
  ++generation_;
  CancelMoves();
  ReturnPages();
  current->localPosition = current_home_;
  next->localPosition = next_home_;

  ShowPage(page_index, current.get());
  if (max_page < 2) return;
  SwitchToggle(page_index);
  // With three pages, a first start shows page 0 and loads page 1; if hidden before any slide and
  // shown again, page 1 is in view.
  page_index = (page_index + 1) % max_page;
  ShowPage(page_index, next.get());
  StartRoutine(SwapRoutine(), "SwapRoutine");
}

void UISwapPage::OnDisable() { StopRoutine(std::string_view("SwapRoutine")); }

plat::Routine UISwapPage::SwapRoutine() {
  while (true) {
    // swap_time must exceed kMoveSeconds, so that OnMoveEnd has swapped the holders before the
    // next slide begins.
    co_await plat::Seconds{swap_time};
    plat::Transform* cur = current.get();
    plat::Transform* nxt = next.get();
    if (!cur || !nxt) co_return;
    AddTween(&cur->gameObject(), std::make_unique<TweenMoveTo>(kPageWidth, 0.0f, 0.0f, kMoveSeconds, nullptr));
    auto move = std::make_unique<TweenMoveTo>(kPageWidth, 0.0f, 0.0f, kMoveSeconds, nullptr);
    const uint64_t generation = generation_;
    // Only one of the two moves carries the end event, so OnMoveEnd runs once per slide.
    move->EndEvent(plat::Bind(this, [this, generation] { OnMoveEnd(generation); }));
    AddTween(&nxt->gameObject(), std::move(move));
  }
}

void UISwapPage::OnMoveEnd(uint64_t generation) {
  if (generation != generation_ || !current || !next || !pages_parent) return;
  // The page that slid out goes home.
  while (current->childCount() > 0) {
    plat::Transform* page = current->GetChild(0);
    page->gameObject().SetActive(false);
    page->SetParent(pages_parent.get(), false);
  }
  SwitchToggle(page_index);
  current->localPosition = next_home_;
  // With two pages, index 1 wraps to 0, the page just sent home, so the return above has to come
  // before the reload.
  page_index = (page_index + 1) % max_page;
  ShowPage(page_index, current.get());
  std::swap(current, next);
}

void UISwapPage::ShowPage(int index, plat::Transform* holder) {
  plat::Transform* page = arr_pages[static_cast<size_t>(index)].get();
  if (!page) return;
  page->SetParent(holder, false);
  page->localPosition = {0, 0, 0};
  page->gameObject().SetActive(true);
}

void UISwapPage::SwitchToggle(int index) {
  // Covers a row with fewer toggles than pages, or none.
  if (index < 0 || static_cast<size_t>(index) >= arr_toggles.size()) return;
  if (plat::Toggle* toggle = arr_toggles[static_cast<size_t>(index)].get()) toggle->setIsOn(true);
}

void UISwapPage::ReturnPages() {
  if (!pages_parent) return;
  for (const auto& ref : arr_pages) {
    plat::Transform* page = ref.get();
    if (!page) continue;
    page->gameObject().SetActive(false);
    if (page->parent() != pages_parent.get()) page->SetParent(pages_parent.get(), false);
  }
}

void UISwapPage::CancelMoves() {
  for (plat::Transform* holder : {current.get(), next.get()}) {
    if (!holder) continue;
    if (Tweener* driver = FindTweener(&holder->gameObject())) {
      // Emptying the tween list first drops the pending end event along with the move.
      driver->tween.clear();
      plat::Destroy(driver);
    }
  }
}
