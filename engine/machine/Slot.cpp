/*
 * Carries what slot machines share: the map between server and client symbol indexes, the booking
 * of paid spins, the table-driven round, and the guarded button handlers for bets, lines and
 * popups. PlayRound walks a table of steps and hands the variable ones to RoundHooks, whose
 * defaults call back into the slot to stake and respond. State lives mostly in the SlotInfo and
 * MyInfo records reached through DataManager, so handlers test for them or pass IsGuardOpen first.
 * The symbol map is static and must be filled with normal symbols before special ones.
 */
#include "engine/machine/Slot.h"

#include <limits>
#include <map>
#include <string>

#include <fmt/format.h>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SoundManager.h"
#include "core/TrackingManager.h"
#include "core/SlotInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/machine/MachineMaths.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "plat/application.h"
#include "plat/csformat.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/time.h"

int Slot::normalSymbolCount = 0;
std::vector<std::pair<int, int>> Slot::dicSymbolMapping;
bool Slot::mapCreated_ = false;

namespace {

// a x b, or nullopt when it does not fit 64 bits.
bool MulFits(uint64_t a, uint64_t b, uint64_t& out) {
  // Dividing the maximum by a tests for overflow without causing one; the zero test keeps the
  // division legal. On false, out is left unwritten.
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) return false;
  out = a * b;
  return true;
}

}  // namespace

Slot::Slot() { EnsureReset(); }
Slot::~Slot() = default;

// The function-local static registers the reset callback once, however many slots are built. The
// callback empties the symbol map, which otherwise outlives each machine because it is static.
void Slot::EnsureReset() {
  static const bool registered = plat::RegisterStaticReset([] {
    dicSymbolMapping.clear();
    mapCreated_ = false;
    normalSymbolCount = 0;
  });
  (void)registered;
}

// ---- symbol map ----

void Slot::AddNormalSymbol(int count) {
  // Starts the map afresh, so it has to run before AddSpecialSymbol or the special entries are
  // lost. Normal symbols map to themselves: a count of 8 gives 0 to 7. A negative count maps
  // nothing and is stored as 0.
  EnsureReset();
  dicSymbolMapping.clear();
  mapCreated_ = true;
  for (int k = 0; k < count; ++k) dicSymbolMapping.emplace_back(k, k);
  normalSymbolCount = count < 0 ? 0 : count;
}

// Gives the symbol the next free client index, which is the map's current size: after 8 normal
// symbols the first special one becomes client 8, whatever its server index. A server index
// already mapped is logged and keeps its first mapping.
void Slot::AddSpecialSymbol(int specialSymbolIndex) {
  EnsureReset();
  mapCreated_ = true;
  for (const auto& [server, client] : dicSymbolMapping) {
    if (server == specialSymbolIndex) {
      plat::Log::Error(fmt::format("Slot.AddSpecialSymbol():: server symbol index[{}] is already mapped to {}",
                                   specialSymbolIndex, client));
      return;
    }
  }
  dicSymbolMapping.emplace_back(specialSymbolIndex, static_cast<int>(dicSymbolMapping.size()));
  // The wild counts among the normal symbols, so 8 normal symbols plus a wild give a
  // normalSymbolCount of 9.
  if (specialSymbolIndex == static_cast<int>(SymbolType::Wild)) ++normalSymbolCount;
}

// An unmapped index is logged and gives -1, so a caller must check the result before using it as
// an array index.
int Slot::GetClientSymbolIndex(int serverSymbolIndex) {
  for (const auto& [server, client] : dicSymbolMapping)
    if (server == serverSymbolIndex) return client;
  plat::Log::Error(
      fmt::format("Slot.GetClientSymbolIndex():: server symbol index[{}] not found...", serverSymbolIndex));
  return -1;
}

