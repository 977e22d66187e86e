/*
 * Builds the offer popup and the full-screen quiz from code and supplies the offer's clips. Each
 * builder creates a root, adds its component, then fills that component's views and binds its
 * buttons to the component's handlers, so the game code finds its parts through those fields and
 * not by searching. RegisterDoubleUpJoin is the way in: it registers the clips, then both builders
 * under their template names. Clips and quiz sprites go by prefixed keys made by two small
 * helpers, which keeps the registering and the looking up of a clip in step.
 */
#include "engine/doubleup/DoubleUpJoinTemplates.h"

#include <fmt/format.h>

#include <string>

#include "engine/doubleup/DoubleUpJoin.h"
#include "engine/doubleup/VarnholtDoubleUp.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

// What the game code expects of the offer's clips (all on the popup's root but the side coin):
//
// | clip                               | constraint                                                  |
// |------------------------------------|-------------------------------------------------------------|
// | doubleup-anime-appearing           | the default clip, played on enable; event "ShowWin" at its  |
// |                                    | end starts the count.                                       |
// | doubleup-anime-video-remove        | replaces the appearance when the popup is opened with flag  |
// |                                    | 0: hides "video"; it too ends with "ShowWin".               |
// | doubleup-anime-disappearing        | played when the declined win has flowed into the credits;   |
// |                                    | shorter than the 1.5 s before the popup closes.             |
// | freegame_to_doubleup_sidecoin      | on the child "side_coin", its own player, so it never cuts  |
// |                                    | the appearance (and its ShowWin) short.                     |
namespace {

constexpr plat::Vec2 kPopup{1200, 800};
constexpr plat::Vec2 kScreen{1920, 1080};
constexpr const char* kClip = "DoubleUpJoin/";

// Registration and lookup both build their keys here; a clip named without the prefix on one side
// only would not match the other.
std::string Clip(std::string_view name) { return std::string(kClip) + std::string(name); }
std::string QuizKey(std::string_view name) { return std::string(kQuizSpriteFolder) + std::string(name); }

plat::GameObject* BuildDoubleUpJoin(plat::Builder& b) {
  plat::GameObject* root = b.root("DoubleUp_Join", kPopup);
  DoubleUpJoin* popup = b.add<DoubleUpJoin>(root);
  plat::Animation* ani = b.add<plat::Animation>(root);
  // The order matters: the first entry becomes the default clip below, and it has to be the
  // appearance, whose event starts the count.
  for (const char* name : {"doubleup-anime-appearing", "doubleup-anime-video-remove", "doubleup-anime-disappearing"})
    ani->clips.push_back(b.anims().findClip(Clip(name)));
  ani->clip = ani->clips[0];
  ani->playAutomatically = true;
  popup->ani = ani;

  // Rectangles are {x, y, width, height}, so a zero offset with the popup's full size covers it.
  plat::ui::image(b, root, "bg", {0, 0, kPopup.x, kPopup.y},
                  b.sprite("doubleup_join/bg", kPopup, plat::Color{0.1f, 0.05f, 0.25f, 0.95f}, ""));
  // The banner over the win after free games (hidden for any other win): what the win is of.
  plat::GameObject* video = b.child(root, "video", {0, 270, 0}, {900, 160});
  // The clips switch this banner's parent on and off through the path "video"; renaming that child
  // would leave the banner out of their reach.
  plat::ui::image(b, video, "img_video", {0, 0, 900, 160},
                  b.sprite("doubleup_join/video", {900, 160}, plat::Color{0.3f, 0.2f, 0.5f, 1}, ""));
  plat::ui::text(b, video, "txt_video", {0, 0, 860, 120}, "FREE GAMES", 72);
  plat::ui::text(b, root, "txt_title", {0, 120, 1000, 80}, "TOTAL WIN", 56);
  popup->winCoin_text = plat::ui::text(b, root, "txt_win", {0, 20, 1000, 110}, "", 90);
  plat::ui::text(b, root, "txt_offer", {0, -110, 1000, 70}, "DOUBLE UP?", 52);
  plat::Button* yes =
      plat::ui::button(b, root, "btn_yes", {-220, -260, 320, 120}, "YES",
                       b.sprite("doubleup_join/btn_yes", {320, 120}, plat::Color{0.1f, 0.6f, 0.2f, 1}, "YES"));
  // The handlers do their own checking through TakeChoice, so a press that arrives before the
  // count ends, or a second one, has no effect.
  yes->onClick.AddListener(plat::Bind(popup, &DoubleUpJoin::OnClickYes));
  plat::Button* no =
      plat::ui::button(b, root, "btn_no", {220, -260, 320, 120}, "NO",
                       b.sprite("doubleup_join/btn_no", {320, 120}, plat::Color{0.6f, 0.1f, 0.1f, 1}, "NO"));
  no->onClick.AddListener(plat::Bind(popup, &DoubleUpJoin::OnClickNo));
  for (plat::Button* btn : {yes, no}) btn->interactable = false;  // live once the win has counted up
  popup->arr_btn = {yes, no};

  // OnClickNo activates this box when the win is declined, and FinishReverse hides it again one
  // second into the fold. Both reach it through credit_obj, and the running figure through
  // credit_text.
  plat::GameObject* credits = b.child(root, "credit", {0, -420, 0}, {600, 100}, false);
  plat::ui::image(b, credits, "bg", {0, 0, 600, 100},
                  b.sprite("doubleup_join/credit", {600, 100}, plat::Color{0.05f, 0.05f, 0.05f, 0.9f}, "CREDITS"));
  popup->credit_obj = credits;
  popup->credit_text = plat::ui::text(b, credits, "txt_credit", {0, 0, 560, 80}, "0", 56);

  plat::GameObject* side = b.child(root, "side_coin", {520, 300, 0}, {120, 120});
  plat::ui::image(b, side, "img_coin", {0, 0, 120, 120},
                  b.sprite("doubleup_join/side_coin", {120, 120}, plat::Color{0.95f, 0.8f, 0.2f, 1}, "$"));
  // A second player on the coin itself lets Rotation start the flourish at any moment, even while
  // the root's player is still in the appearance.
  plat::Animation* sideAni = b.add<plat::Animation>(side);
  sideAni->clip = b.anims().findClip(Clip("freegame_to_doubleup_sidecoin"));
  popup->side_coin_ani = sideAni;
  return root;
}

plat::GameObject* BuildQuiz(plat::Builder& b) {
  plat::GameObject* root = b.root("DoubleUpQuiz", kScreen);
  VarnholtDoubleUp* quiz = b.add<VarnholtDoubleUp>(root);
  plat::ui::image(b, root, "bg", {0, 0, kScreen.x, kScreen.y},
                  b.sprite(QuizKey("bg"), kScreen, plat::Color{0.08f, 0.12f, 0.3f, 1}, ""));

  // The bound is inclusive, so the index equals the seconds shown: a limit of 10 would give eleven
  // sprites, 0 to 10. The cast drops any fraction of a second.
  for (int s = 0; s <= static_cast<int>(VarnholtDoubleUp::kQuestionSeconds); ++s)
    quiz->arr_timer_sprite.push_back(b.sprite(QuizKey(fmt::format("timer_{}", s)), {140, 140},
                                              plat::Color{0.9f, 0.9f, 0.9f, 1}, fmt::format("{}", s)));
  // The last sprite is the one for the full time, so the clock is built showing the whole limit.
  quiz->timer_img = plat::ui::image(b, root, "img_timer", {760, 380, 140, 140}, quiz->arr_timer_sprite.back());

  plat::GameObject* prizes = b.child(root, "prizes", {-760, 0, 0}, {320, 700});
  for (size_t i = 0; i < quiz->arr_win_text.size(); ++i) {
    // Rows are 140 apart and the first is the lowest: index 0 stands at -280, index 2 at 0 and
    // index 4 at 280. The labels count from 1, so the row at -280 reads "1".
    const float y = -280.0f + 140.0f * static_cast<float>(i);
    plat::ui::text(b, prizes, fmt::format("txt_step_{}", i + 1), {-110, y, 80, 60}, fmt::format("{}", i + 1), 40);
    quiz->arr_win_text[i] = plat::ui::text(b, prizes, fmt::format("txt_win_{}", i + 1), {40, y, 240, 60}, "0", 40);
  }

  // Index 0 is the "O" and index 1 the "X", the same yes-then-no order as arr_answer_btn below.
  quiz->arr_icon_Sprite = {b.sprite(QuizKey("icon_yes"), {80, 80}, plat::Color{0.1f, 0.6f, 0.2f, 1}, "O"),
                           b.sprite(QuizKey("icon_no"), {80, 80}, plat::Color{0.7f, 0.1f, 0.1f, 1}, "X")};
  plat::GameObject* icons = b.child(root, "icons", {0, 420, 0}, {600, 90});
  constexpr int kIcons = 6;
  // Six icons 100 apart run from x = -250 to 250, which centres the row on its parent. Each starts
  // with the "O" sprite as a placeholder.
  for (int i = 0; i < kIcons; ++i)
    quiz->arr_icon_img.push_back(plat::ui::image(b, icons, fmt::format("icon_{}", i),
                                                 {-250.0f + 100.0f * static_cast<float>(i), 0, 80, 80},
                                                 quiz->arr_icon_Sprite[0]));

  quiz->question_text = plat::ui::text(b, root, "txt_question", {0, 120, 1200, 300}, quiz->str, 52);
  plat::Button* yes =
      plat::ui::button(b, root, "btn_yes", {-300, -250, 360, 150}, "YES",
                       b.sprite(QuizKey("btn_yes"), {360, 150}, plat::Color{0.1f, 0.6f, 0.2f, 1}, "YES"));
  yes->onClick.AddListener(plat::Bind(quiz, &VarnholtDoubleUp::OnClickYes));
  plat::Button* no = plat::ui::button(b, root, "btn_no", {300, -250, 360, 150}, "NO",
                                      b.sprite(QuizKey("btn_no"), {360, 150}, plat::Color{0.7f, 0.1f, 0.1f, 1}, "NO"));
  no->onClick.AddListener(plat::Bind(quiz, &VarnholtDoubleUp::OnClickNo));
  // Built greyed, so no answer can be pressed until other code turns the buttons on.
  for (plat::Button* btn : {yes, no}) btn->interactable = false;
  quiz->arr_answer_btn = {yes, no};

  // The frame shares the answer buttons' height of -250 and is 40 larger than a button each way,
  // leaving a rim of 20 on every side once it is centred on one. It is built at x = 0, between the
  // buttons at -300 and 300.
  plat::GameObject* marker = b.child(root, "answer_marker", {0, -250, 0}, {400, 190}, false);
  plat::ui::image(b, marker, "frame", {0, 0, 400, 190},
                  b.sprite(QuizKey("marker"), {400, 190}, plat::Color{1, 0.85f, 0.1f, 0.6f}, ""));
  // The quiz gets the transform, not the object, which is what moving the frame from one answer to
  // the other needs.
  quiz->answer_marker = &marker->transform();

  plat::GameObject* box = b.child(root, "next_popup", {}, {1000, 600}, false);
  plat::ui::image(b, box, "bg", {0, 0, 1000, 600},
                  b.sprite(QuizKey("result"), {1000, 600}, plat::Color{0, 0, 0, 0.85f}, ""));
  quiz->next_coin_text = plat::ui::text(b, box, "txt_coin", {0, 120, 900, 110}, "0", 80);
  plat::Button* again = plat::ui::button(b, box, "btn_doubleup", {-220, -160, 360, 130}, "DOUBLE UP");
  again->onClick.AddListener(plat::Bind(quiz, &VarnholtDoubleUp::OnClickDoubleUp));
  plat::Button* collect = plat::ui::button(b, box, "btn_collect", {220, -160, 360, 130}, "COLLECT");
  collect->onClick.AddListener(plat::Bind(quiz, &VarnholtDoubleUp::OnClickCollect));
  quiz->next_popup_obj = box;
  // The double-up button has a handle apart from the box, so it can be switched without touching
  // the amount or the collect button.
  quiz->next_btn_yes_obj = &again->gameObject();
  return root;
}

}  // namespace

