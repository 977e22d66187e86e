#pragma once
// The slot screen's four numbers (lines, bet, total bet, credits), the stake taken at a spin's
// start and the credits count-ups and count-down.
//
// The credits shown follow two values of the player record: Chip, the chips, and OldChip, the
// chips shown while no count runs. A spin's start takes the stake from Chip (MyInfo::Stake) and
// shows what is left, OldChip = Chip; the machine's result step credits the win into Chip; a
// count-up moves the display from OldChip to Chip and ends with OldChip = Chip.
#include <cstdint>
#include <functional>
#include <string>

#include "core/MyInfo.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class SlotInfo;

class UINumber : public plat::Component {
 public:
  using Action = std::function<void()>;

  // Set in the template, or found at creation as the children "Line", "Bet", "TotalBet", "Credits".
  plat::Ref<plat::Text> textLine;
  plat::Ref<plat::Text> textBet;
  plat::Ref<plat::Text> textTotalBet;
  plat::Ref<plat::Text> textCredits;

  float timer = 0;                 // elapsed seconds of the running count
  bool isShowWinCredits = false;   // a credits count-up runs
  bool isShowZeroCredits = false;  // a count-down to zero runs
  std::string countingSound;       // looped from the machine's sound folder during a count
  int betLenght = 5;
  int totalBetLenght = 6;
  int chipLenght = 15;

  void SetLenght(int bet, int total, int chip);
  // Binds the records and shows everything; OldChip = Chip.
  virtual void Set(SlotInfo* slotInfo, MyInfo* myInfo);
  virtual void ZeroIntro();
  virtual void ClassicSet(SlotInfo* slotInfo, MyInfo* myInfo);
  // The length arguments are not used: the view's own lengths apply.
  virtual void SetBet(uint64_t bet, int length);
  virtual void SetTotalBet(uint64_t totalBet, int length);
  virtual void SetCredits(uint64_t chip, int lenght);
  // After a bet or line change: bet and total bet recomputed and shown (and the lines).
  virtual void UpdateBet();
  void UpdateBet(int betLength, int totalLength);
  // The stake at a spin's start: takes TotalBet through MyInfo::Stake, booked as `booking` says,
  // adds it to the statistics and shows the chips left (OldChip = Chip). False, with nothing
  // taken, counted or shown, when the chips do not cover it.
  virtual bool UpdateBettingCredits(const MyInfo::StakeBooking& booking);
  void UpdateReviewCredits();
  // Starts a 1 s count-up from OldChip to Chip unless one runs or there is nothing to count.
  virtual void UpdateWinCredits(const std::string& sound);
  void UpdateDisplayCredits();
  // A count-up over `duration` seconds that runs `callback` when it ends by itself.
  virtual void UpdateWinCredits(float duration, const std::string& sound, Action callback);
  // Ends the timed count-up at once: its sound stops, Chip is shown, then `callback` runs.
  void SkipWinCredits(Action callback);
  void UpdateBuyCredits(const std::string& sound);
  void UpdateGetChip(uint64_t getchip, const std::string& sound);
  virtual void UpdateZeroChip(const std::string& sound);
  void UpdateWinCreditsSkip();
  void UpdatePopupGetChip(uint64_t getchip);

  // The routines behind the counts.
  virtual plat::Routine UpdateCredits();
  virtual plat::Routine UpdateZeroCredites();

  SlotInfo* boundSlotInfo() const { return slotInfo; }
  MyInfo* boundMyInfo() const { return myInfo; }
  bool HasTimedCountUp() const { return static_cast<bool>(win_coroutine); }
  // The credits the meter stands at: a running count-up's figure, else OldChip.
  uint64_t ShownCredits() const { return isShowWinCredits ? countFigure : myInfo ? myInfo->OldChip : 0; }

 protected:
  void Awake() override;

  void ShowLine();
  plat::Routine TimedCredits(float duration);
  plat::Routine PopupCredits();
  // Counts the meter from OldChip to Chip over `duration` while the count-up is on.
  plat::Routine CountOldChipToChip(float duration);
  // Ends a count-up that was not cut short: the meter and OldChip show the chips. False when the
  // count was cut short (skipped or replaced).
  bool FinishCreditCount();

  SlotInfo* slotInfo = nullptr;
  MyInfo* myInfo = nullptr;
  plat::RoutineHandle win_coroutine;
  plat::RoutineHandle credits_coroutine;
  Action callback;
  uint64_t countFigure = 0;  // the running count-up's figure
};
