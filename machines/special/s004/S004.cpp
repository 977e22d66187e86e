/*
 * Runs a cabinet slot machine around its reels: seating the player, changing bets and lines,
 * spinning by hand or automatically, sliding the full pay table and cashing out. Set-up hands the
 * displays to the reel machine and wires the buttons; the play controls wait for a Join. The
 * handlers and Update share the flags in SlotInfo: IsReadyPlay is cleared when the player stands
 * up, and IsStartSpin is true while no spin is running. LateUpdate then corrects which buttons can
 * be pressed, because a result may have switched them back on.
 */
#include "S004.h"

#include <memory>
#include <utility>

#include "S004Game.h"
#include "S004ReelMachine.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/InfoButtons.h"
#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/SwipePager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/script.h"

namespace {

// These are positions in arrInfoButton and must match the order of the actions listed in
// WireButtons, where 0 is the profile button and 8 is max lines.
constexpr int kBetDownButton = 3;
constexpr int kBetUpButton = 4;
constexpr int kLinesDownButton = 6;
constexpr int kLinesUpButton = 7;
constexpr int kMaxLinesButton = 8;

// Gives null for a missing panel or an index past its end, so callers only have to test the
// pointer.
plat::Button* InfoButton(UIButton* buttons, int k) {
  return buttons && static_cast<size_t>(k) < buttons->arrInfoButton.size()
             ? buttons->arrInfoButton[static_cast<size_t>(k)].get()
             : nullptr;
}

}  // namespace

S004::S004() {
  using enum RoundStep;
  // The result: the bonus game counted, the reel machine's result, the experience, the level-up
  // bonus credited, the save.
  static constexpr RoundRow kResult[] = {{Track}, {Parts}, {Result}, {Experience}, {Settled}, {Save}};
  config = {.index = s004::kNumber,
            .keepsJackpot = true,
            .bets = {s004::kBets.begin(), s004::kBets.end()},
            .normalSymbols = s004::kSymbols,
            .ownStatistics = true,
            .closedAtSetUp = true,
            .numberLength = kNumberLength,
            .spinSound = "se_spin",
            .result = kResult};
}

void S004::Start() {
  SpecialSlot::Start();
  // Update goes no further than ClickCheck while HasState is false, so the machine gets its first
  // state here, once the base class has started.
  ChangeState(States::None);
}

// ---- set-up ----

ReelMachine* S004::Reels() const { return reelMachine.get(); }

void S004::BindReels(SlotInfo&) {
  if (UIButton* buttons = uiButton.get()) buttons->Set();
  if (UISingleJackpot* j = uiJackpot.get()) j->Init(JackpotAmount(), kJackpotLength, false);
  // The reel machine is used without a null check here and in SetUp, so it must be bound before
  // set-up; the button panel and the jackpot display may be absent.
  S004ReelMachine* reels = reelMachine.get();
  reels->uiNumber = uiNumber;
  reels->uiButton = uiButton;
  reels->uiJackpot = uiJackpot;
}

void S004::SetUp(SlotInfo&) {
  if (UINumber* numbers = uiNumber.get()) numbers->ZeroIntro();
  // Lamps 0 to RealPaylines - 1 are the lit ones. Set-up shows one line, and ChangePayLines moves
  // that boundary one lamp at a time.
  PlayLamp(0, "payline_on");
  for (int line = 1; line < static_cast<int>(arr_paylines_ani.size()); ++line) PlayLamp(line, "payline_none");
  reelMachine->DisableOffLinesSymbol();
  // Blocks OnClickCashOutButton until the delayed part of the first Join clears it.
  is_intro = true;
  // CASH OUT refuses presses until the first Join ends the opening.
  if (plat::Button* cash = btn_cash_out.get()) cash->interactable = false;
  SetBetButtons();
}

void S004::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // Information buttons: profile, lobby (menu), options, bet down, bet up, max bet, lines down,
  // lines up, max lines.
  const plat::Action info[] = {
      [this] { OnClickUserInfoButton(); },     [this] { OnClickMenuButton(); },
      [this] { OnClickInfoButton(); },         [this] { OnClickBetDownButton(); },
      [this] { OnClickBetUpButton(); },        [this] { OnClickMaxBetButton(); },
      [this] { OnClickPayLinesDownButton(); }, [this] { OnClickPayLinesUpButton(); },
      [this] { OnClickMaxPayLinesButton(); },
  };
  // The actions are matched to the buttons by position, so a new entry in the middle would shift
  // the ones after it and the index constants above.
  WireInfoButtons(*buttons, *this, info);
  // The spin button gets two handlers: the click starts a spin, and the hold wiring lets a long
  // press start auto play.
  if (plat::Button* spin = buttons->arrSpinButton[UIButton::kSpin].get()) {
    spin->onClick.AddListener([this] { OnClickSpinButton(); });
    SpinButtonHold::Wire(spin, *this);
  }
  if (plat::Button* autoButton = buttons->arrSpinButton[UIButton::kAuto].get())
    autoButton->onClick.AddListener([this] { OnClickAutoButton(); });
  if (plat::Button* join = btn_join.get()) join->onClick.AddListener([this] { OnClickJoinButton(); });
  if (plat::Button* hide = paytable_hide_btn.get()) hide->onClick.AddListener([this] { OnClickHidePaytable(); });
  if (plat::Button* cash = btn_cash_out.get()) cash->onClick.AddListener([this] { OnClickCashOutButton(); });
}

