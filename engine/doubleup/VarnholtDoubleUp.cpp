/*
 * Runs a yes-or-no quiz that doubles a stake with each right answer and loses it on a wrong one.
 * StartDoubleUp takes the stake, a delayed step asks the question, Update runs the clock, Reslut
 * judges, and a second delayed step opens the result box. From there the player goes on to another
 * question or collects and leaves through Exit. The flags playing_, is_check and result_pending_
 * tell which of these stages accepts input, and game_ keeps delayed steps of an earlier quiz from
 * acting on a later one.
 */
#include "engine/doubleup/VarnholtDoubleUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "engine/doubleup/IFreeGameEndingSource.h"
#include "plat/asset.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/time.h"

namespace {

// The quiz's sounds are shared ones: it belongs to no machine.
void Play(std::string_view name, bool loop = false) {
  // Without a sound manager the quiz simply runs silent.
  if (SoundManager* s = SoundManager::Existing()) s->PlayLocal(name, loop);
}
void Stop(std::string_view name) {
  if (SoundManager* s = SoundManager::Existing()) s->Stop(name);
}

void SetText(const plat::Ref<plat::Text>& t, std::string s) {
  if (plat::Text* text = t.get()) text->text = std::move(s);
}
void SetActive(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* go = obj.get()) go->SetActive(on);
}
std::string Figure(uint64_t amount) {
  return Util::Long_ShortFormatNumber(amount, VarnholtDoubleUp::kFigureLength, false, true, true);
}

// The steps run after a delay.
enum DelayedStep { kQuestionStart = 0, kShowResultBox = 1 };

}  // namespace

// ---- the question table ----

bool VarnholtDoubleUp::LoadQuestions() {
  // Cleared first, so any failure below leaves an empty table, which StartDoubleUp notices and
  // tries to load again.
  questions.clear();
  const std::string table(kTable);
  const auto* asset = plat::Resources::Load<plat::TextAsset>(table);
  if (!asset) {
    plat::Log::Error(fmt::format("VarnholtDoubleUp.LoadQuestions():: {} is missing; the quiz has no questions", table));
    return false;
  }
  const std::optional<plat::Json> list = plat::TryParseJson(asset->text, table);
  if (!list) return false;  // the parse error names the resource
  if (!list->is_array()) {
    plat::Log::Error(fmt::format(
        "VarnholtDoubleUp.LoadQuestions():: {}: expected an array of {{\"Q\": text, \"A\": 0 or 1}} objects", table));
    return false;
  }
  std::vector<Question> loaded;
  for (size_t i = 0; i < list->size(); ++i) {
    const plat::Json& row = (*list)[i];
    // A bad row is logged with its index and passed over, so one mistake does not cost the whole
    // table.
    auto skip = [&](std::string_view why) {
      plat::Log::Error(fmt::format("VarnholtDoubleUp.LoadQuestions():: {}: question {}: {}; skipped", table, i, why));
    };
    if (!row.is_object()) {
      skip("not an object");
      continue;
    }
    const auto q = row.find("Q");
    if (q == row.end() || !q->is_string() || q->get_ref<const std::string&>().empty()) {
      skip("field 'Q' is missing or not a non-empty text");
      continue;
    }
    const auto a = row.find("A");
    if (a == row.end() || !a->is_number_integer()) {
      skip("field 'A' is missing or not an integer");
      continue;
    }
    // An "A" of 0 is stored as true, meaning yes is right; any other integer is stored as false.
    loaded.push_back({q->get<std::string>(), a->get<int64_t>() == 0});
  }
  // questCount indexes the table directly, and a full run asks kMaxRights questions, so a shorter
  // table would be read past its end.
  if (loaded.size() < static_cast<size_t>(kMaxRights)) {
    plat::Log::Error(fmt::format("VarnholtDoubleUp.LoadQuestions():: {}: {} usable question(s), at least {} are needed",
                                 table, loaded.size(), kMaxRights));
    return false;
  }
  questions = std::move(loaded);
  return true;
}

// The result of loading is not needed here, because StartDoubleUp checks the table again before a
// quiz.
void VarnholtDoubleUp::Init() {
  LoadQuestions();
  gameObject().SetActive(false);
}

// ---- starting ----

void VarnholtDoubleUp::Refuse(const std::string& why) {
  plat::Log::Warning(fmt::format("VarnholtDoubleUp.StartDoubleUp():: {}; the quiz is refused", why));
  // Exit returns at once while playing_ is false, so without this the machine's ending would not
  // run and the layer would stay up.
  playing_ = true;  // leave as a game would, so the machine goes on
  Exit();
}

