/*
 * Builds a small slot machine out of templates and runs its rounds, so that the engine's shared
 * parts can be tested without a real game. A spin press takes the stake, starts the reels and
 * settles the result within the same call; the chips hold the win before the reels stop. When the
 * reels report that they have stopped, the reel machine calls the controller, which shows the win
 * and then frees the buttons. A test can script the next result or plant faults; otherwise the
 * result is drawn.
 */
#include "TestMachine.h"

#include <string>

#include "TestMachineMaths.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paylines/PayLineTemplates.h"
#include "core/SpinInfo.h"
#include "engine/ui/UIInformationTemplates.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "plat/builder.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace test_machine {
namespace {

constexpr int kNormalSymbols = 5;
constexpr plat::Vec2 kCell{200, 180};

plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<Reel>(root);
  return root;
}

plat::GameObject* BuildSymbol(plat::Builder& b) {
  plat::GameObject* root = b.root("Symbol", kCell);
  Symbol* symbol = b.add<Symbol>(root);
  // One picture per mapped symbol, in map order: 0..4, the wild, the free-game symbol.
  const char* labels[] = {"0", "1", "2", "3", "4", "WILD", "FREE"};
  // Init maps the symbols in this same order, so picture k must belong to mapped symbol k; a
  // change to one order needs the other changed too.
  for (int k = 0; k < 7; ++k) {
    const plat::Sprite* sprite = b.sprite(fmt::format("TestMachine/symbol_{}", k), kCell, std::nullopt, labels[k]);
    plat::Image* img = plat::ui::image(b, root, fmt::format("Symbol_{}", k), {0, 0, kCell.x, kCell.y}, sprite);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("TestMachine", {1920, 1080});
  TestMachine* machine = b.add<TestMachine>(root);
  machine->reelSets = 1;
  machine->payLines = kLines;

  plat::GameObject* reelsObj = b.child(root, "ReelMachine", {0, 60, 0});
  TestReelMachine* reels = b.add<TestReelMachine>(reelsObj);
  // The reel and symbol templates are looked up by path while the machine is being built; without
  // a registry the two references stay unset.
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(kReelPath);
    reels->symbolClone.t = t->find(kSymbolPath);
  }
  // 3 rows by 5 columns, so a window has 15 cells.
  reels->reelRows = 3;
  reels->reelCols = 5;
  reels->symbolSize = kCell;
  reels->reelStripsLength = 30;
  machine->reelMachine = reels;

  plat::GameObject* numbers = b.child(root, "UINumber", {0, -380, 0});
  UINumber* uiNumber = b.add<UINumber>(numbers);
  // The four objects are found by these names, so renaming one breaks the lookup. The zeros stand
  // until the first update writes real values.
  plat::ui::text(b, numbers, "Line", {-600, 0, 160, 60}, "0");
  plat::ui::text(b, numbers, "Bet", {-300, 0, 240, 60}, "0");
  plat::ui::text(b, numbers, "TotalBet", {0, 0, 240, 60}, "0");
  plat::ui::text(b, numbers, "Credits", {400, 0, 480, 60}, "0");
  machine->uiNumber = uiNumber;

  plat::GameObject* buttons = b.child(root, "UIButton", {0, -470, 0});
  UIButton* uiButton = b.add<UIButton>(buttons);
  const struct {
    const char* name;
    const char* label;
    float x;
  } info[] = {{"btn_info", "INFO", -800},
              {"btn_bet_down", "BET DOWN", -560},
              {"btn_bet_up", "BET UP", -320},
              {"btn_max_bet", "MAX BET", -80},
              {"btn_lobby", "LOBBY", 160}};
  // The order matters: WireButtons ties the handlers to these buttons by position, 0 for info up
  // to 4 for the lobby.
  for (const auto& i : info) {
    plat::Button* button = plat::ui::button(b, buttons, i.name, {i.x, 0, 200, 90}, i.label);
    uiButton->arrInfoButton.emplace_back(button);
  }
  // The marker of the fourth information button.
  b.child(&uiButton->arrInfoButton[3]->gameObject(), "marker", {0, 50, 0}, {40, 40}, false);
  const char* spin[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* spinLabels[] = {"SPIN", "AUTO", "STOP"};
  // The three buttons share one place, so one at a time is shown, and the machine starts with the
  // spin button. Their order must match the indices UIButton uses.
  for (int k = 0; k < 3; ++k) {
    plat::Button* button = plat::ui::button(b, buttons, spin[k], {700, 0, 220, 110}, spinLabels[k]);
    if (k != 0) button->gameObject().SetActive(false);
    uiButton->arrSpinButton[static_cast<size_t>(k)] = button;
  }
  machine->uiButton = uiButton;

  // The information bar is optional. Without its template the reference stays unset, and the
  // controller checks it before use.
  if (plat::TemplateRegistry* t = b.templates())
    if (const plat::Template* bar = t->find(kInformationBarTemplate)) {
      plat::GameObject* barObj = b.nest(*bar, root);
      barObj->transform().localPosition = {0, -300, 0};
      machine->information = barObj->GetComponent<UIInformation>();
    }
  return root;
}

}  // namespace

