/*
 * Counts a prize up frame by frame and leaves the closing to the player. ShowWin resets the state,
 * Process raises the figure until the count ends, and Skip, during the count or after it, writes
 * the whole prize and queues the closing flag. End hands control back through the callback.
 */
#include "engine/ui/UIWheelBonusWin.h"

#include <memory>
#include <utility>

#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "plat/time.h"

void UIWheelBonusWin::Show() {
  if (plat::Animator* a = ani.get()) a->SetTrigger("IsShow");
}

void UIWheelBonusWin::ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len) {
  // A delay left from an earlier showing must not set "IsSkip" on this one.
  if (Tweener* old = FindTweener(&gameObject())) old->tween.clear();
  Show();
  winType = type;
  countingSound = std::move(sound);
  length = len;
  callback = std::move(cb);
  winChip = chip;
  isStartNumberEffect = true;
  isEndNumberEffect = true;
  isSkipCheck = false;
  skipped_ = false;
  if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", false);
  if (plat::Button* skip = btn_skip.get()) {
    // End hides this button, so the next showing has to bring it back.
    skip->gameObject().SetActive(true);
    skip->interactable = true;
  }
  timer = 0;
  duration = kCountSeconds;
  ShowAmount(0);
  if (!countingSound.empty() && winChip != 0) SoundManager::Instance()->Play(countingSound, true);
}

void UIWheelBonusWin::ShowAmount(uint64_t amount) {
  if (plat::Text* t = textWinChip.get()) t->text = Util::Long_ShortFormatNumber(amount, length, false, true, true);
}

void UIWheelBonusWin::Process() {
  if (!isStartNumberEffect) return;
  timer += plat::Time::deltaTime();
  if (timer < duration) {
    // At 2 s of 5, a prize of 1,000,000 shows 2 * 1,000,000 / 5 = 400,000. Single precision rounds
    // large prizes, so the final figure is written from the integer winChip instead.
    ShowAmount(static_cast<uint64_t>(timer * static_cast<float>(winChip) / duration));
  } else if (isEndNumberEffect) {
    // The count has ended; the popup waits for the player's skip.
    isStartNumberEffect = false;
    isEndNumberEffect = false;
    ShowAmount(winChip);
    timer = 0;
  }
}

void UIWheelBonusWin::Skip() {
  // Allows one closing delay per showing; ShowWin clears the mark.
  if (skipped_) return;
  skipped_ = true;
  isStartNumberEffect = false;
  isEndNumberEffect = false;
  ShowAmount(winChip);
  if (plat::Button* skip = btn_skip.get()) skip->interactable = false;
  auto delay = std::make_unique<TweenDelay>(kSkipFlagDelay);
  delay->EndEvent(plat::Bind(this, [this] {
    if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", true);
  }));
  AddTween(&gameObject(), std::move(delay));
}

void UIWheelBonusWin::End() {
  if (plat::Button* skip = btn_skip.get()) skip->gameObject().SetActive(false);
  if (!countingSound.empty()) SoundManager::Instance()->Stop(countingSound);
  // Emptied before the call, so a second End finds nothing to run and a callback that reopens the
  // popup keeps its own.
  plat::Action cb = std::exchange(callback, nullptr);
  if (cb) cb();
}
