#pragma once
// The lobby's intro: the still background gives way to the intro video, and the intro animation
// starts shortly after.
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "plat/video.h"

class UILobbyIntro : public plat::Component {
 public:
  static constexpr float kAnimationDelay = 0.3f;

  plat::Ref<plat::VideoPlayer> videoPlayer;
  plat::Ref<plat::Image> lobby_bg;
  plat::Ref<plat::Animator> ani;

  void ShowLobbyIntro();
  PLAT_EVENTS(UILobbyIntro, PLAT_EV(ShowLobbyIntro))
};
