/*
 * Builds the card double-up panel as a tree of objects and hands its parts to the DoubleUp
 * component on the root, which runs the game through them. The clips and controllers defined
 * further down move those parts by child name, so "back", "cardface", "banner" and "content" must
 * read the same in the builder and in the clips. RegisterDoubleUp adds the animations before the
 * template, because the builder looks clips and controllers up by name. It also registers a maths
 * object that settles a journalled game again from its saved state and recorded answers.
 */
#include "engine/doubleup/DoubleUpPanel.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/OverlayTemplates.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/machine/MachineMaths.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

// What the game code expects of the clips and controllers:
//
// | clip / controller      | constraint                                                              |
// |------------------------|-------------------------------------------------------------------------|
// | DoubleUpCard/card_*    | played by name on the current card; "card_turn" hides "back" and shows  |
// |                        | "cardface" halfway, after the code has put the face on it.              |
// | DoubleUpTimer          | default "Idle"; "Time_shaking_2" is entered by Play 10 s into a round.  |
// |                        | The timer object is hidden between rounds, which resets it to Idle.     |
// | DoubleUpChoice         | bool "IsSelect" marks the colour the player chose.                      |
// | DoubleUpRound          | trigger "IsShow": the banner shows for 2 s, the banner time of a round. |
// | DoubleUpWinMessage     | trigger "IsShow" shows the message with its buttons; the code plays     |
// |                        | "congrats_win_message_none" / "_done" to close it.                      |
// | DoubleUpFailMessage    | trigger "IsShow"; it stays up until the panel hides (5 s later).        |
namespace {

// The sizes are shared by the objects and their sprites, so a picture is made at the size it is
// shown at.
constexpr plat::Vec2 kScreen{1920, 1080};
constexpr plat::Vec2 kCard{240, 340};
// Indexed by rank from 0, so "A" is 0, "10" is 9 and the face cards J, Q and K are 10, 11 and 12.
constexpr std::array<const char*, 13> kRankLabels = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// The order matters to SuitColour, which takes the first two suits as black and the last two as
// red.
constexpr std::array<const char*, 4> kSuitLabels = {"SPADE", "CLUB", "HEART", "DIAMOND"};

// Suits 0 and 1 give near black, 2 and 3 give red. A caller that has only a colour index passes it
// doubled: 0 stays 0 (black) and 1 becomes 2 (red).
plat::Color SuitColour(int suit) {
  return suit < 2 ? plat::Color{0.1f, 0.1f, 0.1f, 1} : plat::Color{0.85f, 0.1f, 0.1f, 1};
}

// Puts the folder before the name, so "bg" becomes "doubleup/bg".
std::string Key(std::string_view name) { return std::string(kDoubleUpSpriteFolder) + std::string(name); }

// "cardface" with the two layouts, each holding the big pattern, the small suit and the figure.
void BuildCardFace(plat::Builder& b, plat::GameObject* card) {
  // The face starts inactive, so a newly built card shows its back.
  plat::GameObject* face = b.child(card, "cardface", {}, kCard, false);
  plat::ui::image(b, face, "paper", {0, 0, kCard.x, kCard.y},
                  b.sprite(Key("card_paper"), kCard, plat::Color::white(), ""));
  // Both layouts have the same child names and start inactive with no sprites: a card turned
  // before one of them is filled and switched on would show bare paper.
  for (const char* layout : {"KQJ", "Normal_Number"}) {
    plat::GameObject* part = b.child(face, layout, {}, kCard, false);
    plat::ui::image(b, part, "pattern", {0, -20, 160, 200}, nullptr);
    plat::ui::image(b, part, "suit", {-80, 90, 50, 50}, nullptr);
    plat::ui::image(b, part, "number", {-80, 140, 60, 60}, nullptr);
  }
}

// The large card and the small previous cards both come from here, so they share one structure and
// the same child names. The back starts active and the face hidden.
plat::GameObject* BuildCard(plat::Builder& b, plat::GameObject* parent, std::string name, plat::Vec3 pos) {
  plat::GameObject* card = b.child(parent, std::move(name), pos, kCard);
  plat::ui::image(b, card, "back", {0, 0, kCard.x, kCard.y},
                  b.sprite(Key("card_back"), kCard, plat::Color{0.15f, 0.25f, 0.6f, 1}, "?"));
  BuildCardFace(b, card);
  return card;
}

// Returns the animator so the caller can keep it in a field. The controller is found by name, so
// it has to be in the library before the panel is built.
plat::Animator* AddAnimator(plat::Builder& b, plat::GameObject* go, std::string_view controller) {
  plat::Animator* ani = b.add<plat::Animator>(go);
  if (ani) ani->controller = b.anims().findController(controller);
  return ani;
}

// Creates the component first and then fills its sprite lists and references as the objects are
// made. The sprite lists are read by position, so the order of the loops below is part of the
// contract with the game.
plat::GameObject* BuildDoubleUpPanel(plat::Builder& b) {
  plat::GameObject* root = b.root("DoubleUp", kScreen);
  DoubleUp* game = b.add<DoubleUp>(root);

  // Pictures: rank figures (black, then red), suit emblems and face pictures, small suits, rounds.
  for (int colour = 0; colour < 2; ++colour)
    for (int rank = 0; rank < 13; ++rank)
      game->arr_card_number_sprites.push_back(
          b.sprite(Key(fmt::format("number_{}_{}", colour == 0 ? "black" : "red", rank)), {60, 60},
                   SuitColour(colour * 2), kRankLabels[static_cast<size_t>(rank)]));
  // The four suit emblems take indices 0 to 3 of the big pattern list; the face pictures appended
  // next rely on them being there first.
  for (int suit = 0; suit < 4; ++suit)
    game->arr_card_big_pattern_sprites.push_back(b.sprite(Key(fmt::format("pattern_{}", suit)), {160, 200},
                                                          SuitColour(suit), kSuitLabels[static_cast<size_t>(suit)]));
  // Face pictures follow the emblems, three to a suit, at index 4 + suit * 3 + (rank - 10). The
  // queen of hearts, suit 2 and rank 11, is at 4 + 6 + 1 = 11.
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 10; rank < 13; ++rank)
      game->arr_card_big_pattern_sprites.push_back(b.sprite(
          Key(fmt::format("face_{}_{}", suit, kRankLabels[static_cast<size_t>(rank)])), {160, 200}, SuitColour(suit),
          fmt::format("{} {}", kRankLabels[static_cast<size_t>(rank)], kSuitLabels[static_cast<size_t>(suit)])));
  // A list of its own, indexed directly by suit from 0 to 3, apart from the big patterns.
  for (int suit = 0; suit < 4; ++suit)
    game->arr_card_small_pattern_sprites.push_back(b.sprite(Key(fmt::format("suit_small_{}", suit)), {50, 50},
                                                            SuitColour(suit), kSuitLabels[static_cast<size_t>(suit)]));
  // Rounds count from 1 but the list from 0, so the picture of round r is at index r - 1.
  for (int round = 1; round <= DoubleUp::kJackpotRound; ++round)
    game->arr_round_number_sprites.push_back(b.sprite(Key(fmt::format("round_{}", round)), {120, 120},
                                                      plat::Color{0.9f, 0.75f, 0.2f, 1}, fmt::format("{}", round)));

