#include "lobby/UIMyInfo.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/Util.h"

void UIMyInfo::SetMyInfo() {
  const MyInfo& me = *DataManager::Instance()->myInfo;
  if (me.MyFace && face_img) face_img->sprite = me.MyFace;
  if (level_text) level_text->text = fmt::format("Lv.{:02}", me.Level);
  if (exp_slider) {
    // The top level has no next level (MaxExp 0): the bar shows full rather than dividing by zero.
    const double fill = me.MaxExp == 0 ? 1.0 : static_cast<double>(me.Exp) / static_cast<double>(me.MaxExp);
    exp_slider->setFillAmount(static_cast<float>(fill));
  }
  SetChipNum(me.Chip);
}

void UIMyInfo::SetChipNum(uint64_t value) {
  if (chip_text) chip_text->text = Util::Long_ShortFormatNumber(value, 30, false, true, true);
}
