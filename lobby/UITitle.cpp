#include "lobby/UITitle.h"

#include "plat/time.h"

void UITitle::StartTitleVideo() {
  plat::VideoPlayer* video = videoPlayer.get();
  if (!video) {
    plat::Log::Error("UITitle.StartTitleVideo():: the title screen has no video player");
    return;
  }
  video->gameObject().SetActive(true);
  video->Stop();
  timer = static_cast<float>(video->length());
  video->Play();
  is_play = true;
}

void UITitle::Update() {
  if (!is_play) return;
  timer -= plat::Time::deltaTime();
  plat::VideoPlayer* video = videoPlayer.get();
  if (timer <= 0 && (!video || !video->isPlaying())) {
    is_play = false;
    if (video) video->gameObject().SetActive(false);
  }
}