  plat::ui::image(b, root, "bg", {0, 0, kScreen.x, kScreen.y},
                  b.sprite(Key("bg"), kScreen, plat::Color{0.05f, 0.3f, 0.15f, 1}, ""));
  game->arr_round_text[0] = plat::ui::text(b, root, "txt_challenge", {0, 480, 600, 60}, "Chanllenge 1 winning", 40);
  game->arr_round_text[1] = plat::ui::text(b, root, "txt_round", {0, 410, 600, 70}, "ROUND 1", 56);
  game->win_text = plat::ui::text(b, root, "txt_win", {0, 320, 900, 90}, "0", 72);
  // The corner figures each with a caption before it: the players left at the table and the stake
  // on the left, the rolling jackpot on the right.
  using Align = plat::Text::Align;
  plat::ui::text(b, root, "caption_player", {-800, 470, 200, 60}, "PLAYERS", 30, Align::Right);
  game->player_text = plat::ui::text(b, root, "txt_player", {-530, 470, 300, 60}, "0/100", 40, Align::Left);
  plat::ui::text(b, root, "caption_bet", {-800, 400, 200, 60}, "STAKE", 30, Align::Right);
  game->doubleup_bet_text = plat::ui::text(b, root, "txt_bet", {-530, 400, 300, 60}, "0", 40, Align::Left);
  plat::ui::text(b, root, "caption_jackpot", {420, 470, 200, 60}, "JACKPOT", 30, Align::Right);
  game->jackpot_text = plat::ui::text(b, root, "txt_jackpot", {745, 470, 400, 70}, "0", 48, Align::Left);

