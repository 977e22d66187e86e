#pragma once
// The big-win overlay: counts a win up, lets the player skip the count, offers the double-up game
// and collects on its own. One instance per tier (BigWin, MegaBigWin, SuperBigWin, Jackpot), held
// by the GUI manager; also the base of the machines' own result popups. It never pays: paying is
// the callback's business.
#include <cstdint>
#include <string>

#include "core/GuiScreens.h"
#include "core/SlotTypes.h"
#include "plat/anim.h"
#include "plat/event.h"
#include "plat/object.h"
#include "plat/ui.h"

class UIWin : public plat::Component, public IBigWinOverlay {
 public:
  static constexpr float kFirstDelay = 0.1f;
  static constexpr float kCollectWait = 1.0f;
  static constexpr float kCollectWaitWithOffer = 3.0f;
  static constexpr int kOverlayLength = 30;

  // ---- wired by the template ----
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Text> textWinChip;
  plat::Ref<plat::GameObject> btn_collect;  // may be absent
  plat::Ref<plat::Button> btn_skip;

  // ---- state ----
  bool isStartNumberEffect = false;
  bool isEndNumberEffect = false;
  bool isSkipCheck = false;
  float timer = 0;
  uint64_t lineBet = 0;
  uint64_t dividend = 0;
  uint64_t winChip = 0;
  WinType winType = WinType::None;
  float duration = 0;
  std::string countingSound;  // empty: none
  plat::Action callback;
  int length = kOverlayLength;
  float skip_wait_time = kCollectWait;

  virtual void ShowWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, int len);
  virtual void ShowWin(WinType type, uint64_t chip, float countDuration, std::string sound, plat::Action cb, int len);
  virtual void WinCountSkip();
  virtual void OnClickCollect();

  // Opens the overlay (the GUI manager calls it just before activating the object).
  void ShowVirticalWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, bool vertical) override;
  // The double-up offer check, run when the count ends or is skipped.
  void ShowDoubleUpButton();
  void OnClickDoubleUp();
  static float GetSkipDelayTime(WinType type);
  // 58 s for BigWin, 60 s for every other type.
  static float CountDuration(WinType type);

 protected:
  void Update() override;
  // The per-frame work; overridable by the result popups.
  virtual void Process();

 private:
  // Shared opening of every ShowWin form; `verticalAtFirstDelay` decides the first delay's trigger.
  void Open(WinType type, uint64_t chip, float countDuration, std::string sound, plat::Action cb, int len,
            bool vertical);
  void AddDelay(float seconds, plat::Action action);
  void SetSkipInteractable(bool on);
};