int Slot::GetServerSymbolIndex(int clientSymbolIndex) {
  for (const auto& [server, client] : dicSymbolMapping)
    if (client == clientSymbolIndex) return server;
  plat::Log::Error(
      fmt::format("Slot.GetServerSymbolIndex():: client symbol index[{}] not found...", clientSymbolIndex));
  return -1;
}

void Slot::RefuseToOpen(const std::string& fault) {
  plat::Log::Error(fault);
  if (GUIManager* gui = GUIManager::Existing()) gui->CloseRefusedMachine();
}

int Slot::SymbolCount() { return static_cast<int>(dicSymbolMapping.size()); }

// ---- timer ----

bool Slot::WaitForSeconds(float seconds) {
  // Meant to be polled once per frame, adding the frame time until the wait is reached. With 0.5
  // seconds and frames of 0.3, two calls return false (0.3, then 0.6) and the third returns true
  // and clears the timer. The timer is a single member, so two waits cannot overlap.
  if (timer < seconds) {
    timer += plat::Time::deltaTime();
    return false;
  }
  timer = 0;
  return true;
}

// ---- lifecycle ----

void Slot::Awake() {
  plat::Log::Info(fmt::format("{}.Awake():: Initialize slotmachine...", plat::TypeNameOf(*this)));
  plat::Application::runInBackground = true;
}

void Slot::Start() { plat::Log::Info(fmt::format("{}.Start():: Start slotmachine...", plat::TypeNameOf(*this))); }

void Slot::OnDestroy() {
  plat::Log::Info(fmt::format("{}.OnDestroy():: Destroy slotmachine...", plat::TypeNameOf(*this)));
}

// Gathers what identifies a paid spin: the machine number (-1 without a GUI), the state its maths
// entry carries, and any armed test outcome. It charges nothing; TakeStake or BeginPaidSpin passes
// the booking on.
MyInfo::StakeBooking Slot::PaidSpin() {
  const GUIManager* gui = GUIManager::Existing();
  MyInfo::StakeBooking booking;
  booking.machine = gui ? gui->CurrentSlotNumber() : -1;
  // What the machine carries into the spin, in its maths entry's words.
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(booking.machine);
  if (entry && entry->carried) booking.state = entry->carried(*this);
  booking.forced = ArmedOutcome();
  return booking;
}

// The number display takes the stake when the machine has one; otherwise the player record is
// charged TotalBet directly. False means the stake was not taken, which ends a round at its Stake
// step.
bool Slot::TakeStake(MyInfo::StakeBooking booking) {
  if (UINumber* numbers = uiNumber.get()) return numbers->UpdateBettingCredits(booking);
  MyInfo* me = myInfo();
  const SlotInfo* info = slotInfo();
  return me && info && me->Stake(info->TotalBet, std::move(booking));
}

// Opens the spin with the amount the caller gives rather than reading TotalBet, and does not go
// through TakeStake.
void Slot::BeginPaidSpin(uint64_t stake) {
  MyInfo::StakeBooking spin = PaidSpin();
  if (MyInfo* me = myInfo()) me->BeginSpin(spin.machine, stake, std::move(spin.state), std::move(spin.forced));
}

// The first armed flag wins in this order, so an armed win hides an armed free game. Reading does
// not disarm anything; an empty result means no outcome is forced.
std::string Slot::ArmedOutcome() const {
  if (is_win_cheat) return fmt::format("win:{}", static_cast<int>(win_cheat));
  if (is_free_cheat) return "free";
  if (is_bonus_cheat) return "bonus";
  if (is_jackpot_cheat) return "jackpot";
  return {};
}

