/*
 * Writes the player record into the top bar's widgets and runs the chip count-up as a named
 * routine. The refresh and the count both write through SetChipNum, so the balance is read here
 * but never changed.
 */
#include "lobby/UIMyInfo.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "plat/time.h"

namespace {
constexpr const char* kCountRoutine = "ChangeNumber";
}

void UIMyInfo::SetMyInfo() {
  const MyInfo& me = *DataManager::Instance()->myInfo;
  if (me.MyFace && imagePic) imagePic->sprite = me.MyFace;
  if (textLevel) textLevel->text = fmt::format("Lv.{:02}", me.Level);
  if (imageExpGauge) {
    // The top level has no next level (MaxExp 0): the bar shows full rather than dividing by zero.
    const float fill = me.MaxExp == 0 ? 1.0f : static_cast<float>(me.Exp) / static_cast<float>(me.MaxExp);
    imageExpGauge->setFillAmount(fill);
  }
  SetChipNum(me.Chip);
}

void UIMyInfo::SetChipNum(uint64_t value) {
  if (textChips) textChips->text = Util::Long_ShortFormatNumber(value, 30, false, true, true);
}

// The count starts from the balance at the moment of the call, so crediting the record first would
// leave no climb to show.
void UIMyInfo::AddChips(uint64_t end) { AddChips(DataManager::Instance()->myInfo->Chip, end); }

void UIMyInfo::AddChips(uint64_t start, uint64_t end) {
  StopRoutine(std::string_view(kCountRoutine));
  StartRoutine(ChangeNumber(start, end), kCountRoutine);
}

plat::Routine UIMyInfo::ChangeNumber(uint64_t start, uint64_t end) {
  if (start == end) co_return;
  float s = 0;
  while (true) {
    co_await plat::NextFrame{};
    s += plat::Time::deltaTime();
    if (s >= kCountSeconds) break;
    const float e = Tween::easeOutCubic(0.0f, 1.0f, s);
    // From 1,000 to 2,000 at half a second, a cubic ease-out gives e = 0.875 and shows 1,875. A
    // float cannot hold every large amount exactly, so the last step writes the integer `end`
    // itself.
    const float shown = (1.0f - e) * static_cast<float>(start) + e * static_cast<float>(end);
    SetChipNum(Util::ToUInt64(shown));
  }
  if (SoundManager::HasInstance()) SoundManager::Instance()->Stop("se_credit");
  SetChipNum(end);
}
