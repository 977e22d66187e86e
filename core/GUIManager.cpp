/*
 * Switches the game between title, lobby, loading screen and machine, and shows popups and win
 * overlays on one shared panel. Opening a machine runs from CreateSlot through the loading screen,
 * with the template loaded by a routine or taken from the cache, to EnterLoadedSlot, which builds
 * it and hides the lobby; DestroySlot goes the other way. Popups pass through CreatePopup and
 * ClosePopup, which also opens a follow-up. Because popups and overlays share the panel and its
 * backdrop, hiding one leaves it to RefreshPopupPanel to decide whether the panel stays on.
 */
#include "core/GUIManager.h"

#include <fmt/format.h>

#include <utility>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/gui/OverlayPaths.h"
#include "plat/resources.h"

namespace {
// The number is padded to three digits, so 7 gives "Prefab/007".
std::string SlotTemplatePath(int index) { return fmt::format("Prefab/{:03}", index); }

template <class T>
void ShowComponentObject(const plat::Ref<T>& ref, bool on) {
  if (plat::GameObject* go = GameObjectOf(ref)) go->SetActive(on);
}
}  // namespace

void GUIManager::SetActive(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* go = obj.get()) go->SetActive(on);
}

void GUIManager::Init() {
  if (coin_fountain_.init) coin_fountain_.init();
}

void GUIManager::Update() {
  if (coin_fountain_.process) coin_fountain_.process();
  // The exchange is tested first, so a request is used up even when no machine is open and cannot
  // close one opened later. The notice is stored before DestroySlot shows the lobby, so it is
  // ready to be taken by then.
  if (std::exchange(close_refused_, false) && slot_obj) {
    lobby_notice_ = fmt::format("S{:03} cannot open: its game data is damaged", slot_number_);
    plat::Log::Warning(fmt::format("GUIManager.Update():: {}; back to the lobby", lobby_notice_));
    DestroySlot();
  }
}

// ---- state queries ----

bool GUIManager::IsPopup() const {
  // Looks at the panel and not at popup_obj, so it is also true while only a win or level-up
  // overlay shows. BackKeyBlocked passes this answer on.
  const plat::GameObject* panel = panel_popup_obj.get();
  return panel && panel->activeSelf();
}

bool GUIManager::IsLobby() const {
  const plat::GameObject* lobby = GameObjectOf(ui_lobby);
  return lobby && lobby->activeSelf();
}

// A machine marked for destruction no longer counts, although its object may still exist until the
// end of the frame.
bool GUIManager::IsInGame() const { return slot_obj.get() != nullptr && !slot_obj.isPendingDestroy(); }

plat::Transform* GUIManager::CoinMove() const {
  const plat::GameObject* direction = panel_Direction.get();
  return direction ? direction->transform().Find("coin_move") : nullptr;
}

IMachine* GUIManager::CurrentMachine() const {
  if (!IsInGame()) return nullptr;
  // The concrete machine class is unknown here, so each component is tried for the interface and
  // the first match wins.
  for (plat::Component* c : slot_obj->components())
    if (auto* machine = dynamic_cast<IMachine*>(c)) return machine;
  return nullptr;
}

Slot* GUIManager::CurrentSlot() const {
  IMachine* machine = CurrentMachine();
  return machine ? machine->AsSlot() : nullptr;
}

IDoubleUpStarter* GUIManager::DoubleUpGame() const {
  const plat::GameObject* panel = doubleUp_obj.get();
  if (!panel) return nullptr;
  for (plat::Component* c : panel->components())
    if (auto* game = dynamic_cast<IDoubleUpStarter*>(c)) return game;
  // A game mounted from its template sits on a child of the panel.
  for (plat::Transform* child : panel->transform().children())
    for (plat::Component* c : child->gameObject().components())
      if (auto* game = dynamic_cast<IDoubleUpStarter*>(c)) return game;
  return nullptr;
}

void GUIManager::MountDoubleUpGame() {
  plat::GameObject* panel = doubleUp_obj.get();
  // Does nothing when the panel already has a game, so ShowDoubleUp can call this on every showing
  // without stacking a second one.
  if (!panel || DoubleUpGame()) return;
  plat::ResourceStore* store = plat::ResourceStore::Current();
  const plat::Template* t = store ? store->templates().find(gui::kDoubleUpTemplate) : nullptr;
  if (!t) return;  // no game registered: the overlay pays the win as collected
  plat::GameObject* game = plat::Instantiate(*t, &panel->transform());
  if (game) game->transform().localPosition = {0, 0, 0};
}

// ---- popups ----

namespace {
template <class T>
bool Shown(const plat::Ref<T>& ref) {
  const plat::GameObject* go = GameObjectOf(ref);
  return go && go->activeSelf();
}
}  // namespace

