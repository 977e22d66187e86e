/*
 * Counts a win up in an overlay, then waits a limited time for the player and settles the win
 * through one callback. The ShowWin forms all go through Open, which resets the state, starts the
 * count and queues the delays that unlock the skip button. Update drives Process, which first uses
 * `timer` for the count and then, once the count ends or WinCountSkip cuts it short, for the wait.
 * The showing ends in OnClickCollect, which runs the callback, or in OnClickDoubleUp, which passes
 * it to the double-up game.
 */
#include "engine/ui/UIWin.h"

#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "plat/device.h"
#include "plat/time.h"

namespace {
// Upside-down portrait counts as portrait; the result decides whether Open's first delay sets the
// trigger "IsVertical".
bool IsPortrait() {
  const plat::ScreenOrientation o = plat::Screen::orientation();
  return o == plat::ScreenOrientation::Portrait || o == plat::ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

// Seconds from the end of the first delay until the skip button unlocks. The two delays are
// chained, so a BigWin unlocks it kFirstDelay + 2.4 s after opening.
float UIWin::GetSkipDelayTime(WinType type) {
  switch (type) {
    case WinType::BigWin:
      return 2.4f;
    case WinType::MegaBigWin:
      return 2.7f;
    case WinType::SuperBigWin:
      return 3.6f;
    default:
      return 1.0f;
  }
}

float UIWin::CountDuration(WinType type) { return type == WinType::BigWin ? 58.0f : 60.0f; }

void UIWin::AddDelay(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(plat::Bind(this, std::move(action)));
  AddTween(&gameObject(), std::move(delay));
}

void UIWin::SetSkipInteractable(bool on) {
  if (plat::Button* skip = btn_skip.get()) skip->interactable = on;
}

void UIWin::Open(WinType type, uint64_t chip, float countDuration, std::string sound, plat::Action cb, int len,
                 bool vertical) {
  // Delays left over from an earlier showing must not fire into this one.
  if (Tweener* old = FindTweener(&gameObject())) old->tween.clear();
  // The state is complete before the delays are queued, because they read winType and
  // isStartNumberEffect when they fire, not now.
  winType = type;
  countingSound = std::move(sound);
  callback = std::move(cb);
  winChip = chip;
  isSkipCheck = false;
  length = len;
  // ShowDoubleUpButton may have changed the wait during the last showing.
  skip_wait_time = kCollectWait;
  isStartNumberEffect = true;
  isEndNumberEffect = true;
  timer = 0;
  duration = countDuration;
  // The natural end of the previous count hid the skip button: show it again for this win.
  if (plat::Button* skip = btn_skip.get()) skip->gameObject().SetActive(true);
  SetSkipInteractable(false);
  if (plat::GameObject* collect = btn_collect.get()) collect->SetActive(false);
  if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(uint64_t{0}, length, false, true, true);
  // A zero win or an empty sound name leaves the music playing.
  if (!countingSound.empty() && winChip != 0) {
    SoundManager::Instance()->PauseBGM();
    SoundManager::Instance()->Play(countingSound, true);
  }
  AddDelay(kFirstDelay, [this, vertical] {
    if (vertical && ani) ani->SetTrigger("IsVertical");
    AddDelay(GetSkipDelayTime(winType), [this] {
      // Only while the count still runs: a count that has ended keeps its skip button off.
      if (isStartNumberEffect) SetSkipInteractable(true);
    });
  });
}

void UIWin::ShowVirticalWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, bool vertical) {
  Open(type, chip, CountDuration(type), std::move(sound), std::move(cb), kOverlayLength, vertical);
}

void UIWin::ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len) {
  Open(type, chip, CountDuration(type), std::move(sound), std::move(cb), len, IsPortrait());
}

void UIWin::ShowWin(WinType type, uint64_t chip, float countDuration, std::string sound, plat::Action cb, int len) {
  Open(type, chip, countDuration, std::move(sound), std::move(cb), len, IsPortrait());
}

