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
  // The title's one spin stakes nothing and pays nothing: the round is its draw alone. A spin asked
  // for before the machine's first frame sets it up first.
  struct Round final : RoundHooks {
    using RoundHooks::RoundHooks;
    void Draw(bool) override {
      auto& self = static_cast<TitleSlot&>(slot_);
      if (!self.isInit) self.Init();
      if (TitleReelMachine* machine = self.reelMachine.get()) machine->Spin();
    }
  } hooks(*this);
  static constexpr RoundRow kPress[] = {{RoundStep::Draw}};
  PlayRound(kPress, hooks);
}