bool Slot::ReadyForNextSpin() const {
  const SlotInfo* info = slotInfo();
  // Free games and bonus games belong to the spin that won them, whatever the spin button shows.
  if (!info || !info->IsReadyPlay || info->IsRemainFreeGames || info->IsRemainBonusGames) return false;
  GUIManager* gui = GUIManager::Existing();
  if (!gui || gui->IsPopup()) return false;
  // The double-up game is tested separately from IsPopup, by its own object being active.
  if (const plat::GameObject* doubleUp = gui->doubleUp_obj.get(); doubleUp && doubleUp->activeSelf()) return false;
  const plat::Button* spin = uiButton ? uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
  if (!spin || !spin->interactable || !spin->gameObject().activeInHierarchy()) return false;
  // A machine whose spin button stays live inside its spin says so through its maths entry.
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(gui->CurrentSlotNumber());
  return !(entry && entry->busy && entry->busy(*this));
}

// Closes the player's open spin once SpinOver reports that it has finished; with no open spin,
// nothing happens.
void Slot::LateUpdate() {
  MyInfo* me = myInfo();
  if (me && me->OpenSpin() && SpinOver()) me->EndSpin();
}

// ---- the round ----

bool Slot::RoundHooks::CanPress(SlotInfo& info) {
  const GUIManager* gui = GUIManager::Existing();
  return info.IsReadyPlay && !(gui && gui->IsPopup());
}

bool Slot::RoundHooks::FeatureSpin(const SlotInfo& info) { return info.IsRemainFreeGames; }

// Exactly TotalBet in chips is enough to spin.
bool Slot::RoundHooks::Covered(const MyInfo& me, const SlotInfo& info) { return me.Chip >= info.TotalBet; }

void Slot::RoundHooks::OutOfChips(const SlotInfo& info) {
  // During auto play the player pressed nothing, so only the no-credit notice appears, without a
  // click sound.
  if (!info.IsAutoPlay) PlayButtonSound();
  if (GUIManager* gui = GUIManager::Existing()) gui->ShowNoCredit();
}

void Slot::RoundHooks::PressSound(const SlotInfo& info, bool feature) {
  if (!info.IsAutoPlay && !feature) PlayButtonSound();
}

void Slot::RoundHooks::Buttons(const SlotInfo& info, bool feature) {
  (void)info, (void)feature;
  if (UIButton* buttons = slot_.uiButton.get()) buttons->ChangeState(UIButton::State::Start);
}

void Slot::RoundHooks::ReelStartSound() {
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play("se_reelstart", false);
}

bool Slot::RoundHooks::Stake() { return slot_.TakeStake(slot_.PaidSpin()); }

void Slot::RoundHooks::Respond() { slot_.OnSpinResponseSuccess(); }

// A feature spin, or one that has just won free games, is not held, so the free games can go on
// before the level-up bonus is dealt with.
bool Slot::RoundHooks::LevelUpHolds(const SlotInfo& info, bool feature) { return !info.IsWinFreeGames && !feature; }

