/*
 * Connects the player's presses with the slot record, the meters and the reel machine. Init checks
 * the parts, fills the record and only then sets up reels, meters and buttons; an early return
 * leaves the buttons unwired. A spin press goes out through special::PressSpin, and its result
 * comes back in OnSpinResponseSuccess, where ResultSteps turns the round's calls into the
 * machine's hooks. The bet buttons and max lines end in ChangeBetting, which keeps the bet meter
 * and the jackpot in step with the record.
 */
#include "SpecialSlot.h"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "SpecialJackpot.h"
#include "SpecialSpin.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/machine/KeptJackpot.h"
#include "engine/machine/ReelMachine.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/log.h"

void SpecialSlot::Start() {
  Slot::Start();
  Init();
}

// ---- set-up ----

void SpecialSlot::AddSymbols() {
  AddNormalSymbol(config.normalSymbols);
  for (int special : config.specialSymbols) AddSpecialSymbol(special);
}

void SpecialSlot::Init() {
  Slot::Init();
  if (config.ownStatistics)
    if (DataManager* data = DataManager::Existing()) data->spinLedger.countsStatistics = false;
  AddSymbols();
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  ReelMachine* reels = Reels();
  // Names the first part found missing: the reel machine, then whatever MissingPart reports, then
  // the player record. MissingPart is asked only when there is a reel machine. Past the refusal
  // below, info, me and reels are used without further null checks.
  const char* missing = !reels ? "reel machine" : MissingPart();
  if (!missing && (!info || !me)) missing = "player record";
  if (missing) {
    Slot::RefuseToOpen(fmt::format("{}.Init():: '{}' has no {}; the machine stays closed", plat::TypeNameOf(*this),
                                   gameObject().name, missing));
    return;
  }
  // A machine left before may have left it set.
  if (config.closedAtSetUp) info->IsReadyPlay = false;
  SetBetData();
  // The machine's own jackpot, whatever the machine played before left in the slot record.
  if (config.keepsJackpot) {
    // The index is copied into the lambda, so the draw does not depend on this object. Passing a
    // function instead of a value leaves it to Enter whether a starting jackpot is drawn at all.
    const int index = config.index;
    kept_jackpot::Enter(
        index, [index] { return special::DrawStartingJackpot(index); }, *info);
  }
  // The record is initialised before BindReels, which gets it as its argument, and BindReels comes
  // before the reel machine's Init, which reads what the hook has set.
  info->Init(reelSets, payLines, config.startLines);
  BindReels(*info);
  reels->Init(this, config.reelSet, payLines);
  // Returning here skips SetUp, WireButtons and Opened. OnClickSpinButton tests the same fault, so
  // a spin press does nothing either.
  if (!reels->payTableFault.empty()) return;  // logged; the machine stays closed
  if (UINumber* numbers = uiNumber.get()) {
    numbers->SetLenght(config.numberLength, config.numberLength, config.numberLength);
    numbers->Set(info, me);
  }
  if (config.registersWithGui)
    if (GUIManager* gui = GUIManager::Existing()) gui->slot_obj = &gameObject();
  SetUp(*info);
  WireButtons();
  Opened();
}

// Needs a slot record, which Init has checked by the time it calls this. The level limits get one
// 0 per bet, so three bets give {0, 0, 0} and the two lists stay the same length.
void SpecialSlot::SetBetData() {
  SlotInfo* info = slotInfo();
  info->betList = config.bets;
  info->betLevelLimit.assign(config.bets.size(), 0);
}

uint64_t SpecialSlot::JackpotAmount() {
  const SlotInfo* info = slotInfo();
  // Entry 0 is read below, so both lists must hold at least one; a record without a jackpot counts
  // as 0.
  if (!info || info->baseJackpotList.empty() || info->jackpotList.empty()) return 0;
  return info->GetTotalJackpot(0);
}

// ---- bets and lines ----

void SpecialSlot::ChangeBetting(int index) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  // The record takes the new index first, because JackpotAmount below works from the record and
  // would otherwise show the worth at the old bet.
  info->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
  if (UISingleJackpot* j = uiJackpot.get()) j->ChangeJackpot(JackpotAmount());
  BetChanged();
}

void SpecialSlot::ChangeBetIndex(bool up) {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  // With four bets last is 3, so a step up from 3 and a step down from 0 both do nothing. An empty
  // list gives -1, which blocks the step up as well.
  const int last = static_cast<int>(info->betList.size()) - 1;
  if (up && info->BetIndex < last) ChangeBetting(info->BetIndex + 1);
  if (!up && info->BetIndex > 0) ChangeBetting(info->BetIndex - 1);
}

void SpecialSlot::OnClickBetUpButton() {
  if (!BetPressOpen()) return;
  Play(config.betSound);
  ChangeBetIndex(true);
}

void SpecialSlot::OnClickBetDownButton() {
  if (!BetPressOpen()) return;
  Play(config.betSound);
  ChangeBetIndex(false);
}

