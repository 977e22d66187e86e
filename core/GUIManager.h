#pragma once
// What is on screen: the lobby, title and loading screens, the machine layer, the popup panel with
// its dimming backdrop, the win overlays, the level-up overlay and the double-up panel. Opens one
// popup at a time by resource name and chains follow-ups, shows and hides the overlays, and enters
// and leaves a machine through the loading screen with a template cache. The screens, overlays
// and machines are built by higher layers; it drives them through core/GuiScreens.h.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/BackKeyScreens.h"
#include "core/CustomPopup.h"
#include "core/GuiScreens.h"
#include "core/MonoSingleton.h"
#include "core/SlotTypes.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/template.h"
#include "plat/ui.h"

class UIWin;
class UINormalWin;
class UILevelUp;
class UILobby;
class UITitle;
class UILoading;

// What the big-win overlay hands a win to when the player takes the double-up offer. The card
// double-up game implements it on the double-up panel; it runs `callback` once, when it is left.
class IDoubleUpStarter {
 public:
  virtual ~IDoubleUpStarter() = default;
  virtual void StartDoubleUp(uint64_t winChip, plat::Action callback) = 0;
};

class GUIManager : public MonoSingleton<GUIManager>, public IBackKeyScreens {
 public:
  static constexpr float kBackdropAlpha = 0.7f;

  // ---- wired by the scene ----
  plat::Ref<plat::GameObject> panel_slot_obj;
  plat::Ref<plat::GameObject> panel_popup_obj;
  plat::Ref<plat::Image> popup_bg_img;
  plat::Ref<plat::GameObject> panel_Direction;
  plat::Ref<plat::GameObject> panel_fence_obj;
  plat::Ref<UILobby> ui_lobby;
  plat::Ref<UITitle> ui_title;
  plat::Ref<UILoading> ui_loading;
  plat::Ref<plat::GameObject> doubleUp_obj;
  // Indexed by win type - 3: BigWin, MegaBigWin, SuperBigWin, Jackpot.
  std::array<plat::Ref<UIWin>, 4> arr_ui_win_popup;
  plat::Ref<UINormalWin> ui_normal_win_popup;
  plat::Ref<UILevelUp> ui_levelUp_popup;

  // ---- state ----
  std::map<int, const plat::Template*> dic_clone_slot_obj;
  plat::Ref<plat::GameObject> slot_obj;
  plat::Ref<CustomPopup> popup_obj;
  plat::Action hide_popup_call_back;

  // ---- state queries ----
  bool IsPopup() const;
  bool IsLobby() const;
  bool IsInGame() const;
  // The coin fountain's flight path under panel_Direction ("coin_move"), or nullptr.
  plat::Transform* CoinMove() const;

  // ---- popups ----
  // nullptr (logged error) when no template of that name exists; the game stays as it was.
  CustomPopup* CreatePopup(std::string_view popup_name);
  void DestroyPopup();
  void DestroyPopup(const PopupParams& parms);
  void SetHidePopupCallback(plat::Action action) { hide_popup_call_back = std::move(action); }
  void SetPanelBGAlpha(float alpha);
  void ShowNoCredit();

  // ---- overlays ----
  void ShowWinPopup(WinType winType, uint64_t winChip, std::string countingSound, plat::Action callback, bool virtical);
  void HideWinPopup();
  void ShowNormalWinPopup(uint64_t winChip, int length);
  void HideNormalWinPopup();
  void ShowLevelUpPopup(plat::Action callback);
  void HideLevelUpPopup();

  // ---- screens ----
  void CreateSlot(int index);
  void DestroySlot();
  // The open machine cannot be played on its data (a table refused, a part of its template
  // missing): at the next frame it is left for the lobby, which says so naming the machine. It
  // never became ready, so nothing was staked.
  void CloseRefusedMachine();
  // What the lobby has to tell the player next ("" when nothing), taken once.
  std::string TakeLobbyNotice() { return std::exchange(lobby_notice_, {}); }
  void ShowLoading(int index, plat::Action func);
  void ShowTimeLoading(int index, float duration, plat::Action func);
  void ShowDeepLobby(int index);
  void ShowDoubleUp();
  void HideDoubleUp();
  void StartTitle();
  void HideTitle();
  // The double-up game on the double-up panel, or nullptr when the panel has none.
  IDoubleUpStarter* DoubleUpGame() const;
  // The open machine's controller, or nullptr.
  class Slot* CurrentSlot() const;
  // The catalogue number of the open machine, or -1.
  int CurrentSlotNumber() const { return slot_obj ? slot_number_ : -1; }
  IMachine* CurrentMachine() const;
  // Set by the engine when it registers its content; without it there is no coin fountain.
  static void SetCoinFountain(CoinFountainHooks hooks) { coin_fountain_ = hooks; }

  // ---- back key ----
  bool BackKeyBlocked() override { return IsPopup(); }
  bool BackKeyInLobby() override { return IsLobby(); }
  bool BackKeyInMachine() override { return IsInGame(); }
  void BackKeyOpenPopup(std::string_view name) override { CreatePopup(name); }
  void BackKeyCashOut() override;

  plat::Routine LoadSlotTemplate(int index);

 protected:
  // Builds the coin fountain's pool from the scene's direction panel.
  void Init() override;
  // Advances the coin fountain.
  void Update() override;

 private:
  int slot_number_ = -1;
  bool close_refused_ = false;
  std::string lobby_notice_;
  void OpenPopup(std::string_view popup_name, const PopupParams* parms);
  void ClosePopup(const PopupParams* parms);
  // The popup panel stays on while a popup or any overlay still shows.
  void RefreshPopupPanel();
  bool AnyOverlayShown() const;
  void EnterLoadedSlot(int index);
  // Builds the double-up panel's game from its template the first time the panel shows, when
  // the panel has none yet and the template is registered.
  void MountDoubleUpGame();
  static void SetActive(const plat::Ref<plat::GameObject>& obj, bool on);
  static inline CoinFountainHooks coin_fountain_;
};
