#pragma once
// The controller of the stacked-reel machines, on the template's root: set-up, the spin press and
// its response (every draw made before a reel moves), hold-to-auto, the stop and auto buttons, the
// big-win and jackpot popups, the jackpot pool's feed, and free games: the turn to the portrait
// view of three stacked machines under one big reel, their free spins, and the turn back. It runs
// its own per-frame state machine; the reel machines hand control back by setting its state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/machine/ControllerStates.h"
#include "engine/ui/InfoButtons.h"
#include "engine/machine/Slot.h"
#include "plat/anim.h"
#include "plat/event.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "StackedDraws.h"

class StackedAnimator;
class StackedReelMachine;
class StackedReelMachineBig;
class StackedUIInformation;
class UISingleJackpot;

namespace stacked {
// Machine `machine`'s lobby tile shows what its meter will show at the next entry (see
// JackpotShownAtEntry) in place of the lobby's climbing ticker.
void RegisterTileJackpot(int machine, const JackpotSettings& settings, std::vector<uint64_t> bets);
}  // namespace stacked

class StackedSlot : public Slot {
 public:
  using States = ControllerStates;

  // ---- template references ----
  plat::Ref<StackedReelMachine> reelMachine;
  std::vector<plat::Ref<StackedReelMachine>> arrReelMachines;
  plat::Ref<StackedReelMachineBig> reelMachineBig;
  plat::Ref<UISingleJackpot> uiJackpot;
  plat::Ref<StackedUIInformation> uiInformation;
  plat::Ref<StackedAnimator> uiAnimator;
  plat::Ref<plat::GameObject> free_game_obj;
  plat::Ref<plat::GameObject> normal_game_obj;
  plat::Ref<plat::Animator> slot_scale_ani;
  plat::Ref<plat::GameObject> paytable_obj;
  plat::Ref<plat::Transform> paylines_parent;
  plat::Ref<plat::Transform> coin_move_trans;
  // The pay table's own button, where the template gives it one.
  plat::Ref<plat::Button> paytable_button;

  // ---- the machine's values ----
  int normalSymbols = 8;
  std::vector<int> specialSymbols{21, 22, 23};
  std::vector<uint64_t> bets;
  std::string mainMusic = "bgm_main";
  std::string freeMusic = "bgm_free";
  float musicVolume = 0.6f;
  int jackpotLength = 21;
  int betLength = 5;
  int totalBetLength = 12;
  int creditsLength = 20;
  float autoHoldSeconds = 1.0f;
  // The jackpot's base, starting pool, feed and life (stacked::JackpotLife): what every entry sets
  // into the slot record.
  stacked::JackpotSettings jackpotSettings;
  // Looping sounds that leaving the machine stops.
  std::vector<std::string> loopingSounds{"se_credit", "se_reelspin"};
  // Presses are refused this long after set-up (0: none); OnOpeningEnd runs at its end.
  float openingSeconds = 0;
  // Between a hold turning into auto play and its first spin (0: at once); presses are refused
  // meanwhile and the spin button plays autoSwitchClip.
  float autoSwitchSeconds = 0;
  std::string autoSwitchClip;
  // A level-up found after a base spin holds play until its overlay is collected, through the base
  // reel machine's LevelUP step (false: it is paid a second after the response).
  bool levelUpStep = false;
  // The free games' waits: the trigger to the show, the shown view to the first spin, the last
  // spin to the end, the end to the turn back, the turn back to the end presentation.
  struct FreeGameWaits {
    float start = 2;
    float shown = 0.2f;
    float endReady = 2;
    float end = 3.5f;
    float result = 0;
  };
  FreeGameWaits freeWaits;
  std::string freeOpenSound = "se_free_open";
  // The first free spin's reels (every free machine's first reel and the big reel) spin this much
  // longer, while the free view's intro plays.
  float firstFreeSpinExtra = 0;

  // ---- state ----
  int keptJackpotMachine = -1;  // the machine whose kept jackpot the slot record holds
  int WinLastReelSetIndex = 0;
  bool fristFreeGame = false;
  bool free = false;
  bool bouns = false;
  uint64_t free_spin_dividend = 0;
  bool isTestInit = false;
  plat::Action free_game_ending_func;
  plat::Ref<plat::CanvasScaler> canvasScaler;
  bool isGreaterThanWin = false;
  bool downcheck = false;
  float check_timer = 0;