  // Built inactive, with the text as a child, so the figure hides, shows and shakes together with
  // the timer object.
  plat::GameObject* timerObj = b.child(root, "timer", {0, 200, 0}, {160, 100}, false);
  game->timer_ani = AddAnimator(b, timerObj, "DoubleUpTimer");
  game->timer_txt = plat::ui::text(b, timerObj, "txt_timer", {0, 0, 160, 100}, "15", 64);

  plat::GameObject* current = BuildCard(b, root, "card", {0, 0, 0});
  plat::Animation* cardAnim = b.add<plat::Animation>(current);
  // Only these two clips are attached to the current card. The first is also the default clip,
  // which puts the card back to its unturned look.
  cardAnim->clips = {b.anims().findClip("DoubleUpCard/card_back_on"), b.anims().findClip("DoubleUpCard/card_turn")};
  cardAnim->clip = cardAnim->clips[0];
  game->cards_ani = cardAnim;

  // A row with one place fewer than there are rounds. Places are 300 apart starting at -450, so i
  // = 0 is at -450, i = 1 at -150 and i = 2 at 150.
  plat::GameObject* previous = b.child(root, "previous_cards", {0, -360, 0}, {1200, 340});
  for (int i = 0; i < DoubleUp::kJackpotRound - 1; ++i) {
    plat::GameObject* slot =
        BuildCard(b, previous, fmt::format("card_{}", i), {static_cast<float>(-450 + 300 * i), 0, 0});
    // Shrinks the card with all its children: 240 wide becomes 144, which leaves a gap between
    // places 300 apart.
    slot->transform().localScale = {0.6f, 0.6f, 1};
    game->arr_previous_cards_tf.push_back(&slot->transform());
  }

  // Index 0 red, 1 black.
  const std::array<std::pair<const char*, float>, 2> counts = {std::pair{"txt_red_count", -500.0f},
                                                               std::pair{"txt_black_count", 500.0f}};
  // Each count stands on the same side as the button of its colour, red at -500 and black at 500.
  // The pulse sits on the text object itself, so the caption beside it does not grow with the
  // number.
  for (size_t i = 0; i < 2; ++i) {
    plat::ui::text(b, root, i == 0 ? "caption_red_count" : "caption_black_count", {counts[i].second, 125, 320, 40},
                   i == 0 ? "ON RED" : "ON BLACK", 28);
    plat::Text* t = plat::ui::text(b, root, counts[i].first, {counts[i].second, 60, 200, 70}, "0", 56);
    plat::Animation* pulse = b.add<plat::Animation>(&t->gameObject());
    pulse->clip = b.anims().findClip("DoubleUpCount/numberofpeople_change");
    game->arr_team_player_count_text[i] = t;
    game->arr_team_player_count_ani[i] = pulse;
  }
  // Index 0 black, 1 red.
  plat::Button* black = plat::ui::button(b, root, "btn_black", {500, -120, 320, 130}, "BLACK",
                                         b.sprite(Key("btn_black"), {320, 130}, SuitColour(0), "BLACK"));
  black->onClick.AddListener(plat::Bind(game, &DoubleUp::OnClickBlack));
  plat::Button* red = plat::ui::button(b, root, "btn_red", {-500, -120, 320, 130}, "RED",
                                       b.sprite(Key("btn_red"), {320, 130}, SuitColour(2), "RED"));
  red->onClick.AddListener(plat::Bind(game, &DoubleUp::OnClickRed));
  // Black comes first here, while the count arrays above put red first; an index from one must not
  // be used in the other.
  game->arr_choice_btn = {black, red};
  // Both buttons start disabled, so no colour can be chosen until the game enables them.
  for (plat::Button* btn : {black, red}) {
    AddAnimator(b, &btn->gameObject(), "DoubleUpChoice");
    btn->interactable = false;
  }

