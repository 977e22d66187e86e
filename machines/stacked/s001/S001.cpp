#include "S001.h"

#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISingleJackpot.h"
#include "StackedPayKeys.h"
#include "plat/anim.h"
#include "plat/csformat.h"
#include "plat/log.h"

namespace {
// The pay lines: one colour, drawn over the reels.
constexpr plat::Color kLineColour{0.2f, 0.85f, 0.3f, 1};
constexpr float kLineMargin = 1.2f;
constexpr float kLineDepth = -3;
constexpr float kLineHeight = 3;
// The free view's opening clip, with its sound.
constexpr const char* kFreeViewOpen = "FreeViewOpen";
}  // namespace

// ---- controller ----

void S001::Start() {
  Slot::Start();
  Init();
}

void S001::Init() {
  Slot::Init();
  SlotInfo* info = slotInfo();
  S001ReelMachine* base = reelMachine.get();
  if (!info || !base) {
    Slot::RefuseToOpen(fmt::format("S001.Init():: '{}' has no {}; the machine stays closed", gameObject().name,
                                   base ? "slot record" : "reel machine"));
    return;
  }
  AddNormalSymbol(s001::kNormalSymbols);
  for (int special : s001::kSpecialSymbols) AddSpecialSymbol(special);
  base->Init(this, 1, s001::kLines);
  bool sound = base->setUpOk;
  for (size_t k = 0; k < arr_free_reelMachine.size(); ++k)
    if (S001FreeReelMachine* m = arr_free_reelMachine[k].get()) {
      m->Init(this, static_cast<int>(k), s001::kLines);
      sound = sound && m->setUpOk;
    }
  if (plat::GameObject* view = free_game_obj.get()) view->SetActive(false);
  if (UISingleJackpot* jackpot = ui_jackpot.get()) jackpot->Init(testjackpot, s001::kJackpotLength, true);
  // Nothing else of the shared slot record is touched: no stake, bet or win is kept. The machine
  // is open only on sound data, so that no press spins over a pay table it cannot evaluate.
  info->IsReadyPlay = sound;
  info->IsInteractable = true;
}

bool S001::IsSpinning() {
  const SlotInfo* info = slotInfo();
  return info && info->IsStartSpin;
}

void S001::Update() {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  const bool idle = !info->IsStartSpin;
  const bool ready = idle && info->IsReadyPlay;
  if (plat::Button* spin = uiButton ? uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr)
    spin->interactable = ready;
  for (const auto& ref : arr_free_spin_button)
    if (plat::Button* b = ref.get()) b->interactable = ready;
  for (const auto& ref : arr_idle_button)
    if (plat::Button* b = ref.get()) b->interactable = idle;
}

void S001::OnClickSpinButton() {
  // The demonstration machine stakes nothing: its reel machine's Spin draws and starts the reels
  // and refuses a press while a spin runs.
  struct Round final : RoundHooks {
    using RoundHooks::RoundHooks;
    void Draw(bool) override {
      if (S001ReelMachine* base = static_cast<S001&>(slot_).reelMachine.get()) base->Spin();
    }
  } hooks(*this);
  static constexpr RoundRow kPress[] = {{RoundStep::Draw}};
  PlayRound(kPress, hooks);
}

void S001::RaiseJackpot() {
  testjackpot += s001::kJackpotStep;
  if (UISingleJackpot* jackpot = reelMachine ? reelMachine->ui_jackpot.get() : nullptr)
    jackpot->Show(testjackpot, false);
}

void S001::ShowFreegame() {
  // Hiding a view mid-spin would freeze its reels where they are.
  if (IsSpinning()) return;
  if (plat::GameObject* view = free_game_obj.get()) {
    view->SetActive(true);
    if (plat::Animation* opening = view->GetComponent<plat::Animation>()) opening->Play(kFreeViewOpen);
  }
  if (plat::GameObject* view = normal_game_obj.get()) view->SetActive(false);
}

void S001::HideFreegame() {
  if (IsSpinning()) return;
  if (SlotInfo* info = slotInfo()) info->IsStartSpin = false;
  if (plat::GameObject* view = normal_game_obj.get()) view->SetActive(true);
  if (plat::GameObject* view = free_game_obj.get()) view->SetActive(false);
}

void S001::OnClickLobbyButton() {
  if (IsSpinning()) return;
  if (GUIManager::HasInstance()) GUIManager::Instance()->DestroySlot();
}

// ---- reel machines ----

void S001LineMachine::Init(Slot* owner, int index, int payLines) {
  ReelMachine::Init(owner, index, payLines);
  setUpOk = payTableFault.empty() && !reels.empty();
  CreateOneColorPayLinesPool(kLineColour, kLineMargin, kLineDepth, kLineHeight);
  if (slotInfo) slotInfo->IsStartSpin = false;
  // No spin uses its content, but the table is read, so it must be there and sound.
  if (!SetReelStripsJson(0, 0)) {
    Slot::RefuseToOpen(
        fmt::format("{}.Init():: the strip table is refused; the machine stays closed", plat::TypeNameOf(*this)));
    setUpOk = false;
  }
  ChangeState(State::None);
}

