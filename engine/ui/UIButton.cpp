/*
 * Shows, hides and locks the spin, auto and stop buttons as the machine's state changes, and
 * switches the information buttons as one group. ChangeState goes through small helpers that skip
 * a button the template does not have. ActivateInfoButtons also passes its value on to the
 * application manager's IsSpinReady, so each state that calls it changes that flag too. Apart from
 * the states, LateUpdate recolours the spin button without touching its interactable flag. The
 * level methods depend on the player record that Awake fetches, and do without it when it is null.
 */
#include "engine/ui/UIButton.h"

#include "core/ApplicationManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "core/SlotInfo.h"

void UIButton::Awake() {
  if (DataManager* data = DataManager::Instance()) myInfo = data->myInfo.get();
  // Starting from the present level makes BetLockCheck report just the bet limits reached after
  // this point.
  oldLevel = myInfo ? myInfo->Level : 0;
  if (!arrInfoButton.empty())
    if (plat::Button* first = arrInfoButton.front().get()) uiUserInfo = first->GetComponentInChildren<UIUserInfo>(true);
  separate_auto = false;
}

void UIButton::LateUpdate() {
  plat::Button* spin = Spin(kSpin);
  plat::Image* img = spin ? spin->image() : nullptr;
  if (!img) return;
  const bool refused = spin->interactable && ((GUIManager::HasInstance() && GUIManager::Instance()->IsPopup()) ||
                                              (refusesSpin && refusesSpin()));
  // Acts on a change only. Without this the dimmed colour would be saved as the resting one on the
  // next frame, and the button would grow darker frame by frame.
  if (refused == spinDimmed_) return;
  spinDimmed_ = refused;
  if (refused) {
    spinRestColor_ = img->color;
    img->color = spinRestColor_ * spin->disabledColor;
  } else {
    img->color = spinRestColor_;
  }
}

// `which` indexes arrSpinButton directly, so it has to be kSpin, kAuto or kStop.
void UIButton::Show(int which, bool shown) const {
  if (plat::Button* b = Spin(which)) b->gameObject().SetActive(shown);
}

void UIButton::SetInteractable(int which, bool on) const {
  if (plat::Button* b = Spin(which)) b->interactable = on;
}

bool UIButton::IsShown(int which) const {
  const plat::Button* b = Spin(which);
  return b && b->gameObject().activeSelf();
}

bool UIButton::InteractableSpinButton() const {
  const plat::Button* b = Spin(kSpin);
  return b && b->interactable;
}

void UIButton::ActivateInfoButtons(bool active) {
  for (const auto& ref : arrInfoButton)
    if (plat::Button* b = ref.get()) b->interactable = active;
  // Nothing to tell when no application manager runs (a machine view on its own).
  if (ApplicationManager::HasInstance()) ApplicationManager::Instance()->IsSpinReady = active;
}