void UIWin::Update() { Process(); }

void UIWin::Process() {
  const float dt = plat::Time::deltaTime();
  if (isStartNumberEffect) {
    timer += dt;
    if (timer < duration) {
      // With a win of 6,000,000 and a duration of 60 s, 15 s gives 15 * 6,000,000 / 60 =
      // 1,500,000. The product is single precision, so the end of the count writes winChip itself.
      const float shown = timer * static_cast<float>(winChip) / duration;
      if (textWinChip)
        textWinChip->text = Util::Long_ShortFormatNumber(static_cast<uint64_t>(shown), length, false, true, true);
    } else if (isEndNumberEffect) {
      isStartNumberEffect = false;
      isEndNumberEffect = false;
      if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
      if (plat::Button* skip = btn_skip.get()) skip->gameObject().SetActive(false);
      // From here the timer measures the wait for a choice. The isSkipCheck block below runs in
      // this same call, so the wait starts with this frame's time.
      timer = 0;
      isSkipCheck = true;
      ShowDoubleUpButton();
    }
  }
  if (isSkipCheck) {
    timer += dt;
    if (timer > skip_wait_time) {
      isSkipCheck = false;
      OnClickCollect();
    }
  }
}

// Ends the count early and enters the same waiting state as the natural end, with the button
// greyed rather than hidden.
void UIWin::WinCountSkip() {
  // The button is only live between its unlock and the end of the count.
  if (!isStartNumberEffect) return;
  isStartNumberEffect = false;
  isEndNumberEffect = false;
  isSkipCheck = true;
  timer = 0;
  SetSkipInteractable(false);
  if (textWinChip) textWinChip->text = Util::ShortFormatNumber(winChip, length, false, true, true);
  ShowDoubleUpButton();
}

// Offers the double-up only when no bonus or free games remain and the win type is not above
// SuperBigWin. Otherwise skip_wait_time stays at kCollectWait, and the popup collects by itself
// after that wait.
void UIWin::ShowDoubleUpButton() {
  const SlotInfo* info = DataManager::Instance()->slotInfo.get();
  if (info && (info->IsRemainBonusGames || info->IsRemainFreeGames)) return;
  if (static_cast<int>(winType) > static_cast<int>(WinType::SuperBigWin)) return;
  skip_wait_time = kCollectWaitWithOffer;
  if (ani) ani->SetTrigger("IsDoubleUp");
}

// Process also calls this when the wait runs out; clearing the flags first keeps it from
// collecting a second time.
void UIWin::OnClickCollect() {
  isSkipCheck = false;
  isStartNumberEffect = false;
  isEndNumberEffect = false;
  if (!countingSound.empty()) {
    SoundManager::Instance()->ResumeBGM();
    SoundManager::Instance()->Stop(countingSound);
  }
  // Taken out first: a callback that reopens this overlay installs its own.
  plat::Action cb = std::exchange(callback, nullptr);
  if (cb) cb();
  GUIManager::Instance()->HideWinPopup();
}

void UIWin::OnClickDoubleUp() {
  isSkipCheck = false;
  isStartNumberEffect = false;
  isEndNumberEffect = false;
  if (!countingSound.empty()) SoundManager::Instance()->Stop(countingSound);
  GUIManager* gui = GUIManager::Instance();
  gui->ShowDoubleUp();
  plat::Action cb = std::exchange(callback, nullptr);
  if (IDoubleUpStarter* game = gui->DoubleUpGame()) {
    // The callback moves to the game together with the amount, so it is not run here.
    game->StartDoubleUp(winChip, std::move(cb));
  } else {
    // No double-up game in this scene: the win is paid as if collected, never lost.
    plat::Log::Warning("UIWin.OnClickDoubleUp():: no double-up game on the double-up panel; the win is collected");
    // The panel was opened before the game was looked up, so it has to be closed again.
    gui->HideDoubleUp();
    if (cb) cb();
  }
  gui->HideWinPopup();
}
