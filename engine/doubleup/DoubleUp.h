#pragma once
// The red-or-black card game a big win can be gambled in. The player stakes the win just paid
// and guesses, round after round, the colour of the next card of a shuffled deck: each right
// guess doubles the prize, a wrong (or missing) guess loses it, five right guesses in a row win
// the jackpot. A crowd of simulated players guesses along and drops out as the rounds go.
//
// Lives on the GUI manager's double-up panel. Chips change at the start (the stake is taken
// back), on collect and on the jackpot, and each of those saves the chips at once, so quitting
// mid-game loses nothing. The follow-up action runs exactly once, after the loading screen that
// ends the game.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "core/GUIManager.h"
#include "core/MonoSingleton.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/random.h"
#include "plat/routine.h"
#include "plat/ui.h"

class DoubleUp : public MonoSingleton<DoubleUp>, public IDoubleUpStarter {
 public:
  static constexpr int kDeckSize = 52;
  static constexpr int kJackpotRound = 5;
  static constexpr float kChoiceSeconds = 15.0f;
  static constexpr float kLoadingSeconds = 2.0f;
  static constexpr float kJackpotRollSeconds = 100.0f;
  static constexpr float kExitLoadingSeconds = 3.0f;
  static constexpr float kAutoContinueSeconds = 11.5f;
  static constexpr float kFailExitSeconds = 5.0f;
  static constexpr float kShakeAfterSeconds = 10.0f;
  static constexpr float kBannerSeconds = 2.0f;

  // Card helpers: 0..25 black, 26..51 red; rank index 0 = ace, 10..12 = jack, queen, king.
  static bool IsBlack(int card) { return card < 26; }
  // The double-up's number in the spin journal and the maths registry.
  static constexpr int kJournalNumber = 1000;
  // A game's draws at its start, from `random`: the jackpot's bonus, then the deck's shuffle.
  static uint64_t DealJackpot(plat::RandomSource& random, uint64_t stake);
  static void Deal(plat::RandomSource& random, std::array<int, kDeckSize>& deck);
  // The colour chosen in a round, as the journal answers it (the choice buttons' order).
  static constexpr int kBlackAnswer = 0;
  static constexpr int kRedAnswer = 1;
  // What a game settles to from its journal state ("<stake>:", then the colours chosen, b or r,
  // by round: the journal answers each round's colour, and a journal saved before the colours were
  // answered holds them in the state):
  // a wrong colour loses, the last round's right colour wins the jackpot, a right colour still
  // waiting for the player is collected, and a game cut off before its first colour is void
  // (the stake back). Nothing for a state that is not one.
  static std::optional<uint64_t> Settle(std::string_view state, plat::RandomSource& random);
  // The stake of a journal state that is one (see Settle), else nothing.
  static std::optional<uint64_t> StateStake(std::string_view state);
  static int Suit(int card) { return card / 13; }
  static int Rank(int card) { return card % 13; }

  // Template values; not read here (the quiz double-up has a result box of its own).
  plat::Ref<plat::GameObject> next_popup_obj;
  std::array<double, 6> arr_jackpot_level{};
  int current_slot_index = 0;

