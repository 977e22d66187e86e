#pragma once
// The popup "DoubleUp_Join": after a machine's free games it counts the win up and offers the
// double-up. "Yes" hands the win and the machine's follow-up to the card double-up, which runs the
// follow-up when its game is left; "No" shows the win flowing into the credits, closes and runs
// the follow-up. The win is already in the chips when the popup opens: the popup never changes
// them.
//
// Init takes {win (uint64_t), follow-up (plat::Action), flag (int)}: flag 1 after free games, 0
// for the short appearance without the video part.
#include <array>
#include <cstdint>
#include <string>

#include "core/CustomPopup.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"

class DoubleUpJoin : public CustomPopup {
 public:
  static constexpr uint64_t kLongCountFrom = 100'000'000;
  static constexpr float kShortCount = 5.0f;
  static constexpr float kLongCount = 7.0f;
  static constexpr float kCoinStopBefore = 1.5f;  // before the end of the flow into the credits
  static constexpr float kHoldAfterFlow = 1.0f;
  static constexpr float kCloseAfterFold = 1.5f;
  static constexpr int kFigureLength = 16;

  // ---- views (wired by the template) ----
  plat::Ref<plat::Text> winCoin_text;
  plat::Ref<plat::Animation> ani;
  plat::Ref<plat::Animation> side_coin_ani;
  std::array<plat::Ref<plat::Button>, 2> arr_btn;  // yes, no: interactable only while the offer is open
  plat::Ref<plat::GameObject> credit_obj;
  plat::Ref<plat::Text> credit_text;

  // ---- state ----
  plat::Action call_back;
  uint64_t winCoin = 0;
  float timer = 0;
  std::string countingSound;
  float duration = kShortCount;
  uint64_t reverse_coin = 0;
  bool is_reverse = false;
  bool is_coin_remove = false;
  bool isStartNumberEffect = false;
  bool isEndNumberEffect = false;

  void Init(const PopupParams& val) override;
  // Run by the appearance clip: starts counting the win up.
  void ShowWin();
  void OnClickYes();
  void OnClickNo();
  // The side-coin flourish the machine plays a while after opening the popup.
  void Rotation();

  // True once the win has been counted up and neither button has been taken yet.
  bool IsOfferOpen() const { return count_done_ && !chosen_; }

  PLAT_EVENTS(DoubleUpJoin, PLAT_EV(ShowWin))

 protected:
  void Update() override;

 private:
  // Both buttons: ignored until the win has counted up, and after the first press.
  bool TakeChoice();
  void UpdateReverse();
  void FinishReverse();
  void Close();
  void SetButtonsInteractable(bool on);

  bool count_done_ = false;
  bool chosen_ = false;
  bool folding_ = false;
};