// Runs the rows in table order, so the table alone fixes the sequence. False means a guard, the
// stake or Parts ended the round early; steps already run are not undone, so guards belong before
// rows that change records.
bool Slot::PlayRound(RoundTable round, RoundHooks& hooks) {
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  // Whether this is a feature spin, asked once the guards have passed (or at the first step).
  bool feature = false;
  bool asked = false;
  for (const RoundRow& row : round) {
    if (row.step == RoundStep::Log) {
      plat::Log::Info("Slot.OnClickSpinButton()::...");
      continue;
    }
    // Only the draw goes ahead without the records (the title's machine stakes and books nothing).
    if (!info || !me) {
      if (row.step != RoundStep::Draw) return false;
      hooks.Draw(false);
      continue;
    }
    // Once asked, the answer is kept for the later rows unless a CanPress row asks again. Lowering
    // FreeGamesCount midway therefore cannot turn a feature spin into a paid one.
    if (!asked && row.step != RoundStep::CanPress) {
      feature = hooks.FeatureSpin(*info);
      asked = true;
    }
    if ((row.on == RoundOn::Paid && feature) || (row.on == RoundOn::Feature && !feature)) continue;
    switch (row.step) {
      // Handled before the switch; listed here only to cover the enumerator.
      case RoundStep::Log:
        break;
      case RoundStep::CanPress:
        if (!hooks.CanPress(*info)) return false;
        feature = hooks.FeatureSpin(*info);
        asked = true;
        break;
      case RoundStep::Chips:
        // Feature spins skip the chip test, since a player without enough chips may still play
        // games already won.
        if (!feature && !hooks.Covered(*me, *info)) {
          hooks.OutOfChips(*info);
          return false;
        }
        break;
      case RoundStep::Starting:
        if (!info->IsStartSpin) {
          hooks.NotStarting();
          return false;
        }
        break;
      case RoundStep::PressSound:
        hooks.PressSound(*info, feature);
        break;
      case RoundStep::Buttons:
        hooks.Buttons(*info, feature);
        break;
      case RoundStep::InitSpin:
        info->InitSpin();
        break;
      case RoundStep::ReelStart:
        hooks.ReelStartSound();
        break;
      case RoundStep::Started:
        hooks.Started(*info, feature);
        break;
      case RoundStep::Lock:
        info->IsInteractable = false;
        break;
      case RoundStep::ClearWin:
        hooks.ClearWin(*info);
        break;
      case RoundStep::Stake:
        if (!hooks.Stake()) return false;
        break;
      case RoundStep::ClearPayout:
        info->WinTotalPayout2 = 0;
        break;
      case RoundStep::Draw:
        hooks.Draw(feature);
        break;
      case RoundStep::AfterDraw:
        hooks.AfterDraw(*info, feature);
        break;
      case RoundStep::Respond:
        hooks.Respond();
        break;
      case RoundStep::AfterRespond:
        hooks.AfterRespond(*info, feature);
        break;
      case RoundStep::Track:
        // The qualified name runs this class's own tracking, whatever a derived class defines
        // under that name. The Respond step goes through the hook instead.
        Slot::OnSpinResponseSuccess();
        break;
      case RoundStep::Parts:
        if (!hooks.Parts()) return false;
        break;
      case RoundStep::CountFreeGame:
        // Tests the record as it stands now rather than the feature flag, so an earlier row that
        // changes IsRemainFreeGames affects the count.
        if (info->IsRemainFreeGames) info->FreeGamesCount -= 1;
        break;
      case RoundStep::Experience:
        // Experience grows by the whole bet, and must be added before the level check that reads
        // it.
        me->Exp += info->TotalBet;
        me->CheckLocalLevelup();
        break;
      case RoundStep::Result:
        hooks.Result(*info, feature);
        break;
      case RoundStep::SaveCoins:
        me->LocalCoinDataSave();
        break;
      case RoundStep::Save:
        me->LocalDataSave();
        break;
      case RoundStep::UserInfo:
        if (UIButton* buttons = uiButton.get()) buttons->UpdateUserInfo();
        break;
      case RoundStep::LevelUpWait:
        // Clearing IsReadyPlay shuts the default CanPress and the guarded buttons while a level-up
        // bonus is waiting.
        if (!me->LevelUpBonusList.empty() && hooks.LevelUpHolds(*info, feature)) info->IsReadyPlay = false;
        break;
      case RoundStep::Settled:
        hooks.Settled(*info, feature);
        break;
      case RoundStep::StopReleased:
        info->IsPressedStopButton = false;
        break;
    }
  }
  return true;
}

void Slot::Init() {
  plat::Log::Info("Slot.Init():: Initialize slotmachine...");
  // The ledger counts the statistics unless this machine says it records its own.
  if (DataManager::HasInstance()) DataManager::Instance()->spinLedger.countsStatistics = true;
}

// ---- records and shared services ----

uint64_t Slot::SpinWon() {
  // Reads the last spin in the ledger; no ledger or no spin yet gives 0.
  if (!DataManager::HasInstance()) return 0;
  const SpinLedger& ledger = DataManager::Instance()->spinLedger;
  const SpinOutcome* spin = ledger.SpinCount() > 0 ? ledger.Spin(ledger.SpinCount() - 1) : nullptr;
  return spin ? spin->won : 0;
}

