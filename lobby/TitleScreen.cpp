/*
 * Builds the title screen under a canvas and wires its parts into one UITitle, which is returned
 * to the caller. The animator's controller is found by name, so RegisterStartScreens has to run
 * first, and the names "fade", "btn_skip" and "btn_start" must stay as the title clips spell them.
 */
#include "lobby/LobbyScreens.h"
#include "lobby/StartScreens.h"
#include "lobby/UITitle.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/ui_builder.h"
#include "plat/video.h"

UITitle* BuildTitleScreen(plat::Builder& b, plat::GameObject* canvas) {
  const plat::Vec2 screen{kScreenWidth, kScreenHeight};
  const plat::Rect full{0, 0, screen.x, screen.y};
  plat::GameObject* titleObj = b.child(canvas, "Panel_Title", {}, screen, false);
  UITitle* title = b.add<UITitle>(titleObj);
  plat::Animator* ani = b.add<plat::Animator>(titleObj);
  ani->controller = b.anims().findController("UITitle");
  title->ani = ani;
  plat::ui::image(b, titleObj, "BG", full, b.sprite("title/backdrop", screen, plat::Color{0.05f, 0.1f, 0.2f, 1}, ""));

  // The machine is decoration: without its template the error is logged, title_slot stays unset
  // and the rest of the screen is still built.
  if (const plat::Template* t = plat::Resources::Load<plat::Template>(kTitleSlotTemplate)) {
    if (plat::GameObject* machine = b.nest(*t, titleObj)) {
      machine->SetActive(false);
      title->title_slot = machine;
    }
  } else {
    plat::Log::Error(fmt::format("BuildTitleScreen():: no title machine template '{}'", kTitleSlotTemplate));
  }

  plat::Image* picture =
      plat::ui::image(b, titleObj, "video", full, b.sprite("title/video", screen, plat::Color::black(), ""));
  // The player is added to this same object, so picture and player are switched on together.
  picture->gameObject().SetActive(false);
  plat::VideoPlayer* video = b.add<plat::VideoPlayer>(&picture->gameObject());
  video->clip = plat::Resources::Load<plat::VideoClip>("Video/title");
  video->target = picture;
  title->videoPlayer = video;

  // The cover the fades run on; clear until a fade uses it.
  plat::ui::image(b, titleObj, "fade", full, b.sprite("title/fade", screen, plat::Color::black(), ""),
                  plat::Color{1, 1, 1, 0})
      ->raycastTarget = false;
  title->version_text = plat::ui::text(b, titleObj, "txt_version", {860, -500, 200, 50}, "", 28);
  plat::Button* skip = plat::ui::button(b, titleObj, "btn_skip", {800, 470, 220, 90}, "SKIP");
  skip->onClick.AddListener(plat::Bind(title, &UITitle::OnClickSkipButton));
  plat::Button* start = plat::ui::button(b, titleObj, "btn_start", {0, -478, 420, 110}, "START");
  start->onClick.AddListener(plat::Bind(title, &UITitle::OnClickStartButton));
  // Hidden until Title_fade_out switches it on at the clip's end, so the title cannot be left
  // before the fades are over.
  start->gameObject().SetActive(false);
  title->start_btn = start;
  return title;
}
