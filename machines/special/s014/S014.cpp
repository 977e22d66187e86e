/*
 * Opens a slot machine in two steps and turns symbol states into animator flags. Init clears
 * SlotInfo's IsReadyPlay and the buttons' interactable flags, then queues a tween whose end event
 * calls Open, which sets both back. The two methods share SetOpeningControls, so the same buttons
 * are shut and released. The symbol class is independent of this and acts when its state changes.
 */
#include "S014.h"

#include <memory>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/UIButton.h"
#include "plat/anim.h"
#include "plat/ui.h"

void S014::Init() {
  S000::Init();
  SlotInfo* info = slotInfo();
  // Without slot info the method stops here: nothing is greyed, and no delay is queued to undo it.
  if (!info) return;
  info->IsReadyPlay = false;
  SetOpeningControls(false);
  // The delay lives on the machine's object and dies with it.
  auto delay = std::make_unique<TweenDelay>(kOpeningBlock);
  delay->EndEvent(plat::Bind(this, &S014::Open));
  AddTween(&gameObject(), std::move(delay));
}

void S014::Open() {
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = true;
  SetOpeningControls(true);
}

void S014::SetOpeningControls(bool open) {
  if (!uiButton) return;
  if (plat::Button* spin = uiButton->arrSpinButton[UIButton::kSpin].get()) spin->interactable = open;
  // Information buttons in wiring order: profile, options, lobby, test panel, inbox, shop, bet up,
  // bet down; those behind the readiness guard.
  for (size_t k : {0u, 1u, 2u, 5u, 6u, 7u})
    if (k < uiButton->arrInfoButton.size())
      if (plat::Button* b = uiButton->arrInfoButton[k].get()) b->interactable = open;
}

void S014::WireButtons() {
  S000::WireButtons();
  SpinButtonHold::Wire(uiButton ? uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr, *this);
}

void S014Symbol::ChangeState(States newState) {
  if (newState == state) return;
  // The state is recorded even when there is no picture or animator to drive; the checks below
  // then end the method and leave it in place.
  state = newState;
  const int client = Slot::GetClientSymbolIndex(Index);
  if (client < 0 || client >= static_cast<int>(arrGoSymbols.size())) return;
  plat::GameObject* picture = arrGoSymbols[static_cast<size_t>(client)].get();
  plat::Animator* animator = picture ? picture->GetComponent<plat::Animator>() : nullptr;
  if (!animator) return;
  switch (newState) {
    case States::Base:
      animator->SetBool("IsWin", false);
      animator->SetBool("IsOff", false);
      break;
    case States::On:
    case States::Win:
      animator->SetBool("IsOff", false);
      animator->SetBool("IsWin", true);
      break;
    case States::Off:
      animator->SetBool("IsOff", true);
      animator->SetBool("IsWin", false);
      break;
    default:
      break;
  }
}