  // The animator is on the outer object and its clips switch the inner "banner". Hiding the banner
  // therefore leaves the animator's own object active and able to take the next trigger.
  plat::GameObject* bannerRoot = b.child(root, "round_banner", {0, 0, 0}, {900, 300});
  game->round_ani = AddAnimator(b, bannerRoot, "DoubleUpRound");
  plat::GameObject* banner = b.child(bannerRoot, "banner", {}, {900, 300}, false);
  plat::ui::text(b, banner, "txt_banner", {-100, 0, 400, 120}, "ROUND", 90);
  // Two pictures show the round number, index 0 inside the banner and index 1 beside the round
  // text. Both start with the picture of round 1.
  game->arr_round_number_img.push_back(
      plat::ui::image(b, banner, "img_round_number", {200, 0, 120, 120}, game->arr_round_number_sprites[0]));
  game->arr_round_number_img.push_back(
      plat::ui::image(b, root, "img_round_number", {-330, 410, 60, 60}, game->arr_round_number_sprites[0]));

  // Built like the banner: the animator's object stays active and only "content" is hidden, which
  // takes both buttons away with the message.
  plat::GameObject* winPopup = b.child(root, "win_popup", {}, {1000, 600});
  game->win_popup_ani = AddAnimator(b, winPopup, "DoubleUpWinMessage");
  plat::GameObject* winContent = b.child(winPopup, "content", {}, {1000, 600}, false);
  plat::ui::image(b, winContent, "bg", {0, 0, 1000, 600},
                  b.sprite(Key("message"), {1000, 600}, plat::Color{0, 0, 0, 0.85f}, ""));
  plat::ui::text(b, winContent, "title", {0, 200, 900, 100}, "YOU WIN", 80);
  game->win_popup_text = plat::ui::text(b, winContent, "txt_win", {0, 60, 900, 100}, "0", 72);
  plat::Button* again = plat::ui::button(b, winContent, "btn_doubleup", {-220, -180, 360, 130}, "DOUBLE UP");
  again->onClick.AddListener(plat::Bind(game, &DoubleUp::OnClickDoubleUp));
  plat::Button* collect = plat::ui::button(b, winContent, "btn_collect", {220, -180, 360, 130}, "COLLECT");
  collect->onClick.AddListener(plat::Bind(game, &DoubleUp::OnClickCollect));

  // The same split of animator and content as the win message, but without buttons, so the player
  // cannot close it from here.
  plat::GameObject* failPopup = b.child(root, "fail_popup", {}, {1000, 600});
  game->fail_popup_ani = AddAnimator(b, failPopup, "DoubleUpFailMessage");
  plat::GameObject* failContent = b.child(failPopup, "content", {}, {1000, 600}, false);
  plat::ui::image(b, failContent, "bg", {0, 0, 1000, 600},
                  b.sprite(Key("message"), {1000, 600}, plat::Color{0, 0, 0, 0.85f}, ""));
  plat::ui::text(b, failContent, "title", {0, 150, 900, 100}, "YOU LOSE", 80);
  game->fail_popup_text = plat::ui::text(b, failContent, "txt_lost", {0, 0, 900, 100}, "0", 72);

  plat::GameObject* loading = b.child(root, "loading_page", {}, kScreen, false);
  plat::ui::image(b, loading, "bg", {0, 0, kScreen.x, kScreen.y},
                  b.sprite(Key("loading"), kScreen, plat::Color{0.02f, 0.1f, 0.05f, 1}, "DOUBLE UP"));
  plat::Image* gauge = plat::ui::image(b, loading, "gauge", {0, -400, 1200, 40},
                                       b.sprite(Key("gauge"), {1200, 40}, plat::Color{0.9f, 0.75f, 0.2f, 1}, ""));
  // The bar grows through its fill amount, which acts on a filled image only; it starts empty at
  // 0.
  gauge->type = plat::Image::Type::Filled;
  gauge->fillMethod = plat::Image::FillMethod::Horizontal;
  gauge->setFillAmount(0);
  game->loading_page_obj = loading;
  game->loading_gage_bar_img = gauge;
  return root;
}

}  // namespace

