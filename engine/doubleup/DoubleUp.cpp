/*
 * Runs a card-colour guessing game in which a stake doubles with each right guess, up to a jackpot
 * in the last round. StartDoubleUp journals the stake and the random stream, deals, and starts the
 * loading routine; ChoiceStart then opens the timer, Update counts it down and Reslut judges the
 * guess. After a win, Collect pays and leaves, while the other button or a timeout goes to
 * NextRound. Settle replays a journalled game from the same stream, so its draws must keep the
 * order used in StartDoubleUp. Exit ends the game and hands control back through the stored
 * callback.
 */
#include "engine/doubleup/DoubleUp.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <utility>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "engine/machine/MachineMaths.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/SlotTypes.h"
#include "plat/random.h"
#include "plat/time.h"

namespace {

// A text that is not wired up is skipped, so the game runs on without that view.
void SetText(const plat::Ref<plat::Text>& t, std::string s) {
  if (plat::Text* text = t.get()) text->text = std::move(s);
}
std::string Prize(uint64_t amount) { return Util::Long_ShortFormatNumber(amount, 16, false, true, true); }

// The steps run after a delay.
enum DelayedStep { kShakeTimer = 0, kExit = 1, kChoiceStart = 2 };

}  // namespace

// ---- starting ----

void DoubleUp::Refuse(plat::Action cb, const char* why) {
  // The caller's follow-up still runs after a refusal, so whoever asked for the game is not left
  // waiting. It is the new request's own action; the callback of a running game is untouched.
  plat::Log::Warning(fmt::format("DoubleUp.StartDoubleUp():: {}; the double-up is refused", why));
  // The panel was opened for this game: close it again unless a game still runs on it.
  if (!playing_)
    if (GUIManager* gui = GUIManager::Existing()) gui->HideDoubleUp();
  if (cb) cb();
}

void DoubleUp::StartDoubleUp(uint64_t stake, plat::Action cb) {
  MyInfo* me = DataManager::Player();
  // Tested before anything is changed, so a second request cannot disturb the stake, deck or
  // callback of the running game.
  if (playing_) return Refuse(std::move(cb), "a game is already running");
  if (!me) return Refuse(std::move(cb), "no player record");
  if (stake == 0) return Refuse(std::move(cb), "the stake is 0");
  // No check follows this one, so a game whose stake was accepted is not refused afterwards.
  if (!me->StakeOutsideSpin(stake))
    return Refuse(std::move(cb), fmt::format("the stake {} exceeds the {} chips", stake, me->Chip).c_str());

  // A new number makes delayed steps left over from an earlier game drop out in DelayThen.
  ++game_;
  playing_ = true;
  result_pending_ = false;
  StopAutoContinue();
  StopRoutine("StartLoading");

  // The game is journalled with its stake and the draws it starts from, in the same save: a game
  // cut off from here is settled on the next start.
  stake_ = stake;
  forSpin_ = DataManager::HasInstance() ? DataManager::Instance()->spinLedger.SpinCount() : -1;
  paid_.reset();
  SpinJournal journal;
  journal.machine = kJournalNumber;
  journal.stake = stake;
  // Captured before the jackpot and the deck are drawn; taken any later, Settle would deal a
  // different game.
  journal.stream = plat::Random::Source().State();
  // The state is the stake, a colon and then one letter per guess: "100:" here, and "100:br" after
  // black and then red.
  journal.state = fmt::format("{}:", stake);
  me->OpenJournal(std::move(journal));
  me->LocalCoinDataSave();

  SetText(doubleup_bet_text, Prize(stake));
  callback = std::move(cb);
  questCount = 0;
  UpdateRoundTexts(1);

  SetText(jackpot_text, "0");
  // The jackpot is drawn before the deck, as in Settle. Swapping the two would change both results
  // in a replay.
  jackpot_coin = DealJackpot(plat::Random::Source(), stake);
  jackpot_show = true;
  jackpot_timer = 0;
  jackpot_duration = kJackpotRollSeconds;

  // From here on coin is the prize for guessing the current round right; once a guess has been
  // judged right it is doubled, and coin / 2 is what can be collected.
  coin = Util::SaturatingMul(2, stake);
  SetText(win_text, Prize(coin));

  timer = kChoiceSeconds;
  ShowTimer(false);
  SetText(timer_txt, "15");

  Deal(plat::Random::Source(), arr_card_symbol);

  for (const auto& slot : arr_previous_cards_tf)
    if (slot)
      if (plat::Transform* face = slot->Find("cardface")) face->gameObject().SetActive(false);
  if (cards_ani) cards_ani->Play("card_back_on");

  is_check = false;
  answer_select = false;
  arr_team_player_count = {0, 0};
  UpdateTeamTexts();
  SetChoiceInteractable(false);
  SetSelectFlags(false, false);

  StartRoutine(StartLoading(kLoadingSeconds), "StartLoading");
}

