#include "SpecialSpin.h"

#include "SpecialJackpot.h"
#include "engine/KeptJackpot.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/ReelMachine.h"
#include "engine/Slot.h"
#include "engine/UIButton.h"

namespace special {

void PressSpin(const SpinPress& press, const plat::Action& pressSound,
               const std::function<MyInfo::StakeBooking()>& booking) {
  SlotInfo& info = press.info;
  MyInfo& me = press.me;
  GUIManager* gui = GUIManager::Existing();
  if (!info.IsReadyPlay || (gui && gui->IsPopup())) return;
  if (me.Chip < info.TotalBet) {
    if (!info.IsAutoPlay) pressSound();
    if (gui) gui->ShowNoCredit();
    return;
  }
  if (!info.IsStartSpin) return;
  if (!info.IsAutoPlay) pressSound();
  if (press.buttons) press.buttons->ChangeState(UIButton::State::Start);
  info.InitSpin();
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play("se_reelstart", false);
  info.IsInteractable = false;
  // The stake leaves the balance at the press; the response in this click adds the win.
  if (!press.slot.TakeStake(booking())) return;
  info.WinTotalPayout2 = 0;
  press.reels.Spin();
  if (info.jackpotList.empty()) info.jackpotList.push_back(0);
  FeedJackpot(info.jackpotList[0], info.TotalBet);
  if (press.keptJackpot >= 0) kept_jackpot::Keep(press.keptJackpot, info);
  press.slot.OnSpinResponseSuccess();
}

}  // namespace special
