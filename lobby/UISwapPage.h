#pragma once
// The lobby's banner carousel: every few seconds the page in view slides out to the right and
// the next one slides in from the left; a toggle row ("Toggles") marks the page in view.
#include <cstdint>
#include <vector>

#include "plat/math.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class UISwapPage : public plat::Component {
 public:
  static constexpr float kPageWidth = 410;
  static constexpr float kMoveSeconds = 0.2f;

  // Holders: `next` sits kPageWidth to the left of `current`.
  plat::Ref<plat::Transform> current;
  plat::Ref<plat::Transform> next;
  plat::Ref<plat::Transform> pages_parent;
  std::vector<plat::Ref<plat::Transform>> arr_pages;
  std::vector<plat::Ref<plat::Toggle>> arr_toggles;
  int32_t page_index = 0;
  int32_t max_page = 0;
  float swap_time = 5;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  plat::Routine SwapRoutine();
  void OnMoveEnd(uint64_t generation);
  void ShowPage(int index, plat::Transform* holder);
  void SwitchToggle(int index);
  void ReturnPages();
  void CancelMoves();

  plat::Vec3 current_home_{};
  plat::Vec3 next_home_{};
  // Counts the carousel's restarts: a slide begun before the last restart no longer applies.
  uint64_t generation_ = 0;
};