void UIButton::ChangeState(State state, bool isAutoPlay) {
  switch (state) {
    case State::Start:
      ActivateInfoButtons(false);
      break;
    case State::Spin:
      Show(kSpin, false);
      Show(kStop, true);
      if (plat::Button* stop = Spin(kStop); stop && !stop->interactable) stop->interactable = true;
      break;
    case State::Stop:
      Show(kSpin, true);
      Show(kStop, false);
      ActivateInfoButtons(true);
      break;
    case State::AutoPlay:
      // A separate auto button stays in its own place, so it wears its pressed picture while the
      // spin button is shown but locked. Otherwise the auto button takes the spin button's place.
      if (separate_auto) {
        if (plat::Button* autoButton = Spin(kAuto)) {
          if (plat::Image* img = autoButton->image()) {
            // Kept for AutoStop and AutoSpinStop to put back, so one of them has to come before
            // the next AutoPlay.
            separate_auto_normal_spirte = img->sprite;
            img->sprite = autoButton->spriteState.pressedSprite;
          }
        }
        SetInteractable(kSpin, false);
        SetInteractable(kStop, false);
        Show(kSpin, true);
        Show(kStop, false);
      } else {
        Show(kSpin, false);
        Show(kAuto, true);
      }
      ActivateInfoButtons(false);
      break;
    case State::AutoStop:
    case State::AutoSpinStop:
      if (separate_auto) {
        if (plat::Button* autoButton = Spin(kAuto))
          if (plat::Image* img = autoButton->image()) img->sprite = separate_auto_normal_spirte;
        SetInteractable(kSpin, true);
        SetInteractable(kStop, true);
      } else {
        if (state == State::AutoStop) Show(kSpin, true);
        Show(kAuto, false);
      }
      // AutoStop brings the information buttons back, while AutoSpinStop shows the stop button and
      // leaves them as they are.
      if (state == State::AutoStop)
        ActivateInfoButtons(true);
      else
        Show(kStop, true);
      break;
    case State::FreeBonusStop: {
      Show(kStop, false);
      const int shown = isAutoPlay ? kAuto : kSpin;
      Show(shown, true);
      // Shown but locked; SkipEnable with the same isAutoPlay unlocks the same button.
      SetInteractable(shown, false);
      ActivateInfoButtons(false);
      break;
    }
    case State::EnableSpin:
      SetInteractable(kSpin, true);
      // While the auto button stands in the spin button's place, the information buttons stay off.
      if (IsShown(kSpin)) ActivateInfoButtons(true);
      break;
    case State::EnableAuto:
      SetInteractable(kAuto, true);
      break;
    case State::SkipEnable:
      SetInteractable(isAutoPlay ? kAuto : kSpin, true);
      ActivateInfoButtons(false);
      break;
  }
}

// Leaves exactly the named button of the set visible, where ChangeState(Spin) would show stop
// instead. Other states change no visibility, but all three buttons become interactable in any
// case. The information buttons are not touched.
void UIButton::DirectChangeState(State state) {
  if (state == State::Spin) {
    Show(kSpin, true);
    Show(kAuto, false);
    Show(kStop, false);
  } else if (state == State::Stop) {
    Show(kStop, true);
    Show(kSpin, false);
    Show(kAuto, false);
  } else if (state == State::AutoPlay) {
    Show(kAuto, true);
    Show(kSpin, false);
    Show(kStop, false);
  }
  for (int i = 0; i < 3; ++i) SetInteractable(i, true);
}

void UIButton::CheckLevelUp(std::function<void()> callback, const std::string& countingSound) {
  (void)callback;
  (void)countingSound;
  // Collected before the refresh, so the badge is updated after the record has changed.
  if (myInfo) myInfo->CollectLevelUpBonuses();
  UpdateUserInfo();
}

void UIButton::UpdateUserInfo() {
  UIUserInfo* badge = uiUserInfo.get();
  if (!badge) return;
  // The picture as well: it arrives with the social login, which may end after the screen opened.
  badge->PicImageSet();
  badge->UpdateUserInfo();
}

bool UIButton::BetLockCheck(const SlotInfo& slotinfo) {
  if (!myInfo || myInfo->LevelUpBonusList.empty()) return false;
  int reached = 0;
  // Takes the last limit in list order that the level meets, which is the highest when the list
  // ascends. With limits 5, 10, 20, level 12 and oldLevel 8, reached is 10, so the marker shows
  // and oldLevel becomes 12. The next call compares 12 with 10 and returns false.
  for (int limit : slotinfo.betLevelLimit)
    if (limit <= myInfo->Level) reached = limit;
  if (oldLevel < reached) {
    BetButtonAction(true);
    oldLevel = myInfo->Level;
    return true;
  }
  return false;
}

void UIButton::BetButtonAction(bool play) {
  if (arrInfoButton.size() < 4) return;
  plat::Button* fourth = arrInfoButton[3].get();
  if (!fourth || fourth->transform().childCount() == 0) return;
  fourth->transform().GetChild(0)->gameObject().SetActive(play);
}
