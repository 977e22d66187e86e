/*
 * Writes the win amount into the banner, if a text is wired, and closes it through GUIManager.
 */
#include "engine/ui/UINormalWin.h"

#include "core/GUIManager.h"
#include "core/Util.h"

void UINormalWin::ShowWin(uint64_t winChip, int length) {
  if (textWinChip) textWinChip->text = Util::Long_ShortFormatNumber(winChip, length, false, true, true);
}

void UINormalWin::Hide() { GUIManager::Instance()->HideNormalWinPopup(); }