void VarnholtDoubleUp::StartDoubleUp(uint64_t stake) {
  if (playing_) {
    plat::Log::Warning("VarnholtDoubleUp.StartDoubleUp():: a quiz is already running; the start is ignored");
    return;
  }
  MyInfo* me = DataManager::Player();
  if (questions.size() < static_cast<size_t>(kMaxRights) && !LoadQuestions()) return Refuse("no usable questions");
  if (!me) return Refuse("no player record");
  if (stake == 0) return Refuse("the stake is 0");
  // The last of the checks, so nothing can refuse the quiz once the stake has been accepted.
  if (!me->StakeOutsideSpin(stake)) return Refuse(fmt::format("the stake {} exceeds the {} chips", stake, me->Chip));

  gameObject().SetActive(true);
  // A delayed step keeps the number it was started with and ends itself when it no longer matches.
  ++game_;
  playing_ = true;
  result_pending_ = false;
  StopRoutine("Delay");
  if (SoundManager* s = SoundManager::Existing()) s->StopBGM();

  me->LocalCoinDataSave();
  coin = stake;
  // Shows the possible wins, 2 << i times the stake: a stake of 500 gives 1000, 2000, 4000 and so
  // on. The product stops at the largest value instead of wrapping round.
  for (size_t i = 0; i < arr_win_text.size(); ++i)
    SetText(arr_win_text[i], Figure(Util::SaturatingMul(stake, uint64_t{2} << i)));
  questCount = 0;
  timer = kQuestionSeconds;
  ShowTimerPicture(timer);

  const int n = static_cast<int>(questions.size());
  // Reorders the table in place. The questions are then taken from the front by questCount, so
  // none comes twice in one run.
  for (int i = 0; i < n; ++i)
    std::swap(questions[static_cast<size_t>(i)], questions[static_cast<size_t>(plat::Random::Range(0, n))]);
  SetText(question_text, str);
  // No answers exist yet, so the row of past answers is filled with random yes and no pictures.
  for (const auto& icon : arr_icon_img)
    if (plat::Image* img = icon.get()) img->sprite = arr_icon_Sprite[static_cast<size_t>(plat::Random::Range(0, 2))];

  is_check = false;
  answer_select = false;
  SetAnswerButtons(false);
  SetActive(next_popup_obj, false);
  // The last quiz may have ended with this button hidden.
  SetActive(next_btn_yes_obj, true);
  if (answer_marker) answer_marker->gameObject().SetActive(false);
  StartRoutine(DelayThen(kFirstQuestionDelay, game_, kQuestionStart), "Delay");
}

// ---- a question ----

void VarnholtDoubleUp::QuestionStart() {
  // Clears the earlier choice, so a question left unanswered counts as wrong. Setting is_check is
  // what starts the clock in Update and lets Answer take presses.
  Play("se_doubleup_start_end");
  answer_select = false;
  SetAnswerButtons(true);
  SetText(question_text, questions[static_cast<size_t>(questCount)].question);
  is_check = true;
  Play("se_doubleup_15sec", true);
}

void VarnholtDoubleUp::OnClickYes() { Answer(true); }
void VarnholtDoubleUp::OnClickNo() { Answer(false); }

void VarnholtDoubleUp::Answer(bool yes) {
  // Only while the clock runs: a late press cannot change an answer already judged.
  if (!is_check) return;
  Play(yes ? "se_doubleup_yes" : "se_doubleup_no");
  // Nothing is judged yet: the player may change the answer, and the last press before time runs
  // out counts.
  answer_select = true;
  answer = yes;
}

void VarnholtDoubleUp::Update() {
  if (!is_check) return;
  timer -= plat::Time::deltaTime();
  ShowTimerPicture(timer);
  if (timer <= 0) {
    // Cleared before judging, so each question is judged once and later presses are ignored.
    is_check = false;
    Reslut();
  }
}

