// The quiz double-up on the double-up panel: the question table (the shipped one and broken
// ones), right, wrong and missing answers, continue and collect, the five-answer limit, and
// leaving through the open machine's free-game ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Util.h"
#include "double_up_join_fixture.h"
#include "engine/doubleup/VarnholtDoubleUp.h"
#include "plat/resources.h"
#include "plat/time.h"

namespace double_up_join_test {
namespace {

// Plays the quiz double-up through its buttons, on a panel built from its template under the
// double-up layer. Start opens the layer and stakes chips, and Play turns one letter into a move:
// an answer waits for a question and runs on to the result box, while C and K act on that box.
// Tests string these letters together and then check chips, saved chips, the panel and the open
// machine's ending. The question table is read when the panel wakes, so a test that needs another
// table must reboot and mount again.
class QuizTest : public JoinFixture {
 protected:
  QuizTest() { Mount(); }

  // Builds the quiz panel on the double-up layer; it wakes (reads its table and rests) the first
  // time the layer shows.
  void Mount() {
    const plat::Template* t = plat::Resources::Load<plat::Template>(std::string(kQuizDoubleUpTemplate));
    ASSERT_NE(t, nullptr);
    // The new panel is a child of the layer, so switching the layer on below is what wakes it.
    plat::GameObject* go = plat::Instantiate(*t, &gui->doubleUp_obj->transform());
    quiz = go ? go->GetComponent<VarnholtDoubleUp>() : nullptr;
    ASSERT_NE(quiz, nullptr);
    gui->doubleUp_obj->SetActive(true);
    gui->doubleUp_obj->SetActive(false);
  }
  // The table has to be in place before Mount, whose brief showing of the layer makes the quiz
  // read it.
  void Reboot(const std::string& table) {
    Boot(&table);
    Mount();
  }

  // The layer is opened before the stake is offered; when the quiz refuses the stake, it closes
  // the layer again.
  void Start(uint64_t stake) {
    gui->ShowDoubleUp();
    quiz->StartDoubleUp(stake);
  }

  // Moves: R right answer, W wrong answer, X wrong then changed to right, N no answer,
  // C continue, K collect.
  void Play(char move) {
    if (move == 'C') {
      ASSERT_TRUE(quiz->CanContinue());
      quiz->OnClickDoubleUp();
      return;
    }
    if (move == 'K') {
      ASSERT_TRUE(quiz->IsResultPending());
      quiz->OnClickCollect();
      return;
    }
    // A question starts about 3 s after the start, so 5 s leaves room. A failed ASSERT here leaves
    // only Play, and the calling test goes on.
    ASSERT_TRUE(engine().RunUntil([&] { return quiz->is_check; }, 5.0f)) << "no question started";
    // Taken from the question now being asked, so the moves do not depend on what the table holds.
    const bool truth = quiz->questions[static_cast<size_t>(quiz->questCount)].answer;
    EXPECT_EQ(Text(quiz->question_text), quiz->questions[static_cast<size_t>(quiz->questCount)].question);
    const auto answerYes = [&](bool yes) { yes ? quiz->OnClickYes() : quiz->OnClickNo(); };
    if (move == 'R') answerYes(truth);
    if (move == 'W') answerYes(!truth);
    // The question stays open after an answer, and the last answer given before time runs out is
    // the one that counts.
    if (move == 'X') {
      answerYes(!truth);
      seconds(5.0f);
      answerYes(truth);
    }
    // N matches none of the branches above and simply waits: 30 s for the question and 1 s for the
    // result box, within the 35 s allowed.
    ASSERT_TRUE(engine().RunUntil([&] { return quiz->IsResultPending(); }, 35.0f)) << "no result box";
  }