// Keys are pairs of time in seconds and value. An empty path means the animated object itself, and
// a name means a child of it.
void RegisterDoubleUpAnims(plat::AnimLibrary& lib) {
  // Undoes card_turn completely: back on, face off and full width, so the same card can be dealt
  // again.
  lib.clip("DoubleUpCard/card_back_on", 0.1f)
      .active("back", {{0, 1}})
      .active("cardface", {{0, 0}})
      .scaleX("", {{0, 1}});
  // The width shrinks to 0 at 0.25 s and grows again until 0.5 s. Back and face swap at the moment
  // of no width, so the change is not seen.
  lib.clip("DoubleUpCard/card_turn", 0.5f)
      .scaleX("", {{0, 1}, {0.25f, 0}, {0.5f, 1}})
      .active("back", {{0, 1}, {0.25f, 0}})
      .active("cardface", {{0, 0}, {0.25f, 1}});
  lib.clip("DoubleUpCount/numberofpeople_change", 0.3f).scale("", {{0, 1}, {0.15f, 1.3f}, {0.3f, 1}});

  // Holds the rotation at 0, which straightens a timer that was left tilted by the shaking.
  lib.clip("DoubleUpTimer/Idle", 0.1f).rotZ("", {{0, 0}});
  // Swings from 8 to -8 and ends at 0, where it began, so the loop runs on without a jump. No
  // transition leads into or out of this state.
  lib.clip("DoubleUpTimer/Time_shaking_2", 0.2f).loop().rotZ("", {{0, 0}, {0.05f, 8}, {0.15f, -8}, {0.2f, 0}});
  lib.controller("DoubleUpTimer")
      .state("Idle", "DoubleUpTimer/Idle")
      .state("Time_shaking_2", "DoubleUpTimer/Time_shaking_2")
      .defaultState("Idle");

  lib.clip("DoubleUpChoice/Normal", 0.1f).scale("", {{0, 1}});
  lib.clip("DoubleUpChoice/Selected", 0.1f).scale("", {{0, 1}, {0.1f, 1.15f}});
  // The flag drives both directions, so clearing it is enough to bring a button back to normal
  // size.
  lib.controller("DoubleUpChoice")
      .boolean("IsSelect")
      .state("Normal", "DoubleUpChoice/Normal")
      .state("Selected", "DoubleUpChoice/Selected")
      .from("Normal", "Selected", plat::If("IsSelect"))
      .from("Selected", "Normal", plat::IfNot("IsSelect"))
      .defaultState("Normal");

  lib.clip("DoubleUpRound/Hidden", 0.1f).active("banner", {{0, 0}});
  // The banner goes off at 1.9 s, just before the clip ends at 2 s and the exit leads to Hidden,
  // which keeps it off.
  lib.clip("DoubleUpRound/Show", 2.0f)
      .active("banner", {{0, 1}, {1.9f, 0}})
      .scale("banner", {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}});
  // The trigger works from any state, so a new round can show its banner whatever state the last
  // one left.
  lib.controller("DoubleUpRound")
      .trigger("IsShow")
      .state("Hidden", "DoubleUpRound/Hidden")
      .state("Show", "DoubleUpRound/Show")
      .any("Show", plat::If("IsShow"))
      .exit("Show", "Hidden", 1.0f)
      .defaultState("Hidden");

  lib.clip("DoubleUpWinMessage/Hidden", 0.1f).active("content", {{0, 0}});
  lib.clip("DoubleUpWinMessage/Show", 0.3f).active("content", {{0, 1}}).scale("content", {{0, 0.3f}, {0.3f, 1}});
  // Hides the message at once, where "_done" shrinks it to 0.3 over 0.4 s before switching it off.
  lib.clip("DoubleUpWinMessage/congrats_win_message_none", 0.1f).active("content", {{0, 0}});
  lib.clip("DoubleUpWinMessage/congrats_win_message_done", 0.4f)
      .active("content", {{0, 1}, {0.4f, 0}})
      .scale("content", {{0, 1}, {0.4f, 0.3f}});
  // The two closing states have no transition into them and are reached only by playing them by
  // name. Both then exit to Hidden, where the next "IsShow" finds the message closed.
  lib.controller("DoubleUpWinMessage")
      .trigger("IsShow")
      .state("Hidden", "DoubleUpWinMessage/Hidden")
      .state("Show", "DoubleUpWinMessage/Show")
      .state("congrats_win_message_none", "DoubleUpWinMessage/congrats_win_message_none")
      .state("congrats_win_message_done", "DoubleUpWinMessage/congrats_win_message_done")
      .any("Show", plat::If("IsShow"))
      .exit("congrats_win_message_none", "Hidden", 1.0f)
      .exit("congrats_win_message_done", "Hidden", 1.0f)
      .defaultState("Hidden");

  lib.clip("DoubleUpFailMessage/Hidden", 0.1f).active("content", {{0, 0}});
  lib.clip("DoubleUpFailMessage/Show", 0.3f).active("content", {{0, 1}}).scale("content", {{0, 0.3f}, {0.3f, 1}});
  // Show has no exit, so the controller alone never takes the message down.
  lib.controller("DoubleUpFailMessage")
      .trigger("IsShow")
      .state("Hidden", "DoubleUpFailMessage/Hidden")
      .state("Show", "DoubleUpFailMessage/Show")
      .any("Show", plat::If("IsShow"))
      .defaultState("Hidden");
}

