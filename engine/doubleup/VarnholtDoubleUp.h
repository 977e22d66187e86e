#pragma once
// The quiz double-up: the player stakes an amount and answers yes/no questions against a 30 s
// clock. Each right answer doubles the prize, a wrong (or missing) answer loses it, after five
// right answers only collecting is left. The questions come from the table "Json/DoubleUp", an
// array of {"Q": text, "A": 0 for yes, anything else for no}.
//
// Lives on the GUI manager's double-up panel; the opener shows the panel and calls StartDoubleUp.
// The stake leaves the chips at the start and the prize joins them on collect, each saved at once.
// Leaving runs the open machine's free-game ending routine (IFreeGameEndingSource), so a machine
// that sent its free-game win here goes on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class VarnholtDoubleUp : public MonoSingleton<VarnholtDoubleUp> {
 public:
  static constexpr std::string_view kTable = "Json/DoubleUp";
  static constexpr float kQuestionSeconds = 30.0f;
  static constexpr int kMaxRights = 5;
  static constexpr float kFirstQuestionDelay = 3.0f;
  static constexpr float kNextQuestionDelay = 3.0f;
  static constexpr float kResultBoxDelay = 1.0f;
  static constexpr int kFigureLength = 16;

  struct Question {
    std::string question;
    bool answer = true;  // true = yes
  };

  // ---- views (wired by the template) ----
  std::array<plat::Ref<plat::Text>, kMaxRights> arr_win_text;  // the prize for 1..5 right answers
  plat::Ref<plat::Image> timer_img;
  std::vector<const plat::Sprite*> arr_timer_sprite;  // one per whole second, 0..30
  std::vector<plat::Ref<plat::Image>> arr_icon_img;
  std::array<const plat::Sprite*, 2> arr_icon_Sprite{};   // yes, no
  std::array<plat::Ref<plat::Button>, 2> arr_answer_btn;  // yes, no
  plat::Ref<plat::GameObject> next_popup_obj;
  plat::Ref<plat::Text> next_coin_text;
  plat::Ref<plat::GameObject> next_btn_yes_obj;
  plat::Ref<plat::Text> question_text;
  plat::Ref<plat::Transform> answer_marker;
  std::string str = "문제를 읽고 예/아니오를 선택하세요";

  // ---- state ----
  std::vector<Question> questions;
  int questCount = 0;
  bool answer_select = false;
  bool answer = false;  // true = yes
  float timer = kQuestionSeconds;
  bool is_check = false;
  uint64_t coin = 0;

  // Reads the question table; an unusable table leaves no questions (the error names the
  // resource and the field), and the quiz then refuses to start. Returns whether it loaded.
  bool LoadQuestions();

  // Takes `coin` from the chips and starts the first question 3 s later. Refused (nothing taken,
  // logged, and the quiz is left at once) for a zero stake, a stake above the chips, a game
  // already running or too few questions.
  void StartDoubleUp(uint64_t stake);
  void OnClickYes();
  void OnClickNo();
  // The result box's continue: the next question 3 s later.
  void OnClickDoubleUp();
  // The result box's collect: the prize joins the chips and the quiz is left.
  void OnClickCollect();

  bool IsPlaying() const { return playing_; }
  // True while the result box waits for continue or collect.
  bool IsResultPending() const { return result_pending_; }
  // True when the result box offers another question.
  bool CanContinue() const { return result_pending_ && coin > 0 && questCount < kMaxRights; }

 protected:
  // Loads the table, then the object deactivates itself until a game starts.
  void Init() override;
  void Update() override;
  void OnDisable() override;

 private:
  void QuestionStart();
  void Reslut();
  void Exit();
  void Answer(bool yes);
  void SetAnswerButtons(bool interactable);
  void ShowTimerPicture(float seconds);
  plat::Routine DelayThen(float seconds, uint64_t game, int step);
  void Refuse(const std::string& why);

  uint64_t game_ = 0;  // serial of the current game: delayed steps of an earlier one do nothing
  bool playing_ = false;
  bool result_pending_ = false;
};
