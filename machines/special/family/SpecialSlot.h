#pragma once
// The controller of a special-rule machine, on the root of the machine's template. It sets the
// machine up (the symbol map, the bets, the kept jackpot, the reel machine, the meters), takes the
// bet, line and max buttons, plays the press of a paid spin (special::PressSpin) and the result
// step as a round of the machine's table, and runs the seat's Join and Cash Out steps.
//
// A machine gives its values in `SpecialConfig` and fills the hooks for what is its own: its reel
// machine, what the reel machine reads before its set-up, the rest of its set-up and wiring, what
// a bet change shows, the result's own steps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/machine/Seat.h"
#include "engine/machine/Slot.h"
#include "plat/anim.h"
#include "plat/event.h"
#include "plat/object.h"

class ReelMachine;
class UISingleJackpot;

struct SpecialConfig {
  // The machine's number: the jackpot it keeps (engine/machine/KeptJackpot.h) when `keepsJackpot`.
  int index = 0;
  bool keepsJackpot = false;
  // Bets per line; every bet is open at every level.
  std::vector<uint64_t> bets{};
  // The symbols registered at set-up: 0 .. normalSymbols - 1, then the specials in order.
  int normalSymbols = 0;
  std::vector<int> specialSymbols{};
  // The machine counts its own spin statistics; the spin ledger counts none.
  bool ownStatistics = false;
  // Not ready from the set-up on: the machine's own step (Join, the opening) readies it.
  bool closedAtSetUp = false;
  // The lines played at the start (0: the slot record's own rule).
  int startLines = 0;
  // The reel set the reel machine is set up with.
  int reelSet = 0;
  // The digits of the credit, bet and win meters.
  int numberLength = 30;
  // The machine's object is the GUI manager's slot object.
  bool registersWithGui = true;
  const char* spinSound = "se_button";
  const char* betSound = "se_button";
  const char* maxBetSound = "se_button";
  // The steps of the result (OnSpinResponseSuccess), in the machine's order; none: the base's
  // analytics entry alone.
  Slot::RoundTable result{};
};

class SpecialSlot : public Slot {
 public:
  static constexpr float kPayTableSeconds = 0.5f;

  plat::Ref<UISingleJackpot> uiJackpot;  // may be absent
  plat::Ref<plat::Animator> ani_ticket;  // may be absent
  // Cash Out has been pressed: the machine is closing (or, after a Join, seated again).
  bool check_cash_out = false;

  SpecialConfig config;

  void Init() override;
  void SetBetData();
  // The bet index, shown on the bet meter and the jackpot, then BetChanged.
  void ChangeBetting(int index) override;
  // Steps the bet within the bet list; a step past either end changes nothing.
  void ChangeBetIndex(bool up) override;
  // The press of a paid spin: special::PressSpin with the machine's press sound, its stake booked
  // as StakesIntoOpenSpin says at the press.
  void OnClickSpinButton() override;
  // The result as the machine's table `config.result` says.
  void OnSpinResponseSuccess() override;
  // Behind BetPressOpen: config.betSound and the bet one step; config.maxBetSound and the highest
  // bet the player may place; "se_button" and the lines one step or all.
  void OnClickBetUpButton() override;
  void OnClickBetDownButton() override;
  void OnClickMaxBetButton() override;
  void OnClickPayLinesUpButton() override;
  void OnClickPayLinesDownButton() override;
  void OnClickMaxPayLinesButton() override;

  // The kept jackpot's worth now: base x bet + pool; 0 without one.
  static uint64_t JackpotAmount();
  bool IsCashingOut() const { return check_cash_out; }

 protected:
  void Start() override;

  // ---- hooks ----
  // The machine's reel machine (nullptr when the template lacks it: the set-up refuses to open).
  virtual ReelMachine* Reels() const = 0;
  // A part of the template the machine cannot play without, besides the reel machine; nullptr
  // when none is missing.
  virtual const char* MissingPart() const { return nullptr; }
  // The symbol map, by config.normalSymbols and config.specialSymbols.
  virtual void AddSymbols();
  // What the reel machine reads from the controller, set before the reel machine's set-up.
  virtual void BindReels(SlotInfo& info) { (void)info; }
  // The machine's own set-up once its reels and meters are set, before WireButtons.
  virtual void SetUp(SlotInfo& info) { (void)info; }
  virtual void WireButtons() = 0;
  // The last step of a set-up that opened.
  virtual void Opened() {}
  // After a bet change is shown.
  virtual void BetChanged() {}
  // The bet and line buttons act: ready, the spin button not held.
  virtual bool BetPressOpen() { return IsGuardOpen(); }
  // The lines have been set to all of them (max lines): the machine shows them.
  virtual void ShowAllLines() {}
  // The stake of this press adds to the spin still open (a bonus game of S004) instead of
  // opening a paid spin; asked before the press.
  virtual bool StakesIntoOpenSpin() const { return false; }
  // The result's steps: the machine's own count before the reel machine's result
  // (RoundStep::Result), the reel machine's result, and the machine's own step once the result is
  // booked (RoundStep::Settled).
  virtual void CountResult(SlotInfo& info) { (void)info; }
  virtual void ReelResult() {}
  virtual void Settled(SlotInfo& info, MyInfo& me) { (void)info, (void)me; }

  // ---- the seat (Join and Cash Out) ----
  // A Cash Out pressed: false, nothing changed, when one is under way; otherwise leaving, the
  // credit meter counted down to 0. The machine runs its own steps after it (RunSeat).
  bool BeginCashOut();
  // Join's seat: the player seated, the machine ready, no Cash Out under way.
  void SitDown();
  // The steps of Join or Cash Out, called off by the next of either.
  void RunSeat(std::vector<Seat::Step> steps) { seat_.Run(gameObject(), std::move(steps)); }
  void PlayTicket(const char* clip);
  // The machine's own animation ("zoom_in", "zoom_out").
  void PlayAnimation(const char* clip);
  // The machine closes and the lobby comes back.
  static void Close();

  // `action` in `seconds`, on the machine's object.
  void Later(float seconds, plat::Action action);
  // Glides the machine's root by `dy` over kPayTableSeconds, then `done`.
  void MoveRoot(float dy, plat::Action done);
  static void Play(const char* clip);
  static bool PopupOpen();

  Seat seat_;

 private:
  void PressLines(bool up);
  // The result's steps from the machine's hooks.
  class ResultSteps;
};
