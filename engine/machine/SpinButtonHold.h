#pragma once
// The spin set's press, hold and release, shared by the controllers that turn a held spin button
// into auto play. Its state is the slot record's: IsCheckAutoPlay (a hold is running),
// AutoPlayTimer (how long it has run) and IsAutoPlay.
//
// The contract, in the order a player meets it:
// - Wire: pointer down and up on the spin button call the controller's OnSpinButtonDown and
//   OnSpinButtonUp; its click stays the controller's OnClickSpinButton.
// - Press (pointer down): a hold starts when the player can pay the total bet, a spin may start
//   (IsStartSpin) and the spin button takes presses (interactable, and not refused by the spin
//   set's refusesSpin); auto play is off from then on.
// - Hold (a frame of a running hold): the frame time adds up; the frame it reaches the hold time
//   the hold ends and auto play is on. The controller then starts it: StartAutoPlay at once, or
//   its own clip first.
// - Release (pointer up): a hold that has not turned into auto play ends.
// - The auto button ends auto play; the stop button ends a hold and stops the reels once a spin.
// - A press whose finger came down on the spin button while it took no press (greyed, refused by
//   the spin set's refusesSpin, or under a popup) is spoiled even when the button turns live before
//   the finger lifts: the family's click handler asks TakePressBegunGreyed and refuses it.
//
// What a family chooses is in Rules: whether the press and the release count only while the
// machine is ready to play. A family keeps its own guards around the calls (which frames a hold
// runs in, what else a press or release resets) and its log lines; nothing here logs.
class Slot;
class UIButton;

namespace plat {
class Button;
}

class SpinButtonHold {
 public:
  struct Rules {
    // Press and release act only while the machine is ready to play (IsReadyPlay). Without it a
    // press starts a hold whenever a spin may start, and any release before auto play ends the
    // hold: a tap the machine refuses (under the win banner) then never turns into auto play a
    // moment later.
    bool onlyWhenReady = true;
  };

  // Adds a pointer-down and a pointer-up entry to the spin button's event trigger (one is added
  // to the button when it has none; entries already there stay first).
  static void Wire(plat::Button* spin, Slot& controller);
  // True once for the click of a press that began on the spin button while it took no press.
  static bool TakePressBegunGreyed();
  // Pointer down on the spin button. Nothing without the records or the spin set.
  static void Press(const Slot& controller, Rules rules);
  // Pointer up on the spin button: the hold and its timer cleared unless auto play is on.
  static void Release(Rules rules);
  // One frame of a running hold lasting `seconds`: true in the frame it turns into auto play
  // (IsCheckAutoPlay cleared, IsAutoPlay set). The controller calls it only in the frames its own
  // gate lets a hold run (IsCheckAutoPlay set, and its family's further conditions).
  static bool Hold(float seconds);
  // Auto play from a hold: the spin set shows auto play, the spin button is back at its rest
  // scale, and the controller's spin press runs.
  static void StartAutoPlay(Slot& controller);
  // The auto button: "se_button", auto play off, and the spin set shows the auto button's stop
  // (AutoStop when a spin may start, AutoSpinStop while one runs).
  static void PressAuto(const Slot& controller);
  // The stop button, once a spin: "se_button", the hold cleared, IsPressedStopButton set. True
  // when the press counts: the controller then stops its reels.
  static bool PressStop();

 private:
  // Whether the spin button takes a press now: interactable, not refused by the spin set and no
  // popup open.
  static bool TakesPresses(const plat::Button& spin, const UIButton* buttons);
  static inline bool pressBegunGreyed_ = false;
};