void S004::PlayLamp(int line, const char* clip) {
  // A line without a lamp is ignored, so callers may pass any line number even when fewer lamps
  // are bound.
  if (line < 0 || static_cast<size_t>(line) >= arr_paylines_ani.size()) return;
  if (plat::Animation* lamp = arr_paylines_ani[static_cast<size_t>(line)].get()) lamp->Play(clip);
}

void S004::StopWinDisplay() {
  // Used before the pay table slides in and before the player stands up. Closing the table, or the
  // next Join after a win, puts the reel machine back into WinLine.
  if (S004ReelMachine* reels = reelMachine.get()) {
    reels->ChangeState(S004ReelMachine::States::None);
    reels->PaylineReset();
  }
}

// ---- per frame ----

void S004::Update() {
  // Touches are followed before the state is looked at, so a swipe is seen during the auto play
  // wait too.
  ClickCheck();
  if (!HasState()) return;
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  if (!info || !me) return;
  if (EqualsState(States::AutoPlay)) {
    if (!WaitForSeconds(kAutoSeconds)) return;
    // The comparison is strict: in auto play, 60 chips against a total bet of 60 still spin, while
    // 59 press the auto button instead.
    if (info->IsAutoPlay && me->Chip < info->TotalBet)
      OnClickAutoButton();
    else
      OnClickSpinButton();  // also when auto play was switched off meanwhile
    // Each StartAutoStep gives one press only; the reel machine has to ask again after the next
    // result.
    ChangeState(States::None);
  } else if (EqualsState(States::None)) {
    if (info->IsReadyPlay && info->IsStartSpin) CheckAutoPlay();
  }
}

void S004::StartAutoStep() {
  // The timer restarts before the state changes, so that the wait in Update counts from this call.
  ResetTimer();
  ChangeState(States::AutoPlay);
}

void S004::LateUpdate() {
  // The ticket is greyed while the seat holds a Join.
  if (plat::Button* join = btn_join.get()) join->interactable = seat_.Standing() && !Seat::JoinHeld();
  // A result gives every information button back; those at an end of the bets or lines stay greyed,
  // and all of them once Cash Out is pressed (a spin under way may end in that second).
  if (check_cash_out) {
    // Repeated in each frame after Cash Out, since a single call could be undone by a result
    // arriving later.
    SetSeatedControls(false);
  } else {
    // SetBetButtons never touches button 0, so that button tells whether the panel as a whole is
    // live. Without this test the bet and line buttons would come back on their own while a result
    // holds the panel off.
    if (const plat::Button* profile = InfoButton(uiButton.get(), 0); profile && profile->interactable) SetBetButtons();
    ShowSpinLive();
  }
  Slot::LateUpdate();
}

void S004::ShowSpinLive() {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  UIButton* buttons = uiButton.get();
  if (!info || !me || !buttons) return;
  // With the reels turning and a bet of 30, 100 chips grey the button, while 20 chips leave it
  // live.
  const bool refused = info->IsReadyPlay && !info->IsStartSpin && me->Chip >= info->TotalBet;
  // It comes back beside the information buttons, so that a result that holds them off (a jackpot,
  // a bonus) or standing keeps it off too.
  const plat::Button* profile = InfoButton(buttons, 0);
  spinGreyed_.Show(buttons->arrSpinButton[UIButton::kSpin].get(), 0, refused,
                   info->IsReadyPlay && profile && profile->interactable);
}

// ---- touches and the full pay table ----

void S004::ClickCheck() {
  const SlotInfo* info = slotInfo();
  // Only the first finger is followed, and only while the player is seated with no spin running.
  if (!info || !info->IsStartSpin || !info->IsReadyPlay || plat::Input::touchCount() < 1) return;
  const plat::Touch touch = plat::Input::GetTouch(0);
  switch (touch.phase) {
    case plat::TouchPhase::Began:
      touch_started = true;
      start_touch_position = touch.position;
      break;
    case plat::TouchPhase::Ended:
      // The flag makes sure that the start position belongs to this touch. A finger put down while
      // touches were ignored has no recorded start, so its release is not measured.
      if (touch_started) Swipe(touch.position);
      touch_started = false;
      break;
    case plat::TouchPhase::Canceled:
      touch_started = false;
      break;
    default:
      break;
  }
}