void VarnholtDoubleUp::Reslut() {
  Play("se_doubleup_start_end");
  Stop("se_doubleup_15sec");
  SetAnswerButtons(false);
  SetText(question_text, str);
  timer = kQuestionSeconds;
  ShowTimerPicture(timer);

  // Read before questCount moves on, while it still points at the question just asked.
  const bool truth = questions[static_cast<size_t>(questCount)].answer;
  // Button 0 is yes and button 1 is no; the icon sprites follow the same order.
  const size_t rightButton = truth ? 0 : 1;
  if (plat::Transform* marker = answer_marker.get()) {
    if (const plat::Button* btn = arr_answer_btn[rightButton].get()) marker->setPosition(btn->transform().position());
    marker->gameObject().SetActive(true);
  }
  // The row of past answers moves one place left; the newest shows at the end.
  for (size_t i = 0; i + 1 < arr_icon_img.size(); ++i)
    if (arr_icon_img[i] && arr_icon_img[i + 1]) arr_icon_img[i]->sprite = arr_icon_img[i + 1]->sprite;
  if (!arr_icon_img.empty() && arr_icon_img.back()) arr_icon_img.back()->sprite = arr_icon_Sprite[rightButton];

  questCount += 1;
  // The answer must have been given as well as be right. A stake of 500 becomes 1000 and then
  // 2000, and after the last question only collecting is left.
  if (answer_select && answer == truth) {
    Play("se_doubleup_win");
    coin = Util::SaturatingMul(coin, 2);
    if (questCount >= kMaxRights) SetActive(next_btn_yes_obj, false);
  } else {
    Play("se_doubleup_lose");
    // The result box still opens after a loss, and collecting then credits 0 and leaves.
    coin = 0;
    questCount = 0;
    SetActive(next_btn_yes_obj, false);
  }
  SetText(next_coin_text, Figure(coin));
  StartRoutine(DelayThen(kResultBoxDelay, game_, kShowResultBox), "Delay");
}

void VarnholtDoubleUp::OnClickDoubleUp() {
  if (!CanContinue()) return;
  result_pending_ = false;
  SetActive(next_popup_obj, false);
  SetActive(next_btn_yes_obj, true);
  StartRoutine(DelayThen(kNextQuestionDelay, game_, kQuestionStart), "Delay");
}

void VarnholtDoubleUp::OnClickCollect() {
  // Once per result box: a second press pays nothing.
  if (!result_pending_) return;
  result_pending_ = false;
  SetActive(next_popup_obj, false);
  if (MyInfo* me = DataManager::Player()) {
    me->CreditOutsideSpin(coin);
    me->LocalCoinDataSave();
  }
  Exit();
}

// ---- leaving ----

void VarnholtDoubleUp::Exit() {
  // Lets the ending run once per quiz. playing_ is cleared before the panel is hidden, so
  // OnDisable does not take a normal exit for an interrupted one.
  if (!playing_) return;
  playing_ = false;
  is_check = false;
  result_pending_ = false;
  Stop("se_doubleup_15sec");
  GUIManager* gui = GUIManager::Existing();
  if (gui && gui->IsInGame()) {
    // The first component on the open machine that offers an ending is used, and it runs before
    // the double-up layer is hidden.
    plat::Action ending;
    for (plat::Component* c : gui->slot_obj->components())
      if (auto* source = dynamic_cast<IFreeGameEndingSource*>(c)) {
        ending = source->FreeGameEndingFunc();
        break;
      }
    if (ending) ending();
  }
  if (gui) gui->HideDoubleUp();
}

void VarnholtDoubleUp::OnDisable() {
  // Hidden with the panel: its routines have stopped, so a quiz still running here is over.
  if (playing_) plat::Log::Warning("VarnholtDoubleUp.OnDisable():: the panel was hidden during a quiz");
  playing_ = false;
  is_check = false;
  result_pending_ = false;
}

// ---- delays and views ----

plat::Routine VarnholtDoubleUp::DelayThen(float seconds, uint64_t game, int step) {
  co_await plat::Seconds{seconds};
  // The quiz may have ended or been replaced during the wait: a step started in game 2 stops here
  // if game 3 is now running.
  if (game != game_ || !playing_) co_return;
  if (step == kQuestionStart) {
    QuestionStart();
  } else if (step == kShowResultBox) {
    SetActive(next_popup_obj, true);
    if (answer_marker) answer_marker->gameObject().SetActive(false);
    // Set only once the box is open, so a collect before that pays nothing.
    result_pending_ = true;
  }
}

void VarnholtDoubleUp::SetAnswerButtons(bool interactable) {
  for (const auto& b : arr_answer_btn)
    if (b) b->interactable = interactable;
}

void VarnholtDoubleUp::ShowTimerPicture(float seconds) {
  plat::Image* img = timer_img.get();
  if (!img || arr_timer_sprite.empty()) return;
  const int last = static_cast<int>(arr_timer_sprite.size()) - 1;
  // Whole seconds rounded down pick the picture: 14.9 shows 14 and 0.4 shows 0. Negative time
  // shows 0, and time beyond the last picture shows the last one.
  const int whole = std::clamp(static_cast<int>(seconds > 0 ? seconds : 0), 0, last);
  img->sprite = arr_timer_sprite[static_cast<size_t>(whole)];
}