bool S001LineMachine::SetReelStripsJson(int /*downCount*/, int /*upCount*/, const std::string& assetName) {
  const std::string resource = fmt::format("Json/{}", assetName.empty() ? "Slot_Normal_SymbolList" : assetName);
  IntGrid table;
  if (!ReadStripTable("SetReelStripsJson", resource, -1, -1, table, "N", 1)) return false;
  // Every cell a normal symbol of the machine: the table is its reels' strips.
  for (int row = 0; row < table.cols(); ++row)
    for (int reel = 0; reel < table.rows(); ++reel)
      if (const int code = table(reel, row); code < 0 || code >= s001::kNormalSymbols) {
        plat::Log::Error(
            fmt::format("{}.SetReelStripsJson():: {} row {}: field 'N{}': {} is no symbol (0 to {}); the "
                        "strips stay as they were",
                        plat::TypeNameOf(*this), resource, row, reel + 1, code, s001::kNormalSymbols - 1));
        return false;
      }
  jsonReelStrips = std::move(table);
  return true;
}

template <class Draw, class Before>
bool S001LineMachine::StartLines(Draw drawStrips, Before beforeStart) {
  if (!slotInfo || slotInfo->IsStartSpin || !slotInfo->IsReadyPlay || !setUpOk) return false;
  if (PayLinesPool* pool = payLinesPool.get()) pool->HideAll();
  InitReelSymbol(true);
  drawStrips();
  slotInfo->IsStartSpin = true;
  beforeStart();
  StartSpin();
  return true;
}

void S001LineMachine::Update() {
  if (EqualsState(State::CheckPay))
    CheckPay();
  else if (EqualsState(State::Result))
    Result();
}

void S001LineMachine::CheckPay() {
  for (int i = 0; i < reelCols; ++i)
    for (int r = 0; r < reelRows; ++r) {
      const Reel* reel = GetReel(i);
      const Symbol* cell = reel ? reel->GetStopSymbol(r) : nullptr;
      serverReelStrips(r, i) = cell ? cell->Index : static_cast<int>(SymbolType::Blank);
    }
  if (reelSetInfo) PayTable::CheckPayout(reelSetInfo->winLineList, serverReelStrips);
  ChangeState(State::Result);
}

void S001LineMachine::Result() {
  if (slotInfo) slotInfo->IsStartSpin = false;
  const bool won = reelSetInfo && !reelSetInfo->winLineList.empty();
  if (won || DimsLosingWindow()) ShowAllWinLineAndSymbol();
  ChangeState(State::None);
}

void S001ReelMachine::Init(Slot* owner, int index, int payLines) {
  S001LineMachine::Init(owner, index, payLines);
  if (!payTableFault.empty()) return;  // logged by the base set-up
  // The list form of the evaluation pays a line of wilds under the wild's own key.
  const std::string fault =
      stacked::MissingPayKey(plat::cs::Format("Json/Slot_Win_Info/SymbolWin_Info{0}", PayTableNumber()),
                             PayTable::GetDicPayTable(), s001::kPaidSymbols, 3, reelCols);
  if (!fault.empty()) {
    Slot::RefuseToOpen(fmt::format("S001ReelMachine.Init():: {}; the machine stays closed", fault));
    setUpOk = false;
  }
}

std::optional<PayTableRules> S001ReelMachine::PayRules() const {
  PayTableRules rules;
  rules.normalCount = s001::kNormalSymbols;
  // Nothing is staked: the pays are only compared with zero, never multiplied by a bet.
  rules.maxBetPerLine = 1;
  return rules;
}

void S001ReelMachine::Spin() {
  StartLines([this] { RandomReelSymbols(1); },
             [this] {
               // Booked as a spin of no stake, with nothing credited: the game's spin count and
               // log see it, the chips do not.
               if (DataManager* data = DataManager::Existing()) data->spinLedger.BeginSpin(0);
               if (S001* owner = dynamic_cast<S001*>(slot.get())) owner->RaiseJackpot();
             });
}

void S001FreeReelMachine::Spin() {
  StartLines([] {}, [] {});
}

// ---- reel ----

void S001Reel::StartSpin() {
  stopSymbolCount = 0;
  isSpinning = true;
  looping = true;
  StopRoutine("Spin");
  StartRoutine(Spin(), "Spin");
}

void S001Reel::Stopping() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SlowDown(*m);
  const IntGrid* s = strips();
  const int len = s ? s->cols() : 0;
  const int rowCount = rows();
  MoveCells([&](Symbol& cell, int listPos) {
    // The k-th cell to re-enter shows the strip cell k + 1 after the stop index; the first
    // rowCount land bottom row first, the next one fills the hidden slot above and ends the stop.
    const int k = stopSymbolCount++;
    const int position = len > 0 ? (stopIndex + k + 1) % len : 0;
    cell.SetSymbol(StripValue(position), k <= rowCount ? k + 1 : 0);
    cell.ChangeState(Symbol::States::Base);
    if (k < rowCount) SetStopSymbolIndex(k, listPos);
    if (k == rowCount) looping = false;
    if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  });
}

void S001Reel::BounceDown() {
  isSpinning = false;
  AdjustStopPosition();
  if (ReelMachine* m = reelMachine.get(); m && m->IsStoppedAllReels()) m->OnAllReelsStopped();
}