  // ---- views (wired by the panel template) ----
  plat::Ref<plat::Text> win_text;
  plat::Ref<plat::Text> jackpot_text;
  std::array<plat::Ref<plat::Text>, 2> arr_round_text;  // "Chanllenge {0} winning", "ROUND {0}"
  plat::Ref<plat::Text> player_text;
  plat::Ref<plat::Text> doubleup_bet_text;
  plat::Ref<plat::Animator> timer_ani;
  plat::Ref<plat::Text> timer_txt;
  std::vector<plat::Ref<plat::Transform>> arr_previous_cards_tf;
  plat::Ref<plat::Animation> cards_ani;
  // Index 0 red, 1 black.
  std::array<plat::Ref<plat::Text>, 2> arr_team_player_count_text;
  std::array<plat::Ref<plat::Animation>, 2> arr_team_player_count_ani;
  // Index 0 black, 1 red; their animators carry the flag "IsSelect".
  std::array<plat::Ref<plat::Button>, 2> arr_choice_btn;
  std::vector<const plat::Sprite*> arr_card_number_sprites;         // 26: black ranks, then red ranks
  std::vector<const plat::Sprite*> arr_card_big_pattern_sprites;    // 16: suit emblems, then J/Q/K per suit
  std::vector<const plat::Sprite*> arr_card_small_pattern_sprites;  // 4 suit emblems
  std::vector<plat::Ref<plat::Image>> arr_round_number_img;
  std::vector<const plat::Sprite*> arr_round_number_sprites;  // one per round
  plat::Ref<plat::Animator> round_ani;
  plat::Ref<plat::Animator> win_popup_ani;
  plat::Ref<plat::Text> win_popup_text;
  plat::Ref<plat::Animator> fail_popup_ani;
  plat::Ref<plat::Text> fail_popup_text;
  plat::Ref<plat::GameObject> loading_page_obj;
  plat::Ref<plat::Image> loading_gage_bar_img;

  // ---- state ----
  std::array<int, kDeckSize> arr_card_symbol{};
  int questCount = 0;
  bool answer_select = false;
  bool answer = false;  // true = black
  float timer = kChoiceSeconds;
  bool is_check = false;
  uint64_t coin = 0;
  plat::Action callback;
  bool jackpot_show = false;
  float jackpot_timer = kJackpotRollSeconds;
  float jackpot_duration = kJackpotRollSeconds;
  uint64_t jackpot_coin = 0;
  uint64_t stake_ = 0;
  int64_t forSpin_ = -1;          // the spin ledger's count when the game started
  std::optional<uint64_t> paid_;  // what it paid, once settled
  int dummy_player_count = 0;
  std::array<int, 2> arr_team_player_count{};

  // Starts a game with `stake` taken back from the chips. A zero stake, a stake larger than the
  // chips, or a start while a game runs is refused: nothing is taken and `callback` runs at once.
  void StartDoubleUp(uint64_t stake, plat::Action callback) override;
  void OnClickBlack();
  void OnClickRed();
  // The right-guess message: play the next round now, or take the amount won and leave.
  void OnClickDoubleUp();
  void OnClickCollect();

  // True from a start until the game is left.
  bool IsPlaying() const { return playing_; }
  // What the game paid for the win it took from spin `spin` (the spin ledger's count when it
  // started): 0 when lost, the prize when collected or the jackpot. Nothing while it runs, when it
  // was cut off, or when it took no win from that spin.
  std::optional<uint64_t> PaidFor(int64_t spin) const { return spin == forSpin_ ? paid_ : std::nullopt; }
  // True while the right-guess message waits for double-up or collect.
  bool IsResultPending() const { return result_pending_; }

  // Shows `card` on the card at `tf` (its child "cardface").
  void SetCard(plat::Transform* tf, int card_index);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  plat::Routine StartLoading(float duration);
  plat::Routine ResultButtonClickCheck();
  plat::Routine DelayThen(float seconds, uint64_t game, int step);
  void ChoiceStart();
  void Reslut();
  void NextRound();
  void ShowRoundAni();
  void Exit();
  // Journals the colour chosen in this round as its answer (saved).
  void JournalChoice(bool black);
  // The game's one log line, like a spin's: its stake, how it ended, what it paid, the chips after.
  void LogSettled(std::string_view result, uint64_t won) const;
  void Choose(bool black);
  void RunDelayed(int step);
  void StopAutoContinue();
  void SetChoiceInteractable(bool on);
  void SetSelectFlags(bool blackOn, bool redOn);
  void UpdateTeamTexts();
  void UpdateRoundTexts(int round);
  void UpdatePlayerText();
  void ShowTimer(bool on);
  void Refuse(plat::Action cb, const char* why);

  plat::RoutineHandle auto_continue_;
  uint64_t game_ = 0;  // serial of the current game: delayed steps of an earlier game do nothing
  bool playing_ = false;
  bool result_pending_ = false;
};