// Empty when the current double-up game is absent or is not a DoubleUp. The ledger's spin count is
// passed so that the game answers for the latest spin.
std::optional<uint64_t> Slot::DoubleUpPaid() {
  const GUIManager* gui = GUIManager::Existing();
  const auto* game = gui ? dynamic_cast<const DoubleUp*>(gui->DoubleUpGame()) : nullptr;
  if (!game || !DataManager::HasInstance()) return std::nullopt;
  return game->PaidFor(DataManager::Instance()->spinLedger.SpinCount());
}

SlotInfo* Slot::slotInfo() {
  DataManager* data = DataManager::Instance();
  return data ? data->slotInfo.get() : nullptr;
}

MyInfo* Slot::myInfo() {
  DataManager* data = DataManager::Instance();
  return data ? data->myInfo.get() : nullptr;
}

// True also guarantees that the slot record exists, which is why handlers behind this guard use
// slotInfo() without testing it.
bool Slot::IsGuardOpen() {
  const SlotInfo* info = slotInfo();
  return info && info->IsReadyPlay && !info->IsCheckAutoPlay;
}

void Slot::PlayButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play("se_button", 1.0f, 1.0f, false, false);
}

void Slot::PlayStepSound(int index) {
  // Clamps to the sounds se_bet0 to se_bet9: step 12 plays se_bet9 and step -1 plays se_bet0.
  const int n = index < 10 ? index : 9;
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play(fmt::format("se_bet{}", n < 0 ? 0 : n), 1.0f, 1.0f, false, true);
}

void Slot::OpenPopup(const char* name) {
  if (GUIManager* gui = GUIManager::Instance()) gui->CreatePopup(name);
}

// ---- bets and lines ----

int Slot::GetLimitBet() {
  // Returns the highest bet index the player's level and chips allow. With bets 10, 50 and 100, 20
  // lines and one set, the costs are 200, 1000 and 2000, so 1500 chips give index 1 if the level
  // suffices. The result is also 0 when no bet is affordable, so 0 does not prove that the lowest
  // bet is covered.
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  if (!info || !me) return 0;
  // The cost of one spin at bet i, as GetTotalBet computes it for the current bet.
  const uint64_t sets = info->ReelSets < 0 ? 0 : static_cast<uint64_t>(info->ReelSets);
  const uint64_t lines =
      info->IsAllLineSlot ? 1 : (info->RealPaylines < 0 ? 0 : static_cast<uint64_t>(info->RealPaylines));
  int limit = 0;
  for (size_t i = 0; i < info->betList.size(); ++i) {
    // Bets beyond the end of betLevelLimit require no level.
    const int needLevel = i < info->betLevelLimit.size() ? info->betLevelLimit[i] : 0;
    uint64_t perSet = 0;
    uint64_t cost = 0;
    // A cost that does not fit 64 bits is never affordable.
    if (!MulFits(info->betList[i], lines, perSet) || !MulFits(perSet, sets, cost)) continue;
    if (me->Level >= needLevel && me->Chip >= cost) limit = static_cast<int>(i);
  }
  return limit;
}

// Steps the bet and wraps at both ends: up from the last bet goes to 0, and down from 0 goes to
// GetLimitBet. Raising checks only the level, not the chips; a bet whose level is too high shows
// the level popup and also returns to 0.
void Slot::ChangeBetIndex(bool plus) {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  if (!info || !me) return;
  const int count = static_cast<int>(info->betList.size());
  if (count == 0) {
    plat::Log::Warning("Slot.ChangeBetIndex():: the machine has no bet table");
    return;
  }
  const int index = info->BetIndex;
  if (plus) {
    if (index >= count - 1) {
      PlayStepSound(0);
      ChangeBetting(0);
      return;
    }
    const size_t next = static_cast<size_t>(index + 1);
    const int needLevel = next < info->betLevelLimit.size() ? info->betLevelLimit[next] : 0;
    if (needLevel > me->Level) {
      ShowLevelPopup();
      PlayStepSound(0);
      ChangeBetting(0);
      return;
    }
    PlayStepSound(index + 1);
    ChangeBetting(index + 1);
    return;
  }
  const int n = index <= 0 ? GetLimitBet() : index - 1;
  PlayStepSound(n);
  ChangeBetting(n);
}