// Stores the builders under their paths and adds the machine's maths entry. The machine's builder
// asks for the reel and symbol templates by the same paths.
void RegisterTestMachine(plat::Registries& registries) {
  registries.templates.add(std::string(kReelPath), &BuildReel);
  registries.templates.add(std::string(kSymbolPath), &BuildSymbol);
  registries.templates.add(std::string(kPath), &BuildMachine);
  MachineMathsRegistry::Register(MathsEntry());
}

}  // namespace test_machine

// ---- reel machine ----

void TestReelMachine::Spin() {
  // Clears the last round's flags, drawn lines and win list before the reels move. This has to run
  // before the new result is stored, or it would wipe the new win lines. The state is set to Start
  // before the reels begin, because a stop reported in another state is ignored.
  isForcedStopReels = false;
  isReadyToStopReels = false;
  ResetWinLinesAndSymbols();
  PaylineReset();
  if (reelSetInfo) {
    reelSetInfo->IsDoneSpin = false;
    reelSetInfo->winLineList.clear();
  }
  InitReelSymbol(true);
  ChangeState(States::Start);
  StartSpin();
}

void TestReelMachine::SetForcedStopReels() {
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->SetForcedStopReel(Symbol::States::Base);
}

void TestReelMachine::OnAllReelsStopped() {
  // Leaving Start on the first report means a second one returns here, so a round's result is
  // shown once.
  if (!EqualsState(States::Start)) return;
  ChangeState(States::Result);
  if (reelSetInfo) reelSetInfo->IsDoneSpin = true;
  if (TestMachine* owner = dynamic_cast<TestMachine*>(slot.get())) owner->ShowResult();
}

// ---- controller ----

void TestMachine::Start() {
  Slot::Start();
  Init();
}

// Puts the machine together in a fixed order: symbols and bets, then the bet info, the pay table,
// the reels and the displays that read them. The ready flags are set last, so a spin press is
// refused until the rest is in place.
void TestMachine::Init() {
  Slot::Init();
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  if (!info || !me) return;
  me->SlotIndex = test_machine::kNumber;
  // Normal symbols go first to take 0 to 4; the wild and the free-game symbol follow as 5 and 6,
  // matching the order of the pictures.
  AddNormalSymbol(test_machine::kNormalSymbols);
  AddSpecialSymbol(static_cast<int>(SymbolType::Wild));
  AddSpecialSymbol(static_cast<int>(SymbolType::Free));
  info->betList = test_machine::kBets;
  // One limit per bet step, each 0; the list must be as long as the bet list.
  info->betLevelLimit.assign(test_machine::kBets.size(), 0);
  info->Init(reelSets, payLines, 0);
  test_machine::LoadPayTable();
  if (TestReelMachine* reels = reelMachine.get()) {
    // The spin record is handed over before the reels are set up; the response later writes its
    // window into that same record.
    reels->spinInfo = DataManager::Instance()->GetFirstSpinInfo();
    reels->Init(this, 0, payLines);
    // The win lines are drawn when the game has the drawer's template.
    if (plat::ResourceStore* store = plat::ResourceStore::Current();
        store && store->templates().find(paylines::kPoolPath))
      reels->CreatePayLinesPool(25, -5, 3);
  }
  if (UIInformation* bar = information.get()) bar->InitFreeGames();
  if (UINumber* numbers = uiNumber.get()) {
    numbers->SetLenght(30, 30, 30);
    numbers->Set(info, me);
  }
  if (UIButton* buttons = uiButton.get()) {
    buttons->Set();
    // Stop is the resting state of the buttons, the same one a finished round returns to.
    buttons->ChangeState(UIButton::State::Stop);
  }
  WireButtons();
  info->IsReadyPlay = true;
  info->IsInteractable = true;
}

