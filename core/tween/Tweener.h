#pragma once
// The tween driver: a component on the animated object that steps its tweens once per frame (in
// the order they were added) and destroys itself in the pass that empties its list.
//
// Pass rules the game relies on:
// - Nothing is stepped inside AddTween; a driver made by AddTween first passes in the next frame,
//   an existing driver that has not yet passed in this frame steps the new tween in this frame.
// - A tween added to a driver during its own pass (a Next chain, or an end event that adds to the
//   same object) is stepped in that pass with that frame's time.
// - When a tween finishes, its Next tweens start, then its end event runs, then it leaves the list.
// - Destroying the object destroys the driver: pending tweens never finish, their Next tweens never
//   start and their end events never run. An inactive object makes no passes (nothing advances).
// - Frame time is the scaled frame time: a time scale of 0 freezes every tween with a duration.
#include <memory>
#include <utility>
#include <vector>

#include "core/tween/Tween.h"
#include "plat/object.h"

class Tweener : public plat::Component {
 public:
  // Sets each tween to this driver, starts it and appends it, in order.
  void AddTween(std::vector<std::unique_ptr<Tween>> tweens);
  void AddTween(std::unique_ptr<Tween> tween);

  // On the next pass every tween jumps to the end of its current leg (remaining yoyo and repeat
  // legs then take one pass each).
  void Flush();
  // On the next pass every tween jumps back to its start value and finishes (chains and end
  // events still run).
  void Reset();
  // Drops every tween with no final draw, chain or end event and destroys the driver.
  void Kill();
  void Pause() { bPause = true; }
  void Resume() { bPause = false; }

  // True once the driver has emptied and destroyed itself; AddTween then makes a new driver.
  bool dying() const { return dying_; }

  bool bPause = false;
  std::vector<std::unique_ptr<Tween>> tween;

 protected:
  void Update() override;

 private:
  bool dying_ = false;
};

// Hands the tweens to obj's driver, adding one when obj has none (or only one that is dying).
// Returns the driver, or nullptr (logged error) when obj is null or cannot take a component;
// the tweens are then dropped without running anything.
Tweener* AddTween(plat::GameObject* obj, std::vector<std::unique_ptr<Tween>> tweens);
template <class... Ts>
Tweener* AddTween(plat::GameObject* obj, std::unique_ptr<Ts>... tweens) {
  std::vector<std::unique_ptr<Tween>> list;
  list.reserve(sizeof...(Ts));
  (list.push_back(std::move(tweens)), ...);
  return AddTween(obj, std::move(list));
}
// The driver obj's new tweens would go to: its first driver that is not dying, or nullptr.
Tweener* FindTweener(const plat::GameObject* obj);

// Destroys obj's driver: its tweens are dropped with no final draw, chain or end event. An object
// without a driver is left as it is.
void KillTween(plat::GameObject* obj);
// Flush, Pause or Resume on obj's driver and then, in child order, on each child's: the walk goes
// down only through objects that carry a driver, so a child under an object without one is not
// reached.
void FlushTween(plat::GameObject* obj);
void PauseTween(plat::GameObject* obj);
void ResumeTween(plat::GameObject* obj);