// The jackpot is 50 times the stake plus a bonus between 1 and half the stake: a stake of 100
// gives 5,000 plus 1 to 50. For stakes of 1 to 3 half is at most 1, so the bonus is 1 and no
// number is drawn. The number of draws thus depends on the stake, and a replay needs the same one.
uint64_t DoubleUp::DealJackpot(plat::RandomSource& random, uint64_t stake) {
  const float half = static_cast<float>(stake >> 1);
  const float bonus = half > 1.0f ? random.RangeFloat(1.0f, half) : 1.0f;
  return Util::SaturatingAdd(Util::SaturatingMul(50, stake), static_cast<uint64_t>(bonus));
}

// Starts from the ordered deck and makes one draw per card, so the same stream gives the same
// deck. Changing the loop or the range would alter how games already journalled are settled.
void DoubleUp::Deal(plat::RandomSource& random, std::array<int, kDeckSize>& deck) {
  for (int i = 0; i < kDeckSize; ++i) deck[static_cast<size_t>(i)] = i;
  for (int i = 0; i < kDeckSize; ++i) {
    const int j = random.RangeInt(0, kDeckSize);
    std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(j)]);
  }
}

// Accepts "500:br" as 500. Refuses a missing colon, an empty, zero or overflowing stake, other
// characters before the colon, letters other than b and r, and more guesses than there are rounds.
std::optional<uint64_t> DoubleUp::StateStake(std::string_view state) {
  const size_t colon = state.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  uint64_t stake = 0;
  const std::string_view digits = state.substr(0, colon);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stake);
  if (ec != std::errc() || end != digits.data() + digits.size() || stake == 0) return std::nullopt;
  const std::string_view colours = state.substr(colon + 1);
  if (colours.size() > static_cast<size_t>(kJackpotRound) || colours.find_first_not_of("br") != std::string_view::npos)
    return std::nullopt;
  return stake;
}

// Returns nullopt for a state that cannot be read, which differs from 0, a lost game. With a stake
// of 100 and "bb", two black cards give 200 and then 400, the amount Collect would have paid after
// round two. The last journalled guess is judged even if its timer had not run out.
std::optional<uint64_t> DoubleUp::Settle(std::string_view state, plat::RandomSource& random) {
  const std::optional<uint64_t> staked = StateStake(state);
  if (!staked) return std::nullopt;
  const uint64_t stake = *staked;
  const std::string_view colours = state.substr(state.find(':') + 1);
  const uint64_t jackpot = DealJackpot(random, stake);
  std::array<int, kDeckSize> deck{};
  Deal(random, deck);
  // No guess was made, so the stake goes back unchanged.
  if (colours.empty()) return stake;
  uint64_t coin = Util::SaturatingMul(2, stake);
  uint64_t won = 0;
  for (size_t round = 0; round < colours.size(); ++round) {
    if ((colours[round] == 'b') != IsBlack(deck[round])) return 0;
    // The last round pays the jackpot in place of the doubled stake.
    if (round + 1 == static_cast<size_t>(kJackpotRound)) return jackpot;
    won = coin;
    coin = Util::SaturatingMul(coin, 2);
  }
  return won;
}

// Call it after the winnings are credited, as the line reports the chips held at that moment.
void DoubleUp::LogSettled(std::string_view result, uint64_t won) const {
  const MyInfo* me = DataManager::Player();
  plat::Log::Info(
      fmt::format("DoubleUp:: game settled: stake {}, {}, won {}, chips {}", stake_, result, won, me ? me->Chip : 0));
}

