#pragma once
// One rolling jackpot figure: a rise rolls from the shown value to the new one over 1 s; a jackpot
// just won rolls up from zero. Driven from its own per-frame update.
#include <cstdint>

#include "plat/object.h"
#include "plat/ui.h"

class UISingleJackpot : public plat::Component {
 public:
  static constexpr float kRollSeconds = 1.0f;

  plat::Ref<plat::Text> textJackpot;
  bool isShow = false;    // a roll runs
  int length = 0;         // character budget of the figure
  float timer = 0;        // seconds into the roll
  uint64_t jackpot = 0;   // target
  uint64_t tjackpot = 0;  // shown now
  uint64_t oldJackpot = 0;

  // Stores the length; without `isshow` the figure changes at once, with it a higher figure rolls.
  void Init(uint64_t value, int len, bool isshow);
  // A higher figure rolls from the shown one; with `isJackpot` any figure rolls from 0.
  void Show(uint64_t value, bool isJackpot);
  void ChangeJackpot(uint64_t value);

 protected:
  void Update() override;

 private:
  void StartRoll(uint64_t from, uint64_t to);
  void Write();
};
