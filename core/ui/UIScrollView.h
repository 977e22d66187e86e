#pragma once
// A recycling grid list over a scroll view on the same object: a pool of item copies, enough for
// the visible rows plus HideCount, laid out in Cols columns from the top of the content. As the
// content scrolls, at most one row per frame moves from one end of the pool to the other and is
// filled again with the data index it now shows, so a long list costs only the pooled items.
#include <functional>
#include <vector>

#include "plat/math.h"
#include "plat/object.h"
#include "plat/template.h"
#include "plat/transform.h"
#include "plat/ui.h"

class UIScrollView : public plat::Component {
 public:
  using Fill = std::function<void(plat::Transform& item, int index)>;

  const plat::Template* itemPrefab = nullptr;
  plat::Ref<plat::Transform> contentRect;
  plat::Vec3 preContentPos{};
  std::vector<int> itemIndex;  // the data index each pooled item shows, in pool order
  float _itemHalfH = 0;
  float _itemHeight = 0;
  std::vector<plat::Ref<plat::Transform>> objectPool;  // in display order
  int showCount = 0;
  plat::Ref<plat::Transform> _mRect;
  plat::Ref<plat::ScrollRect> _mScrollRect;
  float _halfH = 0;
  Fill updateFunc;
  int refListCount = 0;  // 0 until set up, which keeps the list idle
  plat::Vec2 CellSize{100, 100};
  plat::Vec2 Spacing{};
  int Cols = 1;
  int Rows = 1;
  int HideCount = 2;

  // Sets the list up for listCount entries of `item`, filled by `fill`; `done` runs at the end.
  // The content is taken from the scroll view when contentRect is not set.
  void init(int listCount, const plat::Template* item, Fill fill, std::function<void()> done = nullptr);
  virtual void SetItem(plat::Transform& item, int index) {
    (void)item;
    (void)index;
  }

 protected:
  void Update() override;

 private:
  plat::ScrollRect* Scroll();
  void Place(plat::Transform& item, int index) const;
  void SetUp(plat::Transform& item, int index);
  float templateX_ = 0;
};