// Writes only into a journal opened by this game, told by its machine number. A changed mind
// passes the same round index again, and the save follows at once so that a cut-off game is judged
// on the latest guess.
void DoubleUp::JournalChoice(bool black) {
  MyInfo* me = DataManager::Player();
  if (!me || !me->OpenSpin() || me->OpenSpin()->machine != kJournalNumber) return;
  me->AnswerRound(static_cast<size_t>(questCount), black ? kBlackAnswer : kRedAnswer);
  me->LocalCoinDataSave();
}

plat::Routine DoubleUp::StartLoading(float duration) {
  if (loading_page_obj) loading_page_obj->SetActive(true);
  if (loading_gage_bar_img) loading_gage_bar_img->setFillAmount(0);
  float elapsed = 0;
  while (elapsed < duration) {
    co_await plat::NextFrame{};
    elapsed += plat::Time::deltaTime();
    if (loading_gage_bar_img) loading_gage_bar_img->setFillAmount(elapsed / duration);
  }
  if (loading_gage_bar_img) loading_gage_bar_img->setFillAmount(1);
  co_await plat::Seconds{0.2f};
  if (loading_page_obj) loading_page_obj->SetActive(false);
  ShowRoundAni();
  // Drawn after the jackpot and the deck, so Settle has no need to repeat it.
  dummy_player_count = plat::Random::Range(10, 100);
  UpdatePlayerText();
  if (SoundManager* s = SoundManager::Existing()) s->PlayLocal("bgm_doubleup", true);
  co_await plat::Seconds{kBannerSeconds};
  ChoiceStart();
}

// ---- a round ----

void DoubleUp::ChoiceStart() {
  // Splits the other players at random between the two colours; the two counts add up to
  // dummy_player_count until the player joins one in Choose.
  const int a = plat::Random::Range(0, dummy_player_count + 1);
  arr_team_player_count = {a, dummy_player_count - a};
  UpdateTeamTexts();
  ShowTimer(true);
  StartRoutine(DelayThen(kShakeAfterSeconds, game_, kShakeTimer), "Delay");
  answer_select = false;
  SetChoiceInteractable(true);
  is_check = true;
}

void DoubleUp::OnClickBlack() { Choose(true); }
void DoubleUp::OnClickRed() { Choose(false); }

void DoubleUp::Choose(bool black) {
  if (SoundManager* s = SoundManager::Existing()) s->PlayLocal("se_doublebutton", false);
  // Only while the timer runs: a late press cannot change a guess already judged.
  if (!is_check) return;
  // Pressing the same colour again must not count the player twice.
  if (answer_select && answer == black) return;
  // The team counts hold red at 0 and black at 1, while the choice buttons hold black at 0 and red
  // at 1.
  const size_t chosen = black ? 1 : 0;
  const size_t other = black ? 0 : 1;
  arr_team_player_count[chosen] += 1;
  // A switch moves the player from one team to the other, so the total stays the same.
  if (answer_select && arr_team_player_count[other] > 0) arr_team_player_count[other] -= 1;
  if (plat::Animation* ani = arr_team_player_count_ani[chosen].get()) ani->Play("numberofpeople_change");
  SetSelectFlags(black, !black);
  answer_select = true;
  answer = black;
  JournalChoice(black);
  UpdateTeamTexts();
}

void DoubleUp::Update() {
  const float dt = plat::Time::deltaTime();
  if (is_check) {
    timer -= dt;
    SetText(timer_txt, fmt::format("{}", static_cast<int>(timer > 0 ? timer : 0)));
    if (timer <= 0) {
      // Cleared before judging so that the next frame cannot judge the same round again.
      is_check = false;
      Reslut();
    }
  }
  if (jackpot_show && jackpot_timer < jackpot_duration) {
    jackpot_timer += dt;
    if (jackpot_timer > jackpot_duration) jackpot_timer = jackpot_duration;
    // The roll ends on the exact amount, whatever single precision made of the steps before.
    const uint64_t shown = jackpot_timer >= jackpot_duration
                               ? jackpot_coin
                               : Util::EaseLinear(jackpot_timer, uint64_t{0}, jackpot_coin, jackpot_duration);
    SetText(jackpot_text, Util::Long_ShortFormatNumber(shown, 29, false, true, true));
  }
}