namespace {
// The double-up's settlement for the spin journal: a game cut off is replayed from its journal
// state and the draws it started from.
class DoubleUpMaths : public MachineMaths {
 public:
  // "<stake>:<colours>" as the game journals it, or nothing is restored.
  bool RestoreState(std::string_view text) override {
    // The stake is parsed before anything is stored, so a text that is refused leaves the earlier
    // state and stake as they were.
    const std::optional<uint64_t> stake = DoubleUp::StateStake(text);
    if (!stake) return false;
    state_ = std::string(text);
    stake_ = *stake;
    return true;
  }
  // The stake comes from the restored state, so the argument is ignored; it is 0 until a state has
  // been restored.
  uint64_t Stake(int) const override { return stake_; }
  // The colours the journal answered, round by round, follow those of an older state's.
  SpinOutcome Spin(plat::RandomSource& results, int) override {
    SpinOutcome outcome;
    outcome.stake = stake_;
    // Starts from the saved text and adds one letter per replayed answer, 'b' for black and 'r'
    // for red. A state "100:b" with one more answer of red becomes "100:br", which Settle judges
    // as a whole against the draws.
    std::string played = state_;
    while (const std::optional<int> colour = ReplayedAnswer(2)) played += *colour == DoubleUp::kBlackAnswer ? 'b' : 'r';
    if (const std::optional<uint64_t> won = DoubleUp::Settle(played, results))
      outcome.Credit("double-up", *won);
    else
      FailReplay(fmt::format("its {} colours are more than a game's {} rounds", played.size() - played.find(':') - 1,
                             DoubleUp::kJackpotRound));
    return outcome;
  }

 private:
  std::string state_;
  uint64_t stake_ = 0;
};
}  // namespace

void RegisterDoubleUp(plat::Registries& registries) {
  // Has to come before the panel is built, since the builder resolves its clips and controllers by
  // name.
  RegisterDoubleUpAnims(registries.anims);
  MachineMathsEntry entry;
  entry.machine = DoubleUp::kJournalNumber;
  entry.name = "DOUBLE UP";
  entry.settlesOnly = true;
  // Makes a new object on each call, so the restored state of one replay cannot reach another.
  entry.create = [] { return std::make_unique<DoubleUpMaths>(); };
  MachineMathsRegistry::Register(std::move(entry));
  // Hands over the builder function without calling it; no panel exists until the template is
  // used.
  registries.templates.add(std::string(gui::kDoubleUpTemplate), &BuildDoubleUpPanel);
}
