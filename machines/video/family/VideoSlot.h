#pragma once
// The controller of the five-reel video machines: set-up (symbols, bets, records, reel machine,
// numbers, buttons), the spin press and its response, hold-to-auto, the bet, info, shop, lobby,
// stop and cash-out buttons, and the big-win popup callbacks. A machine derives its controller and
// sets the values below in its constructor. It carries the swipe pager (default pages) that no
// control of the family calls, so the page stays 1.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/machine/Slot.h"
#include "engine/ui/SwipePager.h"
#include "plat/object.h"

class VideoReelMachine;
class VideoUIInformation;

class VideoSlot : public Slot, public SwipePager {
 public:
  // What an information-bar button does, by its position in the bar.
  enum class InfoButton { None, UserInfo, Info, Lobby, Shop, MaxBet, BetUp, BetDown, Cheat, Inbox, CashOut };
  // How the machine becomes ready at open.
  enum class Readiness { DropIn, Delay, AtOnce, Hook };
  // The handlers whose sound and guard a member chooses.
  enum class Handler {
    SpinPress,   // the spin press (silent in auto play and in a bonus)
    OutOfChips,  // a staked press with too few chips (silent in auto play)
    ReelStart,   // the reels start
    BetStep,     // the bet button
    BetUp,
    BetDown,
    MaxBet,
    Info,  // the pay table
    Lobby,
    Shop,
    CashOut,  // the back key
    Count
  };
  // Open: ready and the spin button not held; NotHeld: only the hold refuses; None: always.
  enum class Guard { Open, NotHeld, None };
  struct HandlerRule {
    std::string sound;  // empty: silent
    Guard guard = Guard::Open;
  };
  using HandlerTable = std::array<HandlerRule, static_cast<size_t>(Handler::Count)>;
  // The family's table: "se_button" on every press, "se_betting" on the bet button,
  // "se_reelstart" as the reels start; the back key silent, refused only while the spin button is held.
  static HandlerTable DefaultHandlers();

  // ---- template references ----
  plat::Ref<VideoReelMachine> reelMachine;
  plat::Ref<VideoUIInformation> uIInformation;
  plat::Ref<plat::GameObject> paytable_obj;
  plat::Ref<plat::Transform> coin_move_trans;

  // ---- the machine's values ----
  int normalSymbols = 10;
  std::vector<int> specialSymbols{20, 21};
  std::vector<uint64_t> bets;
  // The information bar's buttons, left to right (the layout's infoLabels name them).
  std::vector<InfoButton> infoButtons{InfoButton::UserInfo, InfoButton::Info, InfoButton::Lobby, InfoButton::Cheat,
                                      InfoButton::Inbox,    InfoButton::Shop, InfoButton::BetUp, InfoButton::BetDown};
  Readiness readiness = Readiness::DropIn;
  float readyDelay = 2.0f;
  std::string startMusic = "bgm_normalgame";
  // The 1 s hold plays the spin button's "Auto" clip and spins 0.25 s later (else at once).
  bool autoWithClip = false;
  // The lobby button shows the loading screen for 2 s.
  bool lobbyLoading = false;
  float autoHoldSeconds = 1.0f;
  HandlerTable handlers = DefaultHandlers();

  void Init() override;
  void ChangeBetting(int index) override;
  void CheckAutoPlay() override;
  void OnSpinResponseSuccess() override;
  void OnClickInfoButton() override;
  void OnClickShopButton() override;
  void OnClickLobbyButton() override;
  void OnClickBetUpButton() override;
  void OnClickBetDownButton() override;
  void OnClickMaxBetButton() override;
  void OnClickBetButton() override;
  void OnClickSpinButton() override;
  void OnSpinButtonDown() override;
  void OnSpinButtonUp() override;
  void OnClickAutoButton() override;
  void OnClickStopButton() override;
  void OnClickCashOutButton() override;
  void OnClickCheatButton() override;

  void SetBetData();
  void OnWinPopupButton();
  void OnFinishFreeGames(bool isFree);
  void OnGreaterWinFreeGames();
  // Whether a press on SPIN would start a spin now: the machine ready, no spin running, no popup
  // and no pay table over the reels. SPIN is drawn dimmed whenever it would not.
  bool SpinPressTaken() const;
  // The machine's own readiness at open, for Readiness::Hook.
  virtual void OnReady() {}
  // The reel machine the spin press and the spin response go to: the base one unless a member
  // plays a feature on a reel machine of its own. The stop button always reaches the base one.
  virtual VideoReelMachine* SpinMachine() const;

 protected:
  void Start() override;
  void Update() override;
  void WireButtons();
  // Whether the handler may act now, by its guard.
  bool Allowed(Handler h) const;
  // The handler's sound, if it has one.
  void PlayFor(Handler h) const;
  HandlerRule& Rule(Handler h) { return handlers[static_cast<size_t>(h)]; }
  const HandlerRule& Rule(Handler h) const { return handlers[static_cast<size_t>(h)]; }

 private:
  // SPIN and the information buttons whose handlers need the machine ready wait greyed for its
  // first readiness.
  bool WaitsForReady(InfoButton button) const;
  void SetOpeningButtonsLive(bool live);
  bool PayTableOpen() const;
  bool awaitingFirstReady_ = false;
  // The family's steps of the spin press.
  class Round;
};
