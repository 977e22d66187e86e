/*
 * Runs a pick game as a chain of taps and delayed steps. StartBonusGame clears the total and calls
 * NextStage, which deals the values and frees the buttons; OnClickSelect locks them, records the
 * pick and hands over to Result. Result waits, shows the other values, adds the pick to the total,
 * waits again and calls either NextStage or End. The running total lives in SlotInfo's
 * FreeGamesTotalPayout, and End credits it and moves the reel machine on.
 */
#include "StackedBonusGame.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/UINumber.h"
#include "plat/random.h"
#include "plat/script.h"
#include "StackedReelMachine.h"
#include "StackedViews.h"

void StackedBonusGame::Awake() { Init(); }

void StackedBonusGame::Init() {
  // Awake and StartBonusGame both call this, so the flag keeps the second call from repeating the
  // set-up.
  if (initialised_) return;
  initialised_ = true;
  DataManager* data = DataManager::Instance();
  myInfo = data ? data->myInfo.get() : nullptr;
  slotInfo = data ? data->slotInfo.get() : nullptr;
  arr_win_dividend.fill(0);
}

uint64_t StackedBonusGame::StageBet() const { return slotInfo ? slotInfo->Bet : 0; }

void StackedBonusGame::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

namespace {

constexpr const char* kPrizeTitle = "PICK A PRIZE";
constexpr const char* kMultiplierTitle = "PICK A MULTIPLIER";
constexpr const char* kPrizeUnit = "× LINE BET";
constexpr const char* kMultiplierUnit = "× BONUS WIN";

void Write(const plat::Ref<plat::Text>& text, std::string value) {
  if (plat::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace

void StackedBonusGame::StartBonusGame() {
  Init();
  // NextStage adds one before it deals, so starting from 0 makes the first stage 1.
  stage = 0;
  if (slotInfo) slotInfo->FreeGamesTotalPayout = 0;
  ShowTotal();
  NextStage();
}

void StackedBonusGame::ShowTotal() {
  Write(bonus_win_txt, Util::AddComma(slotInfo ? slotInfo->FreeGamesTotalPayout : 0));
}

void StackedBonusGame::SetWinList(int stageNumber) {
  const int outcome =
      stacked::DealStage(plat::ResultRandom::Source(), stageValues, stageNumber, outcomeRule, arr_win_dividend);
  // A stage outside the table keeps the row; a decided game then takes its outcome, 0.
  if (outcomeRule && !stacked::StageTable(stageValues, stageNumber)) arr_win_dividend[0] = outcome;
}

std::string StackedBonusGame::PickPath() const {
  if (!WaitingForPick()) return {};
  // The number is drawn after the waiting check, so asking while no pick is due takes nothing from
  // the result stream.
  const int pick = plat::ResultRandom::Range(0, static_cast<int>(arr_select_btn.size()));
  const plat::Button* button = arr_select_btn[static_cast<size_t>(pick)].get();
  return button ? plat::script::PathOf(button->gameObject()) : std::string();
}

void StackedBonusGame::NextStage() {
  stage += 1;
  SetWinList(stage);
  const bool multiplier = stage >= stacked::kPickStages;
  Write(title_txt, multiplier ? kMultiplierTitle : kPrizeTitle);
  Write(unit_txt, multiplier
                      ? "THE BONUS WIN IS MULTIPLIED BY YOUR PICK"
                      : fmt::format("PRIZES × LINE BET ({}). A ZERO ENDS THE BONUS", Util::AddComma(StageBet())));
  for (size_t i = 0; i < arr_select_btn.size(); ++i) {
    plat::Button* button = arr_select_btn[i].get();
    if (!button) continue;
    button->gameObject().SetActive(true);
    button->interactable = true;
    // The result images of the stage before are hidden again as their buttons return.
    if (i < arr_bonus_result.size())
      if (plat::Image* result = arr_bonus_result[i].get()) result->gameObject().SetActive(false);
  }
}

bool StackedBonusGame::WaitingForPick() const {
  if (!gameObject().activeInHierarchy()) return false;
  for (const auto& ref : arr_select_btn)
    if (const plat::Button* b = ref.get(); b && b->interactable && b->gameObject().activeInHierarchy()) return true;
  return false;
}

void StackedBonusGame::Reveal(int index, const plat::Color& colour) {
  const size_t i = static_cast<size_t>(index);
  // Hiding the button also marks its value as shown: Result later reveals just the buttons that
  // are still active.
  if (i < arr_select_btn.size())
    if (plat::Button* button = arr_select_btn[i].get()) button->gameObject().SetActive(false);
  if (i >= arr_bonus_result.size()) return;
  plat::Image* result = arr_bonus_result[i].get();
  if (!result) return;
  result->gameObject().SetActive(true);
  result->color = colour;
  auto childText = [result](int k) -> plat::Text* {
    plat::Transform& t = result->transform();
    return k < t.childCount() ? t.GetChild(k)->gameObject().GetComponent<plat::Text>() : nullptr;
  };
  if (plat::Text* text = childText(0))
    text->text = fmt::format("{}", i < arr_win_dividend.size() ? arr_win_dividend[i] : 0);
  if (plat::Text* unit = childText(1)) unit->text = stage >= stacked::kPickStages ? kMultiplierUnit : kPrizeUnit;
}

void StackedBonusGame::OnClickSelect(int index) {
  // The index must fit both the button list and the fixed value array, since each is read with it
  // below.
  if (index < 0 || index >= static_cast<int>(arr_select_btn.size()) || index >= stacked::kPickButtons) return;
  const plat::Button* tapped = arr_select_btn[static_cast<size_t>(index)].get();
  // One pick per stage: the buttons take taps only while the game waits for one.
  if (!tapped || !tapped->interactable) return;
  // The buttons are locked before the pick is handled, so a second tap during the reveal delay
  // fails the interactable test above.
  for (const auto& ref : arr_select_btn)
    if (plat::Button* b = ref.get()) b->interactable = false;
  JournalPick(index);
  Reveal(index, pickedColour);
  dividend = arr_win_dividend[static_cast<size_t>(index)];
  Result();
}

void StackedBonusGame::JournalPick(int index) {
  if (!myInfo) return;
  myInfo->AnswerSpin(index);
  myInfo->LocalDataSave();
}

void StackedBonusGame::Result() {
  // After 0.5 seconds the untapped values appear and the total changes; 1 second later the game
  // moves on. With a StageBet of 100, a pick of 3 takes a total of 200 to 500 in stages 1 to 5,
  // while in stage 6 it takes 500 to 1500.
  Later(kRevealSeconds, [this] {
    for (size_t i = 0; i < arr_select_btn.size(); ++i)
      if (const plat::Button* b = arr_select_btn[i].get(); b && b->gameObject().activeSelf())
        Reveal(static_cast<int>(i), otherColour);
    if (slotInfo)
      slotInfo->FreeGamesTotalPayout = stacked::AddPick(slotInfo->FreeGamesTotalPayout, stage, dividend, StageBet());
    ShowTotal();
    Later(kNextSeconds, [this] {
      if (stacked::NextStageFollows(stage, dividend))
        NextStage();
      else
        End();
    });
  });
}

void StackedBonusGame::End() {
  // A total of 0 skips the credit, the save and the WIN count, but the reel machine still gets its
  // state change, so a bonus that won nothing ends in the same way.
  const uint64_t total = slotInfo ? slotInfo->FreeGamesTotalPayout : 0;
  if (myInfo && total > 0) {
    myInfo->CreditWin(StackedReelMachine::kBonus, total);
    // Saved at once: leaving before the next spin would otherwise lose the credit.
    myInfo->LocalDataSave();
  }
  if (StackedReelMachine* m = reelMachine.get()) {
    // WIN counts the total up with the credits, under the panel that still shows it.
    if (StackedUIInformation* panel = m->uiInformation.get(); panel && total > 0) panel->SpinWin(total, true, 1.0f, "");
    if (UINumber* numbers = m->uiNumber.get()) numbers->UpdateWinCredits("");
    m->ChangeState(StackedReelMachine::States::WinBonusEnd);
  }
}

void StackedBonusGame::Dismiss() { gameObject().SetActive(false); }
