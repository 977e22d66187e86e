#pragma once
// The title screen: plays the title video, then fades to the decorative title machine.
#include "plat/object.h"
#include "plat/ui.h"
#include "plat/video.h"

class UITitle : public plat::Component {
 public:
  plat::Ref<plat::VideoPlayer> videoPlayer;
  plat::Ref<plat::Text> version_text;
  plat::Ref<plat::GameObject> title_slot;
  float timer = 0;  // seconds of video left
  bool is_play = false;

  void StartTitleVideo();

 protected:
  void Update() override;
};