void DoubleUp::Reslut() {
  SetChoiceInteractable(false);
  // The timer is refilled here for the next round, since neither NextRound nor ChoiceStart sets
  // it.
  timer = kChoiceSeconds;
  ShowTimer(false);
  SetText(timer_txt, "15");

  const int c = arr_card_symbol[static_cast<size_t>(questCount)];
  if (cards_ani) {
    SetCard(&cards_ani->transform(), c);
    cards_ani->Play("card_turn");
  }
  // Letting the time run out without a choice counts as a wrong guess.
  const bool right = answer_select && answer == IsBlack(c);
  SoundManager* sound = SoundManager::Existing();
  if (!right) {
    if (sound) sound->PlayLocal("se_doublelose", false);
    if (fail_popup_ani) fail_popup_ani->SetTrigger("IsShow");
    // Shows what was at risk: with a stake of 100, coin is 200 in round one and 100 is shown; in
    // round two it is 400 and 200 is shown.
    SetText(fail_popup_text, Util::AddComma(coin / 2));
    // Logged before questCount is reset, because the message names the round.
    LogSettled(fmt::format("lost in round {}", questCount + 1), 0);
    paid_ = 0;
    coin = 0;
    questCount = 0;
    if (MyInfo* me = DataManager::Player()) me->EndSpin();
    StartRoutine(DelayThen(kFailExitSeconds, game_, kExit), "Delay");
    return;
  }
  if (sound) sound->Stop("bgm_doubleup");
  // questCount is the number of earlier right guesses, so it is one below the round being judged.
  if (questCount >= kJackpotRound - 1) {
    if (MyInfo* me = DataManager::Player()) {
      me->CreditOutsideSpin(jackpot_coin);
      // Paid and the journal closed in one save.
      me->EndSpin();
      me->LocalCoinDataSave();
    }
    LogSettled("the jackpot", jackpot_coin);
    paid_ = jackpot_coin;
    const uint64_t game = game_;
    // The popup may close after another game has begun; the number keeps it from ending that one.
    plat::Action leave = plat::Bind(this, [this, game] {
      if (game == game_) Exit();
    });
    if (GUIManager* gui = GUIManager::Existing()) {
      gui->ShowWinPopup(WinType::Jackpot, jackpot_coin, "se_jackpot", std::move(leave), false);
    } else {
      leave();
    }
    return;
  }
  SetText(win_popup_text, Util::AddComma(coin));
  if (win_popup_ani) win_popup_ani->SetTrigger("IsShow");
  if (sound) sound->PlayLocal("se_doubleresult", true);
  coin = Util::SaturatingMul(coin, 2);
  const size_t losers = IsBlack(c) ? 0 : 1;  // the red count when the card is black
  // The losing team drops out. With 40 others split 25 black and 15 red, a black card leaves 25,
  // and the player is added back when the text is written.
  dummy_player_count -= arr_team_player_count[losers];
  if (dummy_player_count < 0) dummy_player_count = 0;
  questCount += 1;
  // Collect, double up and the timeout each test and clear this flag, so whichever comes first
  // decides the round and the others do nothing.
  result_pending_ = true;
  auto_continue_ = StartRoutine(ResultButtonClickCheck(), "ResultButtonClickCheck");
}

plat::Routine DoubleUp::ResultButtonClickCheck() {
  co_await plat::Seconds{kAutoContinueSeconds};
  if (!result_pending_) co_return;
  result_pending_ = false;
  // The routine is ending by itself, so its handle is dropped rather than stopped.
  auto_continue_ = {};
  if (win_popup_ani) win_popup_ani->Play("congrats_win_message_done");
  NextRound();
}

void DoubleUp::StopAutoContinue() {
  if (auto_continue_) StopRoutine(auto_continue_);
  auto_continue_ = {};
}

void DoubleUp::OnClickDoubleUp() {
  if (!result_pending_) return;
  result_pending_ = false;
  if (SoundManager* s = SoundManager::Existing()) s->PlayLocal("se_doublebutton", false);
  StopAutoContinue();
  if (win_popup_ani) win_popup_ani->Play("congrats_win_message_none");
  NextRound();
}

