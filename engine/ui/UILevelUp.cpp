#include "engine/ui/UILevelUp.h"

#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"

void UILevelUp::Set(plat::Action cb) {
  callback = std::move(cb);
  const MyInfo& me = *DataManager::Instance()->myInfo;
  uint64_t bonus = 0;
  if (me.LevelUpBonusList.empty()) {
    plat::Log::Error("UILevelUp.Set():: the level-up bonus list is empty; showing 0");
  } else {
    // Several levels gained in one spin are collected together: the overlay shows what its collect
    // pays, every pending bonus.
    for (const uint64_t each : me.LevelUpBonusList) bonus = Util::SaturatingAdd(bonus, each);
  }
  if (level_text) level_text->text = std::to_string(me.Level);
  if (bonus_chip_text) bonus_chip_text->text = Util::Long_ShortFormatNumber(bonus, 30, false, true, true);
  SoundManager::Instance()->PlayLocal("se_levelup", false);
}

void UILevelUp::OnClickCollect() {
  SoundManager::Instance()->Stop("se_levelup");
  // Taken out first, so a second press (or a callback that reopens the overlay) cannot run it twice.
  plat::Action cb = std::exchange(callback, nullptr);
  if (cb) cb();
  GUIManager::Instance()->HideLevelUpPopup();
}
