/*
 * Runs a paged window over a scroll view that holds the real position. Awake counts the pages and
 * wires the buttons, and OnEnable puts the display back to the first page. The arrow clicks only
 * ask the scroll view to move and set the arrows; Update then compares its current screen with
 * `page` and moves the title and dot, so clicks and drags take the same path.
 */
#include "engine/ui/UIPayTable.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/transform.h"

namespace {

void SetActive(const plat::Ref<plat::GameObject>& go, bool on) {
  if (plat::GameObject* g = go.get()) g->SetActive(on);
}

void Listen(const plat::Ref<plat::GameObject>& go, UIPayTable* table, void (UIPayTable::*method)()) {
  plat::GameObject* g = go.get();
  plat::Button* b = g ? g->GetComponent<plat::Button>() : nullptr;
  if (b) b->onClick.AddListener(plat::Bind(table, method));
}

}  // namespace

void UIPayTable::Awake() {
  ScrollRectSnap* snap = scrollrect.get();
  plat::Transform* pages = snap && snap->transform().childCount() > 0 ? snap->transform().GetChild(0) : nullptr;
  const int count = pages ? pages->childCount() : 0;
  if (count < 1) {
    // Shown as a one-page table rather than indexing pages that are not there.
    plat::Log::Error(fmt::format("UIPayTable.Awake():: '{}' has no pages under its scroll view; one page is used",
                                 gameObject().name));
  }
  max_page = count < 1 ? 0 : count - 1;
  Listen(left_img, this, &UIPayTable::OnClickLeftPage);
  Listen(right_img, this, &UIPayTable::OnClickRightPage);
  if (plat::Transform* x = transform().Find("x button")) {
    if (plat::Button* b = x->gameObject().GetComponent<plat::Button>())
      b->onClick.AddListener(plat::Bind(this, &UIPayTable::OnClickClose));
  }
  if (snap) snap->SetScreens(max_page + 1);
}

// The title and dot lists may be shorter than the page count, so each is checked on its own and a
// missing entry is skipped.
void UIPayTable::SetPage(int index, bool on) {
  if (index >= 0 && index < static_cast<int>(arr_title_page.size()))
    SetActive(arr_title_page[static_cast<size_t>(index)], on);
  if (index >= 0 && index < static_cast<int>(arr_dot_toggle.size())) {
    if (plat::Toggle* t = arr_dot_toggle[static_cast<size_t>(index)].get()) t->setIsOn(on);
  }
}

// With max_page 3, page 0 shows only the right arrow, pages 1 and 2 show both and page 3 only the
// left.
void UIPayTable::SetArrows() {
  SetActive(left_img, page != 0);
  SetActive(right_img, page == 0 || page != max_page);
}

// `page` keeps its old value here; Update brings it in line once the scroll view reports another
// screen.
void UIPayTable::OnEnable() {
  const int pages = static_cast<int>(std::max(arr_title_page.size(), arr_dot_toggle.size()));
  for (int i = 1; i < pages; ++i) SetPage(i, false);
  SetPage(0, true);
  SetActive(left_img, false);
  SetActive(right_img, true);
  if (ScrollRectSnap* snap = scrollrect.get()) snap->SnapToFirst();
}

void UIPayTable::OnClickLeftPage() {
  if (page == 0) return;
  if (ScrollRectSnap* snap = scrollrect.get()) snap->SnapToPrevious();
  if (page == 1) SetActive(left_img, false);
  SetActive(right_img, true);
}

void UIPayTable::OnClickRightPage() {
  if (page >= max_page) return;
  if (ScrollRectSnap* snap = scrollrect.get()) snap->SnapToNext();
  SetActive(left_img, true);
  // `page` still holds the screen being left: with max_page 3, a click on page 2 finds 2 + 1 == 3
  // and hides the arrow.
  if (page + 1 == max_page) SetActive(right_img, false);
}

void UIPayTable::OnClickClose() { gameObject().SetActive(false); }

void UIPayTable::Update() {
  ScrollRectSnap* snap = scrollrect.get();
  if (!snap) return;
  const int current = snap->CurrentScreen();
  if (current == page) return;
  // Needs the old index, so it must run before `page` is overwritten.
  SetPage(page, false);
  page = current;
  if (arrowsFollowDrag) SetArrows();
  SetPage(page, true);
}