void RegisterDoubleUpJoinAnims(plat::AnimLibrary& lib) {
  // An empty path means the object that carries the player, here the popup's root. It grows past
  // full size to 1.05 and settles at 0.45 s; the count waits for the event at 1.0 s. Without that
  // event ShowWin is not run by the clip, and the buttons stay greyed.
  lib.clip(Clip("doubleup-anime-appearing"), 1.0f)
      .scale("", {{0, 0.3f}, {0.3f, 1.05f}, {0.45f, 1}})
      .active("video", {{0, 1}})
      .event(1.0f, "ShowWin");
  // The banner is off from time 0, so it does not flash up first. The event moves with the shorter
  // length, and the count begins 0.4 s sooner than after the full appearance.
  lib.clip(Clip("doubleup-anime-video-remove"), 0.6f)
      .scale("", {{0, 0.3f}, {0.3f, 1}})
      .active("video", {{0, 0}})
      .event(0.6f, "ShowWin");
  // The clip ends at a fifth of full size, not at nothing; the popup goes only when it is closed,
  // 1.5 s after the fold began and so 1 s after this clip's end.
  lib.clip(Clip("doubleup-anime-disappearing"), 0.5f).scale("", {{0, 1}, {0.5f, 0.2f}});
  // The coin ends as it began, after one full turn and back at scale 1, so a replay starts without
  // a jump.
  lib.clip(Clip("freegame_to_doubleup_sidecoin"), 1.0f)
      .rotZ("", {{0, 0}, {1.0f, 360}})
      .scale("", {{0, 1}, {0.5f, 1.3f}, {1, 1}});
}

void RegisterDoubleUpJoin(plat::Registries& registries) {
  // The clips go in before the templates because BuildDoubleUpJoin looks them up by key while it
  // builds.
  RegisterDoubleUpJoinAnims(registries.anims);
  registries.templates.add(std::string(kDoubleUpJoinTemplate), &BuildDoubleUpJoin);
  registries.templates.add(std::string(kQuizDoubleUpTemplate), &BuildQuiz);
}
