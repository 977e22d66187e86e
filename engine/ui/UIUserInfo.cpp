#include "engine/ui/UIUserInfo.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "plat/log.h"

float UIUserInfo::ExpFill(uint64_t exp, uint64_t maxExp) {
  if (maxExp == 0) return 1.0f;
  return static_cast<float>(exp) / static_cast<float>(maxExp);
}

void UIUserInfo::Awake() {
  myInfo = DataManager::Instance() ? DataManager::Instance()->myInfo.get() : nullptr;
  if (!myInfo) plat::Log::Error("UIUserInfo.Awake():: the data manager has no player record");
}

void UIUserInfo::Start() {
  UpdateUserInfo();
  if (!myInfo) return;
  // Level-up bonuses still listed here have not been paid yet (a machine was left before its
  // level-up step, or the game stopped): the next level-up step or start pays them, so the badge
  // keeps them rather than dropping the chips.
  myInfo->OldLevel = myInfo->Level;
}

void UIUserInfo::UpdateUserInfo() {
  if (!myInfo) return;
  if (plat::Image* g = guageImage.get()) g->setFillAmount(ExpFill(myInfo->Exp, myInfo->MaxExp));
  if (plat::Text* t = textLevel.get()) t->text = fmt::format("{:02}", myInfo->Level);
}

void UIUserInfo::PicImageSet() {
  if (!myInfo) return;
  // A guest has no picture: the badge keeps the face it was built with.
  if (plat::Image* p = picImage.get(); p && myInfo->MyFace) p->sprite = myInfo->MyFace;
}
