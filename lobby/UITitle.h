#pragma once
// The title screen: plays the title video, then fades to the decorative title machine, whose
// start button opens the lobby once its reels have stopped.
#include "core/GuiScreens.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "plat/video.h"

class UITitle : public plat::Component, public ITitleScreen {
 public:
  plat::Ref<plat::VideoPlayer> videoPlayer;
  plat::Ref<plat::Text> version_text;
  plat::Ref<plat::GameObject> title_slot;  // the title machine; null when its template is missing
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Button> start_btn;
  float timer = 0;  // seconds of video left
  bool is_play = false;

  void StartTitleVideo() override;
  // Buttons.
  void OnClickSkipButton();
  void OnClickStartButton();
  // Animation events.
  void FadeOutStart();
  void FadeOutEnd();
  void FadeOutIn();
  // True while the title machine's reels turn (the start button is not usable then).
  bool IsTitleMachineTurning() const;

  PLAT_EVENTS(UITitle, PLAT_EV(FadeOutStart), PLAT_EV(FadeOutEnd), PLAT_EV(FadeOutIn))

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayAnimation(std::string_view state);
};
