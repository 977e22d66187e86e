#pragma once
// Machine 005, the medal pachislot: medals bought with chips fill the tray, a game bets 1 to 3
// medals on 1, 3 or 5 lines and each reel stops on its own button. What the window shows is
// decided where the reels stop, steered while the GOGO lamp is lit and in bonus games
// (S005Rules.h); the maths entry plays a model player through the same rules (S005Maths.h).
//
// The controller owns the cabinet: Join and Cash Out, the tall cabinet's three pages, BET, MAX
// BET, the add-medal button, the lever (spin button 0) and the three stop buttons. A medal is
// worth `SlotInfo.Bet` chips; the stake leaves the tray at the lever and the result pays into it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "S005Views.h"
#include "SpecialSlot.h"
#include "engine/ui/SwipePager.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "S005Number.h"

class S005ReelMachine;

class S005 : public SpecialSlot, public SwipePager {
 public:
  static constexpr int kPayLines = 5;
  static constexpr int kNumberLength = 30;
  static constexpr uint64_t kMedalChips = 1'000;
  static constexpr float kJoinZoomDelay = 0.5f;
  static constexpr float kJoinReadyDelay = 1.5f;
  static constexpr float kCashOutFirstDelay = 1.5f;
  static constexpr float kCashOutSecondDelay = 1.0f;
  static constexpr std::array<float, 3> kPageY{-1265, 100, 1000};
  // Frames a player's click takes to reach the machine (pointer down, then up).
  static constexpr int kClickFrames = 2;

  plat::Ref<S005ReelMachine> reelMachine;
  plat::Ref<S005BetEffect> bet_effect;
  std::vector<plat::Ref<plat::Animation>> arr_stop_btn_ani;
  plat::Ref<plat::Animation> join_btn_ani;
  // The cabinet's buttons besides the lever (spin button 0 of uiButton).
  std::array<plat::Ref<plat::Button>, 3> arr_stop_btn;
  plat::Ref<plat::Button> btn_bet;
  plat::Ref<plat::Button> btn_max_bet;
  plat::Ref<plat::Button> btn_add_coin;
  plat::Ref<plat::Button> btn_join;
  plat::Ref<plat::Button> btn_cash_out;
  plat::Ref<plat::GameObject> profile_UI;
  plat::Ref<plat::Transform> coin_move_trans;  // found at start; nothing reads it
  bool is_win_wait = false;

  S005();
  // The bet index with its lamps and lines: 1, 3 or 5 lines for 1, 2 or 3 medals.
  void ChangeBetting(int index) override;
  void ChangeBetIndex(bool plus) override;
  void OnClickMaxBetButton() override;
  void OnClickBetButton() override;
  void OnClickBetUpButton() override { OnClickBetButton(); }
  void OnClickSpinButton() override;
  void OnClickCashOutButton() override;
  // An armed tier forces one paying window of whatever tier it pays, never the tier armed: the
  // panel offers none.
  bool ProducesTestWin(WinType) const override { return false; }
  void OnClickJoinButton();
  void OnClickStopButton(int reelIndex);
  void OnClickAddCoin();
  // The bet, the medal check and the wait lamp after a result (the reel machine's reset).
  void ResetBetAfterResult();

  // Past the Join ticket: joining, seated or leaving.
  bool Joined() const { return !seat_.Standing(); }
  // The page the cabinet shows (0 to 2).
  int Page() const { return page_index; }

  // ---- the kit's model player (the maths entry's answer and busy) ----
  // The button the model player presses now, or "".
  std::string KitAnswer();
  // Inside a kit spin, or not ready for the player's next lever.
  bool KitBusy() const;

 protected:
  void Update() override;
  void LateUpdate() override;
  bool SpinOver() const override;
  void OnDestroy() override;
  SwipePages Pages() const override { return {kPageY, 2, 20}; }
  ReelMachine* Reels() const override;
  // The medal counters (S005UINumber) are the machine's credit meter.
  const char* MissingPart() const override;
  void BindReels(SlotInfo& info) override;
  void SetUp(SlotInfo& info) override;
  void WireButtons() override;
  void ReelResult() override;
  // A level-up bonus is credited here (no overlay on this machine) and stored with the tray.
  void Settled(SlotInfo& info, MyInfo& me) override;

 private:
  bool Busy() const;  // a game runs or a win is on show
  void Wait();
  // A cabinet button's press ends a drag; while busy it lights the wait lamp and is not taken.
  bool PressTaken();
  void PlayStopLights(const char* clip);
  int Medals() const;  // the bet in medals
  // Draws each cabinet button live only while its press acts now (a spin, a bet change, the wait
  // lamp, medals bought, a reel stopped, Join or Cash Out begun), greyed otherwise.
  void ShowLiveControls();
  std::string KitStopPress();

  bool cashedOut_ = false;
  int kitBet_ = -1;  // the bet index of the kit spin's first game
  // The machine's steps of the lever's press.
  class Round;
};

void RegisterS005(plat::Registries& registries);