  VarnholtDoubleUp* quiz = nullptr;
};

TEST_F(QuizTest, ShippedTableLoadsEveryQuestionWithBothAnswers) {
  std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / "Json" / "DoubleUp.json");
  std::stringstream text;
  text << in.rdbuf();
  Reboot(text.str());
  EXPECT_EQ(log.errors(), 0);
  ASSERT_GE(quiz->questions.size(), 12u);
  // Counts the yes answers; a number above zero and below the table's size means both answers
  // occur.
  int yes = 0;
  for (const auto& q : quiz->questions) {
    EXPECT_FALSE(q.question.empty());
    yes += q.answer ? 1 : 0;
  }
  EXPECT_GT(yes, 0);
  EXPECT_LT(yes, static_cast<int>(quiz->questions.size()));
  EXPECT_FALSE(quiz->gameObject().activeSelf()) << "the panel rests until a quiz starts";
}

TEST_F(QuizTest, AnswerZeroIsYesAndAnyOtherIsNo) {
  // Five rows, because a table with fewer than five usable questions is refused and would leave
  // questions empty.
  Reboot(R"([{"Q":"a","A":0},{"Q":"b","A":1},{"Q":"c","A":2},{"Q":"d","A":-1},{"Q":"e","A":0}])");
  ASSERT_EQ(quiz->questions.size(), 5u);
  const std::vector<bool> expected = {true, false, false, false, true};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(quiz->questions[i].answer, expected[i]) << i;
}

TEST_F(QuizTest, BrokenTablesAreNamedAndNeverStartAQuiz) {
  const std::string good = R"({"Q":"ok","A":0})";
  // Most broken rows go in after these four, so the error names question 4, counting from 0. One
  // more good row after it brings the usable ones to five, just enough to keep the table.
  const std::string four = good + "," + good + "," + good + "," + good;
  struct Case {
    const char* what;
    std::string table;
    std::string error;
    size_t usable;
  };
  const std::vector<Case> cases = {
      {"not JSON", "[{\"Q\":", "Json/DoubleUp", 0},
      {"not an array", R"({"Q":"x","A":0})", "Json/DoubleUp: expected an array", 0},
      {"a row without an answer is skipped", "[" + four + R"(,{"Q":"x"},)" + good + "]",
       "Json/DoubleUp: question 4: field 'A' is missing or not an integer; skipped", 5},
      {"an answer given as text is skipped", "[" + four + R"(,{"Q":"x","A":"0"},)" + good + "]",
       "Json/DoubleUp: question 4: field 'A'", 5},
      {"a row without its question is skipped", "[" + four + R"(,{"A":0},)" + good + "]",
       "Json/DoubleUp: question 4: field 'Q'", 5},
      {"a row that is not an object", "[1," + four + "," + good + "]", "Json/DoubleUp: question 0: not an object", 5},
      {"fewer than five usable questions", "[" + four + "]",
       "Json/DoubleUp: 4 usable question(s), at least 5 are needed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reboot(c.table);
    EXPECT_TRUE(log.contains(c.error)) << "errors: " << log.errors();
    EXPECT_GE(log.errors(), 1);
    EXPECT_EQ(quiz->questions.size(), c.usable);
    // Tables that still have five questions are done here; the rest, which left none, go on to
    // show that a quiz cannot start.
    if (c.usable > 0) continue;
    EndingMachine* machine = EnterMachine();
    ASSERT_NE(machine, nullptr);
    me().Chip = 10'000;
    Start(1'000);
    EXPECT_FALSE(quiz->IsPlaying());
    EXPECT_EQ(me().Chip, 10'000u) << "nothing is taken";
    // A refused start must run the machine's ending itself, or the machine would wait for a quiz
    // that never comes.
    EXPECT_EQ(*machine->endings, 1) << "the machine goes on";
    EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
  }
}

TEST_F(QuizTest, RightAnswersDoubleTheStakeAndAWrongOneLosesIt) {
  struct Case {
    const char* what;
    std::string moves;
    uint64_t prize;       // in the result box at the end
    uint64_t chipsAfter;  // from 10,000 with a stake of 1,000
  };
  // The stake leaves 9,000 chips and each right answer doubles the prize: RCRK goes 1,000, 2,000,
  // 4,000 and ends on 13,000. A wrong answer makes the prize 0, so collecting leaves 9,000.
  const std::vector<Case> cases = {
      {"right, collect", "RK", 2'000, 11'000},
      {"wrong, collect pays nothing", "WK", 0, 9'000},
      {"no answer counts as wrong", "NK", 0, 9'000},
      {"a wrong answer changed in time counts as right", "XK", 2'000, 11'000},
      {"right, right, collect", "RCRK", 4'000, 13'000},
      {"right, right, wrong loses the 4,000", "RCRCWK", 0, 9'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the chips are reset between cases. The same quiz object is played again, so each start
    // must also clear what the last round left.
    me().Chip = 10'000;
    Start(1'000);
    ASSERT_TRUE(quiz->IsPlaying());
    EXPECT_EQ(me().Chip, 9'000u) << "the stake is taken";
    EXPECT_EQ(savedChips(), 9'000u) << "and saved at once";
    for (char m : c.moves) {
      Play(m);
      if (m == 'W' || m == 'N') {
        EXPECT_FALSE(quiz->CanContinue()) << "after a wrong answer only collect is left";
        // Pressed although continuing is not allowed. The 5 s that follow are as long as Play
        // waits for a question, so one started by mistake would show.
        quiz->OnClickDoubleUp();
        seconds(5.0f);
        EXPECT_FALSE(quiz->is_check);
      }
    }
    EXPECT_FALSE(quiz->IsPlaying());
    EXPECT_EQ(Text(quiz->next_coin_text), Util::AddComma(c.prize));
    EXPECT_EQ(me().Chip, c.chipsAfter);
    EXPECT_EQ(savedChips(), c.chipsAfter) << "collect saves";
    quiz->OnClickCollect();  // a second press pays nothing
    EXPECT_EQ(me().Chip, c.chipsAfter);
    EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
  }
}

TEST_F(QuizTest, AQuestionRunsThirtySecondsOnItsCountdownPicture) {
  Start(1'000);
  ASSERT_TRUE(engine().RunUntil([&] { return quiz->is_check; }, 5.0f));
  // The clock reads about 3 because no time has been run since the boot.
  EXPECT_NEAR(plat::Time::time(), 3.0f, 0.3f);  // the first question 3 s after the start
  EXPECT_EQ(quiz->timer_img->sprite, quiz->arr_timer_sprite[30]);
  EXPECT_TRUE(Playing("se_doubleup_15sec"));
  EXPECT_TRUE(quiz->arr_answer_btn[0]->interactable);
  const float asked = plat::Time::time();
  seconds(10.5f);
  // The picture's index is the whole seconds left: 30 - 10.5 is 19.5, which shows 19.
  EXPECT_EQ(quiz->timer_img->sprite, quiz->arr_timer_sprite[19]);
  // The row of answers moves left and its newest icon shows the right answer.
  std::vector<const plat::Sprite*> before;
  // Taken while the question is still open, so that after it ends each icon can be compared with
  // its right-hand neighbour from before.
  for (const auto& icon : quiz->arr_icon_img) before.push_back(icon->sprite);
  const bool truth = quiz->questions[0].answer;
  // Nobody answers, so the question runs its full time; about 19.5 s are left, within the 25
  // allowed.
  ASSERT_TRUE(engine().RunUntil([&] { return !quiz->is_check; }, 25.0f));
  EXPECT_NEAR(plat::Time::time() - asked, 30.0f, 0.05f);
  EXPECT_FALSE(Playing("se_doubleup_15sec"));
  EXPECT_FALSE(quiz->arr_answer_btn[0]->interactable);
  EXPECT_EQ(Text(quiz->question_text), quiz->str);
  for (size_t i = 0; i + 1 < before.size(); ++i) EXPECT_EQ(quiz->arr_icon_img[i]->sprite, before[i + 1]) << i;
  EXPECT_EQ(quiz->arr_icon_img.back()->sprite, quiz->arr_icon_Sprite[truth ? 0 : 1]);
  // Index 0 is yes and index 1 is no, for the buttons as for the icons.
  const plat::Button* right = quiz->arr_answer_btn[truth ? 0 : 1].get();
  EXPECT_TRUE(quiz->answer_marker->gameObject().activeSelf());
  EXPECT_EQ(quiz->answer_marker->position().x, right->transform().position().x) << "the marker sits on the answer";
  EXPECT_FALSE(quiz->next_popup_obj->activeSelf());
  // The extra 1/32 s puts the check just past the one-second wait.
  seconds(1.0f + 1.0f / 32.0f);
  EXPECT_TRUE(quiz->next_popup_obj->activeSelf()) << "the result box shows 1 s later";
  EXPECT_FALSE(quiz->answer_marker->gameObject().activeSelf());
}

TEST_F(QuizTest, AfterFiveRightAnswersOnlyCollectingIsLeft) {
  Start(1'000);
  // The prizes are filled in at the start: 1,000 shifted left by 1 is 2,000 for the first answer,
  // and by 5 is 32,000 for the fifth.
  for (size_t i = 0; i < quiz->arr_win_text.size(); ++i)
    EXPECT_EQ(Text(quiz->arr_win_text[i]), Util::AddComma(uint64_t{1'000} << (i + 1))) << "prize for " << i + 1;
  // Five right answers with four continues between them, ending on the fifth result box.
  for (const char m : std::string("RCRCRCRCR")) Play(m);
  EXPECT_FALSE(quiz->CanContinue());
  EXPECT_FALSE(quiz->next_btn_yes_obj->activeSelf());
  quiz->OnClickDoubleUp();
  seconds(10.0f);
  EXPECT_FALSE(quiz->is_check) << "no sixth question";
  EXPECT_EQ(Text(quiz->next_coin_text), "32,000");
  quiz->OnClickCollect();
  // The fixture's 10,000 chips less the stake, plus the fifth prize.
  EXPECT_EQ(me().Chip, 9'000u + 32'000u);
}

TEST_F(QuizTest, LeavingRunsTheOpenMachinesFreeGameEndingOnce) {
  struct Case {
    const char* what;
    bool inMachine;
    uint64_t stake;
    bool starts;
  };
  // The refused stakes are the two edges: 10,001 is one more than the 10,000 chips set below, and
  // 0 stakes nothing.
  const std::vector<Case> cases = {
      {"lobby: the panel closes, nothing else runs", false, 1'000, true},
      {"machine: collect ends its free games", true, 1'000, true},
      {"machine: a stake above the chips is refused and ends them at once", true, 10'001, false},
      {"machine: a zero stake is refused", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh boot for each case, so that no machine or count of endings is left from the one
    // before.
    Boot();
    Mount();
    EndingMachine* machine = c.inMachine ? EnterMachine() : nullptr;
    me().Chip = 10'000;
    Start(c.stake);
    EXPECT_EQ(quiz->IsPlaying(), c.starts);
    if (c.starts) {
      EXPECT_TRUE(gui->doubleUp_obj->activeSelf());
      if (machine) {
        EXPECT_EQ(*machine->endings, 0) << "the machine waits for the quiz";
      }
      // A lost round is enough here, because collecting a prize of 0 must close the panel and run
      // the ending too.
      Play('W');
      Play('K');
    } else {
      EXPECT_EQ(me().Chip, 10'000u) << "nothing is taken";
      EXPECT_TRUE(log.contains("VarnholtDoubleUp.StartDoubleUp()::"));
    }
    EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
    EXPECT_EQ(gui->IsLobby(), !c.inMachine);
    if (machine) {
      // The wait gives a second ending time to show up before the count is checked.
      seconds(5.0f);
      EXPECT_EQ(*machine->endings, 1);
    }
  }
}

}  // namespace
}  // namespace double_up_join_test