bool GUIManager::AnyOverlayShown() const {
  for (const auto& overlay : arr_ui_win_popup)
    if (Shown(overlay)) return true;
  return Shown(ui_normal_win_popup) || Shown(ui_levelUp_popup);
}

void GUIManager::RefreshPopupPanel() {
  const bool popupOpen = popup_obj.get() != nullptr && !popup_obj.isPendingDestroy();
  SetActive(panel_popup_obj, popupOpen || AnyOverlayShown());
}

void GUIManager::SetPanelBGAlpha(float alpha) {
  plat::Image* bg = popup_bg_img.get();
  if (!bg) return;
  bg->color = plat::Color{0, 0, 0, alpha};
  // A fully clear backdrop takes no touches, so input can reach what lies behind it; at any other
  // alpha it catches them.
  bg->raycastTarget = alpha != 0;
}

CustomPopup* GUIManager::CreatePopup(std::string_view popup_name) {
  // The open popup is closed before the template lookup, so it is gone even when the new name
  // turns out to have no template.
  DestroyPopup();
  const bool kr = DataManager::HasInstance() && DataManager::Instance()->VER_KR;
  const std::string path = (kr ? std::string("Prefab/kr/") : std::string("Prefab/")) + std::string(popup_name);
  const plat::Template* t = plat::Resources::Load<plat::Template>(path);
  if (!t) {
    plat::Log::Error(fmt::format("GUIManager.CreatePopup():: no popup template '{}'", path));
    RefreshPopupPanel();
    return nullptr;
  }
  plat::GameObject* panel = panel_popup_obj.get();
  plat::GameObject* go = plat::Instantiate(*t, panel ? &panel->transform() : nullptr);
  CustomPopup* popup = go ? go->GetComponent<CustomPopup>() : nullptr;
  if (!popup) {
    plat::Log::Error(fmt::format("GUIManager.CreatePopup():: template '{}' has no popup component", path));
    // The copy already exists but popup_obj does not hold it, so no later ClosePopup would remove
    // it.
    if (go) plat::Destroy(go);
    RefreshPopupPanel();
    return nullptr;
  }
  popup_obj = popup;
  SetPanelBGAlpha(kBackdropAlpha);
  plat::Transform& tf = go->transform();
  tf.localPosition = {0, 0, 0};
  tf.localScale = {1, 1, 1};
  tf.localRotation = plat::Quat{};
  SetActive(panel_popup_obj, true);
  return popup;
}

void GUIManager::ClosePopup(const PopupParams* parms) {
  CustomPopup* popup = popup_obj.get();
  if (!popup || popup_obj.isPendingDestroy()) return;
  // Copied before the destroy, so the name does not depend on the popup outliving the callback
  // below.
  const std::string next = popup->next_popup_name;
  plat::Destroy(&popup->gameObject());
  // Cleared before the callback runs: a callback that opens a popup then finds no old one to
  // close, and the hide callback is not entered a second time.
  popup_obj.reset();
  if (hide_popup_call_back) {
    // A copy is called, so the running function stays alive if it replaces hide_popup_call_back
    // itself.
    plat::Action cb = hide_popup_call_back;
    cb();
    hide_popup_call_back = nullptr;  // one-shot, also for a callback set while it ran
  }
  if (next.empty()) {
    // The panel is not simply switched off, since the callback may have opened another popup or an
    // overlay may still show.
    RefreshPopupPanel();
    return;
  }
  CustomPopup* follow = CreatePopup(next);
  // CreatePopup does not call Init itself. The parameters given to the close go to the follow-up,
  // not to the popup being closed; without them Init is not called here.
  if (follow && parms) follow->Init(*parms);
}

void GUIManager::DestroyPopup() { ClosePopup(nullptr); }

void GUIManager::DestroyPopup(const PopupParams& parms) { ClosePopup(&parms); }

void GUIManager::ShowNoCredit() { CreatePopup("All_In_Popup"); }

// ---- overlays ----

namespace {
// A callback into the open machine is skipped (with a warning) once that machine is gone.
plat::Action GuardForMachine(plat::GameObject* machine, plat::Action callback) {
  // With no machine open there is no owner to tie the callback to, so it passes through unchanged.
  if (!callback || !machine) return callback;
  return plat::Bind(machine, std::move(callback));
}
}  // namespace