void SpecialSlot::OnClickMaxBetButton() {
  if (!BetPressOpen()) return;
  Play(config.maxBetSound);
  const int limit = GetLimitBet();
  // At the limit already, the press only sounds; the meters and BetChanged are left alone.
  if (limit != slotInfo()->BetIndex) ChangeBetting(limit);
}

void SpecialSlot::PressLines(bool up) {
  if (!BetPressOpen()) return;
  Play("se_button");
  ChangePayLines(up);
}

void SpecialSlot::OnClickPayLinesUpButton() { PressLines(true); }

void SpecialSlot::OnClickPayLinesDownButton() { PressLines(false); }

void SpecialSlot::OnClickMaxPayLinesButton() {
  if (!BetPressOpen()) return;
  Play("se_button");
  SlotInfo* info = slotInfo();
  info->RealPaylines = info->PayLines;
  ShowAllLines();
  // The bet index stays the same. The call refreshes the bet meter and the jackpot and runs
  // BetChanged now that the number of lines has changed.
  ChangeBetting(info->BetIndex);
}

// ---- the spin ----

void SpecialSlot::OnClickSpinButton() {
  plat::Log::Info("Slot.OnClickSpinButton()::...");
  ReelMachine* reels = Reels();
  if (!slotInfo() || !myInfo() || !reels || !reels->payTableFault.empty()) return;
  // Asked before the press: the press itself may end the game that the stake goes into.
  const bool intoOpenSpin = StakesIntoOpenSpin();
  // An index of -1 stands for a machine that keeps no jackpot. The booking lambda holds the answer
  // taken above by value, so a change of state during the press cannot alter how the stake is
  // booked.
  special::PressSpin(
      {*this, *reels, config.keepsJackpot ? config.index : -1}, [this] { Play(config.spinSound); },
      [this, intoOpenSpin] { return intoOpenSpin ? MyInfo::StakeBooking::IntoOpenSpin() : PaidSpin(); });
}

// No result is a feature spin of the round's; every pending level-up holds the machine.
class SpecialSlot::ResultSteps final : public Slot::RoundHooks {
 public:
  explicit ResultSteps(SpecialSlot& slot) : RoundHooks(slot), self_(slot) {}
  bool FeatureSpin(const SlotInfo&) override { return false; }
  bool Parts() override { return self_.Reels() != nullptr; }
  // The machine's count runs before the reel machine's result, so ReelResult can rely on what
  // CountResult has set.
  void Result(SlotInfo& info, bool) override {
    self_.CountResult(info);
    self_.ReelResult();
  }
  bool LevelUpHolds(const SlotInfo&, bool) override { return true; }
  void Settled(SlotInfo& info, bool) override {
    if (MyInfo* me = myInfo()) self_.Settled(info, *me);
  }

 private:
  SpecialSlot& self_;
};

void SpecialSlot::OnSpinResponseSuccess() {
  // With no table the base's own handling runs and none of the ResultSteps hooks is called.
  // Otherwise the hooks object lives on the stack and must not be kept beyond PlayRound.
  if (config.result.empty()) return Slot::OnSpinResponseSuccess();
  ResultSteps hooks(*this);
  PlayRound(config.result, hooks);
}

// ---- the seat ----

bool SpecialSlot::BeginCashOut() {
  // The flag is tested first, so a second press never reaches the seat. When the seat declines,
  // the flag and the credit meter stay untouched.
  if (check_cash_out || !seat_.BeginCashOut()) return false;
  check_cash_out = true;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateZeroChip(std::string());
  return true;
}

void SpecialSlot::SitDown() {
  seat_.Sit();
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = true;
  // Clearing the flag lets BeginCashOut accept a press again after a Join.
  check_cash_out = false;
}

void SpecialSlot::PlayTicket(const char* clip) {
  if (plat::Animator* ticket = ani_ticket.get()) ticket->Play(clip);
}

void SpecialSlot::PlayAnimation(const char* clip) {
  if (plat::Animation* anim = gameObject().GetComponent<plat::Animation>()) anim->Play(clip);
}

void SpecialSlot::Close() {
  if (GUIManager* gui = GUIManager::Existing()) gui->DestroySlot();
}

// ---- helpers ----

void SpecialSlot::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

void SpecialSlot::MoveRoot(float dy, plat::Action done) {
  // The move is relative, so a glide by 50 is undone by one of -50. Each call adds a tween of its
  // own, and `done` belongs to that tween.
  auto move = std::make_unique<TweenMoveTo>(0.0f, dy, 0.0f, kPayTableSeconds, &Tween::linear);
  move->EndEvent(std::move(done));
  AddTween(&gameObject(), std::move(move));
}

void SpecialSlot::Play(const char* clip) {
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play(clip, false);
}

bool SpecialSlot::PopupOpen() {
  const GUIManager* gui = GUIManager::Existing();
  // Without a GUI manager no popup counts as open.
  return gui && gui->IsPopup();
}
