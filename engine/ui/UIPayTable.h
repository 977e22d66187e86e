#pragma once
// A paged pay-table window in a machine's screen, opened by activating its object. The pages are
// the children of the scroll view's first child; each page has a title and a page dot.
#include <vector>

#include "core/ui/ScrollRectSnap.h"
#include "plat/object.h"
#include "plat/ui.h"

class UIPayTable : public plat::Component {
 public:
  std::vector<plat::Ref<plat::GameObject>> arr_title_page;
  std::vector<plat::Ref<plat::GameObject>> arr_main_page;  // page contents; not read
  std::vector<plat::Ref<plat::Toggle>> arr_dot_toggle;
  plat::Ref<plat::GameObject> left_img;
  plat::Ref<plat::GameObject> right_img;
  plat::Ref<ScrollRectSnap> scrollrect;
  int page = 0;
  int max_page = 0;  // last page index
  // A drag that changes the page also sets the arrows (false: only the arrow clicks and the
  // opening do; the drag moves the title and the dots).
  bool arrowsFollowDrag = true;

  void OnClickLeftPage();
  void OnClickRightPage();
  void OnClickClose();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetPage(int index, bool on);
  void SetArrows();
};
