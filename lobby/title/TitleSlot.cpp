#include "lobby/title/TitleSlot.h"

#include "lobby/title/TitleReelMachine.h"
#include "plat/log.h"

void TitleSlot::Start() {
  Slot::Start();
  if (!isInit) Init();
}

void TitleSlot::Init() {
  isInit = true;
  AddNormalSymbol(kNormalSymbols);
  TitleReelMachine* machine = reelMachine.get();
  if (!machine) {
    plat::Log::Error(
        fmt::format("TitleSlot.Init():: '{}' has no reelMachine; the title machine cannot spin", gameObject().name));
    return;
  }
  machine->Init(this, kReelSetIndex, kPayLines);
}

void TitleSlot::OnClickSpinButton() {
  // A spin asked for before the machine's first frame sets it up first.
  if (!isInit) Init();
  if (TitleReelMachine* machine = reelMachine.get()) machine->Spin();
}
