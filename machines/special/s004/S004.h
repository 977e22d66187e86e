#pragma once
// Machine 004, a cabinet: four reels, three rows and one to three straight lines. The click draws
// each played row's outcome (S004Draw.h) and the reels land on it; a bonus gives ten multiplied
// games (S004Game.h); while the reels stop, a live pay table shows the pays still reachable
// (S004LivePayTable.h).
//
// The player joins (a ticket, the view zooms in and the credits count up from 0), plays by hand or,
// holding the spin button for a second, in auto play, swipes the full pay table down into view and
// leaves with Cash Out (the credits count down, a ticket comes out, the machine closes). The press
// takes the stake; the response in the same click draws, pays and saves, and credits any level-up
// bonus at once.
#include <vector>

#include "SpecialSlot.h"
#include "engine/machine/ControllerStates.h"
#include "engine/ui/InfoButtons.h"
#include "plat/anim.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/template.h"
#include "plat/ui.h"

class S004ReelMachine;

class S004 : public SpecialSlot {
 public:
  // The machine steps through None and AutoPlay only.
  using States = ControllerStates;
  static constexpr int kPayLines = 3;
  static constexpr int kNumberLength = 30;
  static constexpr int kJackpotLength = 21;
  static constexpr float kPayTableMove = 1030;
  static constexpr float kJoinDelay = 0.5f;
  static constexpr float kCashOutDelay = 1.0f;
  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kAutoSeconds = 0.3f;

  plat::Ref<S004ReelMachine> reelMachine;
  // The line lamps, element L for pay line L.
  std::vector<plat::Ref<plat::Animation>> arr_paylines_ani;
  bool is_intro = false;
  bool touch_started = false;
  plat::Vec2 start_touch_position{};
  float minSwipeDistancePixels = 200;
  bool is_paytable = false;
  bool is_move = false;
  // The Join ticket and the full pay table's close button (bound in the template).
  plat::Ref<plat::Button> btn_join;
  plat::Ref<plat::Button> paytable_hide_btn;
  plat::Ref<plat::Button> btn_cash_out;

  S004();
  void CheckAutoPlay() override;
  // Lines stop at their ends, as bets do; a bet or line button that would change nothing there
  // (MAX LINES at every line) is not interactable.
  void ChangePayLines(bool plus) override;
  void OnSpinButtonDown() override;
  void OnClickAutoButton() override;
  void OnClickCashOutButton() override;
  // An armed tier forces a winning row of whatever tier it pays, never the tier armed: the panel
  // offers none.
  bool ProducesTestWin(WinType) const override { return false; }
  void OnClickJoinButton();
  void OnClickMenuButton();
  void OnClickShowPaytable();
  void OnClickHidePaytable();
  void Intro();
  // The first touch followed while ready and idle: a release ends a swipe.
  void ClickCheck();
  // A swipe from start_touch_position to `end` (y upwards): longer than minSwipeDistancePixels and
  // within 45 degrees of straight down, the full pay table slides in.
  void Swipe(plat::Vec2 end);

  // Line `line`'s lamp plays `clip`.
  void PlayLamp(int line, const char* clip);
  // The reel machine has shown a result in auto play: the next spin (or the end of auto play)
  // 0.3 s from now.
  void StartAutoStep();
  bool InState(States s) const { return EqualsState(s); }
  // What the kit presses now: Join until the machine is ready, the spin button while bonus games
  // are left; empty otherwise.
  std::string AnswerPath() const;
  // A spin runs or bonus games are left.
  bool Busy() const;

 protected:
  void Start() override;
  void Update() override;
  // A result gives the information buttons back; those at an end of the bets or lines stay greyed.
  void LateUpdate() override;
  ReelMachine* Reels() const override;
  void BindReels(SlotInfo& info) override;
  void SetUp(SlotInfo& info) override;
  void WireButtons() override;
  void Opened() override { SetSeatedControls(false); }
  void BetChanged() override { SetBetButtons(); }
  void ShowAllLines() override;
  // A bonus game adds its stake to the spin that won the bonus; any other spin opens one.
  bool StakesIntoOpenSpin() const override;
  void CountResult(SlotInfo& info) override;
  void ReelResult() override;
  // Level-up bonuses are credited, booked and saved at once; the result counts them up.
  void Settled(SlotInfo& info, MyInfo& me) override;

 private:
  void SetBetButtons();
  // The reel machine's win display stopped where it is, its pay lines hidden.
  void StopWinDisplay();
  // Standing (before Join and after the menu button) the play controls refuse every press: they
  // are drawn greyed; seated again, live (the bet buttons by the ends of the bet list).
  void SetSeatedControls(bool seated);
  // While the reels turn SPIN is drawn greyed unless the chips no longer cover the bet: then its
  // press opens the out-of-chips popup, as it does between spins. The result gives it back.
  void ShowSpinLive();
  GreyedButtons spinGreyed_{1};
};

void RegisterS004(plat::Registries& registries);