void GUIManager::ShowWinPopup(WinType winType, uint64_t winChip, std::string countingSound, plat::Action callback,
                              bool virtical) {
  // Turns the win type into an index of arr_ui_win_popup: BigWin gives 0 and Jackpot, three types
  // further on, gives 3. A smaller win gives a negative number, which the range check below turns
  // into a null reference before the array is touched.
  const int slot = static_cast<int>(winType) - static_cast<int>(WinType::BigWin);
  const plat::Ref<UIWin>* ref = slot >= 0 && slot < 4 ? &arr_ui_win_popup[static_cast<size_t>(slot)] : nullptr;
  IBigWinOverlay* overlay = ref ? ScreenOf<IBigWinOverlay>(*ref) : nullptr;
  if (!overlay) {
    // Smaller wins belong to the banner. The follow-up still runs, so no win is lost.
    plat::Log::Error(
        fmt::format("GUIManager.ShowWinPopup():: no big-win overlay for win type {}", static_cast<int>(winType)));
    if (callback) callback();
    return;
  }
  SetPanelBGAlpha(kBackdropAlpha);
  SetActive(panel_popup_obj, true);
  // The overlay receives its win before it is switched on, so a hidden one does not appear with
  // the values of the previous win.
  overlay->ShowVirticalWin(winType, winChip, std::move(countingSound),
                           GuardForMachine(slot_obj.get(), std::move(callback)), virtical);
  ShowComponentObject(*ref, true);
}

void GUIManager::HideWinPopup() {
  for (const auto& overlay : arr_ui_win_popup) ShowComponentObject(overlay, false);
  RefreshPopupPanel();
}

void GUIManager::ShowNormalWinPopup(uint64_t winChip, int length) {
  IWinBanner* banner = ScreenOf<IWinBanner>(ui_normal_win_popup);
  if (!banner) {
    plat::Log::Error("GUIManager.ShowNormalWinPopup():: the scene has no win banner");
    return;
  }
  // Alpha 0 also clears raycastTarget, so the backdrop neither dims nor blocks the game while the
  // banner shows.
  SetPanelBGAlpha(0);
  SetActive(panel_popup_obj, true);
  banner->ShowWin(winChip, length);
  // Shown afresh, so its clip starts again for a new win.
  ShowComponentObject(ui_normal_win_popup, false);
  ShowComponentObject(ui_normal_win_popup, true);
}

void GUIManager::HideNormalWinPopup() {
  ShowComponentObject(ui_normal_win_popup, false);
  RefreshPopupPanel();
}

void GUIManager::ShowLevelUpPopup(plat::Action callback) {
  ILevelUpOverlay* overlay = ScreenOf<ILevelUpOverlay>(ui_levelUp_popup);
  if (!overlay) {
    plat::Log::Error("GUIManager.ShowLevelUpPopup():: the scene has no level-up overlay");
    // The follow-up runs at once when there is no overlay to run it later, so a caller waiting on
    // it is not left hanging.
    if (callback) callback();
    return;
  }
  SetPanelBGAlpha(kBackdropAlpha);
  SetActive(panel_popup_obj, true);
  overlay->Set(GuardForMachine(slot_obj.get(), std::move(callback)));
  ShowComponentObject(ui_levelUp_popup, true);
}

void GUIManager::HideLevelUpPopup() {
  ShowComponentObject(ui_levelUp_popup, false);
  RefreshPopupPanel();
}

// ---- screens ----

void GUIManager::CreateSlot(int index) {
  if (IsInGame()) {
    plat::Log::Error(fmt::format("GUIManager.CreateSlot():: machine {} requested while a machine is open", index));
    return;
  }
  ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading);
  if (!loading) {
    plat::Log::Error("GUIManager.CreateSlot():: the scene has no loading screen");
    return;
  }
  const std::string path = SlotTemplatePath(index);
  const bool cached = dic_clone_slot_obj.count(index) != 0;
  plat::ResourceStore* store = plat::ResourceStore::Current();
  // Checked before the loading screen opens, so an unknown number changes nothing on screen. A
  // cached template needs no lookup.
  if (!cached && (!store || !store->templates().find(path))) {
    plat::Log::Error(fmt::format("GUIManager.CreateSlot():: no machine template '{}'", path));
    return;
  }
  // Must come before SetTemplateLoaded: with a cached template that report follows at once, and
  // the screen has to hold the entry callback for this machine by then.
  loading->ShowLoading(index, plat::Bind(this, [this, index] { EnterLoadedSlot(index); }));
  if (cached) {
    loading->SetTemplateLoaded();
  } else {
    StartRoutine(LoadSlotTemplate(index), "LoadSlotTemplate");
  }
}