void S004::Swipe(plat::Vec2 end) {
  const auto [angle, distance] = SwipePager::Measure(start_touch_position, end);
  // The distance must exceed the limit, so a swipe of exactly 200 pixels does nothing at the
  // default, while both ends of the angle range count.
  if (distance > minSwipeDistancePixels && angle >= 90.0f && angle <= 180.0f) OnClickShowPaytable();
}

void S004::OnClickShowPaytable() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || is_paytable || is_move) return;
  // is_move stays true from here until the table has slid out again, while is_paytable is true
  // only when the table is fully in view. A second swipe is therefore refused during the whole
  // visit, and closing is refused while the table is still sliding in.
  is_move = true;
  StopWinDisplay();
  MoveRoot(-kPayTableMove, [this] { is_paytable = true; });
}

void S004::OnClickHidePaytable() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || !is_paytable) return;
  // Cleared before the slide starts, so that a second press on the close button cannot move the
  // view twice. is_move is released only at the end, when the win lines run again.
  is_paytable = false;
  MoveRoot(kPayTableMove, [this] {
    if (S004ReelMachine* reels = reelMachine.get()) reels->ChangeState(S004ReelMachine::States::WinLine);
    is_move = false;
  });
}

// ---- spin ----

bool S004::StakesIntoOpenSpin() const {
  const SlotInfo* info = slotInfo();
  return info && info->IsRemainBonusGames;
}

void S004::CountResult(SlotInfo& info) {
  // The countdown works on a copy, and only the number of games left is written back;
  // IsRemainBonusGames is not changed here.
  s004::BonusState bonus{.running = info.IsRemainBonusGames, .gamesLeft = info.FreeGamesCount};
  s004::CountDownBonusGame(bonus);
  info.FreeGamesCount = bonus.gamesLeft;
}

void S004::ReelResult() { reelMachine->OnSpinResponseSuccess(); }

void S004::Settled(SlotInfo&, MyInfo&) {
  if (UIButton* buttons = uiButton.get()) buttons->CheckLevelUp(nullptr, std::string());
  // The display was started with the same JackpotAmount in BindReels and now follows the amount as
  // it stands after the round.
  if (UISingleJackpot* j = uiJackpot.get()) j->ChangeJackpot(JackpotAmount());
}

// ---- auto play ----

void S004::OnSpinButtonDown() {
  plat::Log::Info("Slot.OnSpinButtonDown()::...");
  SpinButtonHold::Press(*this, SpinButtonHold::Rules{});
}

// Update asks this in each idle frame. It waits for a pending press (IsCheckAutoPlay) to last
// kHoldSeconds and does nothing once auto play is on.
void S004::CheckAutoPlay() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsCheckAutoPlay || info->IsAutoPlay) return;
  if (SpinButtonHold::Hold(kHoldSeconds)) SpinButtonHold::StartAutoPlay(*this);
}

void S004::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  SpinButtonHold::PressAuto(*this);
}

// ---- bets and lines ----

void S004::SetBetButtons() {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  // With five bets the last index is 4, so bet up is greyed at BetIndex 4. An empty list gives -1,
  // which greys it at index 0.
  const int last = static_cast<int>(info->betList.size()) - 1;
  // With one of three lines played, lines down is greyed while lines up and max lines are live; at
  // three it is the other way round.
  const bool allLines = info->RealPaylines >= info->PayLines;
  if (plat::Button* down = InfoButton(uiButton.get(), kBetDownButton)) down->interactable = info->BetIndex > 0;
  if (plat::Button* up = InfoButton(uiButton.get(), kBetUpButton)) up->interactable = info->BetIndex < last;
  if (plat::Button* down = InfoButton(uiButton.get(), kLinesDownButton)) down->interactable = info->RealPaylines > 1;
  if (plat::Button* up = InfoButton(uiButton.get(), kLinesUpButton)) up->interactable = !allLines;
  if (plat::Button* max = InfoButton(uiButton.get(), kMaxLinesButton)) max->interactable = !allLines;
}

void S004::ChangePayLines(bool plus) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  if (plus && info->RealPaylines < info->PayLines) {
    // The count changes before ChangeBetting runs with the same bet index, so that the stake is
    // set again for the new number of lines.
    info->RealPaylines += 1;
    ChangeBetting(info->BetIndex);
    // RealPaylines is a count and lamps start at 0: going from 1 line to 2 lights lamp 1.
    PlayLamp(info->RealPaylines - 1, "payline_on");
  } else if (!plus && info->RealPaylines > 1) {
    info->RealPaylines -= 1;
    ChangeBetting(info->BetIndex);
    // The count is already lowered, so it is the index of the dropped line: going from 2 lines to
    // 1 turns off lamp 1.
    PlayLamp(info->RealPaylines, "payline_none");
  }
  if (S004ReelMachine* reels = reelMachine.get()) reels->DisableOffLinesSymbol();
}

