#include "lobby/LobbyScreens.h"
#include "lobby/UITitle.h"
#include "plat/builder.h"
#include "plat/resources.h"
#include "plat/ui_builder.h"
#include "plat/video.h"

UITitle* BuildTitleScreen(plat::Builder& b, plat::GameObject* canvas) {
  const plat::Vec2 screen{kScreenWidth, kScreenHeight};
  plat::GameObject* titleObj = b.child(canvas, "Panel_Title", {}, screen, false);
  UITitle* title = b.add<UITitle>(titleObj);
  plat::GameObject* videoObj = b.child(titleObj, "video", {}, screen, false);
  plat::VideoPlayer* video = b.add<plat::VideoPlayer>(videoObj);
  video->clip = plat::Resources::Load<plat::VideoClip>("Video/title");
  title->videoPlayer = video;
  title->version_text = plat::ui::text(b, titleObj, "txt_version", {860, -500, 200, 50}, "0.0.0", 28);
  return title;
}
