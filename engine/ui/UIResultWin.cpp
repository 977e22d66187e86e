/*
 * Shows a total, counts it up and closes through the animator. ShowWin stores the amount and
 * callback and restarts the timer; Process, the per-frame step called by the base class, writes
 * the growing figure until `duration` is reached. Skip, and the natural end unless closeOnlyBySkip
 * is set, finish by setting the flag "IsSkip"; End then resets the state and runs the callback.
 * `isStartNumberEffect` says whether a count runs, and clearing it stops Process.
 */
#include "engine/ui/UIResultWin.h"

#include <memory>
#include <utility>

#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "plat/time.h"
#include "plat/ui.h"

namespace {
void After(plat::GameObject& owner, float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&owner, std::move(delay));
}
}  // namespace

void UIResultWin::Awake() {
  if (!wireSkip) return;
  if (plat::Button* skip = btn_skip.get()) skip->onClick.AddListener(plat::Bind(this, &UIResultWin::Skip));
}

void UIResultWin::Show() {
  gameObject().SetActive(true);
  if (plat::Animator* a = ani.get()) a->SetTrigger("IsShow");
}

void UIResultWin::ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len) {
  Show();
  showing_ = true;
  winType = type;
  countingSound = std::move(sound);
  length = len;
  callback = std::move(cb);
  winChip = chip;
  isStartNumberEffect = isEndNumberEffect = true;
  if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", false);
  if (plat::Button* skip = btn_skip.get()) skip->interactable = true;
  timer = 0;
  duration = kCount;
  if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(uint64_t{0}, length, false, true, true);
  // Tests the member because the parameter `sound` was moved from above; a zero win counts
  // silently.
  if (chip != 0 && !countingSound.empty())
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(countingSound, true);
}

uint64_t UIResultWin::CountedWin() const {
  return Counting() ? Util::EaseLinear(timer, uint64_t{0}, winChip, duration) : winChip;
}

void UIResultWin::Process() {
  if (!isStartNumberEffect) return;
  timer += plat::Time::deltaTime();
  if (timer < duration) {
    if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(CountedWin(), length, false, true, true);
    return;
  }
  if (!isEndNumberEffect) return;
  // Both flags drop together, so the end step below runs once per showing.
  isStartNumberEffect = isEndNumberEffect = false;
  if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
  timer = 0;
  // Without a skip the closing clip follows the count, once the total has stood its hold.
  if (closeOnlyBySkip) return;
  if (holdAfterCount <= 0) {
    if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", true);
    return;
  }
  // Greyed during the hold, so a press cannot queue a second delay for the same flag.
  if (plat::Button* skip = btn_skip.get()) skip->interactable = false;
  After(gameObject(), holdAfterCount, [this] {
    if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", true);
  });
}

void UIResultWin::Skip() {
  if (!showing_) return;
  // Without this the next Process would write a partial figure over the total.
  isStartNumberEffect = isEndNumberEffect = false;
  if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
  if (plat::Button* skip = btn_skip.get()) skip->interactable = false;
  After(gameObject(), kSkipFlagDelay, [this] {
    if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", true);
  });
}

void UIResultWin::End() {
  if (!countingSound.empty())
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop(countingSound);
  showing_ = false;
  isStartNumberEffect = isEndNumberEffect = false;
  if (plat::Animator* a = ani.get()) a->SetBool("IsSkip", false);
  // The callback is taken out and the object switched off before it runs, so a callback that opens
  // this popup again keeps its new callback and stays visible.
  plat::Action run = std::move(callback);
  callback = nullptr;
  gameObject().SetActive(false);
  if (run) run();
}
