#pragma once
// The six-stage pick bonus of the stacked-reel machines: each stage shuffles its five values over
// five pick buttons and the tapped button takes the value under it. Stages 1 to 5 add value x bet
// to the total and a 0 ends the game; stage 6 multiplies the total and always ends it. The total
// is then credited to the chips, booked and saved at once, and the reel machine resumes.
//
// The panel says what each value is worth: its heading and unit line name the stage's kind (a
// prize in line bets, or the multiplier), each revealed value carries its unit under it and the
// running total is drawn from the first pick. At the end the WIN meter counts the total up with
// the credits while the panel keeps it drawn; the reel machine closes the panel (`Dismiss`) as it
// gives the spin button back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "StackedDraws.h"
#include "plat/object.h"
#include "plat/ui.h"

class MyInfo;
class SlotInfo;
class StackedReelMachine;

class StackedBonusGame : public plat::Component {
 public:
  static constexpr float kRevealSeconds = 0.5f;
  static constexpr float kNextSeconds = 1.0f;

  plat::Ref<StackedReelMachine> reelMachine;
  std::vector<plat::Ref<plat::Button>> arr_select_btn;
  // Each result image's first child writes the value, its second the value's unit.
  std::vector<plat::Ref<plat::Image>> arr_bonus_result;
  // The running total, and the stage's heading and unit line (any may be unset).
  plat::Ref<plat::Text> bonus_win_txt;
  plat::Ref<plat::Text> title_txt;
  plat::Ref<plat::Text> unit_txt;
  std::array<int, stacked::kPickButtons> arr_win_dividend{};
  int dividend = 0;
  int stage = 1;
  MyInfo* myInfo = nullptr;
  SlotInfo* slotInfo = nullptr;

  // The stage values in table order (the machine's), and the rule that decides a stage's outcome
  // before the tap (none: the tapped button takes the value under it).
  std::array<stacked::StageValues, stacked::kPickStages> stageValues{};
  stacked::OutcomeRule outcomeRule = nullptr;
  plat::Color pickedColour{1, 0.85f, 0.1f, 1};
  plat::Color otherColour{0.55f, 0.55f, 0.55f, 1};

  virtual void Init();
  // The reel machine's start of a bonus (the family's: no intro).
  virtual void ShowBonusIntro() { StartBonusGame(); }
  virtual void StartBonusGame();
  virtual void OnClickSelect(int index);
  void SetWinList(int stageNumber);
  virtual void NextStage();
  virtual void Result();
  virtual void End();
  // The reel machine's ready step after the bonus: the family's panel closes.
  virtual void Dismiss();
  // A button a player may tap now.
  bool WaitingForPick() const;
  // The path of the button a player presses while the game waits for a pick (the tapped index
  // drawn from the result stream), or empty.
  virtual std::string PickPath() const;

 protected:
  void Awake() override;
  // What the stage's pick is worth to the total, in chips (S012: the line bet).
  virtual uint64_t StageBet() const;

 protected:
  // A delay on the bonus object: leaving the machine drops it.
  void Later(float seconds, plat::Action action);
  // The running total, written with its thousands separators.
  void ShowTotal();
  // The tapped button journalled and saved at once: a spin cut off from here is settled with it.
  void JournalPick(int index);

 private:
  void Reveal(int index, const plat::Color& colour);
  bool initialised_ = false;
};
