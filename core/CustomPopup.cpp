/*
 * Passes a popup's hide callback on to the GUI manager.
 */
#include "core/CustomPopup.h"

#include "core/GUIManager.h"

void CustomPopup::OnHidePopup(plat::Action callback) {
  GUIManager::Instance()->SetHidePopupCallback(std::move(callback));
}
