/*
 * Decides when a player may join or leave a machine's seat and plays the timed steps of either
 * move. BeginJoin consults JoinHeld as its gate. BeginJoin and BeginCashOut each raise the serial,
 * and RunFrom chains one delay to the next only while its own serial is current. Call Run after
 * the Begin call, since it captures the serial at that moment.
 */
#include "engine/machine/Seat.h"

#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/UILevelUp.h"
#include "plat/object.h"

bool Seat::JoinHeld() {
  const DataManager* data = DataManager::Existing();
  const SlotInfo* info = data ? data->slotInfo.get() : nullptr;
  const MyInfo* me = data ? data->myInfo.get() : nullptr;
  // Without the records nothing can be judged, so the Join stays held.
  if (!info || !me) return true;
  const GUIManager* gui = GUIManager::Existing();
  const UILevelUp* overlay = gui ? gui->ui_levelUp_popup.get() : nullptr;
  const bool levelUpShown = overlay && overlay->gameObject().activeInHierarchy();
  // A visible level-up overlay skips both of these tests, but the staked-spin and auto-play tests
  // below still apply.
  if (!levelUpShown && ((gui && gui->IsPopup()) || !me->LevelUpBonusList.empty())) return true;
  if (!info->IsStartSpin && me->OpenSpin()) return true;
  return info->IsCheckAutoPlay;
}

bool Seat::BeginJoin(State from) {
  if (state_ != from || JoinHeld()) return false;
  state_ = State::Joining;
  ++serial_;
  return true;
}

bool Seat::Sit() {
  if (state_ != State::Joining) return false;
  state_ = State::Seated;
  return true;
}

bool Seat::BeginCashOut() {
  if (state_ == State::Leaving) return false;
  state_ = State::Leaving;
  ++serial_;
  return true;
}

void Seat::Run(plat::GameObject& on, std::vector<Step> steps) {
  RunFrom(on, std::make_shared<const std::vector<Step>>(std::move(steps)), 0, serial_);
}

void Seat::RunFrom(plat::GameObject& on, std::shared_ptr<const std::vector<Step>> steps, size_t k, int serial) {
  if (k >= steps->size() || serial != serial_) return;
  auto delay = std::make_unique<TweenDelay>((*steps)[k].after);
  delay->EndEvent([this, &on, steps, k, serial] {
    if (serial != serial_) return;
    if (const plat::Action& action = (*steps)[k].action) action();
    RunFrom(on, steps, k + 1, serial);
  });
  AddTween(&on, std::move(delay));
}