  void Init() override;
  void SetBetData();
  void ChangeBetting(int index) override;
  void ChangeBetIndex(bool plus) override;
  void UpdateCredits() override;
  void SetCredits() override;
  void CheckAutoPlay() override;
  void OnSpinResponseSuccess() override;
  void OnSpinResponseError() override;
  void OnClickLobbyButton() override;
  // The back key leaves as the lobby button does.
  void OnClickCashOutButton() override { OnClickLobbyButton(); }
  void OnClickSpinButton() override;
  void OnSpinButtonDown() override;
  // A release before the hold has started auto play ends the hold, so that a tap refused by the
  // win banner does not turn into auto play a moment later.
  void OnSpinButtonUp() override;
  // The template's press handlers of the spin button: they start and end the hold timer
  // (downcheck, check_timer), which the idle and spin states advance.
  void OnButtonDown() {
    downcheck = true;
    check_timer = 0;
  }
  void OnButtonUp() { downcheck = false; }
  void OnClickAutoButton() override;
  void OnClickStopButton() override;
  // The profile, information, shop and bet buttons act only with the spin at rest.
  void OnClickUserInfoButton() override;
  void OnClickInfoButton() override;
  void OnClickShopButton() override;
  void OnClickBetUpButton() override;
  void OnClickBetDownButton() override;
  // The spin at rest: its reels stand, anything it started has played out, no auto play runs.
  static bool SpinAtRest();

  bool IsAllStopReelSet() const;
  bool IsDoneSpin() const;
  bool IsWin() const;
  bool IsWin(int index) const;
  void OnFreeGamesStart();
  void ShowFreegame();
  void HideFreegame();
  void OnFreeGamesEnd();
  void OnFinishFreeGames(bool isWin);
  void OnWinPopupButton();
  void OnFreeWinPopupButton();
  void OnJackpotPopupButton();
  void OnClickBonus();
  void OnClickFree();
  void OnClickOption();
  void OnClickPointDown();
  void OnClickPointUp();
  void OnClickPayTable();
  void OnClickClosePayTable();

  StackedReelMachine* FreeMachine(int k) const;
  // A level-up bonus waits for its overlay (levelUpStep and a stored bonus).
  bool LevelUpHeld() const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void WireButtons();
  // Whether a press of information button k would do nothing now (the family's: the profile,
  // information, shop and bet buttons refuse until ready and through a hold for auto play; the
  // bet buttons also at the end of the bet list they step towards; the lobby through a hold; the
  // test panel and the inbox through a hold and under a popup).
  virtual bool InfoPressRefused(size_t k) const;
  // Greys each information button whose press would do nothing now and gives back those it greyed
  // once they act; the spin states' own greying and the bet step's switching are left alone.
  void ShowLiveControls();
  // A paid base press, after the stake is booked and before the base machine draws (the family's:
  // nothing).
  virtual void OnBasePress() {}
  // The end of the opening block (openingSeconds), when the machine's data is sound.
  virtual void OnOpeningEnd() {}
  // Information button 1 (the family's: the slot's information button).
  virtual void OnClickInfoButton1() { OnClickInfoButton(); }
  // The free games' intro between the trigger and the free view (the family's: none).
  virtual void PlayFreeIntro() { ShowFreegame(); }
  // The free-game counter: at the shown view (`first`) and after each free spin with games left.
  virtual void ShowFreeSpinCount(bool first) { (void)first; }
  // The last free spin's end, before the turn back (the family's: nothing).
  virtual void OnFreeGamesEndReady() {}
  // What follows the turn back: the family's returns to the base game at once.
  virtual void PresentFreeGamesEnd();
  // The turn to and from the free-game view (S012: portrait).
  virtual void ShowFreeView();
  virtual void HideFreeView();
  // The end of a jackpot spin: its popup, whose collect restarts the pool.
  virtual void ShowJackpot();
  // The base big win's popup.
  virtual void ShowBigWin();

 protected:
  void Delayed(float seconds, plat::Action action);

 private:
  // The information buttons ShowLiveControls greyed.
  GreyedButtons greyed_{8};
  GreyedButtons payTableGreyed_{1};
  void StepSpin();
  bool freeViewShown_ = false;
  // The family's steps of the spin press.
  class Round;
};