void TestMachine::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // Skips a button that is not there, so a machine with fewer buttons can still be wired.
  auto wire = [](const plat::Ref<plat::Button>& ref, auto fn) {
    if (plat::Button* button = ref.get()) button->onClick.AddListener(std::move(fn));
  };
  const auto& info = buttons->arrInfoButton;
  // The five handlers are tied by position, so a shorter list is left unwired rather than read
  // past its end.
  if (info.size() >= 5) {
    wire(info[0], plat::Bind(this, &Slot::OnClickInfoButton));
    wire(info[1], plat::Bind(this, &Slot::OnClickBetDownButton));
    wire(info[2], plat::Bind(this, &Slot::OnClickBetUpButton));
    wire(info[3], plat::Bind(this, &Slot::OnClickMaxBetButton));
    wire(info[4], plat::Bind(this, &TestMachine::OnClickLobbyButton));
  }
  wire(buttons->arrSpinButton[UIButton::kSpin], plat::Bind(this, &TestMachine::OnClickSpinButton));
  wire(buttons->arrSpinButton[UIButton::kStop], plat::Bind(this, &TestMachine::OnClickStopButton));
}

// The index is stored first, because the display reads the bet and total from the info.
void TestMachine::ChangeBetting(int index) {
  slotInfo()->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
}

// Goes through the refusals in order: an open popup, a machine that is not ready, a locked spin
// button, too few chips. A press that fails one of them has changed neither chips nor reels.
void TestMachine::OnClickSpinButton() {
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr;
  if (gui && gui->IsPopup()) return;
  if (!info->IsReadyPlay || !uiButton || !uiButton->InteractableSpinButton()) return;
  // Chips equal to the total bet are enough: with a bet of 900, 900 chips may spin and 899 may
  // not.
  if (me->Chip < info->TotalBet) {
    if (gui) gui->ShowNoCredit();
    return;
  }
  info->InitSpin();
  // The stake can still be refused here, and the reels must not start without it.
  if (!TakeStake(PaidSpin())) return;
  uiButton->ChangeState(UIButton::State::Start);
  // The reels start before the result is stored, because Spin clears the win list that the
  // response fills.
  if (TestReelMachine* reels = reelMachine.get()) reels->Spin();
  OnSpinResponseSuccess();
}

// Settles the round inside the spin press: picks the result, gives the window to the reels,
// credits the win, saves, and lets the reels stop. The shown credits are left alone here and catch
// up when the win is presented.
void TestMachine::OnSpinResponseSuccess() {
  Slot::OnSpinResponseSuccess();
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  SpinLedger& ledger = DataManager::Instance()->spinLedger;
  // Counted from zero, so a ledger count of 1 means spin 0; the planted faults are compared with
  // this number.
  const int64_t spinNumber = ledger.SpinCount() - 1;
  const test_machine::Faults& faults = test_machine::PlantedFaults();
  ++spinCount;
  // Experience grows by the whole stake, and the level check has to follow it to see the new
  // amount.
  me->Exp += info->TotalBet;
  me->CheckLocalLevelup();
  TestReelMachine* reels = reelMachine.get();
  // A scripted result when a test set one; otherwise the machine's draw from the result stream.
  const bool scripted = !nextWindow.empty() || nextWin != 0 || !nextWinLines.empty();
  std::vector<int> window;
  uint64_t win = nextWin;
  std::vector<WinLine> lines = std::move(nextWinLines);
  if (scripted) {
    // Copied and not cleared, so once a test sets a window later spins stay scripted too. The win
    // and the win lines are used up by one spin: with just a window left, the next spin is a loss.
    window = nextWindow;
  } else {
    test_machine::SpinRecord spin;
    test_machine::DrawSpin(plat::ResultRandom::Source(), info->Bet, spin);
    window = spin.window.cells();
    win = spin.win;
    lines = std::move(spin.evaluation.winLineList);
    // Raises the paid win by one bet without touching the win lines, so the payout no longer
    // agrees with the evaluation.
    if (spinNumber == faults.differOnSpin) win += info->Bet;
  }
  // A drawn spin also pays the streak prize a test planted, counted over the spins since entering.
  const uint64_t streak = scripted ? 0 : test_machine::StreakPrize(spinCount - 1, info->Bet);
  nextWin = 0;
  nextWinLines.clear();
  if (reels && reels->spinInfo) {
    // A window shorter than 15 cells is filled up with symbol 0 and a longer one is cut. A script
    // that sets just a win therefore shows symbol 0 in every cell.
    window.resize(static_cast<size_t>(reels->reelRows * reels->reelCols), 0);
    reels->spinInfo->symbolList = window;
    reels->OnResponseSuccess();
  }
  // The presentation reads this sum, so the base win and the streak prize are shown as one amount
  // while they are credited under separate names below.
  info->WinTotalPayout = win + streak;
  if (reels && reels->reelSetInfo) reels->reelSetInfo->winLineList = std::move(lines);
  me->CreditWin(SpinLedger::kBase, win);
  if (streak > 0) {
    ledger.Feature(test_machine::kStreak);
    me->CreditWin(test_machine::kStreak, streak);
  }
  // The check for zero keeps the unsigned chips from wrapping round to a huge amount.
  if (spinNumber == faults.loseChipOnSpin && me->Chip > 0) --me->Chip;
  if (spinNumber == faults.logErrorOnSpin)
    plat::Log::Error(fmt::format("TestMachine.OnSpinResponseSuccess():: planted error on spin {}", spinNumber));
  me->LocalDataSave();
  // The reels may stop from here on, which is why the window is handed over first.
  if (reels) reels->SetReadyToStopReels();
  if (UIButton* buttons = uiButton.get()) buttons->ChangeState(UIButton::State::Spin);
}

