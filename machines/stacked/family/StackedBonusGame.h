#pragma once
// The six-stage pick bonus of the stacked-reel machines: each stage shuffles its five values over
// five pick buttons and the tapped button takes the value under it. Stages 1 to 5 add value x bet
// to the total and a 0 ends the game; stage 6 multiplies the total and always ends it. The total
// is then credited to the chips, booked and saved at once, and the reel machine resumes.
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
  std::vector<plat::Ref<plat::Image>> arr_bonus_result;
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
  // The tapped button journalled and saved at once: a spin cut off from here is settled with it.
  void JournalPick(int index);

 private:
  void Reveal(int index, const plat::Color& colour);
  bool initialised_ = false;
};
