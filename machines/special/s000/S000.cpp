#include "S000.h"

#include <iterator>
#include <vector>

#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "S000ReelMachine.h"
#include "S000Views.h"

const std::vector<uint64_t> S000::kBets{200, 400, 600, 800, 1200, 1400, 1600, 2800, 3400};

S000::S000() {
  config = {.index = s000::kNumber,
            .bets = kBets,
            .reelSet = 1,
            .numberLength = 20,
            .registersWithGui = false,
            .betSound = "se_betting",
            .maxBetSound = "pachi_maxbet"};
}

ReelMachine* S000::Reels() const { return reelMachine.get(); }

void S000::AddSymbols() {
  if (S000ReelMachine* reels = reelMachine.get()) AddNormalSymbol(reels->symbolPictures);
}

void S000::BindReels(SlotInfo&) { reelMachine->uIInformation = uIInformation; }

void S000::SetUp(SlotInfo& info) {
  if (S000UIInformation* panel = uIInformation.get()) panel->SetWin(0);
  info.IsReadyPlay = true;
}

void S000::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  const plat::Action info[] = {
      plat::Bind(this, &Slot::OnClickUserInfoButton), plat::Bind(this, &Slot::OnClickInfoButton),
      plat::Bind(this, &S000::OnClickLobbyButton),    plat::Bind(this, &Slot::OnClickCheatButton),
      plat::Bind(this, &Slot::OnClickInboxButton),    plat::Bind(this, &Slot::OnClickShopButton),
      plat::Bind(this, &S000::OnClickBetUpButton),    plat::Bind(this, &S000::OnClickBetDownButton),
  };
  const std::vector<plat::Button*> bound = WireInfoButtons(*buttons, *this, info);
  if (bound.size() > 3 && bound[3]) ShowTestPanelButton(&bound[3]->gameObject());
  const plat::Action spin[] = {plat::Bind(this, &S000::OnClickSpinButton), plat::Bind(this, &Slot::OnClickAutoButton),
                               plat::Bind(this, &Slot::OnClickStopButton)};
  for (size_t k = 0; k < std::size(spin); ++k)
    if (plat::Button* button = buttons->arrSpinButton[k].get()) button->onClick.AddListener(spin[k]);
}

// No sounds and no spin set, and no result step of its own: a press stakes, books the
// experience, greys the spin button until the result and draws (the draw credits the win); stake
// and win are saved together, and any pending level-up bonus holds the machine.
class S000::Round final : public Slot::RoundHooks {
 public:
  explicit Round(S000& slot) : RoundHooks(slot), self_(slot) {}
  bool CanPress(SlotInfo& info) override { return self_.reelMachine && info.IsReadyPlay && !info.IsStartSpin; }
  bool FeatureSpin(const SlotInfo&) override { return false; }
  // Nothing is taken or changed: the stake would not fit the balance.
  void OutOfChips(const SlotInfo&) override {
    if (GUIManager::HasInstance()) GUIManager::Instance()->ShowNoCredit();
  }
  void ClearWin(const SlotInfo&) override {
    if (S000UIInformation* panel = self_.uIInformation.get()) panel->SetWin(0);
  }
  // The button waits for the result: the spin is not ready for another press.
  void Started(SlotInfo&, bool) override {
    if (plat::Button* spin = self_.uiButton ? self_.uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr)
      spin->interactable = false;
  }
  void Draw(bool) override { self_.reelMachine->Spin(); }
  bool LevelUpHolds(const SlotInfo&, bool) override { return true; }

 private:
  S000& self_;
};

void S000::OnClickSpinButton() {
  using enum RoundStep;
  static constexpr RoundRow kPress[] = {{CanPress}, {Chips}, {Stake},     {ClearWin}, {Experience},
                                        {Started},  {Draw},  {SaveCoins}, {UserInfo}, {LevelUpWait}};
  Round hooks(*this);
  PlayRound(kPress, hooks);
}

void S000::LateUpdate() {
  Slot::LateUpdate();
  ShowLiveControls();
}

void S000::ShowLiveControls() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // Information buttons in wiring order: 2 is LOBBY, 6 and 7 BET UP and BET DOWN.
  const auto show = [&](size_t k, bool refused) {
    if (k < buttons->arrInfoButton.size()) greyed_.Show(buttons->arrInfoButton[k].get(), k, refused);
  };
  show(2, !CanLeave());
  show(6, !IsGuardOpen());
  show(7, !IsGuardOpen());
}

bool S000::CanLeave() {
  const SlotInfo* info = slotInfo();
  return info && info->IsReadyPlay && !info->IsStartSpin;
}

void S000::OnClickLobbyButton() {
  if (!CanLeave()) return;
  if (GUIManager::HasInstance()) GUIManager::Instance()->DestroySlot();
}

void S000::OnClickCashOutButton() { OnClickLobbyButton(); }