void TestMachine::OnClickStopButton() {
  if (TestReelMachine* reels = reelMachine.get()) reels->OnClickStopButton();
}

// Presents the finished round. A loss ends at once; a win goes either to the popup or to the
// count-up, and both call EndWin when they are done, so the round is closed by one path.
void TestMachine::ShowResult() {
  const SlotInfo* info = slotInfo();
  const uint64_t win = info->WinTotalPayout;
  if (win == 0) {
    EndWin();
    return;
  }
  if (TestReelMachine* reels = reelMachine.get()) reels->ShowAllWinLineAndSymbol();
  if (UIInformation* bar = information.get()) bar->SpinWin(win, true, 1.0f, "");
  // Whole multiples of the total bet: a win of 1,500 on 900 gives 1. A total bet of 0 gives 0
  // instead of a division by zero.
  const uint64_t perBet = info->TotalBet == 0 ? 0 : win / info->TotalBet;
  const WinType type = reelMachine ? reelMachine->GetWinType(static_cast<int64_t>(perBet)) : WinType::Win;
  if (type != WinType::Win && GUIManager::HasInstance()) {
    GUIManager::Instance()->ShowWinPopup(type, win, "se_credit", plat::Bind(this, &TestMachine::EndWin), false);
    return;
  }
  uiNumber->UpdateWinCredits(1.0f, "se_credit", plat::Bind(this, &TestMachine::EndWin));
}

// Brings the shown credits up to the real chips, then frees the buttons. A pending level-up bonus
// puts its popup in between, and EndLevelUp frees them instead; without a GUI manager the popup is
// skipped.
void TestMachine::EndWin() {
  uiNumber->UpdateDisplayCredits();
  const MyInfo* me = myInfo();
  if (!me->LevelUpBonusList.empty() && GUIManager::HasInstance()) {
    GUIManager::Instance()->ShowLevelUpPopup(plat::Bind(this, &TestMachine::EndLevelUp));
    return;
  }
  uiButton->ChangeState(UIButton::State::Stop);
}

void TestMachine::EndLevelUp() {
  uiButton->CheckLevelUp(nullptr, std::string());
  // Updated again because the level-up step before it may have changed the chips.
  uiNumber->UpdateDisplayCredits();
  uiButton->ChangeState(UIButton::State::Stop);
}

void TestMachine::OnClickLobbyButton() {
  if (!IsGuardOpen()) return;
  // The base handler runs before the slot is destroyed, while this object still exists.
  Slot::OnClickLobbyButton();
  if (GUIManager::HasInstance()) GUIManager::Instance()->DestroySlot();
}

void TestMachine::OnClickCashOutButton() {
  if (GUIManager::HasInstance()) GUIManager::Instance()->DestroySlot();
}