void DoubleUp::OnClickCollect() {
  // Once per right guess: a second press (or a press after the game moved on) pays nothing.
  if (!result_pending_) return;
  result_pending_ = false;
  if (SoundManager* s = SoundManager::Existing()) {
    s->Stop("se_doubleresult");
    s->PlayLocal("se_doublebutton", false);
  }
  StopAutoContinue();
  if (MyInfo* me = DataManager::Player()) {
    // coin was already doubled for the next round, so half of it is the prize just won.
    me->CreditOutsideSpin(coin / 2);
    me->EndSpin();
    me->LocalCoinDataSave();
  }
  LogSettled(fmt::format("collected after round {}", questCount), coin / 2);
  paid_ = coin / 2;
  Exit();
}

void DoubleUp::NextRound() {
  if (SoundManager* s = SoundManager::Existing()) {
    s->Stop("se_doubleresult");
    s->PlayLocal("bgm_doubleup", true);
  }
  ShowRoundAni();
  if (cards_ani) cards_ani->Play("card_back_on");
  UpdatePlayerText();
  UpdateRoundTexts(questCount + 1);
  SetText(win_text, questCount == kJackpotRound - 1 ? std::string("JACKPOT") : Prize(coin));
  arr_team_player_count = {0, 0};
  UpdateTeamTexts();
  // Turns up the cards judged so far; the card of the coming round stays hidden.
  const size_t shown = static_cast<size_t>(questCount);
  for (size_t i = 0; i < shown && i < arr_previous_cards_tf.size(); ++i)
    if (plat::Transform* slot = arr_previous_cards_tf[i].get()) SetCard(slot, arr_card_symbol[i]);
  SetSelectFlags(false, false);
  StartRoutine(DelayThen(kBannerSeconds, game_, kChoiceStart), "Delay");
}

void DoubleUp::ShowRoundAni() {
  const size_t round = static_cast<size_t>(questCount);
  // A round without a sprite keeps the number already shown.
  const plat::Sprite* sprite = round < arr_round_number_sprites.size() ? arr_round_number_sprites[round] : nullptr;
  for (const auto& img : arr_round_number_img)
    if (img && sprite) img->sprite = sprite;
  if (round_ani) round_ani->SetTrigger("IsShow");
}

// ---- leaving ----

void DoubleUp::Exit() {
  // Once per game, whichever way it ends.
  if (!playing_) return;
  // Cleared first, so a nested or repeated call returns at once and hiding the panel below is not
  // taken for a game cut short.
  playing_ = false;
  result_pending_ = false;
  is_check = false;
  jackpot_show = false;
  SoundManager* sound = SoundManager::Existing();
  if (sound) sound->Stop("bgm_doubleup");
  StopAutoContinue();
  if (sound) sound->ResumeBGM();
  // Taken out of the member before the panel is hidden, because OnDisable clears callback.
  plat::Action follow = std::exchange(callback, nullptr);
  GUIManager* gui = GUIManager::Existing();
  MyInfo* me = DataManager::Player();
  if (gui && gui->ui_loading) {
    // The page of the machine the player came from, by its catalogue number: a machine may play
    // under another's number (S021 reads machine 17's tables), and that number stays its own.
    const int playing = me ? me->SlotIndex : 0;
    // A negative number means no page is open, and the player's SlotIndex is used in its place.
    const int open = gui->CurrentSlotNumber();
    gui->ShowTimeLoading(open >= 0 ? open : playing, kExitLoadingSeconds, std::move(follow));
    if (me) me->SlotIndex = playing;
  } else if (follow) {
    // No loading screen to run it: the follow-up still runs, so the machine goes on.
    follow();
  }
  if (gui) gui->HideDoubleUp();
}

void DoubleUp::OnDisable() {
  // Hidden with the panel: its routines have stopped, so a game still running here is over.
  auto_continue_ = {};
  is_check = false;
  result_pending_ = false;
  if (playing_ && callback)
    plat::Log::Warning("DoubleUp.OnDisable():: the panel was hidden during a game; its follow-up is dropped");
  playing_ = false;
  callback = nullptr;
}

// ---- delays ----

