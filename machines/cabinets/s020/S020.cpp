/*
 * Builds a cabinet from the shared cabinet classes and the s006 table and layout, with its own
 * bets, pages, Join steps and win displays. The slot's constructor fills config, and JoinSteps
 * queues two timed steps, the last of which seats the player. A small win enters the Win state at
 * once, while a big win rests in None until the overlay's callback runs. RegisterS020 binds these
 * types, one layout and the table under a single machine number.
 */
#include "S020.h"

#include <cstdint>
#include <optional>
#include <string>

#include "CabinetMaths.h"
#include "CabinetTemplate.h"
#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/machine/DeveloperLoop.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "plat/template.h"

S020::S020() {
  config.bets = s020::kBets;
  config.pageY = {-940, 100, 1000};
  config.highestSwipePage = 1;
  config.introBeforeWiring = true;
  config.keepDragWhileIdle = true;
}

int S020::testSpin() { return CountHitDraws(S006::kTestSpinDraws, 10'000, kTestSpinHits); }

void S020::JoinSteps() {
  CabinetReelMachine* reels = reelMachine.get();
  // Looks the reel machine up again at each call, because the copy held by the seat step runs long
  // after JoinSteps has returned.
  auto lights = [this](bool on) {
    CabinetReelMachine* m = reelMachine.get();
    if (!m) return;
    if (UIClassicLight* light = m->classicLight.get()) on ? light->Show() : light->Hide();
    for (const auto& ref : m->arr_reelLineEffect)
      if (CabinetReelLineEffect* e = ref.get()) on ? e->SpecialShow() : e->Hide();
  };
  if (reels) lights(true);
  auto countUp = [this] {
    ShowProfile(true);
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
    SetInfoButtons(true);
  };
  auto seat = [this, lights] {
    lights(false);
    // The ticket is taken without its animation.
    if (plat::Button* join = btn_join.get()) join->gameObject().SetActive(false);
    Seat();
  };
  // The second delay counts from the first step, so Seat runs 1.5 + 1.1 = 2.6 s after the press.
  RunJoin({{s020::kJoinLights, countUp}, {s020::kJoinSeat, seat}});
}

S020ReelMachine::S020ReelMachine() {
  machineNumber = s020::kNumber;
  table = s006::Table();
}

void S020ReelMachine::ShowSmallWin(WinType type) {
  (void)type;
  const uint64_t payout = slotInfo->WinTotalPayout;
  if (UIClassicLight* light = classicLight.get()) light->Show(WinType::Win);
  if (CabinetUIInformation* panel = uiInformation.get()) panel->SpinWin(payout, true, kCountSeconds, std::string());
  if (GUIManager* gui = GUIManager::Existing()) gui->ShowNormalWinPopup(payout, s020::kBannerLength);
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(kCountSeconds, "se_credit", [this] { HideLights(); });
  ResetTimer();
  ChangeState(States::Win);
}

void S020ReelMachine::ShowBigWin(WinType type) {
  CabinetSlot* owner = Controller();
  if (owner) owner->check_cash_out = true;
  const uint64_t payout = slotInfo->WinTotalPayout;
  if (UIClassicLight* light = classicLight.get()) light->Show(type);
  // Runs once the overlay is done with, so it holds its own copy of the payout. The test on
  // doubled asks whether a double-up took place, not what it paid: a result of 0 still rests the
  // symbols and is shown as 0, and only an empty optional falls back to the payout.
  auto collected = [this, payout] {
    if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
    // Back from the double-up the display shows what it paid, and the win it took is no longer
    // marked on the reels.
    const std::optional<uint64_t> doubled = Slot::DoubleUpPaid();
    if (doubled) RestAllSymbols();
    if (CabinetUIInformation* panel = uiInformation.get())
      panel->SpinWin(doubled.value_or(payout), false, 0, std::string());
    HideLights();
    if (CabinetSlot* c = Controller()) {
      c->OnFinishFreeGames(false);
      // Stays set if a cash-out is already under way; otherwise the flag raised when the overlay
      // opened is dropped.
      c->check_cash_out = c->IsCashingOut();
    }
  };
  // Must come before the overlay opens: without a GUIManager the callback runs right here, and
  // None set afterwards would overwrite the state it leaves.
  ChangeState(States::None);
  if (GUIManager* gui = GUIManager::Existing())
    gui->ShowWinPopup(type, payout, GetBigWinSound(type), collected, false);
  else
    collected();
}

namespace {

using Kinds = cabinet::Kinds<S020, S020ReelMachine, S020UIInformation, S020ReelLineEffect, S020Reel, S020Symbol>;
// Built on the first call and kept for the whole run, so the references handed out stay valid.
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = [] {
    cabinet::CabinetLayout l = s006::Layout(s020::kNumber, "CROWN ROYALE");
    l.body = plat::Color{0.08f, 0.18f, 0.4f, 1};
    l.topperY = 840;  // page 0 lies at y -940 here
    return l;
  }();
  return layout;
}

}  // namespace

void RegisterS020(plat::Registries& registries) {
  cabinet::RegisterCabinet<Kinds, &TheLayout>(registries);
  cabinet::RegisterCabinetMaths(s020::kNumber, TheLayout().name, s020::kBets, &s006::Table);
}
