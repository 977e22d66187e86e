/*
 * Shows a long list through a small set of reused items. init sizes the content for the whole
 * list, builds the pool and fills the first entries; Update then watches the content's height and
 * moves a row of items from one end to the other. objectPool and itemIndex must be rotated
 * together, since slot i of the pool shows entry itemIndex[i]. SetUp positions and fills an item,
 * or hides it when its index lies past the end.
 */
#include "core/ui/UIScrollView.h"

#include <algorithm>

#include <fmt/format.h>

#include "plat/log.h"

plat::ScrollRect* UIScrollView::Scroll() {
  if (!_mScrollRect) _mScrollRect = GetComponent<plat::ScrollRect>();
  if (!_mRect) _mRect = &transform();
  return _mScrollRect.get();
}

void UIScrollView::init(int listCount, const plat::Template* item, Fill fill, std::function<void()> done) {
  plat::ScrollRect* scroll = Scroll();
  if (!contentRect && scroll) contentRect = scroll->content.get();
  plat::Transform* content = contentRect.get();
  // Checked before the list's settings change, so a rejected call leaves the previous list
  // running, and done is not called. Cols is a divisor below and in Place.
  if (!item || !content || Cols < 1 || Rows < 1 || listCount < 0) {
    plat::Log::Error(
        fmt::format("UIScrollView.init():: '{}' needs an item template, a content and at least one "
                    "column and row (cols {}, rows {}, entries {})",
                    gameObject().name, Cols, Rows, listCount));
    return;
  }
  refListCount = listCount;
  updateFunc = std::move(fill);
  itemPrefab = item;
  _itemHeight = CellSize.y;
  _itemHalfH = CellSize.y / 2;
  _halfH = transform().sizeDelta.y / 2;

  // With 3 columns, 4 rows and HideCount 2 the pool needs 18 items, or fewer for a shorter list.
  showCount = std::min(Cols * (Rows + HideCount), listCount);
  // Rounds up so that a short last row counts: 20 entries in 3 columns make 7 rows.
  const int rows = (listCount + Cols - 1) / Cols;
  content->sizeDelta.y =
      std::max(CellSize.y * static_cast<float>(rows) + Spacing.y * static_cast<float>(std::max(rows - 1, 0)),
               CellSize.y * static_cast<float>(Rows));
  if (scroll) scroll->setVerticalNormalizedPosition(1);
  // Read after scrolling to the top, since this is the base of the recycling threshold. With cells
  // 100 high and the content at 0 the threshold is 150; passing it moves a row and raises it to
  // 250, and the way back triggers below 150, so the band between keeps rows from flipping to and
  // fro.
  preContentPos = content->localPosition + plat::Vec3{0, 1.5f * CellSize.y, 0};

  itemIndex.clear();
  for (int i = 0; i < showCount; ++i) itemIndex.push_back(i);
  // Pooled items are reused; the pool grows to showCount and items beyond it are hidden.
  std::erase_if(objectPool, [](const plat::Ref<plat::Transform>& r) { return !r; });
  // If a copy fails the pool stays short: the items made are still filled and done still runs, but
  // Update does no recycling.
  while (static_cast<int>(objectPool.size()) < showCount) {
    plat::GameObject* copy = plat::Instantiate(*item, content);
    if (!copy) {
      plat::Log::Error(
          fmt::format("UIScrollView.init():: '{}' could not make an item from '{}'", gameObject().name, item->path));
      break;
    }
    // The column origin must be taken before the position is zeroed, and only from the first copy
    // of an empty pool.
    if (objectPool.empty()) templateX_ = copy->transform().localPosition.x;
    copy->transform().localPosition = plat::Vec3{};
    copy->transform().localScale = plat::Vec3{1, 1, 1};
    objectPool.emplace_back(&copy->transform());
  }
  for (size_t i = 0; i < objectPool.size(); ++i) {
    if (static_cast<int>(i) < showCount)
      SetUp(*objectPool[i], itemIndex[i]);
    else
      objectPool[i]->gameObject().SetActive(false);
  }
  if (done) done();
}

void UIScrollView::Place(plat::Transform& item, int index) const {
  item.gameObject().SetActive(false);
  // Index 7 in 3 columns is column 1, row 2; with cells of 100 and spacing of 10 it lies 110 right
  // of templateX_ and at y = -50 - 220 = -270.
  const int col = index % Cols;
  const int row = index / Cols;
  item.localPosition.x = templateX_ + (CellSize.x + Spacing.x) * static_cast<float>(col);
  item.localPosition.y = -0.5f * CellSize.y - (CellSize.y + Spacing.y) * static_cast<float>(row);
  item.gameObject().SetActive(true);
}

void UIScrollView::SetUp(plat::Transform& item, int index) {
  if (index >= refListCount) {
    // The last row may be short: a cell past the end shows nothing.
    item.gameObject().SetActive(false);
    return;
  }
  Place(item, index);
  item.gameObject().name = fmt::format("item_{0}", index);
  // The fill runs before SetItem, so an override sees the item already filled.
  if (updateFunc) updateFunc(item, index);
  SetItem(item, index);
}

void UIScrollView::Update() {
  plat::Transform* content = contentRect.get();
  // An empty index list has no front or back to read, and a pool below showCount would be rotated
  // past its end.
  if (refListCount == 0 || !content || itemIndex.empty() || static_cast<int>(objectPool.size()) < showCount) return;
  const float y = content->localPosition.y;
  const int n = std::min(Cols, showCount);
  if (y > preContentPos.y) {
    // The indexes may run past the list by part of a row. With 20 entries, 3 columns and 18 items,
    // the last index goes from 17 to 20; SetUp hides item 20, and this test then stops further
    // moves.
    if (itemIndex.back() >= refListCount - 1) return;
    for (int k = 0; k < n; ++k) {
      // Only the first showCount slots rotate, so spare hidden items behind them stay out of use.
      std::rotate(objectPool.begin(), objectPool.begin() + 1, objectPool.begin() + showCount);
      itemIndex.push_back(itemIndex.back() + 1);
      itemIndex.erase(itemIndex.begin());
    }
    for (int i = showCount - n; i < showCount; ++i)
      if (plat::Transform* item = objectPool[static_cast<size_t>(i)].get())
        SetUp(*item, itemIndex[static_cast<size_t>(i)]);
    preContentPos.y += CellSize.y;
  } else if (y < preContentPos.y - CellSize.y) {
    // The front index starts at 0 and moves by whole rows, so it comes back to exactly 0 and does
    // not turn negative.
    if (itemIndex.front() == 0) return;
    for (int k = 0; k < n; ++k) {
      std::rotate(objectPool.begin(), objectPool.begin() + showCount - 1, objectPool.begin() + showCount);
      itemIndex.insert(itemIndex.begin(), itemIndex.front() - 1);
      itemIndex.pop_back();
    }
    for (int i = 0; i < n; ++i)
      if (plat::Transform* item = objectPool[static_cast<size_t>(i)].get())
        SetUp(*item, itemIndex[static_cast<size_t>(i)]);
    preContentPos.y -= CellSize.y;
  }
}