plat::Routine GUIManager::LoadSlotTemplate(int index) {
  plat::ResourceRequest request = plat::Resources::LoadAsync(SlotTemplatePath(index));
  while (!request.isDone()) {
    // The screen is looked up again on each pass, because a pointer kept across co_await could
    // outlive the object.
    if (ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading)) loading->SetProgress(request.progress());
    co_await plat::NextFrame{};
  }
  if (const plat::Template* t = request.asset<plat::Template>()) {
    dic_clone_slot_obj[index] = t;
  } else {
    plat::Log::Error(fmt::format("GUIManager.LoadSlotTemplate():: '{}' did not load", SlotTemplatePath(index)));
  }
  // Reported after a failed load too. EnterLoadedSlot then finds no cache entry and returns to the
  // lobby, instead of the loading screen waiting for a template that will not come.
  if (ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading)) loading->SetTemplateLoaded();
}

void GUIManager::EnterLoadedSlot(int index) {
  if (SoundManager::HasInstance()) SoundManager::Instance()->StopBGM();
  const auto it = dic_clone_slot_obj.find(index);
  plat::GameObject* panel = panel_slot_obj.get();
  if (it == dic_clone_slot_obj.end() || !panel) {
    plat::Log::Error(
        fmt::format("GUIManager.EnterLoadedSlot():: machine {} cannot be opened; back to the lobby", index));
    // The player's record must not keep pointing at a machine that did not open; -1 is also what
    // DestroySlot leaves.
    if (MyInfo* me = DataManager::Player()) me->SlotIndex = -1;
    ShowComponentObject(ui_lobby, true);
    return;
  }
  plat::GameObject* machine = plat::Instantiate(*it->second, &panel->transform());
  if (!machine) {
    if (MyInfo* me = DataManager::Player()) me->SlotIndex = -1;
    ShowComponentObject(ui_lobby, true);
    return;
  }
  machine->transform().localPosition = {0, 0, 0};
  machine->transform().localScale = {1, 1, 1};
  slot_obj = machine;
  // Machine 7 is entered as "S007", the same form the lobby notice in Update uses.
  if (DataManager::HasInstance()) DataManager::Instance()->spinLedger.SetMachine(fmt::format("S{:03}", index));
  slot_number_ = index;
  // Hidden only once the machine is in place; the failure paths above show the lobby instead.
  ShowComponentObject(ui_lobby, false);
}

void GUIManager::DestroySlot() {
  if (plat::GameObject* machine = slot_obj.get()) {
    // Deactivated first: its updates, routines and delayed callbacks stop now, not at the end of
    // the frame.
    machine->SetActive(false);
    plat::Destroy(machine);
  }
  // From here on IsInGame is false and CurrentSlotNumber gives -1, although slot_number_ keeps its
  // old value, so a new machine can be requested without waiting for the frame to end.
  slot_obj.reset();
  if (DataManager::HasInstance()) DataManager::Instance()->spinLedger.Settle();
  // The test panel belongs to the machine: left open it would cover the lobby.
  if (CheatManager::HasInstance()) CheatManager::Instance()->HidePanel();
  if (MyInfo* me = DataManager::Player()) me->SlotIndex = -1;
  ShowComponentObject(ui_lobby, true);
}

// Only raises a flag, and Update does the closing. A machine can therefore call this from its own
// code without being torn down in the middle of that call.
void GUIManager::CloseRefusedMachine() { close_refused_ = true; }

void GUIManager::ShowLoading(int index, plat::Action func) {
  if (ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading)) loading->ShowLoading(index, std::move(func));
}

void GUIManager::ShowTimeLoading(int index, float duration, plat::Action func) {
  if (ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading))
    loading->ShowTimeLoading(index, duration, std::move(func));
}

void GUIManager::ShowDeepLobby(int index) {
  if (ILoadingScreen* loading = ScreenOf<ILoadingScreen>(ui_loading)) loading->ShowSwapLoading(index);
}

void GUIManager::ShowDoubleUp() {
  DestroyPopup();
  // Mounted before the panel is switched on, so a registered game is already in place at the first
  // showing.
  MountDoubleUpGame();
  SetActive(doubleUp_obj, true);
}

void GUIManager::HideDoubleUp() {
  // The lobby returns only when no machine is open; otherwise it would be shown together with the
  // machine the player goes back to.
  if (!IsInGame()) ShowComponentObject(ui_lobby, true);
  SetActive(doubleUp_obj, false);
}

void GUIManager::StartTitle() {
  ITitleScreen* title = ScreenOf<ITitleScreen>(ui_title);
  if (!title) return;
  // The scene builds the title layer inactive, so it is switched on before its video is started.
  ShowComponentObject(ui_title, true);
  title->StartTitleVideo();
}

void GUIManager::HideTitle() {
  ShowComponentObject(ui_title, false);
  ShowComponentObject(ui_lobby, true);
}

void GUIManager::BackKeyCashOut() {
  if (IMachine* machine = CurrentMachine()) machine->OnClickCashOutButton();
}
