#pragma once
// The seat of a machine played sitting at its cabinet: where the player is, the one rule every
// seated machine's Join obeys, and the timed steps of Join and Cash Out. The machine gives its own
// steps (the ticket, the zoom, the credits counted up or down, what it greys, when it closes) and
// keeps its own further rules; the seat runs the steps and says where the player is.
//
//   Standing --Join--> Joining --Sit--> Seated --Cash Out--> Leaving
//
// A Cash Out may begin anywhere but Leaving (a cabinet needs no Join before it). Where a Join
// calls a Cash Out off, the Join begins from Leaving. Beginning either calls off the steps of the
// other still to come: a Cash Out pressed during Join seats no one and counts nothing back up,
// and a Join that calls a Cash Out off closes nothing.
#include <memory>
#include <vector>

#include "plat/event.h"

namespace plat {
class GameObject;
}

class Seat {
 public:
  enum class State { Standing, Joining, Seated, Leaving };
  // A step of a sequence: `action` runs `after` seconds after the step before it (the first
  // after the press).
  struct Step {
    float after = 0;
    plat::Action action;
  };

  explicit Seat(State start = State::Standing) : state_(start) {}

  State state() const { return state_; }
  bool Standing() const { return state_ == State::Standing; }
  bool Joining() const { return state_ == State::Joining; }
  bool Seated() const { return state_ == State::Seated; }
  bool Leaving() const { return state_ == State::Leaving; }

  // Every seated machine holds a Join while:
  // - a popup is open, but for the level-up overlay;
  // - a level-up bonus waits for its overlay: the Join would make the machine ready past it (once
  //   the overlay shows, it holds the machine itself and its collect readies a seated machine);
  // - the reels of a staked spin still turn (an intro spin stakes nothing and holds nothing);
  // - the spin button is held down for auto play.
  // A machine draws its Join control greyed while it holds.
  static bool JoinHeld();

  // A press of Join with the player at `from`: false, nothing changed, when the player is
  // elsewhere or the Join is held; otherwise Joining, and a Cash Out's steps still to come are
  // called off.
  bool BeginJoin(State from = State::Standing);
  // Join's last step: Seated, unless a Cash Out has begun since the press (false then).
  bool Sit();
  // A press of Cash Out: false when already leaving; otherwise Leaving, and a Join's steps still
  // to come are called off.
  bool BeginCashOut();
  // Up from the seat without leaving: Standing.
  void Stand() { state_ = State::Standing; }

  // Runs `steps` in order as delays on `on`'s tween driver, so that they die with the machine's
  // object; the next BeginJoin or BeginCashOut calls off those still to come.
  void Run(plat::GameObject& on, std::vector<Step> steps);

 private:
  void RunFrom(plat::GameObject& on, std::shared_ptr<const std::vector<Step>> steps, size_t k, int serial);

  State state_;
  // Counts the sequences begun: a step runs only while its own is the last.
  int serial_ = 0;
};