void S004::ShowAllLines() {
  // Only the display changes here; RealPaylines is not written.
  for (int line = 0; line < static_cast<int>(arr_paylines_ani.size()); ++line) PlayLamp(line, "payline_on");
  if (S004ReelMachine* reels = reelMachine.get()) reels->DisableOffLinesSymbol();
}

// ---- cabinet views ----

void S004::OnClickJoinButton() {
  // BeginJoin is asked last, so the seat does not enter a Join when there is no SlotInfo to play
  // with.
  if (!slotInfo() || !seat_.BeginJoin()) return;
  PlayTicket("ticket_join_animation");
  auto seated = [this] {
    PlayAnimation("zoom_in");
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
    S004ReelMachine* reels = reelMachine.get();
    // The win display resumes only if the last result had winning lines; on a fresh machine there
    // is nothing to show.
    if (reels && reels->reelSetInfo && !reels->reelSetInfo->winLineList.empty())
      reels->ChangeState(S004ReelMachine::States::WinLine);
    SitDown();
    is_intro = false;
    if (plat::Button* cash = btn_cash_out.get()) cash->interactable = true;
    // Seated: the Join ticket is put away until the menu button stands the player up.
    if (plat::Button* join = btn_join.get()) join->gameObject().SetActive(false);
    SetSeatedControls(true);
  };
  RunSeat({{kJoinDelay, seated}});
}

void S004::OnClickMenuButton() {
  SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay) return;
  StopWinDisplay();
  PlayAnimation("zoom_out");
  // Clearing this flag makes the touch, pay table and hold checks refuse until the player is
  // seated again.
  info->IsReadyPlay = false;
  seat_.Stand();
  if (plat::Button* join = btn_join.get()) join->gameObject().SetActive(true);
  SetSeatedControls(false);
}

void S004::SetSeatedControls(bool seated) {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // The whole panel is switched first and the bet and line buttons are corrected last; in the
  // other order, those at their ends would be live. When standing, the correction is left out
  // because it would switch some of them on.
  buttons->ActivateInfoButtons(seated);
  for (int k : {UIButton::kSpin, UIButton::kAuto})
    if (plat::Button* b = buttons->arrSpinButton[static_cast<size_t>(k)].get()) b->interactable = seated;
  if (seated) SetBetButtons();
}

void S004::OnClickCashOutButton() {
  const SlotInfo* info = slotInfo();
  // BeginCashOut comes last in the condition, so a press refused for another reason does not begin
  // a cash-out.
  if (!info || info->IsCheckAutoPlay || is_intro || !BeginCashOut()) return;
  if (plat::Button* cash = btn_cash_out.get()) cash->interactable = false;
  // The machine closes in a second: no spin, bet or view begun now would be shown.
  SetSeatedControls(false);
  PlayTicket("ticket_out_animation");
  RunSeat({{kCashOutDelay, Close}});
}

void S004::Intro() {
  // Not ready means that swipes and the hold for auto play are ignored while the view moves.
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = false;
  auto move = std::make_unique<TweenMoveTo>(0.0f, 400.0f, 0.0f, 1.0f, &Tween::linear);
  AddTween(&gameObject(), std::move(move));
}

// ---- the kit ----

std::string S004::AnswerPath() const {
  const SlotInfo* info = slotInfo();
  if (!info) return {};
  // A Join or a cash-out already under way needs no further press, so the path is empty then.
  if (!info->IsReadyPlay && !seat_.Joining() && !check_cash_out) {
    const plat::Button* join = btn_join.get();
    return join && join->gameObject().activeInHierarchy() ? plat::script::PathOf(join->gameObject()) : std::string();
  }
  // Ordinary spins are never pressed from here. Bonus games are, once the reels rest, no popup is
  // open and the spin button is live.
  if ((info->IsRemainBonusGames || info->IsWinBonusGames) && info->IsReadyPlay && info->IsStartSpin && !PopupOpen() &&
      uiButton)
    if (const plat::Button* spin = uiButton->arrSpinButton[UIButton::kSpin].get(); spin && spin->interactable)
      return plat::script::PathOf(spin->gameObject());
  return {};
}

bool S004::Busy() const {
  const SlotInfo* info = slotInfo();
  return info && (!info->IsStartSpin || info->IsRemainBonusGames || info->IsWinBonusGames);
}