plat::Routine DoubleUp::DelayThen(float seconds, uint64_t game, int step) {
  // The game may have ended or been replaced during the wait, so both are checked again before the
  // step runs.
  co_await plat::Seconds{seconds};
  if (game != game_ || !playing_) co_return;
  RunDelayed(step);
}

void DoubleUp::RunDelayed(int step) {
  switch (step) {
    case kShakeTimer:
      if (timer_ani) timer_ani->Play("Time_shaking_2");
      break;
    case kExit:
      Exit();
      break;
    case kChoiceStart:
      ChoiceStart();
      break;
    default:
      break;
  }
}

// ---- views ----

void DoubleUp::SetCard(plat::Transform* tf, int card_index) {
  if (!tf) return;
  if (card_index < 0 || card_index >= kDeckSize) {
    plat::Log::Error(fmt::format("DoubleUp.SetCard():: card {} is not in the deck", card_index));
    return;
  }
  plat::Transform* face = tf->Find("cardface");
  plat::Transform* kqj = tf->Find("cardface/KQJ");
  plat::Transform* number = tf->Find("cardface/Normal_Number");
  if (!face || !kqj || !number) {
    plat::Log::Error(fmt::format("DoubleUp.SetCard():: card '{}' has no cardface/KQJ and cardface/Normal_Number",
                                 tf->gameObject().name));
    return;
  }
  const int suit = Suit(card_index);
  const int rank = Rank(card_index);
  const bool faceCard = rank >= 10;
  kqj->gameObject().SetActive(faceCard);
  number->gameObject().SetActive(!faceCard);
  plat::Transform* shown = faceCard ? kqj : number;
  // The first four big pictures are the plain suits, followed by three face cards per suit: suit 2
  // with rank 11 gives 4 + 6 + 1 = 11.
  const size_t big = static_cast<size_t>(faceCard ? 4 + 3 * suit + rank - 10 : suit);
  // Black figures come first and red ones start at 13, so a red card of rank 4 uses 17.
  const size_t figure = static_cast<size_t>(IsBlack(card_index) ? rank : 13 + rank);
  const std::array<std::pair<const std::vector<const plat::Sprite*>*, size_t>, 3> parts = {
      std::pair{&arr_card_big_pattern_sprites, big},
      std::pair{&arr_card_small_pattern_sprites, static_cast<size_t>(suit)},
      std::pair{&arr_card_number_sprites, figure}};
  // The children must stand in the order of parts: big pattern, small pattern, number. An index
  // past the end of its sprites leaves that picture unchanged.
  for (int i = 0; i < 3 && i < shown->childCount(); ++i) {
    const auto& [sprites, index] = parts[static_cast<size_t>(i)];
    plat::Image* img = shown->GetChild(i)->gameObject().GetComponent<plat::Image>();
    if (img && index < sprites->size()) img->sprite = (*sprites)[index];
  }
  face->gameObject().SetActive(true);
}

void DoubleUp::SetChoiceInteractable(bool on) {
  for (const auto& b : arr_choice_btn)
    if (b) b->interactable = on;
}

void DoubleUp::SetSelectFlags(bool blackOn, bool redOn) {
  const bool flags[2] = {blackOn, redOn};
  for (size_t i = 0; i < 2; ++i) {
    plat::Button* b = arr_choice_btn[i].get();
    if (!b) continue;
    if (plat::Animator* ani = b->GetComponent<plat::Animator>()) ani->SetBool("IsSelect", flags[i]);
  }
}

void DoubleUp::UpdateTeamTexts() {
  for (size_t i = 0; i < 2; ++i) SetText(arr_team_player_count_text[i], fmt::format("{}", arr_team_player_count[i]));
}

void DoubleUp::UpdateRoundTexts(int round) {
  SetText(arr_round_text[0], fmt::format("Chanllenge {} winning", round));
  SetText(arr_round_text[1], fmt::format("ROUND {}", round));
}

// The added one is the player, who is not part of dummy_player_count.
void DoubleUp::UpdatePlayerText() { SetText(player_text, fmt::format("{}/100", dummy_player_count + 1)); }

void DoubleUp::ShowTimer(bool on) {
  if (timer_ani) timer_ani->gameObject().SetActive(on);
}