// Keeps the line count between 1 and PayLines; a press at either end changes nothing.
void Slot::ChangePayLines(bool plus) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  if (plus) {
    if (info->RealPaylines >= info->PayLines) return;
    ++info->RealPaylines;
  } else {
    if (info->RealPaylines <= 1) return;
    --info->RealPaylines;
  }
  // The bet index is unchanged, but the number of lines is part of the spin's cost, so the bet is
  // applied again.
  ChangeBetting(info->BetIndex);
}

void Slot::WinCheat(WinType winType) {
  is_win_cheat = true;
  win_cheat = winType;
}

// Sends one tracking entry per call, with bonus games taking precedence over free games; only a
// normal spin reports its bet. The event name pads the slot index to two digits, so slot 7 sends
// "07SlotSpin".
void Slot::OnSpinResponseSuccess() {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  if (!info || !me) return;
  std::map<std::string, plat::Json> entry;
  if (info->IsRemainBonusGames)
    entry["Bonus"] = "BonusSpin";
  else if (info->IsRemainFreeGames)
    entry["Free"] = "FreeSpin";
  else
    entry["Normal"] = info->TotalBet;
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendTracking(plat::cs::Format("{0:00}SlotSpin", me->SlotIndex), entry);
}

// ---- guarded handlers ----

void Slot::OnClickUserInfoButton() {
  if (!IsGuardOpen()) return;
  OpenPopup(kProfilePopup);
}

void Slot::OnClickInfoButton() {
  if (!IsGuardOpen()) return;
  PlayButtonSound();
  OpenPopup(kOptionPopup);
}

void Slot::OnClickShopButton() {
  if (!IsGuardOpen()) return;
  PlayButtonSound();
  OpenPopup(kShopPopup);
}

void Slot::OnClickLobbyButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
}

void Slot::OnClickBetUpButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  ChangeBetIndex(true);
}

void Slot::OnClickBetDownButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  ChangeBetIndex(false);
}

void Slot::OnClickPayLinesUpButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  ChangePayLines(true);
}

void Slot::OnClickPayLinesDownButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  ChangePayLines(false);
}

void Slot::OnClickMaxPayLinesButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  SlotInfo* info = slotInfo();
  info->RealPaylines = info->PayLines;
  ChangeBetting(info->BetIndex);
}

void Slot::OnClickMaxBetButton() {
  if (!IsGuardOpen()) return;
  HideLevelPopup();
  PlayButtonSound();
  const int limit = GetLimitBet();
  // Skips ChangeBetting when the bet is already at the limit.
  if (limit != slotInfo()->BetIndex) ChangeBetting(limit);
}

void Slot::OnClickCheatButton() {
  // The test panel is a developer's tool: without the developer setting the button does nothing.
  if (!plat::Application::developerMode()) return;
  const SlotInfo* info = slotInfo();
  if (!info || info->IsCheckAutoPlay) return;
  if (CheatManager* cheat = CheatManager::Instance()) cheat->Show(myInfo()->SlotIndex);
}

void Slot::ShowTestPanelButton(plat::GameObject* button) {
  if (button) button->SetActive(plat::Application::developerMode());
}

void Slot::OnClickInboxButton() {
  const SlotInfo* info = slotInfo();
  // Unlike the handlers using IsGuardOpen, this does not require IsReadyPlay, so the inbox can
  // open while a spin is running.
  if (!info || info->IsCheckAutoPlay) return;
  OpenPopup(kInboxPopup);
}
